// The shipped star panels and stars on the campaign's (0,1,0) floor rating (great score 4000,
// great time 90 s): the intro panel shows the thresholds over frozen play until its continue
// button is clicked, and the outro panel shows the card's result and the floor's statistics
// until its own is.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/register_types.hpp"
#include "engine/content/content.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_report_card.hpp"
#include "hud/hud_service_locator.hpp"
#include "hud/hud_star_panels.hpp"
#include "hud/hud_stars.hpp"
#include "levels/level_manager.hpp"

namespace {

// Returns the visible text, or a message naming the path when the object or its label is missing.
// A wrong path then fails the comparison with a readable reason instead of crashing on null.
std::string ShownText(eng::World& world, const std::string& path) {
    eng::Object* o = world.find(path, true);
    const eng::ui::Label* label = o ? o->get<eng::ui::Label>() : nullptr;
    return label ? label->visible_text() : "<no label at " + path + ">";
}

// Sets up the floor's data without playing it, then shows the intro and outro panels in turn. Each
// must stay until its own continue button is clicked.
TEST(ShippedStarPanels, BothPanelsShowTheFloorAndWaitForTheirContinueButtons) {
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    sim.start();
    ASSERT_TRUE(sim.step_until([&] { return sim.engine().active_scene() == "TitleScreen"; }, 20));
    sim.steps(2);
    eng::World& world = sim.world();
    qs::LevelManager* level = qs::LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    // The floor has to be named in both containers before the panels are created: the current one
    // gets the district and tower data, the historical one the indices (0, 1, 0).
    level->CurrentContainer()->SetLatestLevelData(level->FindDistrictParameters(0), level->FindTowerParameters(0, 1), 0,
                                                  *level->HistoricalContainer());
    level->HistoricalContainer()->SetJustPlayedLevel(0, 1, 0);

    eng::Object* panels = eng::instantiate(world, *sim.content()->find_template("hud/StarPanels"));
    ASSERT_NE(panels, nullptr);
    eng::Object* stars = eng::instantiate(world, *sim.content()->find_template("hud/Stars"));
    ASSERT_NE(stars, nullptr);
    sim.step();
    auto* container = panels->get<qs::HUDStarPanelContainer>();
    ASSERT_EQ(&qs::HUDServiceLocator::GetStarPanelContainer(), container);
    // The intro already counts as active before it is fired, and stops counting after its continue
    // click. The flag therefore does not tell whether the panel is on screen.
    EXPECT_TRUE(container->IsIntroPanelActive());
    EXPECT_EQ(ShownText(world, "Stars(Clone)/Star_Score/Label_Threshold"), "4000");
    // 90 seconds in minutes and seconds.
    EXPECT_EQ(ShownText(world, "Stars(Clone)/Star_Time/Label_Threshold"), "01:30");

    qs::HUDServiceLocator::GetStarPanelContainer().FireIntroPanel();
    sim.step();
    const std::string intro = "StarPanels(Clone)/IntroPanel";
    ASSERT_NE(world.find(intro), nullptr);
    // The panel groups thousands, while the star above shows the same score as plain 4000.
    EXPECT_EQ(ShownText(world, intro + "/Label_HighScore"), "4,000");
    EXPECT_EQ(ShownText(world, intro + "/Label_FastestTime"), "01:30");
    // The threshold is held as time remaining, not time taken: 200 - 90 = 110.
    EXPECT_FLOAT_EQ(container->introPanel->FastestTimeThreshold(), 110) << "a 200 s floor";
    // A few more steps show that the freeze lasts while the panel waits. The click below brings
    // the time scale back to 1.
    sim.steps(5);
    EXPECT_FLOAT_EQ(sim.clock().time_scale(), 0);
    world.send_message(world.find(intro + "/Button_IntroContinue"), "OnClick");
    sim.step();
    EXPECT_FLOAT_EQ(sim.clock().time_scale(), 1);
    EXPECT_FALSE(container->IsIntroPanelActive());
    EXPECT_EQ(world.find(intro), nullptr);

    qs::LevelAnalytics& counts = level->Analytics();
    // Cleared first, so the outro's numbers come from the calls below alone. The two combos must
    // read 2; adding up their arguments would give 3.
    counts.ResetTierOneLevelAnalytics();
    counts.OnPlayerPerformCombo(1);
    counts.OnPlayerPerformCombo(2);
    counts.PlayerEvades = 4;
    level->LevelCleared.raise();
    qs::FrontendReportCard card;
    // The score is above 4000 and earns its star, while 95 s is slower than the 90 s limit and
    // does not. One card thus covers a star shown and a star withheld.
    card.score = 12345;
    card.levelTime = std::chrono::seconds(95);
    qs::HUDServiceLocator::GetStarPanelContainer().FireOutroPanel(card);
    sim.step();
    const std::string outro = "StarPanels(Clone)/OutroPanel";
    ASSERT_NE(world.find(outro), nullptr);
    EXPECT_TRUE(container->IsOutroPanelActive());
    EXPECT_EQ(ShownText(world, outro + "/Label_FinalScore"), "12,345");
    EXPECT_EQ(ShownText(world, outro + "/Label_TimeElapsed"), "01:35");
    EXPECT_NE(world.find(outro + "/Sprite_ScoreStar"), nullptr);
    EXPECT_EQ(world.find(outro + "/Sprite_TimeStar"), nullptr) << "95 s is over the cut-off";
    EXPECT_EQ(ShownText(world, outro + "/Label_NumCombos"), "2");
    EXPECT_EQ(ShownText(world, outro + "/Label_NumEvades"), "4");
    // Steps without a click, to show that the outro does not close by itself.
    sim.steps(3);
    EXPECT_TRUE(container->IsOutroPanelActive());
    world.send_message(world.find(outro + "/Button_OutroContinue"), "OnClick");
    sim.step();
    EXPECT_FALSE(container->IsOutroPanelActive());
    EXPECT_EQ(world.find(outro), nullptr);
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace
