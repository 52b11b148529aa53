// The reward screen's fixes: labels that follow the fists, the fists' and go button's draw order,
// and the cash widgets that step aside for the level-up panel.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/widgets.hpp"
#include "remaster/quellstar_fist_labels.hpp"
#include "remaster/quellstar_fist_order.hpp"
#include "remaster/quellstar_level_up_fix.hpp"
#include "tests/remaster/remaster_fix_fixture.hpp"

namespace {

using qs::QuellstarFistLabels;
using qs::QuellstarFistOrder;
using qs::QuellstarLevelUpFix;
using remaster_fix_test::AddFix;
using remaster_fix_test::Child;
using remaster_fix_test::CountLines;
using remaster_fix_test::FixOptions;

// Hangs a Label on a new child of `parent` and hands back the component, not the object. Several
// children share a name such as "Label" or "Value", so the tests keep these pointers instead of
// looking names up.
eng::ui::Label* LabelAt(eng::Sim& sim, const char* name, eng::Object* parent, const char* text) {
    auto* label = Child(sim, name, parent)->add<eng::ui::Label>();
    label->set_text(text);
    return label;
}

// The floor-complete screen as the main menu holds it: fists, reward buttons with their go panel.
struct RewardScreen {
    eng::Object* left = nullptr;
    eng::Object* right = nullptr;
    eng::ui::Label* replay = nullptr;
    eng::ui::Label* next = nullptr;
    // Carries the same REPLAY text as `replay` but sits outside Panel_RewardButtons, so it shows
    // whether the search is bound to the buttons' subtree.
    eng::ui::Label* strayReplay = nullptr;
    eng::ui::Panel* go = nullptr;
};

// The scene has to be loaded before the objects are created, since a scene's objects go when
// another one is loaded. The check is EXPECT because ASSERT returns without a value, which a
// function with a result cannot do.
RewardScreen BuildRewardScreen(eng::Sim& sim) {
    EXPECT_TRUE(sim.load_scene_now("MainMenu"));
    RewardScreen s;
    eng::Object* screen = Child(sim, "Panel_FloorComplete", nullptr);
    eng::Object* fists = Child(sim, "Panel_Fists", screen);
    fists->add<eng::ui::Panel>();
    s.left = Child(sim, "Panel_LEFT_Dragon", fists);
    s.left->add<eng::ui::Panel>();
    s.right = Child(sim, "Panel_RIGHT_Dragon", fists);
    s.right->add<eng::ui::Panel>();
    eng::Object* goButton = Child(sim, "Panel_GOButton", screen);
    // The go object carries its own Panel here, so it is its own nearest panel. The climb to an
    // ancestor's panel is covered by the rewards screen in the order test.
    s.go = goButton->add<eng::ui::Panel>();
    eng::Object* buttons = Child(sim, "Panel_RewardButtons", goButton);
    s.replay = LabelAt(sim, "Label", Child(sim, "Button_Replay", buttons), "REPLAY");
    s.next = LabelAt(sim, "Label", Child(sim, "Button_RewardContinue", buttons), " next ");
    s.strayReplay = LabelAt(sim, "Label", Child(sim, "Button_Elsewhere", screen), "REPLAY");
    return s;
}

TEST(QuellstarFistLabelsTest, TheLabelsShowOnlyWhileBothFistsAreOpen) {
    struct Case {
        float left, right;
        bool leftActive;
        bool shown;
    };
    // The rows pin the limit: -331 and 331 count as open, while 329 or -330 on one side keeps the
    // labels hidden. In the last row both fists sit at 0, which would be closed, yet the inactive
    // left one makes the labels show.
    const std::vector<Case> cases = {
        {-331, 329, true, false},
        {-331, 331, true, true},
        {-330, 331, true, false},
        {0, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " " << c.right << " " << c.leftActive);
        eng::Sim sim(FixOptions());
        AddFix<QuellstarFistLabels>(sim);
        RewardScreen s = BuildRewardScreen(sim);
        s.left->set_local_position({c.left, 0, 0});
        s.right->set_local_position({c.right, 0, 0});
        s.left->set_active(c.leftActive);
        sim.steps(8);
        EXPECT_EQ(s.replay->enabled(), c.shown);
        EXPECT_EQ(s.next->enabled(), c.shown) << "trimmed and upper-cased";
        EXPECT_TRUE(s.strayReplay->enabled()) << "outside the reward buttons";
        EXPECT_EQ(CountLines(sim, c.shown ? "[QS-MS] fists open, REPLAY/NEXT shown"
                                          : "[QS-MS] fists closed, REPLAY/NEXT hidden"),
                  1)
            << "the first evaluation logs its state";
    }
}

TEST(QuellstarFistLabelsTest, EachChangeLogsOnceAndNewLabelsAreFound) {
    eng::Sim sim(FixOptions());
    AddFix<QuellstarFistLabels>(sim);
    RewardScreen s = BuildRewardScreen(sim);
    sim.steps(8);
    EXPECT_FALSE(s.replay->enabled());
    // The fists start at 0, so the first evaluation logs closed. 100 and 250 are still short of
    // the limit and add no line; 400 passes it and gives the one open line.
    for (float x : {100.0f, 250.0f, 400.0f}) {
        s.left->set_local_position({-x, 0, 0});
        s.right->set_local_position({x, 0, 0});
        sim.steps(8);
    }
    EXPECT_TRUE(s.replay->enabled());
    EXPECT_TRUE(s.next->enabled());
    EXPECT_EQ(CountLines(sim, "[QS-MS] fists closed"), 1);
    EXPECT_EQ(CountLines(sim, "[QS-MS] fists open"), 1);
    // The right fist stays at 400: one fist moved back is enough to close.
    s.left->set_local_position({0, 0, 0});
    sim.steps(8);
    EXPECT_FALSE(s.next->enabled());
    EXPECT_EQ(CountLines(sim, "[QS-MS] fists closed"), 2);

    // The first label goes: the next tick collects again and finds the new one at once.
    sim.world().destroy(&s.replay->object());
    eng::ui::Label* fresh =
        LabelAt(sim, "Label", sim.world().find("Panel_RewardButtons")->find_child("Button_Replay"), "Replay");
    sim.steps(8);
    EXPECT_FALSE(fresh->enabled());
}

TEST(QuellstarFistLabelsTest, OtherScenesAreLeftAlone) {
    eng::Sim sim(FixOptions());
    AddFix<QuellstarFistLabels>(sim);
    ASSERT_TRUE(sim.load_scene_now("Floor"));
    eng::Object* buttons = Child(sim, "Panel_RewardButtons", nullptr);
    eng::ui::Label* replay = LabelAt(sim, "Label", buttons, "REPLAY");
    // Both fists rest at 0, a pose that hides the labels in MainMenu, so the enabled label and the
    // empty log show that the scene decides.
    Child(sim, "Panel_LEFT_Dragon", nullptr);
    Child(sim, "Panel_RIGHT_Dragon", nullptr);
    sim.steps(64);
    EXPECT_TRUE(replay->enabled());
    EXPECT_EQ(CountLines(sim, "[QS-MS]"), 0);
}

TEST(QuellstarFistLabelsTest, TextIsReadFromTextThenMText) {
    eng::Sim sim(FixOptions());
    eng::ui::Label* label = LabelAt(sim, "L", nullptr, "REPLAY");
    EXPECT_EQ(QuellstarFistLabels::GetText(label), std::optional<std::string>("REPLAY"));
    auto* panel = Child(sim, "P", nullptr)->add<eng::ui::Panel>();
    // Nullopt keeps a component that has no text apart from one whose text is empty, and a null
    // pointer gives the same answer.
    EXPECT_EQ(QuellstarFistLabels::GetText(panel), std::nullopt) << "no text member";
    EXPECT_EQ(QuellstarFistLabels::GetText(nullptr), std::nullopt);
}

TEST(QuellstarFistOrderTest, FistsGoTo10AndGoPanelsTo20WithOneLinePerFiveSeconds) {
    eng::Sim sim(FixOptions());
    AddFix<QuellstarFistOrder>(sim);
    RewardScreen s = BuildRewardScreen(sim);
    // A go button inside a rewards screen panel, found through its nearest panel.
    eng::Object* rewards = Child(sim, "MENUSCREEN_3_Rewards", nullptr);
    auto* rewardsPanel = rewards->add<eng::ui::Panel>();
    // Inner has no panel, so the climb passes it and ends at the panel on MENUSCREEN_3_Rewards.
    Child(sim, "Panel_GOButton", Child(sim, "Inner", rewards));
    auto* unrelated = Child(sim, "Panel_Other", nullptr)->add<eng::ui::Panel>();
    sim.steps(4);

    // Panel_Fists, the parent, is raised together with the two dragons, which makes the three in
    // the log line. At 10 they stay below the go panels at 20.
    for (eng::Object* fist : {s.left, s.right, s.left->parent()})
        EXPECT_EQ(fist->get<eng::ui::Panel>()->sorting_order, 10);
    EXPECT_EQ(s.go->sorting_order, 20);
    EXPECT_EQ(rewardsPanel->sorting_order, 20);
    EXPECT_EQ(unrelated->sorting_order, 0);
    EXPECT_TRUE(sim.logged("[QS-FO] raised fists=3 (panels 3) go=2 (panels 2)"));

    // A change within 5 s of that line is made but not logged; nothing to change logs nothing.
    s.go->sorting_order = 0;
    sim.steps(32);
    EXPECT_EQ(s.go->sorting_order, 20);
    // Six seconds of steps run past the five-second limit, but nothing is left to change by then,
    // so the change made silently is not reported late.
    sim.steps(64 * 6);
    EXPECT_EQ(CountLines(sim, "[QS-FO] raised"), 1);
    s.left->get<eng::ui::Panel>()->sorting_order = 3;
    sim.steps(32);
    // The number before the brackets counts what this pass changed, the one inside counts the
    // panels found. Only the left fist had moved, from 10 to 3, hence 1 of 3 and 0 of 2.
    EXPECT_TRUE(sim.logged("[QS-FO] raised fists=1 (panels 3) go=0 (panels 2)"));
    EXPECT_EQ(CountLines(sim, "[QS-FO] GO button panel skipped"), 0);
}

TEST(QuellstarFistOrderTest, AGoButtonOfAnotherPanelIsSkippedAndLoggedOncePerRun) {
    eng::Sim sim(FixOptions());
    AddFix<QuellstarFistOrder>(sim);
    ASSERT_TRUE(sim.load_scene_now("MainMenu"));
    eng::Object* shop = Child(sim, "MENUSCREEN_2_Shop", nullptr);
    auto* shopPanel = shop->add<eng::ui::Panel>();
    Child(sim, "Panel_GOButton", shop);
    // This go button has no panel on itself or its parent. The total of one line below shows that
    // it is passed over without a message.
    Child(sim, "Panel_GOButton", Child(sim, "NoPanelAbove", nullptr));
    sim.steps(64 * 5);
    EXPECT_EQ(shopPanel->sorting_order, 0);
    EXPECT_EQ(CountLines(sim, "[QS-FO] GO button panel skipped: MENUSCREEN_2_Shop"), 1);
    EXPECT_EQ(CountLines(sim, "[QS-FO]"), 1) << "nothing raised, no line";
}

// The reward panel with its cash counters and the achievements screen whose level-up panel
// slides in over it.
struct LevelUpScreen {
    eng::Object* reward = nullptr;
    eng::Object* levelUp = nullptr;
    std::vector<eng::ui::Widget*> cash;
    // Lies under a CASH object like the others but is switched off before the fix first runs, so
    // it must be neither hidden and counted nor shown again.
    eng::ui::Label* disabledCash = nullptr;
    eng::ui::Label* title = nullptr;
};

LevelUpScreen BuildLevelUp(eng::Sim& sim) {
    EXPECT_TRUE(sim.load_scene_now("MainMenu"));
    LevelUpScreen s;
    eng::Object* screen = Child(sim, "Panel_FloorComplete", nullptr);
    s.reward = Child(sim, "Panel_Reward", screen);
    eng::Object* floorCash = Child(sim, "CASH1_FLOOR_REWARD", s.reward);
    s.cash.push_back(LabelAt(sim, "Value", floorCash, "100"));
    s.cash.push_back(Child(sim, "Icon", floorCash)->add<eng::ui::Sprite>());
    s.cash.push_back(LabelAt(sim, "Value", Child(sim, "CASH2_STAR_PRIZE", s.reward), "50"));
    s.disabledCash = LabelAt(sim, "Unused", Child(sim, "CASH_TOTAL", s.reward), "");
    s.disabledCash->set_enabled(false);
    s.title = LabelAt(sim, "Label_Title", s.reward, "FLOOR COMPLETE");
    eng::Object* achievements = Child(sim, "MENUSCREEN_4.0_Achievements", nullptr);
    s.levelUp = Child(sim, "Panel_LevelUp", achievements, {2000, 0, 0});
    return s;
}

// Stops at the first widget that differs from `on`. An empty list gives true, so `ws` has to be
// filled for the answer to mean anything.
bool AllEnabled(const std::vector<eng::ui::Widget*>& ws, bool on) {
    for (eng::ui::Widget* w : ws)
        if (w->enabled() != on) return false;
    return true;
}

TEST(QuellstarLevelUpFixTest, CashWidgetsHideWhileTheLevelUpPanelShowsAndComeBackAfter) {
    eng::Sim sim(FixOptions());
    AddFix<QuellstarLevelUpFix>(sim);
    LevelUpScreen s = BuildLevelUp(sim);
    sim.steps(32);
    EXPECT_TRUE(AllEnabled(s.cash, true)) << "off screen at x 2000";
    EXPECT_EQ(CountLines(sim, "[QS-LU]"), 0);

    s.levelUp->set_local_position({0, 0, 0});
    sim.steps(32);
    EXPECT_TRUE(AllEnabled(s.cash, false));
    EXPECT_TRUE(s.title->enabled()) << "not a cash widget";
    EXPECT_FALSE(s.disabledCash->enabled());
    // The three are the 100 label, its icon and the 50 label.
    EXPECT_EQ(CountLines(sim, "[QS-LU] panel 'Panel_LevelUp' showing: hid 3 reward widgets"), 1);

    // It slides away: the widgets come back, and the next showing hides them again.
    s.levelUp->set_local_position({2000, 0, 0});
    sim.steps(32);
    EXPECT_TRUE(AllEnabled(s.cash, true));
    EXPECT_FALSE(s.disabledCash->enabled()) << "never ours to enable";
    EXPECT_EQ(CountLines(sim, "[QS-LU] panel gone: showed 3 reward widgets"), 1);
    s.levelUp->set_local_position({0, 0, 0});
    sim.steps(32);
    EXPECT_TRUE(AllEnabled(s.cash, false));

    // The reward panel closes: back again, and a widget gone meanwhile is not counted.
    sim.world().destroy_now(&s.cash.back()->object());
    s.cash.pop_back();
    // Panel_LevelUp still stands at 0, so closing the reward panel alone is enough to end the
    // hiding.
    s.reward->set_active(false);
    sim.steps(32);
    EXPECT_TRUE(AllEnabled(s.cash, true));
    EXPECT_EQ(CountLines(sim, "[QS-LU] panel gone: showed 2 reward widgets"), 1);
}

TEST(QuellstarLevelUpFixTest, ASceneChangeOnlyForgetsAndOtherScenesAreLeftAlone) {
    eng::Sim sim(FixOptions());
    auto* fix = AddFix<QuellstarLevelUpFix>(sim);
    LevelUpScreen s = BuildLevelUp(sim);
    s.levelUp->set_local_position({0, 0, 0});
    sim.steps(32);
    ASSERT_EQ(fix->hidden.size(), 3u);
    ASSERT_TRUE(sim.load_scene_now("Floor"));
    LevelUpScreen floor;
    floor.reward = Child(sim, "Panel_Reward", nullptr);
    eng::ui::Label* cash = LabelAt(sim, "Value", Child(sim, "CASH_TOTAL", floor.reward), "1");
    Child(sim, "Panel_LevelUp", Child(sim, "MENUSCREEN_4.0_Achievements", nullptr));
    sim.steps(32);
    // The hidden widgets went with their scene, so the list is dropped without enabling them and
    // without a "panel gone" line.
    EXPECT_TRUE(fix->hidden.empty());
    EXPECT_TRUE(cash->enabled());
    EXPECT_EQ(CountLines(sim, "[QS-LU] panel gone"), 0);
}

}  // namespace
