// The shipped arcade menu's endless results after a run with four bags, and the shipped main
// menu's challenges screen claiming a completed challenge.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/register_types.hpp"
#include "catalogue/customisation_mgr.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_challenge_claim_button.hpp"
#include "frontend/frontend_menu_bridge.hpp"
#include "goals/challenge.hpp"
#include "goals/challenge_mgr.hpp"
#include "profile/customisation_player.hpp"
#include "social/friends/friend_tracker_proxy.hpp"

namespace {

// On a failed lookup the bag stays null and the test records the failure with the slot name but
// runs on, so a caller can still receive null.
std::shared_ptr<qs::catalogue::ConsumableType> ShippedBag(const std::string& slot) {
    std::shared_ptr<qs::catalogue::ConsumableType> bag;
    if (qs::CustomisationMgr* catalogue = qs::CustomisationMgr::GetFromCustomisationCentral())
        catalogue->FindConsumableTypeBySlot(slot, bag);
    EXPECT_NE(bag, nullptr) << slot;
    return bag;
}

// The search includes inactive objects, and a path that does not exist counts as not active. That
// lets the waits below poll for a panel before it has been opened.
bool ActiveAt(eng::Sim& sim, const char* path) {
    eng::Object* o = sim.world().find(path, true);
    return o && o->active_in_hierarchy();
}

TEST(ShippedEndlessResults, AFourBagRunPaysEachBagOnceAcrossTheLevelUpAndEndsOnTheDonePanel) {
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    // The friends hub saves results to the player database, which these runs do not reach.
    sim.http().on_prefix("GET", "https://playerdb.quellstar.invalid/", eng::net::FakeResponse::failure("offline"));
    // The scene is loaded once so that the catalogue can supply the bags, and again after the
    // request, because the menu takes up a waiting request when it starts.
    ASSERT_TRUE(sim.load_scene_now("ArcadeMode"));
    auto* router =
        sim.world().create_object(std::string(qs::FrontendMenuBridge::ObjectName))->add<qs::FrontendMenuBridge>();
    qs::FrontendEndlessReportCard card;
    // The bags are paid in this order, which the test relies on: the gold comes before the XP bag
    // whose level-up halts the run, and the coins and the multiplier come after it.
    card.BonusBags = {ShippedBag("Bonus_Gold01"), ShippedBag("Bonus_XP01"), ShippedBag("Bonus_Cash01"),
                      ShippedBag("Multiplier_Cash")};
    // The count is a field of its own and has to agree with the number of bags listed.
    card.BonusBagsCount = 4;
    card.WaveReached = 7;
    card.Collected = false;
    router->RequestEndlessCompleteScreen(card);
    ASSERT_TRUE(sim.load_scene_now("ArcadeMode"));
    qs::CustomisationPlayer* profile = qs::CustomisationPlayer::GetPersistentInstance();
    ASSERT_NE(profile, nullptr);
    // The balances are taken after the second load but before any frame, so the payments made
    // while the screen plays show up as differences.
    const int coins = profile->GetCurrentCoins(), gold = profile->GetCurrentGold();

    ASSERT_TRUE(sim.step_until([&] { return ActiveAt(sim, "Panel_EndlessComplete/Panel_LevelUp"); }, 64));
    // The gold bag has paid its 3 by the time the level-up panel opens, so the run stops between
    // two bags and not before the first.
    EXPECT_EQ(profile->GetCurrentGold(), gold + 3);
    EXPECT_EQ(profile->GetCurrentCoins(), coins) << "the coins wait behind the level-up";
    eng::Object* wave = sim.world().find("Panel_EndlessComplete/Label_Wave");
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->get<eng::ui::Label>()->text(), "7");

    // The continue button lets the remaining bags run. Until it is pressed the done panel is not
    // reached.
    sim.world().send_message(sim.world().find("Panel_EndlessComplete/Panel_LevelUp/Button_LevelUpContinue"), "OnClick");
    ASSERT_TRUE(sim.step_until([&] { return ActiveAt(sim, "Panel_EndlessComplete/Panel_EndlessRewardsDone"); }, 64));
    EXPECT_EQ(profile->GetCurrentCoins(), coins + 250);
    // The gold is checked again to show that going on after the level-up does not start again at
    // the first bag.
    EXPECT_EQ(profile->GetCurrentGold(), gold + 3);
    EXPECT_TRUE(profile->HasFoundUpgrade(card.BonusBags[3].get()));
    // The router's own card is marked as collected, not the local copy it was given. That mark is
    // what keeps a reopened screen from paying.
    EXPECT_TRUE(router->endlessReport.Collected);
    EXPECT_EQ(qs::FriendTrackerProxy::Instance()->GetLocalUser()->maxEndless, 7);

    // The screen opened again on the same card pays nothing more.
    router->RequestEndlessCompleteScreen(router->endlessReport);
    ASSERT_TRUE(sim.load_scene_now("ArcadeMode"));
    ASSERT_TRUE(sim.step_until([&] { return ActiveAt(sim, "Panel_EndlessComplete"); }, 64));
    // Thirty frames give a second payment time to appear before the balances are compared.
    sim.steps(30);
    EXPECT_EQ(profile->GetCurrentCoins(), coins + 250);
    EXPECT_EQ(profile->GetCurrentGold(), gold + 3);
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

TEST(ShippedChallengesScreen, ClaimingACompletedKickChallengePaysItsCoinsAndClearsTheBadge) {
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    ASSERT_TRUE(sim.load_scene_now("MainMenu"));
    qs::ChallengeMgr* manager = qs::ChallengeMgr::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(sim.step_until([&] { return manager->IsInitialised(); }, 64));
    // The first set is claimed through, so the kick challenge is dealt, and the coin challenge
    // too, so that the claim's coins complete nothing else.
    for (const char* reference : {"CH_KILLS_5", "CH_PUNCHES_10", "CH_SCORE_2000", "CH_COINS_100"}) {
        // The challenge is looked up again by reference on each pass, because the active set
        // changes as the earlier ones are claimed and the set is refreshed.
        const std::shared_ptr<qs::Challenge> c = manager->FindChallengeByRef(reference);
        ASSERT_NE(c, nullptr) << reference;
        c->SetCompleted(true);
        ASSERT_TRUE(manager->ClaimChallenge(c)) << reference;
        manager->RefreshChallengeSet();
    }
    const std::shared_ptr<qs::Challenge> kicks = manager->FindChallengeByRef("CH_KICKS_20");
    ASSERT_NE(kicks, nullptr);
    ASSERT_TRUE(manager->IsActiveChallenge(kicks.get()));
    kicks->SetCompleted(true);
    // The completion event is raised by hand so that its listeners hear of the challenge before
    // the screen is opened.
    manager->OnComplete.raise(kicks);
    qs::CustomisationPlayer* profile = qs::CustomisationPlayer::GetPersistentInstance();
    ASSERT_NE(profile, nullptr);
    // The balance is read after the four claims above, so their coins are not mistaken for the
    // kick challenge's.
    const int coins = profile->GetCurrentCoins();

    eng::Object* button = sim.world().find("Button_Challenges", true);
    ASSERT_NE(button, nullptr);
    sim.world().send_message(button, "OnClick");
    sim.steps(2);
    ASSERT_TRUE(ActiveAt(sim, "Panel_ChallengeList"));
    eng::Object* count = button->find_child("Badge/Label_Count");
    ASSERT_NE(count, nullptr);
    // Only the kick challenge is complete and unclaimed; the four handled above are already
    // claimed and add nothing to the badge.
    EXPECT_EQ(count->get<eng::ui::Label>()->text(), "1");

    qs::FrontendChallengeClaimButton* claim = nullptr;
    for (const char* line : {"Line_0", "Line_1", "Line_2"}) {
        eng::Object* o = sim.world().find(std::string("Panel_ChallengeList/") + line + "/Button_Claim", true);
        ASSERT_NE(o, nullptr) << line;
        // The line is found by the challenge it holds, so the test does not depend on the order in
        // which the three are shown.
        if (o->get<qs::FrontendChallengeClaimButton>()->myChallenge == kicks)
            claim = o->get<qs::FrontendChallengeClaimButton>();
    }
    ASSERT_NE(claim, nullptr) << "a line shows the kick challenge";
    sim.world().send_message(&claim->object(), "OnClick");
    sim.steps(20);
    // The 500 coins have to be the whole difference. Had the claim completed a coin challenge as
    // well, the badge would not fall to 0 below.
    EXPECT_EQ(profile->GetCurrentCoins(), coins + 500);
    EXPECT_EQ(count->get<eng::ui::Label>()->text(), "0");
    // At zero the whole badge is hidden, not just its number.
    EXPECT_FALSE(button->find_child("Badge")->active_self());
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace
