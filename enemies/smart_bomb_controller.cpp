#include "enemies/smart_bomb_controller.hpp"

#include "enemies/weapon_selection_mode.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace qs {

namespace {
struct SmartBombEvents {
    eng::Event<> ended;
    eng::Event<eng::Ref<eng::Object>> requested;
    eng::Event<eng::Ref<eng::Object>> changeTargetSide;
};
}  // namespace

eng::Event<>& SmartBombController::SmartBombEnded() { return eng::engine_local<SmartBombEvents>().ended; }
eng::Event<eng::Ref<eng::Object>>& SmartBombController::SmartBombRequested() {
    return eng::engine_local<SmartBombEvents>().requested;
}
eng::Event<eng::Ref<eng::Object>>& SmartBombController::SmartbombChangeTargetSide() {
    return eng::engine_local<SmartBombEvents>().changeTargetSide;
}

void SmartBombController::on_destroy() {
    SmartBombEvents& events = eng::engine_local<SmartBombEvents>();
    events.ended.clear();
    events.requested.clear();
    events.changeTargetSide.clear();
    WeaponSelectionMode::Triggered().clear();
}

void SmartBombController::SetEquipedWeapon(const std::string& weaponTag, int weaponLevel) {
    if (weaponTag.empty()) return;
    m_WeaponTag = weaponTag;
    m_WeaponLevel = weaponLevel;
}

bool SmartBombController::IsSmartBombReady() const { return false; }

void SmartBombController::RequestSmartBomb(std::vector<TargetHitData> targets) { (void)targets; }

void SmartBombController::describe(eng::TypeBuilder<SmartBombController>& b) {
    b.property("EquippedWeaponTag", [](const SmartBombController& c) {
         return c.m_WeaponTag;
     }).property("EquippedWeaponLevel", [](const SmartBombController& c) { return c.m_WeaponLevel; });
}

}  // namespace qs
