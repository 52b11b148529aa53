/*
 * Builds the character's weapon objects and shows, hides and destroys them by socket.
 * AssembleWeapon clears the previous set and records one hidden object per hand in
 * assembledWeapons, the list that the attach and hide calls search. While the component is
 * subscribed, the start of the level's outro hides the weapons of both hands.
 */
#include "enemies/weapon_attachment.hpp"

#include "assets/custom_object_manager.hpp"
#include "combat/character_body.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"
#include "levels/level_manager.hpp"

namespace qs {

void WeaponAttachment::on_create() {
    charSockets = eng::Ref<CharacterSockets>(object().get<CharacterSockets>());
    weaponManager = eng::Ref<CustomWeaponManager>(world().find_first<CustomWeaponManager>(true));
}

void WeaponAttachment::on_enable() {
    CustomWeaponManager* manager = weaponManager.get();
    // The subscription is tried only here, so a manager that is not ready now means none until the
    // component is next enabled. The flag keeps a second handler from being added.
    if (!manager || !manager->IsReady() || outroSubscribed_) return;
    if (LevelManager* levels = LevelManager::InstanceIfExists()) {
        levels->OutroCinematicStarted.add(eng::Event<>::Handler::bind(this, &WeaponAttachment::HideAllWeapon));
        outroSubscribed_ = true;
    }
}

void WeaponAttachment::on_disable() {
    if (!outroSubscribed_) return;
    // Cleared even when no level manager is left to unsubscribe from, so a later enable can
    // subscribe to a new one.
    outroSubscribed_ = false;
    if (LevelManager* levels = LevelManager::InstanceIfExists())
        levels->OutroCinematicStarted.remove(eng::Event<>::Handler::bind(this, &WeaponAttachment::HideAllWeapon));
}

void WeaponAttachment::on_destroy() { DestroyWeapons(); }

void WeaponAttachment::DestroyWeapons() {
    // Unattached weapons are roots of their own, so nothing else would take them away.
    for (const WeaponSocket& record : assembledWeapons)
        if (eng::Object* weapon = record.Weapon.get(); weapon && !weapon->destroying()) world().destroy_now(weapon);
    assembledWeapons.clear();
}

void WeaponAttachment::AssembleWeapon(const std::string& weaponName, int weaponCount) {
    // Runs before the count is checked, so a count of 0 only removes the old weapons.
    DestroyWeapons();
    if (weaponCount <= 0) return;
    AddNewWeapon(weaponName, RightHand.get());
    // A count of 3 still gives two objects, one per hand.
    if (weaponCount != 1) AddNewWeapon(weaponName, LeftHand.get());
}

void WeaponAttachment::AddNewWeapon(const std::string& weaponName, SocketType* socket) {
    eng::Object* weapon = world().create_object(weaponName);
    const int layer = world().layer_of(weaponLayer);
    // A negative index means the name is unknown. Only the layer change is skipped then, and the
    // weapon is still built and recorded.
    if (layer >= 0)
        weapon->set_layer(layer);
    else
        eng::Log::warning("WeaponAttachment: no layer is named \"" + weaponLayer + "\"; " + weaponName +
                              " stays on the default layer",
                          &object());
    if (CustomWeaponManager* manager = weaponManager.get()) manager->ApplyChangesTo(weapon, weaponName);
    weapon->set_active(false);
    assembledWeapons.push_back({eng::AssetRef<SocketType>(socket), weapon->ref()});
}

void WeaponAttachment::AttachWeaponTo(SocketType* socket) {
    for (const WeaponSocket& record : assembledWeapons) {
        eng::Object* weapon = record.Weapon.get();
        if (!weapon || record.Socket.get() != socket) continue;
        weapon->set_active(true);
        // Without CharacterSockets the weapon is shown but stays where it is.
        if (const CharacterSockets* sockets = charSockets.get()) sockets->AttachToSocket(socket, weapon);
    }
}

void WeaponAttachment::HideWeapon(SocketType* socket) {
    for (const WeaponSocket& record : assembledWeapons) {
        if (record.Socket.get() != socket) continue;
        if (eng::Object* weapon = record.Weapon.get()) weapon->set_active(false);
        // Stops at the first record of the socket, even if its weapon is gone. AssembleWeapon
        // makes one record per hand, so one is enough while the hands use different sockets.
        return;
    }
}

void WeaponAttachment::HideAllWeapon() {
    // After a count of 1 the left hand has no record, and the call for it finds nothing to hide.
    HideWeapon(LeftHand.get());
    HideWeapon(RightHand.get());
}

void WeaponSocket::describe(eng::TypeBuilder<WeaponSocket>& b) {
    b.field("Socket", &WeaponSocket::Socket).field("Weapon", &WeaponSocket::Weapon);
}

void WeaponPrefabData::describe(eng::TypeBuilder<WeaponPrefabData>& b) {
    b.field("WeaponName", &WeaponPrefabData::WeaponName)
        .field("WeaponTag", &WeaponPrefabData::WeaponTag)
        .field("Weapon", &WeaponPrefabData::Weapon);
}

// The hand operations take no argument so that clip events can name them.
void WeaponAttachment::describe(eng::TypeBuilder<WeaponAttachment>& b) {
    // Only the designer's settings are registered as fields. The handles and the list of built
    // weapons are filled at run time by on_create and AssembleWeapon.
    b.field("LeftHand", &WeaponAttachment::LeftHand)
        .field("RightHand", &WeaponAttachment::RightHand)
        .field("weaponLayer", &WeaponAttachment::weaponLayer)
        .method("AttachWeaponToLeftHand", &WeaponAttachment::AttachWeaponToLeftHand)
        .method("AttachWeaponToRightHand", &WeaponAttachment::AttachWeaponToRightHand)
        .method("HideWeaponLeft", &WeaponAttachment::HideWeaponLeft)
        .method("HideWeaponRight", &WeaponAttachment::HideWeaponRight)
        .method("HideAllWeapon", &WeaponAttachment::HideAllWeapon);
}

}  // namespace qs
