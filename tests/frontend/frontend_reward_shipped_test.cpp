// The shipped main menu's reward screens, opened by the scene router as after a floor: the success
// screen counts up, Skip and Done credit the floor's coins once and its graph opens the unlock
// panel; the failure screen credits its reduced bounty at once; a screen left open after its
// sequence allocates nothing; the panel's graph fills the run's stars in order and shows the card
// floor's cut-off on the score panel.
#include <gtest/gtest.h>

#include <string>

#include "app/register_types.hpp"
#include "catalogue/customisation_map_data.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_menu_bridge.hpp"
#include "frontend/frontend_reward_mediator.hpp"
#include "frontend/frontend_utils.hpp"
#include "profile/customisation_player.hpp"

namespace {

using State = qs::FrontendRewardMediator::MyState;

// A plain struct, not a gtest fixture, so a test can build a fresh one on each pass of a loop and
// start from an untouched game. Open must succeed before mediator or profile is used; the path
// helpers only look at whatever scene is loaded.
struct ShippedRewardScreen {
    // The comma operator runs register_game_types() before the Sim is constructed, so the types
    // are registered by the time the engine starts on the shipped content.
    ShippedRewardScreen()
        : sim((register_game_types(), eng::SimOptions{.content = std::string(QS_SOURCE_DIR) + "/content"})) {
        // The friends hub saves results to the player database, which these runs do not reach.
        sim.http().on_prefix("GET", "https://playerdb.quellstar.invalid/", eng::net::FakeResponse::failure("offline"));
    }

    // From the title screen, whose router the menu keeps, as a floor's end would.
    enum class Screen { Reward, Failure, FailureTimeout };
    ::testing::AssertionResult Open(const qs::FrontendReportCard& card, Screen screen) {
        // The order matters: the router is looked up only once the title screen has run for a few
        // steps, it takes the request while that scene is still loaded, and MainMenu is loaded
        // afterwards. The mediator and profile are looked up last, after the menu has stepped too.
        if (!sim.load_scene_now("TitleScreen")) return ::testing::AssertionFailure() << "no TitleScreen";
        sim.steps(3);
        qs::FrontendMenuBridge* bridge = qs::FrontendMenuBridge::GetPersistentMenuBridge();
        if (!bridge) return ::testing::AssertionFailure() << "no router";
        if (screen == Screen::Failure)
            bridge->RequestFailureScreen(card);
        else if (screen == Screen::FailureTimeout)
            bridge->RequestFailureTimeoutScreen(card);
        else
            bridge->RequestRewardScreen(card);
        sim.engine().load_scene("MainMenu");
        sim.steps(3);
        mediator = qs::FrontendRewardMediator::GetFromCustomisationCentral();
        profile = qs::CustomisationPlayer::GetPersistentInstance();
        if (!mediator || !profile) return ::testing::AssertionFailure() << "no mediator or profile";
        return ::testing::AssertionSuccess();
    }
    // The checks depend on find() passing over hidden objects: the same Done button is expected to
    // be missing before the total and present after it.
    bool Active(const std::string& path) { return sim.world().find(path) != nullptr; }
    // Sends the click message straight to the object, with no pointer input involved. The ASSERT
    // returns from this helper only, so the calling test carries on after a missing button, though
    // it is marked as failed.
    void Click(const std::string& path) {
        eng::Object* o = sim.world().find(path);
        ASSERT_NE(o, nullptr) << path;
        sim.world().send_message(o, "OnClick");
    }
    // Gives -1 when the object or its sprite is missing, which no real fill of 0 to 1 can be
    // mistaken for.
    float Fill(const std::string& path) {
        eng::Object* o = sim.world().find(path);
        const eng::ui::Sprite* sprite = o ? o->get<eng::ui::Sprite>() : nullptr;
        return sprite ? sprite->fill_amount() : -1.0f;
    }
    std::string Text(const std::string& path) {
        eng::Object* o = sim.world().find(path);
        const eng::ui::Label* label = o ? o->get<eng::ui::Label>() : nullptr;
        return label ? label->visible_text() : "<none>";
    }

    eng::Sim sim;
    // Both pointers stay null until Open has looked them up, and they are never deleted here.
    qs::FrontendRewardMediator* mediator = nullptr;
    qs::CustomisationPlayer* profile = nullptr;
};

constexpr const char* kPanel = "UI Root/MenuScreens/Panel_FloorComplete/";

// The values are chosen to be recognisable on screen: 75 seconds must read as 1:15.000, and the
// unlock fields are what later bring up Panel_Unlock.
qs::FrontendReportCard WonFirstFloor() {
    qs::FrontendReportCard card;
    card.result = qs::FrontendReportCard::Result::Success;
    card.score = 551;
    card.scoreStarCount = 1;
    card.starCount = 1;
    card.levelTime = std::chrono::seconds(75);
    card.isNewTowerUnlocked = true;
    card.whichDistrictUnlocked = 0;
    card.whichTowerUnlocked = 0;
    return card;
}

TEST(ShippedRewardScreen, SkipAndDoneCreditTheFloorOnceThenTheGraphOpensTheUnlockPanelAndNothingAllocates) {
    ShippedRewardScreen s;
    ASSERT_TRUE(s.Open(WonFirstFloor(), ShippedRewardScreen::Screen::Reward));
    ASSERT_TRUE(s.Active("Panel_FloorComplete"));
    EXPECT_FALSE(s.Active("Button_RewardDone")) << "not before the total";
    EXPECT_FALSE(s.Active("Button_RewardContinue"));
    // Taken after Open, so anything the loading itself does to the wallet is left out of the
    // comparison.
    const int coins = s.profile->GetCurrentCoins();

    s.Click(std::string(kPanel) + "Button_RewardSkip");
    ASSERT_TRUE(s.sim.step_until([&] { return s.mediator->Credits().successTotal; }, 120))
        << "the skipped counters reach the floor's total";
    EXPECT_EQ(s.Text(std::string(kPanel) + "Panel_Reward/Counter_TotalScore/Label_STAT_CASHAMOUNT"), "551");
    EXPECT_EQ(s.Text(std::string(kPanel) + "Panel_Reward/Counter_TotalTime/Label_STAT_CASHAMOUNT"), "1:15.000");
    // Read only once successTotal is set, and taken from the mediator, so the test holds no fixed
    // bounty. A total of 120 would have to show as "{120".
    const int total = s.mediator->totalMoneyForCollection;
    EXPECT_GT(total, 0);
    EXPECT_EQ(s.Text(std::string(kPanel) + "Panel_Reward/CASH_TOTAL/Label_FloorTotal"), "{" + std::to_string(total));
    EXPECT_EQ(s.profile->GetCurrentCoins(), coins) << "nothing before Done";
    EXPECT_TRUE(s.Active(std::string(kPanel) + "Panel_Reward/CASH_TOTAL/Label_FloorTotal/Button_RewardDone"))
        << "shown with the total";

    // Clicked twice with a step between to prove the payment happens once: with 100 coins and a
    // total of 50, the wallet must hold 150, not 200.
    s.Click(std::string(kPanel) + "Panel_Reward/CASH_TOTAL/Label_FloorTotal/Button_RewardDone");
    s.sim.step();
    s.Click(std::string(kPanel) + "Panel_Reward/CASH_TOTAL/Label_FloorTotal/Button_RewardDone");
    EXPECT_EQ(s.profile->GetCurrentCoins(), coins + total);
    EXPECT_TRUE(s.sim.step_until([&] { return s.Active("Button_RewardContinue"); }, 10)) << "Done opens the way on";

    // The button's effects, the wallet, then the XP and the unlock panel the card asks for.
    ASSERT_TRUE(s.sim.step_until([&] { return s.Active(std::string(kPanel) + "Panel_Unlock"); }, 600));
    EXPECT_FALSE(s.Active(std::string(kPanel) + "Panel_TowerComplete"));
    EXPECT_FALSE(s.Active(std::string(kPanel) + "MENUSCREEN_4.0_Achievements/Panel_LevelUp"));
    EXPECT_TRUE(s.mediator->Credits().xp);
    EXPECT_EQ(s.profile->GetCurrentCoins(), coins + total);
    // The steps after the click let the panel's closing work finish, so the allocation count below
    // covers only a screen at rest.
    s.Click(std::string(kPanel) + "Panel_Unlock/Button_UnlockDone");
    s.sim.steps(120);
    EXPECT_EQ(s.mediator->myState, State::Idle);
    EXPECT_EQ(s.profile->GetCurrentCoins(), coins + total);

    // Declared outside the block so the count outlives the counter, and the EXPECT runs after
    // counting has ended.
    size_t allocations = 0;
    {
        eng::AllocationCounter counter;
        s.sim.steps(300);
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_TRUE(s.sim.unclaimed_errors().empty());
}

TEST(ShippedRewardScreen, TheFailureScreenCreditsItsReducedBountyAtOnceAndGoesOnThroughTheWallet) {
    for (const char* panel : {"Panel_Failure", "Panel_FailureTimeout"}) {
        SCOPED_TRACE(panel);
        ShippedRewardScreen s;
        qs::FrontendReportCard card;
        // Derived from the panel's name, so each pass asks for the matching screen. The rest of
        // the card keeps its defaults.
        card.isOutOfTime = std::string(panel) == "Panel_FailureTimeout";
        ASSERT_TRUE(s.Open(card, card.isOutOfTime ? ShippedRewardScreen::Screen::FailureTimeout
                                                  : ShippedRewardScreen::Screen::Failure));
        ASSERT_TRUE(s.Active(panel));
        const int coins = s.profile->GetCurrentCoins();
        // The ordinary failure locks the level's health, while running out of time must leave it
        // unlocked.
        EXPECT_EQ(s.profile->IsLevelHealthLocked(), !card.isOutOfTime);
        ASSERT_TRUE(s.sim.step_until([&] { return s.mediator->Credits().failureCoins; }, 240));
        // The expected sum comes from the mediator's own calculation, so this checks that it is
        // paid, without a click, rather than how large it is.
        const int failureMoney = s.mediator->GetFloorCompleteMoney(1, 1, 1, false, false);
        EXPECT_EQ(s.profile->GetCurrentCoins(), coins + failureMoney);
        ASSERT_TRUE(s.sim.step_until([&] { return s.mediator->Credits().xp; }, 600))
            << "the coin wallet's end leads on to the XP";
        // Compared again after the wallet has played, to catch a second payment on the way to the
        // XP.
        EXPECT_EQ(s.profile->GetCurrentCoins(), coins + failureMoney);
        EXPECT_TRUE(s.sim.unclaimed_errors().empty());
    }
}

TEST(ShippedRewardScreen, TheGraphFillsTheRunsStarsInOrderAndShowsTheCardFloorsCutOff) {
    struct Row {
        int stars;
        bool skip;
    };
    // Covers no stars, all three and the counts between, with both played and skipped runs.
    for (const Row row : {Row{2, false}, Row{3, true}, Row{0, false}, Row{1, true}}) {
        SCOPED_TRACE(::testing::Message() << row.stars << " stars" << (row.skip ? ", skipped" : ""));
        ShippedRewardScreen s;
        qs::FrontendReportCard card = WonFirstFloor();
        // Not the default card's floor, so a panel filled from that one shows.
        card.tower = 2;
        card.starCount = row.stars;
        card.scoreStarCount = row.stars;
        ASSERT_TRUE(s.Open(card, ShippedRewardScreen::Screen::Reward));
        if (row.skip) s.Click(std::string(kPanel) + "Button_RewardSkip");

        const auto star = [&](int i) {
            return s.Fill(std::string(kPanel) + "Star_" + std::to_string(i + 1) + "/FilledSprite_Star");
        };
        bool partlyFilled[3] = {false, false, false};
        // Runs a fixed number of frames instead of stopping at a condition, because the order has
        // to hold on every one of them.
        for (int frame = 0; frame < 600; ++frame) {
            s.sim.step();
            for (int i = 0; i < 3; ++i) {
                const float fill = star(i);
                ASSERT_GE(fill, 0.0f) << "star " << i + 1 << " has no filled sprite";
                if (fill > 0 && fill < 1) partlyFilled[i] = true;
                // A star may begin only when the one before it is exactly full: star 2 at 0.4 with
                // star 1 at 0.9 fails.
                if (i > 0 && fill > 0) {
                    ASSERT_EQ(star(i - 1), 1.0f) << "star " << i + 1 << " before star " << i;
                }
            }
        }
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(::testing::Message() << "star " << i + 1);
            // For two stars played, stars 1 and 2 end at 1 after being seen part full, and star 3
            // stays at 0. For three skipped, all end at 1 and none is ever seen in between.
            EXPECT_EQ(star(i), i < row.stars ? 1.0f : 0.0f);
            // Filled over its time when played, at once when skipped.
            EXPECT_EQ(partlyFilled[i], i < row.stars && !row.skip);
        }

        const qs::CustomisationMapData* map = qs::CustomisationMapData::GetPersistentInstance();
        ASSERT_NE(map, nullptr);
        // The middle argument is the tower, matching the card's tower of 2; firstFloor differs
        // only there.
        const auto floor = map->GetFloorData(1, 2, 1);
        const auto firstFloor = map->GetFloorData(1, 1, 1);
        ASSERT_TRUE(floor && floor->floorData && firstFloor && firstFloor->floorData);
        // With equal cut-offs, a panel filled from the wrong floor would pass unnoticed.
        ASSERT_NE(floor->floorData->greatScoreCutoff, firstFloor->floorData->greatScoreCutoff)
            << "the shipped floors must differ for this check to tell them apart";
        const std::string scorePanel = std::string(kPanel) + "Panel_ScoreReward/";
        EXPECT_EQ(s.Text(scorePanel + "Label_BestScore_1"),
                  qs::FrontendUtils::FormatAmount(floor->floorData->greatScoreCutoff));
        // A floor with a record writes its great cut-off alone; the other labels keep the scene's text.
        for (const char* label : {"Label_BestScore_2", "Label_BestScore_3", "Label_RewardScore_1",
                                  "Label_RewardScore_2", "Label_RewardScore_3"})
            EXPECT_EQ(s.Text(scorePanel + label), "") << label;
        EXPECT_TRUE(s.sim.unclaimed_errors().empty());
    }
}

}  // namespace
