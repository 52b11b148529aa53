// The endless results: paying the run's bonus bags once each, across a level-up wait and across
// an award cut short, then the wave, rank, analytics and cloud steps; the bag read-outs the
// screen's graph reads; and the local player's endless rank among friends.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "analytics/core/analytics_submitter.hpp"
#include "catalogue/records.hpp"
#include "engine/core/log.hpp"
#include "engine/fsm/fsm.hpp"
#include "frontend/frontend_endless_results.hpp"
#include "frontend/frontend_menu_bridge.hpp"
#include "profile/progress_records.hpp"
#include "social/friends/friend_tracker_proxy.hpp"
#include "social/network/facebook_proxy.hpp"
#include "tests/analytics/analytics_session.hpp"
#include "tests/profile/profile_fixture.hpp"

namespace {

using qs::FrontendEndlessReportCard;
using qs::FrontendEndlessResultsResolver;
using BagPtr = std::shared_ptr<qs::catalogue::ConsumableType>;

// The slot text is what makes a bag gold, XP, coins or a perk, and the amount is what it pays. The
// remaining texts are built from one id, so a read-out that picks the wrong field or the wrong bag
// is recognisable.
BagPtr Bag(const std::string& slot, float amount, const std::string& id) {
    auto bag = std::make_shared<qs::catalogue::ConsumableType>();
    bag->slot = slot;
    bag->multiplierValue = amount;
    bag->swrveID = id;
    bag->uniqueTag = id;
    bag->hudIconName = "icon_" + id;
    bag->localisationKey = "NAME_" + id;
    return bag;
}

FrontendEndlessReportCard Card(std::vector<BagPtr> bags, int wave = 12) {
    FrontendEndlessReportCard card;
    card.Status = FrontendEndlessReportCard::EndlessStatus::Died;
    // The count is read before the next line moves the list away; in the other order it could come
    // out as 0.
    card.BonusBagsCount = static_cast<int>(bags.size());
    card.BonusBags = std::move(bags);
    card.WaveReached = wave;
    card.EnemiesKilled = 40;
    card.PerksUsed = 2;
    card.CashCollected = 300;
    // An uncollected card is one that the award may still pay.
    card.Collected = false;
    return card;
}

// Gold 5, XP 150 (a level-up from 0 XP at levels of 100, 300 and 600), coins 20 and a perk.
std::vector<BagPtr> FourBags() {
    // The order matters to the tests: two bags are paid up to and including the level-up, and two
    // are left over for after the wait.
    return {Bag("Bonus_Gold01", 5, "GOLD_5"), Bag("Bonus_XP01", 150, "XP_150"), Bag("Bonus_Cash01", 20, "CASH_20"),
            Bag("Multipler_XP", 1.5f, "PERK_XP")};
}

class EndlessResults : public ::testing::Test {
protected:
    void SetUp() override {
        // Login is static state and would otherwise carry over from an earlier test; the rank test
        // switches it for each of its rows.
        qs::FacebookProxy::LoggedIn() = false;
        profile().playerXPState = std::make_shared<qs::profile::PlayerXPState>(
            std::make_shared<const std::vector<int>>(std::vector<int>{100, 300, 600}));
        friends().GetLocalUser()->maxEndless = 50;  // a better earlier street, overwritten
    }

    eng::World& world() { return ps.sim().world(); }
    qs::CustomisationPlayer& profile() { return ps.profile(); }
    qs::FriendTrackerProxy& friends() { return *qs::FriendTrackerProxy::Instance(); }
    size_t Events(const std::string& name) {
        size_t n = 0;
        // The comparison adds 0 or 1, so the result is the number of events with exactly this
        // name.
        for (const qs::RecordedAnalyticsEvent& e : session.Named()) n += e.name == name;
        return n;
    }
    // Reads the first results event in the record and no later one, so a test that makes several
    // awards has to clear the record between them.
    std::string BagContents() {
        for (const qs::RecordedAnalyticsEvent& e : session.Named())
            if (e.name == "Endless.Success_Screen")
                for (const auto& [k, v] : e.attributes)
                    if (k == "endless_bonus_bags_contents") return v;
        return "(none)";
    }
    size_t Found(const std::string& tag) {
        // Counting the entries, rather than looking for one, reveals a perk that was granted
        // twice.
        return static_cast<size_t>(std::count(profile().foundUpgrades.begin(), profile().foundUpgrades.end(), tag));
    }

    // The router keeps the card across the screens that show it.
    qs::FrontendMenuBridge* Router(const FrontendEndlessReportCard& card) {
        auto* bridge =
            world().create_object(std::string(qs::FrontendMenuBridge::ObjectName))->add<qs::FrontendMenuBridge>();
        // The bridge holds its own copy of the card. Progress must therefore be checked on the
        // router's card, not on the one passed in.
        bridge->endlessReport = card;
        return bridge;
    }
    // Builds a results screen with a minimal graph. The resolver reports the end of the award by
    // sending FinishedRewards to the graph, and the global transition turns that into a state the
    // tests can read. The step lets the components start.
    FrontendEndlessResultsResolver* Screen(const std::string& name = "Panel_EndlessComplete") {
        eng::Object* o = world().create_object(name);
        auto* graph = o->add<eng::fsm::Fsm>();
        graph->add_state("Showing");
        graph->add_state("Done");
        graph->add_global("FinishedRewards", "Done");
        auto* resolver = o->add<FrontendEndlessResultsResolver>();
        resolver->fsm = eng::Ref<eng::fsm::Fsm>(graph);
        ps.sim().step();
        return resolver;
    }
    static bool Finished(const FrontendEndlessResultsResolver& r) { return r.fsm.get()->current_state() == "Done"; }

    // Must be declared before the session, whose initialiser uses it: members are constructed in
    // order of declaration.
    profile_test::ProfileSim ps;
    qs_analytics_test::AnalyticsSession session{ps.sim()};
};

// Follows one card from the first bag to the saved run, then asks for the award again. No card is
// handed to the screen here, so it has to come from the router.
TEST_F(EndlessResults, BagsArePaidInTurnWaitingAfterALevelUpThenTheRunIsSavedOnce) {
    qs::FrontendMenuBridge* router = Router(Card(FourBags()));
    FrontendEndlessResultsResolver* r = Screen();
    // Taken before the award, so the checks measure what was paid and do not depend on what a new
    // profile starts with.
    const int coins = profile().GetCurrentCoins(), gold = profile().GetCurrentGold();

    // Bags are paid within this call until one raises the level: 150 XP passes the first threshold
    // of 100, so the award stops after the second bag.
    r->AwardEverything();
    EXPECT_EQ(profile().GetCurrentGold(), gold + 5);
    EXPECT_EQ(profile().playerXPState->GetXPRaw(), 150);
    EXPECT_TRUE(r->shouldWaitForPlayer) << "the XP bag raised the level";
    for (int frame = 0; frame < 5; ++frame) {
        // Calling this on every frame does not resume the award. It goes on once the waiting flag
        // itself is cleared further down.
        r->StopWaitingForPlayer();
        ps.sim().step();
    }
    EXPECT_EQ(profile().GetCurrentCoins(), coins) << "nothing is paid while the player is awaited";
    // Marking the card and saving the run come after the last bag, so neither may have happened
    // during the wait.
    EXPECT_FALSE(router->endlessReport.Collected);
    EXPECT_TRUE(friends().endlessSaves.empty());

    r->shouldWaitForPlayer = false;
    // One step is enough for the two remaining bags and all the closing steps, since no further
    // bag raises the level.
    ps.sim().step();
    EXPECT_EQ(profile().GetCurrentCoins(), coins + 20);
    EXPECT_EQ(Found("PERK_XP"), 1u);
    // One XP bag has been paid by this screen.
    EXPECT_EQ(r->currentXpBag, 1);
    EXPECT_EQ(friends().GetLocalUser()->maxEndless, 12) << "a lower street overwrites the hub's";
    // The run is saved twice, first to the overall record and then to the weekly one, with the
    // same figures.
    ASSERT_EQ(friends().endlessSaves.size(), 2u);
    EXPECT_FALSE(friends().endlessSaves[0].weekly);
    EXPECT_TRUE(friends().endlessSaves[1].weekly);
    EXPECT_EQ(friends().endlessSaves[1].enemiesKilled, 40);
    EXPECT_EQ(friends().endlessSaves[1].perksUsed, 2);
    EXPECT_EQ(Events("Endless.Success_Screen"), 1u);
    // The event has room for the ids of three bags, so the perk in fourth place is left out.
    EXPECT_EQ(BagContents(), R"(["GOLD_5", "XP_150", "CASH_20"])");
    EXPECT_TRUE(router->endlessReport.Collected);
    EXPECT_TRUE(Finished(*r));

    // The collected mark on the card makes this second request harmless: money, saves, events and
    // perks keep their earlier values.
    r->AwardEverything();
    ps.sim().steps(3);
    EXPECT_EQ(profile().GetCurrentCoins(), coins + 20);
    EXPECT_EQ(profile().GetCurrentGold(), gold + 5);
    EXPECT_EQ(friends().endlessSaves.size(), 2u);
    EXPECT_EQ(Events("Endless.Success_Screen"), 1u);
    EXPECT_EQ(Found("PERK_XP"), 1u);
}

// The number of bags already paid is kept on the router's card and not in the screen, so a new
// screen can continue where the destroyed one stopped.
TEST_F(EndlessResults, AnAwardCutShortDuringTheWaitGoesOnFromTheNextBagOnTheSameCard) {
    qs::FrontendMenuBridge* router = Router(Card(FourBags()));
    FrontendEndlessResultsResolver* first = Screen();
    const int coins = profile().GetCurrentCoins(), gold = profile().GetCurrentGold();
    first->AwardEverything();
    ASSERT_TRUE(first->shouldWaitForPlayer);
    world().destroy(&first->object());  // the screen's scene goes while the level-up shows
    ps.sim().step();
    // Gold and XP have been paid, so index 2, the coins, is next.
    EXPECT_EQ(router->endlessReport.BagsAwarded, 2);

    FrontendEndlessResultsResolver* again = Screen("Panel_EndlessComplete 2");
    again->AwardEverything();
    ps.sim().step();
    EXPECT_EQ(profile().GetCurrentGold(), gold + 5) << "bag 0 is not paid again";
    // A second payment of the XP bag would give 300 here.
    EXPECT_EQ(profile().playerXPState->GetXPRaw(), 150) << "bag 1 is not paid again";
    EXPECT_EQ(profile().GetCurrentCoins(), coins + 20);
    EXPECT_EQ(Found("PERK_XP"), 1u);
    // This is counted per screen: the XP bag was paid by the first one, so the second has seen
    // none.
    EXPECT_EQ(again->currentXpBag, 0);
    EXPECT_TRUE(router->endlessReport.Collected);
    // Two saves in total, one overall and one weekly, since the first screen went away before
    // reaching that stage.
    EXPECT_EQ(friends().endlessSaves.size(), 2u);
    EXPECT_TRUE(Finished(*again));
}

// The card carries a count and a list that may disagree. The award pays the smaller number of the
// two and warns when the count is the larger.
TEST_F(EndlessResults, TheAwardPaysTheCountedBagsButNeverMoreThanTheCardLists) {
    struct Row {
        int counted, listed;
        // The bags are worth 1, 10 and 100, so the sum shows exactly which were paid: 11 means the
        // first two, 111 all three.
        int coins;
        bool warned;
        // Follows the list and not the count: with 2 counted over 3 listed, the third id is still
        // reported. Missing places are filled with empty texts, so there are three entries in
        // every row.
        std::string contents;
    };
    for (const Row& row :
         {Row{5, 3, 111, true, R"(["C1", "C10", "C100"])"}, Row{2, 3, 11, false, R"(["C1", "C10", "C100"])"},
          Row{1, 1, 1, false, R"(["C1", "", ""])"}, Row{0, 0, 0, false, R"(["", "", ""])"}}) {
        SCOPED_TRACE(std::to_string(row.counted) + " counted over " + std::to_string(row.listed));
        // Without clearing the events and the log, the checks would find the results event and the
        // warning of an earlier row.
        session.record.clear();
        ps.sim().clear_log();
        const std::vector<BagPtr> all{Bag("Bonus_Cash01", 1, "C1"), Bag("Bonus_Cash01", 10, "C10"),
                                      Bag("Bonus_Cash01", 100, "C100")};
        FrontendEndlessReportCard card = Card({all.begin(), all.begin() + row.listed});
        // Replaces the count that Card derived from the list, which is how the two come to
        // disagree.
        card.BonusBagsCount = row.counted;
        FrontendEndlessResultsResolver* r = Screen();
        r->SetReportCard(card);
        const int coins = profile().GetCurrentCoins();
        r->AwardEverything();
        EXPECT_EQ(profile().GetCurrentCoins() - coins, row.coins);
        // Without an XP bag the whole award runs inside the call, even with an empty list, so the
        // graph has finished before any step.
        EXPECT_TRUE(Finished(*r)) << "no wait without a level-up";
        EXPECT_EQ(BagContents(), row.contents);
        bool warned = false;
        for (const eng::LogRecord& rec : ps.sim().log())
            warned |= rec.level == eng::LogLevel::Warning && rec.text.find("bonus bags") != std::string::npos;
        EXPECT_EQ(warned, row.warned);
        world().destroy(&r->object());
        ps.sim().step();
    }
}

TEST_F(EndlessResults, TheGraphReadsTheRequestedBagAndTheRunsTotals) {
    FrontendEndlessResultsResolver* r = Screen();
    FrontendEndlessReportCard card =
        Card({Bag("Bonus_Cash01", 2.9f, "CASH_3"), Bag("Bonus_XP01", 60, "XP_60"), Bag("Bonus_XP01", 30, "XP_30")});
    // Set to 4 although the list holds a single cash bag, which shows that the read-out takes the
    // field and does not count the list.
    card.CashBagsCount = 4;
    r->SetReportCard(card);
    EXPECT_EQ(r->reference_NumBonuses(), 3);
    EXPECT_EQ(r->reference_NumCashBags(), 4);
    EXPECT_EQ(r->reference_CashCollected(), 300);
    EXPECT_EQ(r->reference_WaveReached(), 12);
    // The nearest indices outside the valid range of 0 to 2. Both must yield empty texts and 0
    // instead of reading past the list.
    for (int outside : {-1, 3}) {
        SCOPED_TRACE(outside);
        r->request_ReqdBonusIndex = outside;
        EXPECT_EQ(r->reference_ReqdBonus(), "");
        EXPECT_EQ(r->reference_ReqdBonusImage(), "");
        EXPECT_EQ(r->reference_ReqdBonusName(), "");
        EXPECT_EQ(r->reference_ReqdBonusAmount(), 0);
    }
    r->request_ReqdBonusIndex = 0;
    EXPECT_EQ(r->reference_ReqdBonus(), "Bonus_Cash01");
    EXPECT_EQ(r->reference_ReqdBonusImage(), "icon_CASH_3");
    EXPECT_EQ(r->reference_ReqdBonusName(), "NAME_CASH_3");
    EXPECT_EQ(r->reference_ReqdBonusAmount(), 2) << "amounts are truncated";
    EXPECT_EQ(r->GetNumberOfXPBags(), 2);

    // 90 XP of bags: a level-up only from 10 XP or more.
    for (int xp : {0, 10}) {
        SCOPED_TRACE(xp);
        // The XP bags add 60 + 30. From 0 that gives 90, short of 100; from 10 it gives exactly
        // 100, so reaching the threshold is enough.
        profile().playerXPState->SetXPRaw(xp);
        EXPECT_EQ(r->reference_WillLevelUp(), xp == 10);
    }

    // The endless policy has raised the record to this run's wave before the screen opens.
    profile().SetEndlessHighestLevel(12);
    EXPECT_FALSE(r->reference_NewRecord());
    profile().SetEndlessHighestLevel(11);
    EXPECT_TRUE(r->reference_NewRecord());
}

// A lower rank number is better, and 0 stands for none stored yet.
TEST_F(EndlessResults, TheBestRankIsKeptOnlyWhileLoggedIn) {
    FrontendEndlessResultsResolver* r = Screen();
    r->SetReportCard(Card({}));
    auto ahead = std::make_shared<qs::FriendProgressItem>("1", "fb", "Ahead");
    ahead->maxEndless = 30;
    friends().friendList = {ahead};
    friends().GetLocalUser()->maxEndless = 12;
    // The friend's 30 beats the local 12, which gives the rank of 2 that the rows compare with the
    // stored one.
    ASSERT_EQ(friends().LocalPlayerRank(), 2);
    struct Row {
        bool loggedIn;
        int stored, kept;
    };
    // Logged in, 2 replaces both the unset 0 and the worse 3 but leaves the better 1 alone. Logged
    // out, the stored value stays as it is, even where 2 would improve on it.
    for (const Row& row : {Row{true, 0, 2}, Row{true, 3, 2}, Row{true, 1, 1}, Row{false, 0, 0}, Row{false, 3, 3}}) {
        SCOPED_TRACE(std::to_string(row.loggedIn) + " with " + std::to_string(row.stored) + " stored");
        qs::FacebookProxy::LoggedIn() = row.loggedIn;
        profile().SetHighestEndlessRank(row.stored);
        r->AwardRankReached();
        EXPECT_EQ(profile().HighestEndlessRank(), row.kept);
    }
}

// The rank is one more than the number of friends placed ahead, where a friend on the same street
// counts as ahead and one without a street does not count.
TEST(EndlessRank, TheLocalPlayerRanksAmongFriendsWithAStreetAndAfterThoseOnItsOwn) {
    profile_test::ProfileSim ps;
    qs::FriendTrackerProxy& hub = *qs::FriendTrackerProxy::Instance();
    EXPECT_EQ(hub.LocalPlayerRank(), 1) << "no friends";
    auto with = [](const char* id, int street) {
        auto f = std::make_shared<qs::FriendProgressItem>(id, "fb", id);
        f->maxEndless = street;
        return f;
    };
    hub.GetLocalUser()->maxEndless = 7;
    // Against a local 7, the friends at 9 and 7 are ahead and the one at 3 is behind. The values 0
    // and -1 mean no street, so the rank is 1 + 2 = 3.
    hub.friendList = {with("a", 3), with("b", 7), with("c", 0), with("d", -1), with("e", 9)};
    EXPECT_EQ(hub.LocalPlayerRank(), 3) << "behind 9 and the friend on the same street";
    // Saving the weekly run also updates the local user's entry in the hub, including the time of
    // submission, so the checks read it back from there.
    hub.SaveWeeklyEndlessProgress(4, 30, 1);
    EXPECT_EQ(hub.GetLocalUser()->weeklyEndless, 4);
    EXPECT_EQ(hub.GetLocalUser()->weeklyEndlessEnemiesKilled, 30);
    EXPECT_EQ(hub.GetLocalUser()->weeklyEndlessPerksUsed, 1);
    EXPECT_EQ(hub.GetLocalUser()->weeklyEndlessSubmitTimestamp, qs::FriendTrackerProxy::serverNow());
}

}  // namespace
