#pragma once
// The player's gun as objects in the character's hands: one weapon in the right hand, or a pair,
// one per hand, built from the weapon manager's parts and kept hidden until an animation event
// or the front end shows them.
#include <string>
#include <vector>

#include "core/socket_data.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class CharacterSockets;
class CustomWeaponManager;

// One built weapon and the socket it belongs to.
struct WeaponSocket {
    eng::AssetRef<SocketType> Socket;
    eng::Ref<eng::Object> Weapon;

    static void describe(eng::TypeBuilder<WeaponSocket>& b);
};

// A named weapon's parts per socket, as designer data.
struct WeaponPrefabData {
    std::string WeaponName;
    std::string WeaponTag;
    std::vector<WeaponSocket> Weapon;

    static void describe(eng::TypeBuilder<WeaponPrefabData>& b);
};

class WeaponAttachment : public eng::Behaviour {
public:
    eng::AssetRef<SocketType> LeftHand;
    eng::AssetRef<SocketType> RightHand;
    std::string weaponLayer = "Character";

    // Taken when the component wakes.
    eng::Ref<CharacterSockets> charSockets;
    eng::Ref<CustomWeaponManager> weaponManager;
    // In build order; the component destroys these with itself.
    std::vector<WeaponSocket> assembledWeapons;

    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    // Replaces what was assembled before: a count of 1 or more puts the weapon in the right
    // hand, and any count other than 1 also in the left.
    void AssembleWeapon(const std::string& weaponName, int weaponCount);
    // A hidden weapon object for the socket; its parts arrive from the weapon manager a frame
    // later. Without a manager the object is still made, hidden and recorded.
    void AddNewWeapon(const std::string& weaponName, SocketType* socket);

    // Shows every weapon of the socket and puts it on the socket's bone.
    void AttachWeaponTo(SocketType* socket);
    void AttachWeaponToLeftHand() { AttachWeaponTo(LeftHand.get()); }
    void AttachWeaponToRightHand() { AttachWeaponTo(RightHand.get()); }
    // Hides the socket's first weapon where it is.
    void HideWeapon(SocketType* socket);
    void HideWeaponLeft() { HideWeapon(LeftHand.get()); }
    void HideWeaponRight() { HideWeapon(RightHand.get()); }
    void HideAllWeapon();

    static void describe(eng::TypeBuilder<WeaponAttachment>& b);

private:
    void DestroyWeapons();

    bool outroSubscribed_ = false;
};

}  // namespace qs
