/*
 * Pins the name and the attribute list that a weapon-use event turns into: session and gun first,
 * then a hit and a killed count for five enemy types in a fixed order.
 */
#include <gtest/gtest.h>

#include "analytics/events/weapon_use_event.hpp"

namespace qs {
namespace {

TEST(WeaponUseEvent, ListsTheSessionTheGunThenHitAndKilledForEachReportedType) {
    WeaponUseAnalyticsEvent event;
    event.sessionId = "S1";
    event.inventoryItem = "GUN_SMG_2";
    // The ten counts all differ, so a swapped index or a hit taken for a kill shows: index 2 must
    // give Ghoul 3 and 30.
    event.enemiesHit = {1, 2, 3, 4, 5};
    event.enemiesKilled = {10, 20, 30, 40, 50};
    const RecordedAnalyticsEvent made = event.ToEvent();
    EXPECT_EQ(made.name, "Tutorial.Weapon_Usage");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"session_id", "S1"},         {"inventory_item", "GUN_SMG_2"}, {"BrokenWheel_hit", "1"},
        {"BrokenWheel_killed", "10"}, {"ToxicYouth_hit", "2"},         {"ToxicYouth_killed", "20"},
        {"Ghoul_hit", "3"},           {"Ghoul_killed", "30"},          {"KnifeHigh_hit", "4"},
        {"KnifeHigh_killed", "40"},   {"KnifeLow_hit", "5"},           {"KnifeLow_killed", "50"}};
    EXPECT_EQ(made.attributes, expected);
}

}  // namespace
}  // namespace qs
