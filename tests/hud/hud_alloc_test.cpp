// The HUD on a shipped floor costs no heap allocation in frames without events, the floor
// timer's read-out passes included. The fight is taken out first: its attacks and reactions are
// events, and they are not the HUD's.
#include <gtest/gtest.h>

#include <string>

#include "engine/testkit/alloc_counter.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/widgets.hpp"
#include "goals/challenge_mgr.hpp"
#include "hud/hud_objectives_details_menu.hpp"
#include "hud/hud_updates.hpp"
#include "levels/level_manager.hpp"
#include "tests/hud/shipped_floor.hpp"
#include "tests/remaster/remaster_reports.hpp"

namespace {

TEST(HudAllocations, TheFirstFloorsHudRunsItsFramesWithoutAllocating) {
    eng::Sim sim(hud_test::ShippedContent());
    ASSERT_TRUE(hud_test::EnterShippedFloor(sim, 0, 0, 0, "Lighthouse_Floor1"));
    qs::HUDUpdates* hud = nullptr;
    ASSERT_TRUE(sim.step_until([&] { return (hud = sim.world().find_first<qs::HUDUpdates>()) && hud->started(); }, 8));
    ASSERT_EQ(hud->object().name(), "UI Root(Clone)");
    // Until the read-out shows and each part of the HUD has had its first frames.
    ASSERT_TRUE(sim.step_until([&] { return hud->TimeObject->active_self(); }, 4 * 64));
    qs::LevelManager* level = qs::LevelManager::Instance();
    level->timesUp = true;  // the flows stand still and send no more enemies
    for (eng::Object* enemy : sim.world().find_all_with_tag("Enemy")) sim.world().destroy_now(enemy);
    level->LevelTime().SetPauseTimeinLevel(false);
    sim.steps(64);
    const std::string before = hud->TimeLbl->text();

    remaster_test::MarkSceneReportsWritten(sim.world());
    size_t allocations = 0;
    {
        eng::AllocationCounter counter;
        sim.steps(120);
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_NE(hud->TimeLbl->text(), before) << "the read-out passed at least once while counted";
}

// The pause menu open over the same floor: its challenge lines show the sample catalogue's first
// set, and its objectives list, which refreshes every frame while the timer is paused, costs nothing.
TEST(HudAllocations, AnOpenPauseMenuRunsItsFramesWithoutAllocating) {
    eng::Sim sim(hud_test::ShippedContent());
    ASSERT_TRUE(hud_test::EnterShippedFloor(sim, 0, 0, 0, "Lighthouse_Floor1"));
    ASSERT_TRUE(sim.step_until([&] { return sim.world().find("UI Root(Clone)") != nullptr; }, 8 * 64));
    eng::Object* pause = sim.world().find("UI Root(Clone)/Panel_Pause", true);
    ASSERT_NE(pause, nullptr);
    qs::LevelManager::Instance()->SetPaused(true);
    pause->set_active(true);
    sim.steps(2);
    const std::string line = "UI Root(Clone)/Panel_Pause/Panel_Challenges/Line_0/";
    auto text = [&](const std::string& path) { return sim.world().find(path)->get<eng::ui::Label>()->text(); };
    EXPECT_EQ(text(line + "Label_Title"), "FIRST BLOOD");
    EXPECT_EQ(text(line + "Label_Description"), "KILL 5 ENEMIES");
    EXPECT_EQ(text(line + "ProgressBar/Label_Progress"), "0/5");
    auto* objectives = sim.world().find_first<qs::HUDObjectivesDetailsMenu>();
    ASSERT_NE(objectives, nullptr);
    ASSERT_TRUE(objectives->started());
    EXPECT_TRUE(objectives->challenges.empty()) << "the Lighthouse has no objectives";
    // Handed the rolling set instead, so that its bars refresh in every counted frame.
    const std::vector<std::shared_ptr<qs::Challenge>> list = qs::ChallengeMgr::Instance()->CurrentChallenge->challenges;
    objectives->SetChallenges(&list);
    sim.steps(64);
    EXPECT_EQ(text("UI Root(Clone)/Panel_Pause/Panel_Objectives/Line_0/ProgressBar/Label_Progress"), "0/5");

    size_t allocations = 0;
    {
        eng::AllocationCounter counter;
        sim.steps(120);
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
}

}  // namespace
