#pragma once
// The player's smart bomb, as far as the player's set-up reaches it: which weapon it is made
// from, and the class-wide notice that a smart bomb has ended. The smart-bomb data, stats and
// effects come with the enemy subsystem, which grows this class in place.
#include <string>
#include <vector>

#include "catalogue/records.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class SmartBombData;

class SmartBombController : public eng::Behaviour {
public:
    // One shot of a run: the tagged object, the component on it that implements
    // SmartBombTarget (held by handle, so a target gone before its turn reads as none), and
    // the enemy's tag count when the list was made.
    struct TargetHitData {
        eng::Ref<eng::Object> TargetObj;
        eng::Ref<eng::Component> Target;
        int HitCount = 0;
    };

    // Raised when a smart bomb has run its course (one list per engine).
    static eng::Event<>& SmartBombEnded();
    // Raised with the first target when a smart bomb is asked for, and with the new target each
    // time the attack turns to the other side (one list each per engine).
    static eng::Event<eng::Ref<eng::Object>>& SmartBombRequested();
    static eng::Event<eng::Ref<eng::Object>>& SmartbombChangeTargetSide();

    // The three events and the gun's trigger notice lose their subscribers: those add themselves
    // again when they start.
    void on_destroy() override;

    // An empty tag changes nothing; otherwise the weapon the next smart bomb is made from.
    void SetEquipedWeapon(const std::string& weaponTag, int weaponLevel);

    // Whether the gun can start now: gun data, ammunition, no cooldown, an enemy on screen.
    bool IsSmartBombReady() const;
    // Plays the shots as a cinematic run. An empty list does nothing.
    void RequestSmartBomb(std::vector<TargetHitData> targets);
    const SmartBombData* CurrentSmartbombData() const { return m_smartbombData; }
    const catalogue::WeaponStats& CurrentWeaponStats() const { return m_CurrentWeaponStats; }

    const std::string& EquippedWeaponTag() const { return m_WeaponTag; }
    int EquippedWeaponLevel() const { return m_WeaponLevel; }

    static void describe(eng::TypeBuilder<SmartBombController>& b);

private:
    std::string m_WeaponTag;
    int m_WeaponLevel = 0;
    const SmartBombData* m_smartbombData = nullptr;
    catalogue::WeaponStats m_CurrentWeaponStats{};
};

}  // namespace qs
