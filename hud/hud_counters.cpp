/*
 * Writes the enemy counts of a level into HUD labels. The remaining and killed counters hear of
 * deaths through their hooks, which on_create starts and on_destroy must release, and each keeps
 * its own tally; the total is read from the level manager.
 */
#include "hud/hud_counters.hpp"

#include <string>

#include "levels/level_manager.hpp"

namespace qs {

namespace {

int HudCountersTotalEnemies() {
    // Without a level manager the total counts as 0.
    const LevelManager* level = LevelManager::InstanceIfExists();
    return level ? level->CalculateTotalEnemiesInLevel() : 0;
}

void HudCountersWrite(const eng::Ref<eng::ui::Label>& label, int value) {
    if (eng::ui::Label* l = label.get()) l->set_text(std::to_string(value));
}

}  // namespace

void HUDEnemiesRemainingLabel::on_create() {
    m_Label = eng::Ref<eng::ui::Label>(object().get<eng::ui::Label>());
    hooks_.Listen(this);
    // Shown at once, so the label has a number before the first death.
    Show();
}

void HUDEnemiesRemainingLabel::on_destroy() { hooks_.Release(this); }

void HUDEnemiesRemainingLabel::OnEnemyDied(CombatHealth*) {
    ++m_EnemiesDestroyedCount;
    Show();
}

// The total is asked for again each time: the floor's flows may be set after the HUD wakes.
void HUDEnemiesRemainingLabel::Show() {
    // With 12 enemies declared and 3 dead the label reads 9.
    HudCountersWrite(m_Label, HudCountersTotalEnemies() - m_EnemiesDestroyedCount);
}

void HUDEnemyKilledCounter::on_create() {
    m_Label = eng::Ref<eng::ui::Label>(object().get_in_children<eng::ui::Label>());
    hooks_.Listen(this);
}

void HUDEnemyKilledCounter::on_destroy() { hooks_.Release(this); }

void HUDEnemyKilledCounter::OnEnemyDied(CombatHealth*) {
    ++m_EnemiesDestroyedCount;
    HudCountersWrite(m_Label, m_EnemiesDestroyedCount);
}

void HUDTotalEnemyCounter::on_create() {
    m_Label = eng::Ref<eng::ui::Label>(object().get_in_children<eng::ui::Label>());
}

// Written once and not refreshed, so a total that changes later does not reach this label.
void HUDTotalEnemyCounter::on_start() { HudCountersWrite(m_Label, HudCountersTotalEnemies()); }

}  // namespace qs
