// The shipped HUD's floor results on the first floor (0, 0, 0): the in-play stars labelled with
// the floor's rating, the wave results the hub writes on the next-section button, and the pause
// menu's statistics, read afresh each time the menu opens.
#include <gtest/gtest.h>

#include <string>

#include "core/time_counter.hpp"
#include "engine/locale/locale.hpp"
#include "engine/ui/widgets.hpp"
#include "goals/score_manager.hpp"
#include "hud/hud_star_panels.hpp"
#include "hud/hud_updates.hpp"
#include "hud/wave_results_node.hpp"
#include "levels/level_manager.hpp"
#include "tests/hud/shipped_floor.hpp"

namespace {

// A missing object or label comes back as a marker text naming the path, so a mistyped path shows
// up in a failed equality check instead of as a null dereference.
std::string FloorResultsShown(eng::World& world, const std::string& path) {
    eng::Object* o = world.find(path, true);
    const eng::ui::Label* label = o ? o->get<eng::ui::Label>() : nullptr;
    return label ? label->visible_text() : "<no label at " + path + ">";
}

TEST(ShippedHudResults, TheStarsWaveResultsAndPauseStatisticsFillTheShippedLabels) {
    eng::Sim sim(hud_test::ShippedContent());
    ASSERT_TRUE(hud_test::EnterShippedFloor(sim, 0, 0, 0, "Lighthouse_Floor1"));
    eng::World& world = sim.world();
    qs::LevelManager* level = qs::LevelManager::Instance();
    qs::HUDUpdates* hud = nullptr;
    // The predicate stores what it finds in hud, so the pointer is set once the wait succeeds. A
    // HUD that exists but has not started does not end the wait.
    ASSERT_TRUE(sim.step_until([&] { return (hud = world.find_first<qs::HUDUpdates>()) && hud->started(); }, 8));
    const qs::TimeCounter* timer = nullptr;
    // Filled from inside the predicate in the same way. The later checks read their expected times
    // from this timer, so the test stops here if the floor has none running.
    ASSERT_TRUE(sim.step_until([&] { return (timer = level->LevelTime().ActiveTimer()) != nullptr; }, 4 * 64));
    sim.steps(64);

    const auto rating = qs::StarPanelFloorRating(0, 0, 0);
    ASSERT_NE(rating, nullptr);
    const std::string stars = "UI Root(Clone)/Panel_HUD_Widgets/Panel_HUD_PlayerInformation/Stars";
    // The expected text comes from the floor's own rating, so a change to its cutoffs does not
    // break the test. The score cutoff goes through float before it is formatted, and the label
    // must match that form.
    EXPECT_EQ(FloorResultsShown(world, stars + "/Star_Score/Label_Threshold"),
              eng::round_trip(float(rating->greatScoreCutoff)));
    EXPECT_EQ(FloorResultsShown(world, stars + "/Star_Time/Label_Threshold"),
              qs::StarPanelTimeText(rating->greatTimeCutoff));

    // The node is refreshed by hand and no step follows before the labels are read. Labels, timer
    // and scores therefore describe the same moment, and the elapsed and remaining times can be
    // compared exactly.
    hud->updateResultsNode();
    const qs::ScoreManager* scores = qs::ScoreManager::Instance();
    ASSERT_NE(scores, nullptr);
    EXPECT_EQ(FloorResultsShown(world, "NextSectionButton/Label_TimeElapsed"),
              qs::waveResultsNode::getTimeAsString(timer->GetElapsedTime()));
    EXPECT_EQ(FloorResultsShown(world, "NextSectionButton/Label_TimeRemaining"),
              qs::waveResultsNode::getTimeAsString(timer->GetTimeRemaining()));
    EXPECT_EQ(FloorResultsShown(world, "NextSectionButton/Label_MaxHits"),
              std::to_string(scores->CurrentTotalHitCount()) + " Hits");
    // The multiplier is cut to a whole number, so 1.5 would be expected as "X1".
    EXPECT_EQ(FloorResultsShown(world, "NextSectionButton/Label_MaxMultiplier"),
              "X" + std::to_string(int(scores->CurrentMultiplier())));

    // The pause menu's statistics: the score, the elapsed time and the kills of the floor's three.
    eng::Object* pause = world.find("UI Root(Clone)/Panel_Pause", true);
    ASSERT_NE(pause, nullptr);
    const std::string stats = "UI Root(Clone)/Panel_Pause/Panel_Stats";
    const qs::HUDStatTracker* tracker = nullptr;
    level->LevelTime().SetPauseTimeinLevel(false);  // the clock runs, as in play
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening == 0 ? "first opening" : "second opening");
        pause->set_active(true);
        // The menu gets one step after it is switched on, and the labels are read only after that.
        sim.step();
        // The tracker is looked up on the first opening only. The second opening uses the same
        // pointer, so both rounds test one component.
        if (!tracker) tracker = world.find(stats)->get<qs::HUDStatTracker>();
        ASSERT_NE(tracker, nullptr);
        EXPECT_EQ(FloorResultsShown(world, stats + "/Label_Score"), "0");
        EXPECT_EQ(FloorResultsShown(world, stats + "/Label_EnemiesKilled"), "0/3");
        EXPECT_EQ(FloorResultsShown(world, stats + "/Label_TimeElapsed"), tracker->TimeElapsedString());
        EXPECT_EQ(FloorResultsShown(world, stats + "/Label_HighestHitCount"), "0");
        pause->set_active(false);
        sim.steps(64 * 2);  // the clock moves on while the menu is shut
    }
    // The label still holds the text of the second opening, while the tracker's own time is 128
    // steps, or two seconds, further on. Equal texts would mean that the label follows the clock
    // while the menu is shut.
    EXPECT_NE(FloorResultsShown(world, stats + "/Label_TimeElapsed"), tracker->TimeElapsedString());
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace
