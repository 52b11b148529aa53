#include "enemies/weapon_attachment.hpp"

#include "engine/types/types.hpp"

namespace qs {

void WeaponAttachment::AssembleWeapon(const std::string& weaponName, int weaponCount) {
    m_WeaponName = weaponName;
    m_RightHand = weaponCount >= 1;
    m_LeftHand = weaponCount != 1;
}

void WeaponAttachment::describe(eng::TypeBuilder<WeaponAttachment>& b) {
    b.property("WeaponName", [](const WeaponAttachment& w) { return w.m_WeaponName; });
}

}  // namespace qs
