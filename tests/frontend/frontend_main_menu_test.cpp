// The shipped main menu's wallets: they show the profile's balances from the first frame, register
// with the screens' mediator, and cost no heap allocation while idle. The title screen's Play
// button and the scene router open the menus' screens.
#include <gtest/gtest.h>

#include <string>

#include "app/register_types.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_menu_bridge.hpp"
#include "frontend/frontend_money.hpp"
#include "frontend/frontend_reward_mediator.hpp"
#include "profile/customisation_player.hpp"

namespace {

// Runs the scenes from the repository's content folder. Enter loads the main menu, writes both
// balances to the profile and runs one frame; Wallet then finds the labels to check. The tests
// wrap Enter in ASSERT_TRUE, since a missing scene or profile leaves nothing to look at.
struct ShippedMainMenu {
    // The comma operator registers the game types before the sim is built, because sim is a member
    // and the constructor's body would come too late.
    ShippedMainMenu()
        : sim((register_game_types(), eng::SimOptions{.content = std::string(QS_SOURCE_DIR) + "/content"})) {}
    ::testing::AssertionResult Enter(int coins, int gold) {
        if (!sim.load_scene_now("MainMenu")) return ::testing::AssertionFailure() << "no MainMenu";
        qs::CustomisationPlayer* profile = qs::CustomisationPlayer::GetPersistentInstance();
        if (!profile) return ::testing::AssertionFailure() << "no profile";
        profile->currentCoins = coins;
        profile->currentGold = gold;
        // The balances are written before this one frame, so whatever the labels show afterwards
        // was read in the menu's first frame.
        sim.step();
        return ::testing::AssertionSuccess();
    }
    // Gives null both for a missing object and for an object without a label.
    eng::ui::Label* Wallet(const char* name) {
        eng::Object* o = sim.world().find(std::string("UI Root/WalletBar/") + name);
        return o ? o->get<eng::ui::Label>() : nullptr;
    }
    eng::Sim sim;
};

TEST(FrontendMainMenu, TheWalletsShowTheProfilesBalancesAfterOneFrame) {
    ShippedMainMenu m;
    ASSERT_TRUE(m.Enter(1234567, 20));
    eng::ui::Label* coins = m.Wallet("Label_Coins");
    eng::ui::Label* gold = m.Wallet("Label_Gold");
    ASSERT_NE(coins, nullptr);
    ASSERT_NE(gold, nullptr);
    // Each currency has its own leading character, "{" for coins and "^" for gold, and thousands
    // are grouped with commas.
    EXPECT_EQ(coins->visible_text(), "{1,234,567");
    EXPECT_EQ(gold->visible_text(), "^20");
    qs::FrontendRewardMediator* mediator = qs::FrontendRewardMediator::GetFromCustomisationCentral();
    ASSERT_NE(mediator, nullptr);
    EXPECT_EQ(mediator->moneyValue.get(), coins->object().get<qs::FrontendMoneyValue>())
        << "the coin wallet, though the gold one starts later: the screens credit coins";
    EXPECT_TRUE(m.sim.unclaimed_errors().empty());
}

TEST(FrontendMainMenu, IdleWalletsRunTheirFramesWithoutAllocating) {
    ShippedMainMenu m;
    ASSERT_TRUE(m.Enter(1234567, 20));
    // A new player's story greeting opens first: its save and its panel are no idle frame.
    ASSERT_TRUE(m.sim.step_until([&] { return m.sim.world().find("Panel_IGMNode_Story") != nullptr; }, 120));
    m.sim.steps(10);
    // Declared outside the block so that the count is taken while the counter lives, and the
    // strings built by the checks below are not part of it.
    size_t allocations = 0;
    {
        eng::AllocationCounter counter;
        m.sim.steps(120);
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(m.Wallet("Label_Gold")->visible_text(), "^20");
}

TEST(FrontendMainMenu, PlayOpensTheCharacterScreenAndTheRouterOpensTheScreenAskedFor) {
    ShippedMainMenu m;
    ASSERT_TRUE(m.sim.load_scene_now("TitleScreen"));
    m.sim.step();
    eng::Object* play = m.sim.world().find("UI Root/Button_Play");
    ASSERT_NE(play, nullptr);
    m.sim.world().send_message(play, "OnClick");
    ASSERT_TRUE(m.sim.step_until([&] { return m.sim.engine().active_scene() == "MainMenu"; }, 120));
    // The router presses its jump button in a frame after the menu has loaded, so the character
    // panel is not expected at once.
    m.sim.steps(2);
    EXPECT_NE(m.sim.world().find("Panel_Character"), nullptr);
    EXPECT_EQ(m.sim.world().find("Panel_FloorComplete"), nullptr);

    qs::FrontendMenuBridge* bridge = qs::FrontendMenuBridge::GetPersistentMenuBridge();
    ASSERT_NE(bridge, nullptr);
    qs::FrontendReportCard card;
    card.score = 321;
    // The request has to come before the load: the router starts looking for a button only when a
    // scene loads after it.
    bridge->RequestRewardScreen(card);
    m.sim.engine().load_scene("MainMenu");
    m.sim.steps(3);
    EXPECT_NE(m.sim.world().find("Panel_FloorComplete"), nullptr);
    EXPECT_EQ(m.sim.world().find("Panel_Character"), nullptr);
    qs::FrontendRewardMediator* mediator = qs::FrontendRewardMediator::GetFromCustomisationCentral();
    ASSERT_NE(mediator, nullptr);
    // A score of 321 shows that the card crossed from the router to the mediator of the newly
    // loaded menu.
    EXPECT_EQ(mediator->GetReportCard().score, 321);

    bridge->RequestEndlessCompleteScreen(qs::FrontendEndlessReportCard());
    // The endless screen is opened in the arcade scene, so the router works there as it does in
    // the main menu.
    m.sim.engine().load_scene("ArcadeMode");
    m.sim.steps(3);
    EXPECT_NE(m.sim.world().find("Panel_EndlessComplete"), nullptr);
    EXPECT_EQ(m.sim.world().find("Panel_Character"), nullptr);
    EXPECT_TRUE(m.sim.unclaimed_errors().empty());
}

}  // namespace
