/*
 * Selects the health and damage multipliers in force by pointing at a record. The pointer is null
 * for the default, or leads to a floor's entry in the tables or to the manager's own record. Level
 * changes and the endless setters move it, and the last one to run wins. Floor entries are used in
 * place, so the tables must not be resized while one is current.
 */
#include "enemies/enemy_scale_up_manager.hpp"

#include "engine/types/types.hpp"
#include "levels/level_manager.hpp"

namespace qs {

namespace {
using ScaleUpLevelHandler = eng::Event<int, int, int>::Handler;
}  // namespace

void EnemyScaleUpData::describe(eng::TypeBuilder<EnemyScaleUpData>& b) {
    b.field("healthMultiplier", &EnemyScaleUpData::healthMultiplier)
        .field("damageMultiplier", &EnemyScaleUpData::damageMultiplier);
}

void EnemyScaleUpDataTower::describe(eng::TypeBuilder<EnemyScaleUpDataTower>& b) {
    b.field("Floors", &EnemyScaleUpDataTower::Floors);
}

void EnemyScaleUpDataDistrict::describe(eng::TypeBuilder<EnemyScaleUpDataDistrict>& b) {
    b.field("Towers", &EnemyScaleUpDataDistrict::Towers);
}

const EnemyScaleUpData& EnemyScaleUpManager::GetScaleUpData(int district, int tower, int floor) const {
    // Each index is checked before it is used, so lists may differ in length: with two districts,
    // district 2 gets the default.
    if (district < 0 || size_t(district) >= m_EnemyScaleUpDistricts.size()) return DefaultScaleUp;
    const std::vector<EnemyScaleUpDataTower>& towers = m_EnemyScaleUpDistricts[size_t(district)].Towers;
    if (tower < 0 || size_t(tower) >= towers.size()) return DefaultScaleUp;
    const std::vector<EnemyScaleUpData>& floors = towers[size_t(tower)].Floors;
    if (floor < 0 || size_t(floor) >= floors.size()) return DefaultScaleUp;
    return floors[size_t(floor)];
}

void EnemyScaleUpManager::UpdateCurrentScaleUp(int district, int tower, int floor) {
    const EnemyScaleUpData& record = GetScaleUpData(district, tower, floor);
    // Compares addresses, not values: an authored record with the same numbers as the default
    // still becomes current itself.
    current_ = &record == &DefaultScaleUp ? nullptr : &record;
}

void EnemyScaleUpManager::UpdateCurrentEndlessScaleUp(float healthMultiplier, float damageMultiplier) {
    // Written into a record of the manager's own, never into the one current so far: that may be
    // the default or a floor's authored record, which later lookups must still find as loaded.
    own_.healthMultiplier = healthMultiplier;
    own_.damageMultiplier = damageMultiplier;
    current_ = &own_;
}

void EnemyScaleUpManager::SetCurrentScaleUp(const EnemyScaleUpData& record) {
    // Copying means the caller's record need not outlive the call, and passing in the current
    // record is harmless.
    own_ = record;
    current_ = &own_;
}

void EnemyScaleUpManager::on_create() {
    // This override replaces the base class's creation step, so that step has to be called
    // explicitly.
    SingletonBehaviour<EnemyScaleUpManager>::on_create();
    current_ = nullptr;
    if (LevelManager* level = LevelManager::Instance())
        level->LevelChanged.add(ScaleUpLevelHandler::bind(this, &EnemyScaleUpManager::UpdateCurrentScaleUp));
}

void EnemyScaleUpManager::on_destroy() {
    // Undoes the registration made at creation, so the event does not keep a handler bound to a
    // destroyed manager.
    if (LevelManager* level = LevelManager::InstanceIfExists())
        level->LevelChanged.remove(ScaleUpLevelHandler::bind(this, &EnemyScaleUpManager::UpdateCurrentScaleUp));
}

void EnemyScaleUpManager::describe(eng::TypeBuilder<EnemyScaleUpManager>& b) {
    // Only the tables and the default are registered; the current pointer and the manager's own
    // record are run-time state.
    b.field("m_EnemyScaleUpDistricts", &EnemyScaleUpManager::m_EnemyScaleUpDistricts)
        .field("DefaultScaleUp", &EnemyScaleUpManager::DefaultScaleUp);
}

}  // namespace qs
