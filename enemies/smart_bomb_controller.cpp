#include "enemies/smart_bomb_controller.hpp"

#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace qs {

namespace {
struct SmartBombEvents {
    eng::Event<> ended;
};
}  // namespace

eng::Event<>& SmartBombController::SmartBombEnded() { return eng::engine_local<SmartBombEvents>().ended; }

void SmartBombController::SetEquipedWeapon(const std::string& weaponTag, int weaponLevel) {
    if (weaponTag.empty()) return;
    m_WeaponTag = weaponTag;
    m_WeaponLevel = weaponLevel;
}

void SmartBombController::describe(eng::TypeBuilder<SmartBombController>& b) {
    b.property("EquippedWeaponTag", [](const SmartBombController& c) {
         return c.m_WeaponTag;
     }).property("EquippedWeaponLevel", [](const SmartBombController& c) { return c.m_WeaponLevel; });
}

}  // namespace qs
