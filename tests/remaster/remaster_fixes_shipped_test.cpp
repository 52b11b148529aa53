// The fixes on the shipped content: the title's lettering is moved above the button boxes, and the
// HUD's 4:3 bars get a copy of each end piece on a 16:9 screen; on the floor's reward screen the
// REPLAY and NEXT labels show once the fists have parted, the go button draws above the fists, the
// level-up panel hides the cash widgets while it shows, and the settled screen allocates nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "engine/content/content.hpp"
#include "engine/render/material.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_menu_bridge.hpp"
#include "remaster/quellstar_ui_fixes.hpp"
#include "tests/remaster/remaster_reports.hpp"
#include "tests/remaster/remaster_sim.hpp"

namespace {

TEST(ShippedRemasterFixes, TheTitleFontDrawsAboveTheBoxesAndTheHudBarsReachTheEdges) {
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    sim.start();
    ASSERT_TRUE(sim.step_until([&] { return sim.engine().active_scene() == "TitleScreen"; }, 20));
    eng::World& world = sim.world();
    // The start-up boot puts the fix on the persistent fix object.
    eng::Object* host = world.find("QuellstarRemaster");
    ASSERT_NE(host, nullptr);
    ASSERT_NE(host->get<qs::QuellstarUiFixes>(), nullptr);

    eng::Object* title = world.find("Label_Title");
    ASSERT_NE(title, nullptr);
    const eng::ui::Font* font = title->get<eng::ui::Label>()->font();
    ASSERT_TRUE(font && font->material);
    EXPECT_EQ(font->material->render_queue(), 3000);
    sim.steps(32);
    EXPECT_EQ(font->material->render_queue(), 3050);

    // A level has no camera but the HUD's on the bars' layer; the title's own interface camera
    // would be found first here.
    eng::Object* titleCamera = world.find("UI Root/Camera_2D_UI");
    ASSERT_NE(titleCamera, nullptr);
    titleCamera->set_active(false);
    ASSERT_NE(eng::instantiate(world, *sim.content()->find_template("hud/UI Root")), nullptr);
    sim.steps(32);
    eng::Object* bars = world.find("UI Root(Clone)/Panel_Bars");
    ASSERT_NE(bars, nullptr);
    int copies = 0;
    for (eng::Object* c : bars->children()) copies += c->name().ends_with("(QSExt)") ? 1 : 0;
    EXPECT_EQ(copies, 4) << "one beyond each end of each strip";
    EXPECT_NE(bars->find_child("gui_InGameTopBarLoz_L(QSExt)"), nullptr);
    EXPECT_NE(bars->find_child("gui_InGameLowBarLoz_R(QSExt)"), nullptr);
    EXPECT_TRUE(sim.logged("[QS-UI] hud bars extended: 4 pieces, half width 8.88"));
    EXPECT_TRUE(sim.logged("bars found 6"));
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

TEST(ShippedRemasterFixes, TheRewardScreensFistsLabelsGoButtonAndLevelUpPanelAndItsSettledFrames) {
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    // The friends hub saves results to the player database, which these runs do not reach.
    sim.http().on_prefix("GET", "https://playerdb.quellstar.invalid/", eng::net::FakeResponse::failure("offline"));
    sim.start();
    ASSERT_TRUE(sim.step_until([&] { return sim.engine().active_scene() == "TitleScreen"; }, 20 * 64));
    sim.steps(3);
    qs::FrontendMenuBridge* bridge = qs::FrontendMenuBridge::GetPersistentMenuBridge();
    ASSERT_NE(bridge, nullptr);
    qs::FrontendReportCard card;
    card.result = qs::FrontendReportCard::Result::Success;
    card.score = 551;
    card.scoreStarCount = 1;
    card.starCount = 1;
    card.levelTime = std::chrono::seconds(75);
    bridge->RequestRewardScreen(card);
    sim.engine().load_scene("MainMenu");
    eng::World& world = sim.world();
    ASSERT_TRUE(sim.step_until([&] { return world.find("Panel_FloorComplete") != nullptr; }, 5 * 64));

    // The fists part as the screen opens; the labels come with the way on, which Done opens.
    eng::Object* skip = world.find("Panel_FloorComplete/Button_RewardSkip");
    ASSERT_NE(skip, nullptr);
    world.send_message(skip, "OnClick");
    ASSERT_TRUE(sim.step_until([&] { return world.find("Button_RewardDone") != nullptr; }, 5 * 64));
    EXPECT_FALSE(sim.logged("[QS-MS] fists")) << "no labels before the way on";
    // Pressed twice, as the runs do: a press on the frame the button shows finds it not started.
    for (int press = 0; press < 2; ++press) {
        world.send_message(world.find("Button_RewardDone"), "OnClick");
        sim.steps(3);
    }
    ASSERT_TRUE(sim.step_until([&] { return sim.logged("[QS-MS] fists open, REPLAY/NEXT shown"); }, 3 * 64));
    eng::Object* left = world.find("Panel_Fists/Panel_LEFT_Dragon");
    ASSERT_NE(left, nullptr);
    EXPECT_FLOAT_EQ(left->local_position().x, -400);
    const std::string buttons = "Panel_GOButton/Panel_RewardButtons/";
    for (const char* label : {"Button_Replay/Label_Replay", "Button_RewardContinue/Label_Next"}) {
        SCOPED_TRACE(label);
        eng::Object* o = world.find(buttons + label);
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(o->get<eng::ui::Label>()->enabled());
    }
    sim.steps(3 * 64);
    EXPECT_EQ(left->get<eng::ui::Panel>()->sorting_order, 10);
    EXPECT_EQ(world.find("Panel_GOButton")->get<eng::ui::Panel>()->sorting_order, 20);
    EXPECT_TRUE(sim.logged("[QS-FO] raised fists=")) << "the fists and the go button's panel raised";
    EXPECT_FALSE(sim.logged("[QS-FO] GO button panel skipped"));

    eng::Object* total = world.find("Panel_Reward/CASH_TOTAL/Label_FloorTotal");
    ASSERT_NE(total, nullptr);
    const eng::ui::Label* totalLabel = total->get<eng::ui::Label>();
    ASSERT_TRUE(totalLabel->enabled());
    // The graph's level-up showing: the panel slides in over the result, and the cash widgets step
    // aside while it is on screen.
    eng::Object* levelUp = world.find("MENUSCREEN_4.0_Achievements/Panel_LevelUp", true);
    ASSERT_NE(levelUp, nullptr);
    levelUp->set_active(true);
    sim.steps(2);
    EXPECT_FALSE(sim.logged("[QS-LU]")) << "still off screen";
    ASSERT_TRUE(sim.step_until([&] { return sim.logged("[QS-LU] panel 'Panel_LevelUp' showing: hid"); }, 64));
    EXPECT_FALSE(totalLabel->enabled());
    sim.steps(64);
    EXPECT_FLOAT_EQ(levelUp->local_position().x, 0);
    levelUp->set_active(false);
    ASSERT_TRUE(sim.step_until([&] { return sim.logged("[QS-LU] panel gone: showed"); }, 64));
    EXPECT_TRUE(totalLabel->enabled());

    // The settled screen, with every fix running, allocates nothing; a frame that writes a line is
    // left out.
    sim.steps(64);
    remaster_test::MarkSceneReportsWritten(world);
    std::vector<int> allocating;
    int counted = 0;
    for (int frame = 0; frame < 300; ++frame) {
        const size_t lines = sim.log().size();
        size_t made = 0;
        {
            eng::AllocationCounter count;
            sim.step();
            made = count.count();
        }
        if (sim.log().size() != lines) continue;
        ++counted;
        if (made != 0) allocating.push_back(frame);
    }
    EXPECT_GE(counted, 290);
    EXPECT_TRUE(allocating.empty()) << "allocating frames: " << testing::PrintToString(allocating);
    EXPECT_EQ(remaster_test::CountLines(sim, "[QS-MS] fists"), 1u) << "one state, logged once";
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace
