// The reward screen's mediator over a small campaign: the floor's money and its rounding, the
// credits of Done, the failure coins, gold and XP (each once per card), the panels that follow the
// XP step, and the counters that count the subtotals up.
#include "frontend/frontend_reward_mediator.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "analytics/core/analytics_submitter.hpp"
#include "catalogue/customisation_map_data.hpp"
#include "catalogue/customisation_mgr.hpp"
#include "core/app_rating.hpp"
#include "core/build_settings.hpp"
#include "core/event_distributor.hpp"
#include "core/localization.hpp"
#include "engine/platform/platform.hpp"
#include "engine/ui/tween.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_money.hpp"
#include "frontend/frontend_reward_money_counter.hpp"
#include "frontend/frontend_reward_widgets.hpp"
#include "frontend/frontend_tweens.hpp"
#include "goals/score_manager.hpp"
#include "levels/floor_rewards.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_progression_data.hpp"
#include "profile/customisation_player.hpp"
#include "profile/save_load_encryption.hpp"
#include "social/friends/friend_brag_populator.hpp"
#include "social/friends/friend_tracker_proxy.hpp"
#include "social/network/facebook_proxy.hpp"
#include "tests/analytics/analytics_session.hpp"
#include "tests/levels/progress_fixture.hpp"
#include "tests/social/open_graph_fixture.hpp"

namespace {

using Mediator = qs::FrontendRewardMediator;
using State = Mediator::MyState;
using Card = qs::FrontendReportCard;
using CP = qs::CustomisationPlayer;
using BonusType = qs::ScoreManager::BonusType;

// Floor (0,0,0,0) won with 500 points in 90 s, two stars and a perfect run, its bonus unclaimed.
constexpr const char* kWonFirstFloor =
    "|World|-1|City|0|District|0|Tower|0|Floor|0|Time|90000|Score|500|BonusClaimed|False"
    "|PerfectRun|True|NumStars|2";

// A won floor with the same time and score as the saved record. District, tower and floor keep the
// card's defaults, which the tests take as map floor (1,1,1). The star count indexes the star
// bounty, so 2 pays 100.
Card SuccessCard(int scoreStars = 2) {
    Card card;
    card.result = Card::Result::Success;
    card.score = 500;
    card.scoreStarCount = scoreStars;
    card.starCount = scoreStars;
    card.levelTime = std::chrono::milliseconds(90000);
    return card;
}

// A failure either by death, the default, or by running out of time. The mediator treats the two
// differently when it comes to locking the health.
Card FailureCard(bool outOfTime = false) {
    Card card;
    card.result = Card::Result::Failure;
    card.isOutOfTime = outOfTime;
    return card;
}

// Builds a multiplier perk that is used up floor by floor. It counts in both modes, and its
// remaining and original limits start equal, so one finished floor shows as numOfLimit falling
// from 3 to 2.
std::shared_ptr<CP::TemporaryUpgrade> RewardPerk(qs::profile::MultiplierToWhat what, float value, int floors = 3) {
    auto m = std::make_shared<CP::MultiplierUpgrade>();
    m->toWhat = what;
    m->multiplier = value;
    m->ModeAvailable = qs::profile::UpgradeBase::Mode::Both;
    auto t = std::make_shared<CP::TemporaryUpgrade>();
    t->upgrade = m;
    t->numOfLimit = t->originalLimit = floors;
    t->howLimited = CP::TemporaryUpgrade::LimitedBy::Floors;
    return t;
}

// The map floor (1,1,1): bounty 200, star bounty 0/50/100/150, replay 0.5, failure 0.25, 120 XP;
// tower (1,1) pays 10 gold and district 1 25. The mediator sits on "CustomisationCentral" with
// its two total labels and a brag panel.
struct RewardSim {
    RewardSim() {
        // The floor ratings and the saved progress are handed over before the simulation starts,
        // so that the game loads them as it would a player's own.
        progress_test::ProgressSetup setup;
        setup.rows["floorRatings"] =
            R"({"district": 1, "tower": 1, "floor": 1, "greatScoreCutoff": 1000, "greatTimeCutoff": 90,
                "floorCompleteXP": 120})";
        setup.progress = kWonFirstFloor;
        sim = progress_test::start(setup);
        // The record is shared with the map data, so the values set here, and those a test changes
        // later, are the ones the mediator reads.
        record = qs::CustomisationMapData::GetPersistentInstance()->GetFloorData(1, 1, 1);
        record->floorBounty = 200;
        record->starBounty = std::array<int, 4>{0, 50, 100, 150};
        record->replayModifier = 0.5f;
        record->failureModifier = 0.25f;
        qs::FloorRewards* rewards = qs::CustomisationMgr::Standalone()->FloorRewardsData.get();
        // The catalogue's own floors are cleared first, so the gold can only come from the one
        // district and one tower added here.
        rewards->AllFloorRewardDatas.clear();
        qs::FloorRewards::TowerLookupData district;
        district.DistrictNumber = 1;
        district.CompleteGold = 25;
        qs::FloorRewards::FloorLookupData tower;
        tower.TowerNumber = 1;
        tower.CompleteGold = 10;
        district.TowerData.push_back(tower);
        rewards->AllFloorRewardDatas.push_back(district);

        eng::World& w = sim->world();
        // The mediator's object carries the name it defines for itself, and the labels and the
        // brag panel are created as its children.
        eng::Object* central = w.create_object(Mediator::ObjectName);
        total = w.create_object("Label_Total", central)->add<eng::ui::Label>();
        failureTotal = w.create_object("Label_FailureTotal", central)->add<eng::ui::Label>();
        eng::Object* bragPanel = w.create_object("Panel_Brag", central);
        brag = bragPanel->add<qs::FriendBragPopulator>();
        // The panel fills only with all four of its widgets.
        for (eng::Ref<eng::Object>* widget :
             {&brag->nameLabel, &brag->profileIcon, &brag->uiSprite, &brag->shareButton})
            *widget = eng::Ref<eng::Object>(w.create_object("BragWidget", bragPanel));
        // The mediator is added last and its references are set before the first frame, so it
        // finds them all in place when it starts.
        mediator = central->add<Mediator>();
        mediator->floorFinalScoreLabel = eng::Ref<eng::ui::Label>(total);
        mediator->failureFinalScoreLabel = eng::Ref<eng::ui::Label>(failureTotal);
        mediator->bragPopulator = eng::Ref<qs::FriendBragPopulator>(brag);
        sim->step();
    }

    // The profile is fetched anew on each call rather than kept, so no pointer is held across a
    // scene load.
    CP& profile() { return *CP::GetPersistentInstance(); }
    qs::ScoreManager& score() { return *qs::ScoreManager::Instance(); }
    // Enters the state as a callback would and runs frames until it has been stepped (a delay
    // the previous step set, even one of 0, takes its frame first).
    void Run(State state) {
        // The wait ends when the state changes or after 100 frames. It does not report a state
        // that never moves on; the checks after the call have to notice that.
        mediator->myState = state;
        for (int frame = 0; frame < 100 && mediator->myState == state; ++frame) sim->step();
    }
    // Reads the floor back from the saved preferences, not from live data, so it shows what was
    // really written. The answer is null if any level on the way from the city to the floor is
    // missing.
    const qs::LevelProgressionData::FloorCompletionData* Stored() const {
        const qs::LevelProgressionData::World saved =
            qs::LevelProgressionData::StaticLoad(sim->prefs().get_string("LevelProgressionData"));
        const auto* city = saved.GetChild(0);
        const auto* district = city ? city->GetChild(0) : nullptr;
        const auto* tower = district ? district->GetChild(0) : nullptr;
        const auto* floor = tower ? tower->GetChild(0) : nullptr;
        // The loaded tree is local and goes away on return, so the floor is copied into a member.
        // The returned pointer stays usable, but the next call overwrites what it points to.
        storedFloor = floor ? floor->FloorData : qs::LevelProgressionData::FloorCompletionData();
        return floor ? &storedFloor : nullptr;
    }
    // Counts the warnings that contain the text over the whole log, so a test that expects one
    // more has to add it to the earlier ones.
    int Warnings(std::string_view text) const {
        return int(std::count_if(sim->log().begin(), sim->log().end(), [&](const eng::LogRecord& r) {
            return r.level == eng::LogLevel::Warning && r.text.find(text) != std::string::npos;
        }));
    }

    // Declared first and so destroyed last, after the shared map record. The raw pointers below
    // belong to the simulation's world and must not be used once it is gone.
    std::unique_ptr<eng::Sim> sim;
    std::shared_ptr<qs::CustomisationMapData::MapFloor> record;
    eng::ui::Label* total = nullptr;
    eng::ui::Label* failureTotal = nullptr;
    qs::FriendBragPopulator* brag = nullptr;
    Mediator* mediator = nullptr;
    // Mutable because the const lookup above fills it.
    mutable qs::LevelProgressionData::FloorCompletionData storedFloor;
};

// A worn tattoo whose perk adds 30 to the cash end, tattoo cash x1.5 and total cash x1.25.
std::shared_ptr<CP::TemporaryUpgrade> GiveFloorBonuses(CP& p) {
    auto tattoo = std::make_shared<CP::OwnedTattooItem>(1);
    tattoo->uniqueTag = "INK";
    p.ownedTattoos().push_back(tattoo);
    // The tattoo is owned and also worn, since it is the worn tattoo's perk that brings in the 30.
    CP::SetItemEquipped(p.equippedTattoos(), "INK", "Arm");
    auto cashEnd = std::make_shared<CP::ModifierUpgrade>();
    cashEnd->toWhat = qs::profile::ModifierToWhat::Cash;
    cashEnd->modifier = 30;
    cashEnd->ModeAvailable = qs::profile::UpgradeBase::Mode::Both;
    auto perk = std::make_shared<CP::TimeBasedUpgrade>();
    perk->upgrade = cashEnd;
    // This perk ends at a date and not after a number of floors, so finishing floors does not use
    // it up.
    perk->expireTime = eng::DateTime::from_ymdhms(2030, 1, 1, 0, 0, 0);
    EXPECT_TRUE(tattoo->ApplyPerk(perk, 0));
    auto cash = RewardPerk(qs::profile::MultiplierToWhat::Cash, 1.25f);
    // The list is replaced, not extended, so these two are the floor-limited perks in force. The
    // cash one is returned so that a test can watch its count fall.
    p.temporaryUpgrades = {RewardPerk(qs::profile::MultiplierToWhat::TattooCash, 1.5f), cash};
    p.DoPerksLoadout(qs::LevelType::Normal);
    return cash;
}

TEST(FrontendRewardMediator, TheSuccessTotalIsEveryMoneyTimesTheCashBonusComputedOnceAndNotYetCredited) {
    RewardSim s;
    const auto cashPerk = GiveFloorBonuses(s.profile());
    // The money picked up on the floor sits in the score manager until the floor is totalled.
    s.score().collectedBonuses.AddBonus({BonusType::Money, 25});
    const int coins = s.profile().GetCurrentCoins();
    s.mediator->OnLevelComplete(SuccessCard(2));

    // 200 + 100 for two stars + ceil(1.5 x 30) + 25 = 370, x 1.25 = 462.5, to even.
    s.Run(State::FloorFinalise);
    // 462.5 lies exactly between two whole numbers and goes to the even one, 462. Rounding halves
    // up would give 463.
    EXPECT_EQ(s.mediator->totalMoneyForCollection, 462);
    EXPECT_EQ(s.total->text(), "[FFFFFF]{[-]462");
    EXPECT_EQ(s.mediator->myState, State::Idle);
    // The total is only worked out and shown here. The coins reach the wallet when Done is
    // pressed.
    EXPECT_EQ(s.profile().GetCurrentCoins(), coins);
    // The picked-up money is taken out of the score manager once it is in the total, so it cannot
    // be counted again.
    EXPECT_EQ(s.score().GetTotalBonusType(BonusType::Money), 0);
    EXPECT_EQ(cashPerk->numOfLimit, 2);
    // The tower and district gold are looked up along with the total even though this card
    // completes neither. They are paid only in their own steps.
    EXPECT_EQ(s.mediator->towerCompleteGold, 10);
    EXPECT_EQ(s.mediator->districtCompleteGold, 25);

    // A second end of the floor counter shows the same total and uses nothing up again.
    s.total->set_text("");
    s.Run(State::FloorFinalise);
    EXPECT_EQ(s.total->text(), "[FFFFFF]{[-]462");
    EXPECT_EQ(s.mediator->totalMoneyForCollection, 462);
    EXPECT_EQ(cashPerk->numOfLimit, 2);
}

TEST(FrontendRewardMediator, TotalsRoundHalvesToEvenInSinglePrecision) {
    struct Row {
        const char* name;
        int bounty;
        float failureModifier;
        bool success;
        float cash;
        int expected;
    };
    // 37.5 goes up to 38 and 52.5 goes down to 52, both to the even neighbour. In the last row 0.7
    // is stored slightly too small: in single precision the product rounds to exactly 350, while
    // in double precision it would stay just under and be cut to 349.
    const Row rows[] = {
        {"25 x 1.5", 25, 0.25f, true, 1.5f, 38},
        {"35 x 1.5", 35, 0.25f, true, 1.5f, 52},
        {"0.7 of 500 on a failure", 500, 0.7f, false, 1.0f, 350},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RewardSim s;
        s.record->floorBounty = row.bounty;
        s.record->failureModifier = row.failureModifier;
        // A cash perk is worn only where the row asks for one, so the failure row tests the bare
        // modifier.
        if (row.cash != 1.0f) {
            s.profile().temporaryUpgrades = {RewardPerk(qs::profile::MultiplierToWhat::Cash, row.cash)};
            s.profile().DoPerksLoadout(qs::LevelType::Normal);
        }
        const int coins = s.profile().GetCurrentCoins();
        // The two results are read in different places: a success leaves its amount in the
        // mediator until Done, while a failure pays the wallet straight away.
        if (row.success) {
            s.mediator->OnLevelComplete(SuccessCard(0));
            s.Run(State::FloorFinalise);
            EXPECT_EQ(s.mediator->totalMoneyForCollection, row.expected);
        } else {
            s.mediator->OnLevelComplete(FailureCard());
            s.Run(State::FailureFinalise);
            EXPECT_EQ(s.profile().GetCurrentCoins() - coins, row.expected);
            EXPECT_EQ(s.failureTotal->text(), "[FFFFFF]{[-]" + std::to_string(row.expected));
        }
    }
}

TEST(FrontendRewardMediator, FloorAndScoreMoneyComeFromTheMapRecordElseTheCatalogueElseNothing) {
    RewardSim s;
    // A floor the map does not know, with a catalogue entry of its own.
    qs::CustomisationMgr* mgr = qs::CustomisationMgr::Standalone();
    qs::FloorRewards* rewards = mgr->FloorRewardsData.get();
    rewards->RewardsBaseDatas.Bounty = 80;
    rewards->RewardsBaseDatas.TwoStar = 40;
    qs::FloorRewards::FloorLookupData warehouse;
    warehouse.TowerNumber = 2;
    qs::FloorRewards::FloorRewardData entry;
    entry.FloorNumber = 1;
    entry.CashMultiplier = 1;
    entry.TwoStarCashMultiplier = 1;
    warehouse.FloorData.push_back(entry);
    rewards->AllFloorRewardDatas[0].TowerData.push_back(warehouse);
    ASSERT_EQ(qs::CustomisationMapData::GetPersistentInstance()->GetFloorData(1, 2, 1), nullptr);
    // The expected values are asked of the catalogue itself, so the test checks which source is
    // used and not the catalogue's own sums. The checks that they are above 0 keep them apart from
    // the "in neither" result.
    const int catalogueBounty = mgr->GetFloorBounty(1, 2, 1, true, false);
    const int catalogueStars = (*mgr->GetStarBounty(1, 2, 1))[2];
    ASSERT_GT(catalogueBounty, 0);
    ASSERT_GT(catalogueStars, 0);

    EXPECT_EQ(s.mediator->GetFloorCompleteMoney(1, 1, 1, true, false), 200);
    // A replay pays 200 x 0.5 = 100, and the failure below pays 200 x 0.25 = 50.
    EXPECT_EQ(s.mediator->GetFloorCompleteMoney(1, 1, 1, true, true), 100) << "a replay";
    EXPECT_EQ(s.mediator->GetFloorCompleteMoney(1, 1, 1, false, false), 50) << "a failure";
    // Three stars pay their full 150 although the call is marked as a repeat, so the replay
    // modifier touches the bounty but not the star money.
    EXPECT_EQ(s.mediator->GetScoreMoney(1, 1, 1, true, true, 3), 150) << "the repeat flag is not used";
    EXPECT_EQ(s.mediator->GetFloorCompleteMoney(1, 2, 1, true, false), catalogueBounty);
    EXPECT_EQ(s.mediator->GetScoreMoney(1, 2, 1, true, false, 2), catalogueStars);
    EXPECT_EQ(s.mediator->GetFloorCompleteMoney(3, 1, 1, true, false), 0) << "in neither";
    EXPECT_EQ(s.mediator->GetScoreMoney(3, 1, 1, true, false, 2), 0) << "in neither";
    EXPECT_EQ(s.Warnings("star bounty"), 0);

    // Star counts the bounty does not cover, and a record without one, give 0 with one warning.
    for (int stars : {-1, 4}) {
        // The star bounty has entries for 0 to 3 stars, so -1 and 4 are the first values outside
        // it on either side.
        SCOPED_TRACE(stars);
        s.mediator->OnLevelComplete(SuccessCard(stars));
        EXPECT_EQ(s.mediator->GetScoreMoney(1, 1, 1, true, false, stars), 0);
        // The same question is asked twice to show that the second answer is 0 again but without
        // another warning.
        EXPECT_EQ(s.mediator->GetScoreMoney(1, 1, 1, true, false, stars), 0);
    }
    EXPECT_EQ(s.Warnings("floor (1, 1, 1) has no star bounty"), 2) << "one per card";
    // The record stays but its star bounty is taken away. The floor still pays its 200 and the
    // stars add nothing, so the total does not fail with the missing part.
    s.record->starBounty.reset();
    s.mediator->OnLevelComplete(SuccessCard(2));
    s.Run(State::FloorFinalise);
    EXPECT_EQ(s.mediator->totalMoneyForCollection, 200);
    EXPECT_EQ(s.Warnings("floor (1, 1, 1) has no star bounty"), 3);
}

TEST(FrontendRewardMediator, ADeathLocksTheHealthAndCreditsTheReducedBountyOnceThenTheWalletLeadsToTheXP) {
    {
        RewardSim s;
        // Running out of time leaves the health unlocked. This has its own simulation so that
        // nothing of it reaches the death below.
        s.mediator->OnLevelComplete(FailureCard(true));
        EXPECT_FALSE(s.profile().IsLevelHealthLocked()) << "a time-out";
    }
    RewardSim s;
    eng::World& w = s.sim->world();
    eng::Object* walletObject = w.create_object("Label_Coins");
    walletObject->add<eng::ui::Label>();
    auto* wallet = walletObject->add<qs::FrontendMoneyValue>();
    wallet->moneyType = qs::FrontendMoneyValue::Money::Coins;
    s.sim->step();
    // The mediator was not given the wallet; it has picked it up by itself within a frame of its
    // creation.
    ASSERT_EQ(s.mediator->moneyValue.get(), wallet);
    s.score().collectedBonuses.AddBonus({BonusType::XP, 20});
    // Half a second is 32 frames at 64 a second, which the two waits at the end are measured
    // against.
    s.mediator->floorDisplayTime = 0.5f;
    const int coins = s.profile().GetCurrentCoins();
    const int xp = s.profile().playerXPState->GetXPRaw();

    s.mediator->OnLevelComplete(FailureCard());
    EXPECT_TRUE(s.profile().IsLevelHealthLocked());
    s.Run(State::FailureFinalise);
    EXPECT_EQ(s.profile().GetCurrentCoins(), coins + 50) << "floor(0.25 x 200) at once";
    // The state is entered again as a second counter's end would do. The coins of a card are paid
    // once, however often its state comes round.
    s.Run(State::FailureFinalise);
    EXPECT_EQ(s.profile().GetCurrentCoins(), coins + 50) << "a second end credits nothing";
    EXPECT_EQ(s.failureTotal->text(), "[FFFFFF]{[-]50");

    // The wallet counts the coins up; its end enters MoneyFinalise, and the XP follows after the
    // display time: the bonus only, since a failure earns no floor XP.
    ASSERT_TRUE(s.sim->step_until([&] { return s.mediator->myState == State::MoneyFinalise; }, 200));
    // MoneyFinalise takes one frame and passes straight on to the ranking step, whose XP then
    // waits for the display time.
    s.sim->step();
    EXPECT_EQ(s.mediator->myState, State::RankingFinalise);
    // 30 frames are about 0.47 s, just short of the half second. The 4 more below make 34, just
    // past it.
    s.sim->steps(30);
    EXPECT_EQ(s.profile().playerXPState->GetXPRaw(), xp) << "still waiting";
    s.sim->steps(4);
    EXPECT_EQ(s.profile().playerXPState->GetXPRaw(), xp + 20);
    // The picked-up XP leaves the score manager when it is credited, so entering the step again
    // finds nothing to add.
    EXPECT_EQ(s.score().GetTotalBonusType(BonusType::XP), 0);
    s.Run(State::RankingFinalise);
    EXPECT_EQ(s.profile().playerXPState->GetXPRaw(), xp + 20) << "once per card";
}

// Gives the saved profile as readable text, whether it was stored plainly or encrypted. If
// decryption fails the result is empty, so a search in it fails instead of matching by chance.
std::string DecryptedProfile(eng::Sim& sim) {
    const std::string text = sim.prefs().get_string("CustomisationState");
    if (!text.starts_with("Encrypted|")) return text;
    // The 10 skipped characters are the length of the prefix "Encrypted|"; what follows is the
    // encrypted text itself.
    const qs::SaveLoadEncryption::DecryptResult plain = qs::SaveLoadEncryption::Decrypt(
        std::string_view(text).substr(10), qs::BuildSettings::ProfileSavePassPhrase(), true);
    return plain.ok() ? plain.text : std::string();
}

TEST(FrontendRewardMediator, DoneCreditsTheTotalSavesItWithTheClaimedBonusAndReportsOnceWhateverTheRepeats) {
    for (bool loggedIn : {true, false}) {
        SCOPED_TRACE(loggedIn ? "logged in" : "logged out");
        RewardSim s;
        qs_analytics_test::AnalyticsSession session(*s.sim);
        // The countdown is created before the next frame, in which the mediator finds it, as the
        // check below confirms.
        auto* countdown = s.sim->world().create_object("Countdown")->add<qs::FrontendMoneyCountdown>();
        GiveFloorBonuses(s.profile());
        s.score().collectedBonuses.AddBonus({BonusType::Money, 25});
        if (loggedIn) open_graph_test::LogInWithPublishPermission(s.sim->fakes().social);
        // The event looked for further down is a tutorial event, so the tutorial is marked as
        // running before the screen opens.
        qs::AnalyticsSubmitter::StartTutorialActive() = true;
        s.sim->step();
        ASSERT_EQ(s.mediator->moneyCountdown.get(), countdown);
        const int coins = s.profile().GetCurrentCoins();
        s.mediator->OnLevelComplete(SuccessCard(2));
        // Opening the screen starts the clock behind time_viewed. The finalise step takes one
        // frame and the 64 that follow make 65, and 65 / 64 = 1.015625 s is written as 1.016.
        s.mediator->OnStartRewardScreen();
        s.Run(State::FloorFinalise);
        s.sim->steps(64);
        s.mediator->OnClickSkip();

        s.mediator->OnSuccessScreenDone();
        EXPECT_EQ(s.profile().GetCurrentCoins(), coins + 462);
        // The countdown is given the whole credited total to start from, and its current value is
        // already 0 when Done returns.
        EXPECT_EQ(countdown->initialMoney, 462);
        EXPECT_EQ(countdown->currentMoney, 0);
        // Saved before the frame ends: the coins with the claimed bonus.
        EXPECT_NE(DecryptedProfile(*s.sim).find("Coins|" + std::to_string(coins + 462) + "|"), std::string::npos)
            << DecryptedProfile(*s.sim);
        const auto* stored = s.Stored();
        ASSERT_NE(stored, nullptr);
        // Of the record the test started with, only the claimed flag has changed. Time, score,
        // perfect run and stars are written back as they were.
        EXPECT_EQ(*stored, qs::LevelProgressionData::FloorCompletionData(90000, 500, true, true, 2));
        // This refers to the tracker's own list, so the size check after the second Done sees any
        // call added in between.
        const auto& calls = qs::FriendTrackerProxy::Instance()->saveProgressCalls;
        ASSERT_EQ(calls.size(), 1u);
        // The saved progress counts from 0 while the card and the map count from 1, so floor
        // (1,1,1) is reported as zeros.
        EXPECT_EQ(calls[0].city, 0);
        EXPECT_EQ(calls[0].district, 0);
        EXPECT_EQ(calls[0].tower, 0);
        EXPECT_EQ(calls[0].floor, 0);
        EXPECT_TRUE(calls[0].firstComplete);
        const std::vector<qs::RecordedAnalyticsEvent> submitted = session.Named();
        const auto skip = std::find_if(submitted.begin(), submitted.end(), [](const qs::RecordedAnalyticsEvent& e) {
            return e.name == "Tutorial.Skip_Reward_Screen";
        });
        ASSERT_NE(skip, submitted.end());
        EXPECT_EQ(skip->attributes[1], (std::pair<std::string, std::string>{"skipped", "True"}));
        EXPECT_EQ(skip->attributes[2], (std::pair<std::string, std::string>{"time_viewed", "1.016"}))
            << "65 frames of real time since the screen opened";
        const size_t submittedAfterDone = submitted.size();

        // A second Done credits, saves and reports nothing, and leaves the state alone.
        const std::string profileText = s.sim->prefs().get_string("CustomisationState");
        // The state is set to one that a working Done would replace, so finding it unchanged shows
        // that the second call returned early.
        s.mediator->myState = State::MoneyFinalise;
        s.mediator->OnSuccessScreenDone();
        EXPECT_EQ(s.profile().GetCurrentCoins(), coins + 462);
        EXPECT_EQ(s.mediator->myState, State::MoneyFinalise);
        EXPECT_EQ(calls.size(), 1u);
        EXPECT_EQ(s.sim->prefs().get_string("CustomisationState"), profileText);
        EXPECT_EQ(submitted.size(), submittedAfterDone);

        // One implicit story of the floor, posted once its permission check has run.
        s.sim->steps(12);
        const std::vector<std::string> floorStory = {
            "/me/dadivudedaru:complete "
            "floor=https://www.quellstar.invalid/api/og?districtNumber=1&towerNumber=1&floorNumber=1"};
        EXPECT_EQ(open_graph_test::Posts(s.sim->fakes().social), loggedIn ? floorStory : std::vector<std::string>{});
    }
}

TEST(FrontendRewardMediator, DoneForAFloorWithoutACompletionRecordRewritesNothingAndWarnsOnce) {
    RewardSim s;
    Card card = SuccessCard(1);
    // The saved progress holds tower 1 only, so there is no record in which the bonus could be
    // marked as claimed.
    card.tower = 2;  // not unlocked
    s.mediator->OnLevelComplete(card);
    s.Run(State::FloorFinalise);
    const int coins = s.profile().GetCurrentCoins();
    // The whole saved text is kept for the comparison, so even a rewrite that added an empty floor
    // would show.
    const std::string progress = s.sim->prefs().get_string("LevelProgressionData");
    s.mediator->OnSuccessScreenDone();
    // The coins are paid even though the claim cannot be recorded; a missing record does not cost
    // the player the reward.
    EXPECT_EQ(s.profile().GetCurrentCoins(), coins + s.mediator->totalMoneyForCollection);
    EXPECT_EQ(s.sim->prefs().get_string("LevelProgressionData"), progress);
    EXPECT_EQ(s.Warnings("floor (1, 2, 1) has no completion record"), 1);
    EXPECT_EQ(qs::FriendTrackerProxy::Instance()->saveProgressCalls.size(), 1u) << "the rest of Done runs";
}

TEST(FrontendRewardMediator, DoneBeforeTheFloorCounterEndedCreditsTheWholeTotalOnce) {
    RewardSim s;
    const int coins = s.profile().GetCurrentCoins();
    s.mediator->OnLevelComplete(SuccessCard(2));
    // Done arrives while the floor has not been totalled yet, so it works out the total itself:
    // 200 + 100 = 300.
    s.mediator->OnSuccessScreenDone();
    EXPECT_EQ(s.profile().GetCurrentCoins(), coins + 300);
    EXPECT_TRUE(s.Stored()->BonusClaimed);
    // The late end of the counter finds the total already worked out and only writes it to the
    // label. Working it out or paying it again here would double the reward.
    s.Run(State::FloorFinalise);  // the counter ends later
    EXPECT_EQ(s.total->text(), "[FFFFFF]{[-]300");
    EXPECT_EQ(s.profile().GetCurrentCoins(), coins + 300);
}

TEST(FrontendRewardMediator, LeavingWithoutDoneCreditsNothingAndLeavesTheBonusUnclaimed) {
    RewardSim s;
    const int coins = s.profile().GetCurrentCoins();
    s.mediator->OnLevelComplete(SuccessCard(2));
    s.Run(State::FloorFinalise);
    // The mediator belonged to the scene that is replaced here, so from now on the test reads just
    // the profile and the saved progress.
    s.sim->load_scene_now("MainMenu");
    s.sim->steps(2);
    EXPECT_EQ(CP::GetPersistentInstance()->GetCurrentCoins(), coins);
    const auto* stored = s.Stored();
    ASSERT_NE(stored, nullptr);
    // The flag stays as it was saved before the screen, since claiming the bonus and paying its
    // coins go together in Done.
    EXPECT_FALSE(stored->BonusClaimed);
}

TEST(FrontendRewardMediator, TowerDistrictGoldXPAndFailureCoinsAreCreditedOncePerCard) {
    RewardSim s;
    Card card = SuccessCard(2);
    card.isTowerComplete = true;
    card.isDistrictComplete = true;
    s.mediator->OnLevelComplete(card);
    const int gold = s.profile().GetCurrentGold();
    const int xp = s.profile().playerXPState->GetXPRaw();
    // The tower and district amounts are looked up in this step, so it has to run before the two
    // gold steps.
    s.Run(State::FloorFinalise);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        s.Run(State::TowerFinalise);  // a press, or a TowerCount counter
        s.Run(State::DistrictFinalise);
        s.Run(State::RankingFinalise);
        // Tower and district together pay 10 + 25 = 35 gold, and the floor pays its 120 XP. The
        // second pass expects the same totals, so neither is paid twice.
        EXPECT_EQ(s.profile().GetCurrentGold(), gold + 35);
        EXPECT_EQ(s.profile().playerXPState->GetXPRaw(), xp + 120);
    }
    // A new card credits afresh.
    s.mediator->OnLevelComplete(card);
    s.Run(State::FloorFinalise);
    s.Run(State::TowerFinalise);
    s.Run(State::DistrictFinalise);
    s.Run(State::RankingFinalise);
    // Handing over a card, even an equal one, clears the marks of what has been paid, so both sums
    // are doubled: 70 gold and 240 XP.
    EXPECT_EQ(s.profile().GetCurrentGold(), gold + 70);
    EXPECT_EQ(s.profile().playerXPState->GetXPRaw(), xp + 240);
}

TEST(FrontendRewardMediator, TheXPIsTheFloorsTimesTheXPBonusPlusThePickedUpXP) {
    RewardSim s;
    // The perk multiplies just the floor's own XP: 120 x 1.5 + 20 = 200. If the picked-up 20 were
    // multiplied as well, the result would be 210.
    s.profile().temporaryUpgrades = {RewardPerk(qs::profile::MultiplierToWhat::XP, 1.5f)};
    s.profile().DoPerksLoadout(qs::LevelType::Normal);
    s.score().collectedBonuses.AddBonus({BonusType::XP, 20});
    const int xp = s.profile().playerXPState->GetXPRaw();
    s.mediator->OnLevelComplete(SuccessCard(2));
    s.Run(State::FloorFinalise);
    s.Run(State::RankingFinalise);
    EXPECT_EQ(s.profile().playerXPState->GetXPRaw(), xp + 200);
    EXPECT_EQ(s.score().GetTotalBonusType(BonusType::XP), 0);
}

// Stands in for the platform's rating prompt and notes each request. It writes to a list owned by
// the test, since the object itself is handed over to the proxy.
class RecordingReviewPrompt : public qs::IAppRatingIntegration {
public:
    explicit RecordingReviewPrompt(std::vector<std::string>* asked) : asked_(asked) {}
    void AskForReview(const std::string& title, const std::string& message) override {
        // Title and message are joined with a slash so that one string can be compared for both.
        asked_->push_back(title + "/" + message);
    }
    void Dispose() override {}

private:
    std::vector<std::string>* asked_;
};

TEST(FrontendRewardMediator, AfterTheXPThePanelsFollowAsTheCardAllows) {
    // The flags are what the card says. The panels are the states expected in order, and gold is
    // what those steps pay in total.
    struct Row {
        const char* name;
        bool brag, towerComplete, districtComplete, newTower, replay;
        int district, towerUnlocked, quality;
        std::vector<State> panels;
        int gold;
    };
    // The second and third rows differ just in quality, 2 against 0, and at 0 the rating step is
    // left out. The last row has everything, but as a replay it skips the brag, tower and district
    // panels with their gold and shows just the unlock.
    const std::vector<Row> rows = {
        {"a brag and only a new tower",
         true,
         false,
         false,
         true,
         false,
         1,
         1,
         2,
         {State::BragStart, State::RateMyApp, State::FloorCompleteDone},
         0},
        {"tower complete, tower 1 of district 1 unlocked",
         false,
         true,
         false,
         true,
         false,
         1,
         1,
         2,
         {State::TowerStart, State::RateMyApp, State::FloorCompleteDone},
         10},
        {"the same at quality 0",
         false,
         true,
         false,
         true,
         false,
         1,
         1,
         0,
         {State::TowerStart, State::FloorCompleteDone},
         10},
        {"tower and district complete",
         false,
         true,
         true,
         false,
         false,
         1,
         -1,
         2,
         {State::TowerStart, State::DistrictStart, State::FloorCompleteDone},
         35},
        {"a replay of both with a new tower",
         true,
         true,
         true,
         true,
         true,
         1,
         1,
         2,
         {State::UnlockStart, State::FloorCompleteDone},
         0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RewardSim s;
        std::vector<std::string> asked;
        qs::AppRatingProxy::Instance()->SetIntegration(std::make_unique<RecordingReviewPrompt>(&asked));
        // The quality is set on the running platform before the card is handed over, because the
        // way to the rating step depends on it.
        eng::platform().quality.set_level(row.quality);
        if (row.brag) {
            auto stuck = std::make_shared<qs::FriendProgressItem>("42", "fb", "Stuck Friend");
            // The friend's furthest point is all zeros, counted from 0, which is the very floor
            // this card completes. That makes the friend someone to brag to.
            stuck->maxDistrict = stuck->maxTower = stuck->maxFloor = 0;
            qs::FriendTrackerProxy::Instance()->friendList = {stuck};
        }
        Card card = SuccessCard(2);
        card.isTowerComplete = row.towerComplete;
        card.isDistrictComplete = row.districtComplete;
        card.isNewTowerUnlocked = row.newTower;
        card.isReplayPlay = row.replay;
        card.district = row.district;
        card.whichTowerUnlocked = row.towerUnlocked;
        s.mediator->OnLevelComplete(card);
        // The friend is chosen when the card arrives, long before the panel is up. The replay row
        // has one too, although its panel is never shown.
        EXPECT_EQ(s.brag->BraggedFriend().has_value(), row.brag) << "handed to the panel";
        if (row.brag && s.brag->BraggedFriend()) {
            EXPECT_EQ(s.brag->BraggedFriend()->playerID, "42");
        }
        // Short display times keep the whole chain of panels well inside the 400 frames allowed
        // below.
        s.mediator->floorDisplayTime = s.mediator->towerDisplayTime = s.mediator->bragDisplayTime = 0.25f;
        const int gold = s.profile().GetCurrentGold();
        // The floor is totalled first so that the tower and district gold are known. The chain is
        // then entered at the end of the XP step.
        s.Run(State::FloorFinalise);

        // The panels' buttons answer whichever panel is up.
        std::vector<State> panels;
        const std::vector<State> shown = {State::BragStart,   State::TowerStart, State::DistrictStart,
                                          State::UnlockStart, State::RateMyApp,  State::FloorCompleteDone};
        s.mediator->myState = State::XPFinalise;
        for (int frame = 0; frame < 400 && (panels.empty() || panels.back() != State::FloorCompleteDone); ++frame) {
            // The state is read before the frame runs, because a panel's state turns to Idle once
            // it has been stepped and would be missed afterwards.
            const State now = s.mediator->myState;
            // A state that lasts several frames, such as one waiting for its display time, is
            // noted once.
            if (std::find(shown.begin(), shown.end(), now) != shown.end() && (panels.empty() || panels.back() != now))
                panels.push_back(now);
            s.sim->step();
            // Idle with a panel already noted means that the mediator is waiting for that panel's
            // button. Anything else is still moving by itself.
            if (s.mediator->myState != State::Idle || panels.empty()) continue;
            switch (panels.back()) {
                case State::BragStart: s.mediator->OnBragPanelDone(); break;
                case State::TowerStart: s.mediator->OnTowerCompletePanelDone(); break;
                case State::DistrictStart: s.mediator->OnDistrictCompletePanelDone(); break;
                case State::UnlockStart: s.mediator->OnTowerUnlockPanelDone(); break;
                // The rating step has no button in this loop; the mediator goes on from it without
                // one.
                default: break;
            }
        }
        EXPECT_EQ(panels, row.panels);
        EXPECT_EQ(s.profile().GetCurrentGold() - gold, row.gold);
        // The expected prompt is derived from the panel list: one request with the localized title
        // and message where the rating step appears, otherwise none.
        const bool rated = std::find(row.panels.begin(), row.panels.end(), State::RateMyApp) != row.panels.end();
        EXPECT_EQ(asked, rated ? std::vector<std::string>{qs::Localization::Localize("RateMyAppTitle") + "/" +
                                                          qs::Localization::Localize("RateMyAppMessage")}
                               : std::vector<std::string>{});
    }
}

TEST(FrontendRewardMediator, ALevelUpWaitsForItsButtonAndDelaysTheMoneyCompleteTweensByGameTime) {
    struct Row {
        const char* name;
        bool levelUp, towerComplete, replay;
        bool delayed;
    };
    const Row rows[] = {
        {"a level-up", true, false, false, true},
        {"a tower completed", false, true, false, true},
        {"a replayed tower", false, true, true, false},
        {"nothing of note", false, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RewardSim s;
        eng::Object* o = s.sim->world().create_object("MoneyComplete");
        auto* tween = o->add<eng::ui::ScaleTween>();
        // The tween is long and starts switched off, so being enabled shows that the mediator
        // started it and it cannot finish within the test.
        tween->duration = 10;
        tween->set_enabled(false);
        // The tween's own delay is 0, so whatever wait is seen below was added by the mediator.
        s.mediator->moneyCompleteTweens = {
            {eng::Ref<eng::ui::Tween>(tween), qs::TweenerTigger::TweenDirection::Forward, 0}};
        Card card = SuccessCard(2);
        card.isTowerComplete = row.towerComplete;
        card.isReplayPlay = row.replay;
        s.mediator->OnLevelComplete(card);
        // Set by hand after the card is in place, as if the XP bar had passed a level.
        s.mediator->hasTriggeredLevelUp = row.levelUp;

        if (row.levelUp) {
            // The XP bar's end leaves the way on to the level-up panel's button.
            s.mediator->OnXPFinished();
            s.sim->steps(2);
            // Two frames later the mediator still waits. Without a level-up the end of the bar
            // would have led on by itself.
            EXPECT_EQ(s.mediator->myState, State::Idle);
            s.mediator->OnLevelUpPanelDone();
            s.sim->step();
            EXPECT_EQ(s.mediator->myState, State::FloorCompleteDone);
        } else {
            s.mediator->myState = State::FloorCompleteDone;
        }
        s.sim->step();
        // After the step of FloorCompleteDone the tween runs at once unless a level-up or a first
        // tower completion holds it back; a replayed tower does not.
        EXPECT_EQ(tween->enabled(), !row.delayed);
        if (!row.delayed) continue;
        s.sim->engine().clock().set_time_scale(0.5);
        // At half speed real time and game time come apart. A wait of 1.8 s in real time would be
        // over after about 115 frames, so a tween still off after 220 shows that game time is
        // used.
        s.sim->steps(220);  // 1.8 s of game time is 3.6 s of real time (230 frames) at half speed
        EXPECT_FALSE(tween->enabled());
        // 220 + 16 = 236 frames, just past the 230 needed.
        s.sim->steps(16);
        EXPECT_TRUE(tween->enabled());
    }
}

TEST(FrontendRewardMediator, AFirstThreeStarCardSendsOneRankEventAtTheEndOfTheFrame) {
    for (bool firstThreeStar : {true, false}) {
        SCOPED_TRACE(firstThreeStar);
        RewardSim s;
        std::vector<qs::GameplayEvent::Type> heard;
        // The listener just notes the types, so both a missing and a doubled event show in one
        // comparison.
        qs::EventDistributor::Instance()->RegisterDelegate(
            [&heard](qs::GameplayEventPtr event) { heard.push_back(event->type); });
        Card card = SuccessCard(3);
        card.isFirstThreeStar = firstThreeStar;
        s.mediator->OnLevelComplete(card);
        s.Run(State::FloorFinalise);
        // The floor is finished twice for the same card and must still send a single event.
        s.Run(State::FloorFinalise);
        // Events are delivered at the end of a frame, so one more is run before the list is read.
        s.sim->step();
        EXPECT_EQ(heard, firstThreeStar ? std::vector<qs::GameplayEvent::Type>{qs::GameplayEvent::Type::KrovanRank}
                                        : std::vector<qs::GameplayEvent::Type>{});
    }
}

TEST(FrontendRewardMediator, TheUnlockedTowerNameFallsBackToTheNextDistrictsFirstTower) {
    RewardSim s;
    const qs::LevelManager* levels = qs::LevelManager::Instance();
    std::string nextDistrictsFirst;
    ASSERT_TRUE(levels->GetTowerDisplayName(nextDistrictsFirst, 1, 0));
    // An empty name would make the fallback below look the same as the "nothing unlocked" answer.
    ASSERT_FALSE(nextDistrictsFirst.empty());
    using Item = qs::FrontendRewardNextUnlockedValue::UnlockedItem;
    Card card = SuccessCard(2);
    EXPECT_EQ(s.mediator->GetNextUnlockedDisplayValue(Item::Tower), "") << "nothing unlocked (the default card)";
    card.isNewTowerUnlocked = true;
    // The unlocked district and tower count from 0, like the arguments of GetTowerDisplayName.
    // District 0 has no tower 5, so the name is taken from district 1, tower 0.
    card.whichDistrictUnlocked = 0;
    card.whichTowerUnlocked = 5;
    s.mediator->OnLevelComplete(card);
    EXPECT_EQ(s.mediator->GetNextUnlockedDisplayValue(Item::Tower), nextDistrictsFirst);
    card.whichTowerUnlocked = 1;
    // A changed card has to be handed over again. Tower 1 does exist in district 0, so its own
    // name is used and no fallback is needed.
    s.mediator->OnLevelComplete(card);
    std::string warehouse;
    levels->GetTowerDisplayName(warehouse, 0, 1);
    EXPECT_EQ(s.mediator->GetNextUnlockedDisplayValue(Item::Tower), warehouse);
}

// ---- The counters -------------------------------------------------------------------------------

using Subtotal = Mediator::SubtotalType;

// Builds a counter for one subtotal. Its label starts inactive, so a visible text proves that the
// counter switched it on. Without a label it tests the counter on its own.
qs::FrontendRewardMoneyCounterUpper* RewardCounter(RewardSim& s, const std::string& name, Subtotal subtotal,
                                                   bool withLabel = true) {
    eng::Object* o = s.sim->world().create_object(name);
    if (withLabel) {
        eng::Object* label = s.sim->world().create_object(qs::FrontendRewardMoneyCounterUpper::LabelName, o);
        label->add<eng::ui::Label>();
        label->set_active(false);
    }
    auto* counter = o->add<qs::FrontendRewardMoneyCounterUpper>();
    // The subtotal is chosen before the first frame, so the counter starts with it in place.
    counter->displayValue = subtotal;
    return counter;
}

// A missing label gives a marker text instead of a null access, so a failed check can still print
// something.
std::string CounterText(const qs::FrontendRewardMoneyCounterUpper* counter) {
    eng::Object* label = counter->object().find_child(qs::FrontendRewardMoneyCounterUpper::LabelName);
    return label ? label->get<eng::ui::Label>()->text() : "<none>";
}

TEST(FrontendRewardMoneyCounterUpper, TimesShowMinutesWithinTheHourAndMoneyItsSymbolOnceStill) {
    // 65432 ms are 1 minute and 5.432 s. Below a minute the minutes are left out, and the seconds
    // keep two digits, as in "05.007".
    EXPECT_EQ(qs::FrontendRewardMoneyCounterUpper::FormatTime(65432), "1:05.432");
    EXPECT_EQ(qs::FrontendRewardMoneyCounterUpper::FormatTime(5007), "05.007");
    // 3723456 ms are 1 hour, 2 minutes and 3.456 s; the hour is dropped.
    EXPECT_EQ(qs::FrontendRewardMoneyCounterUpper::FormatTime(3723456), "2:03.456");
    EXPECT_EQ(qs::FrontendRewardMoneyCounterUpper::FormatTime(10050), "10.050");

    RewardSim s;
    auto* money = RewardCounter(s, "Money", Subtotal::FloorMoney);
    // The flag says whether the counter stands still. Just then is the money symbol added; while
    // running, the bare number with its thousands separator is shown.
    EXPECT_EQ(money->DisplayText(1234, true), "[FFFFFF]{[-]1,234");
    EXPECT_EQ(money->DisplayText(1234, false), "1,234");
}

TEST(FrontendRewardMoneyCounterUpper, TheLastFloorCounterCountsUpThenEntersFloorFinalise) {
    RewardSim s;
    s.mediator->OnLevelComplete(SuccessCard(2));
    auto* floor = RewardCounter(s, "FloorMoney", Subtotal::FloorMoney);
    // The end of a counter marked as the last of the floor sends the mediator to FloorFinalise.
    // Other counters just stop.
    floor->lastOfWhat = Mediator::WhatFinished::FloorCount;
    s.sim->step();
    floor->StartTrigger();
    EXPECT_EQ(CounterText(floor), "0") << "shown at once, its label activated";
    // 32 frames are half a second, in the middle of the count, so neither the final text nor the
    // next state may have appeared yet.
    s.sim->steps(32);
    EXPECT_EQ(CounterText(floor).find('['), std::string::npos) << "running form: " << CounterText(floor);
    EXPECT_EQ(s.mediator->myState, State::Idle);
    s.sim->steps(40);
    EXPECT_EQ(CounterText(floor), "[FFFFFF]{[-]200");
    EXPECT_EQ(s.mediator->myState, State::Idle) << "FloorFinalise ran in the next frame";
    // The counter itself shows the bounty of 200, while the step it triggered has totalled 300
    // with the two-star money.
    EXPECT_EQ(s.mediator->totalMoneyForCollection, 300);
    // A second trigger after the end must neither count again from 0 nor change the text. 80
    // frames would be enough for a whole count.
    floor->StartTrigger();
    s.sim->steps(80);
    EXPECT_EQ(CounterText(floor), "[FFFFFF]{[-]200") << "started once";

    // Without its label it counts and finishes all the same.
    auto* bare = RewardCounter(s, "Bare", Subtotal::ScoreMoney, false);
    // The same mechanism with the other end: this mark leads to FailureFinalise. The state is set
    // by the counter, whatever the result on the card was.
    bare->lastOfWhat = Mediator::WhatFinished::FloorFailureCount;
    s.sim->step();
    bare->StartTrigger();
    ASSERT_TRUE(s.sim->step_until([&] { return s.mediator->myState == State::FailureFinalise; }, 100));
}

TEST(FrontendRewardMoneyCounterUpper, ATattooSubtotalCountsOnOnlyWhenTheBonusMakesItLarger) {
    struct Row {
        const char* name;
        float multiplier;
        int shown;
    };
    for (const Row& row : {Row{"x1.5 grows 30 to 45", 1.5f, 45}, Row{"x1 leaves 30", 1.0f, 30}}) {
        SCOPED_TRACE(row.name);
        RewardSim s;
        GiveFloorBonuses(s.profile());
        // Replaces both floor perks, so the total cash bonus is gone and tattoo cash has just this
        // row's multiplier. The tattoo's own 30 stays.
        s.profile().temporaryUpgrades = {RewardPerk(qs::profile::MultiplierToWhat::TattooCash, row.multiplier)};
        s.mediator->OnLevelComplete(SuccessCard(2));
        auto* tattoo = RewardCounter(s, "Tattoo", Subtotal::TattoosMoney);
        s.sim->step();
        tattoo->StartTrigger();
        // The second count runs from the plain 30 to the multiplied value, so it is planned only
        // if that is larger: 30 x 1.5 = 45 yes, 30 x 1 = 30 no.
        EXPECT_EQ(tattoo->isExtraCount, row.multiplier > 1);
        EXPECT_TRUE(tattoo->isMoreToDo) << "the icon still fires";
        // Three seconds are enough for the first count, the icon and the extra count up to 45.
        s.sim->steps(64 * 3);
        EXPECT_FALSE(tattoo->isMoreToDo);
        EXPECT_EQ(CounterText(tattoo), "[FFFFFF]{[-]" + std::to_string(row.shown));
    }
}

TEST(FrontendRewardMoneyCounterUpper, SkippingEndsEachCounterOnTheNextFrameAndForcesItsChainToTheEnd) {
    RewardSim s;
    s.mediator->OnLevelComplete(SuccessCard(2));
    eng::World& w = s.sim->world();
    auto* score = RewardCounter(s, "Score", Subtotal::TotalScore);
    auto* floor = RewardCounter(s, "Floor", Subtotal::FloorMoney);
    floor->lastOfWhat = Mediator::WhatFinished::FloorCount;
    // The score counter's end plays a tween whose end starts the floor counter.
    eng::Object* link = w.create_object("Link");
    auto* tween = link->add<eng::ui::AlphaTween>();
    // Five seconds are 320 frames, so within the few frames run here the tween can end only by
    // being forced.
    tween->duration = 5;
    // The end of the tween is reported to the floor counter as a "StartTrigger" message, which is
    // how one counter comes to start the next.
    tween->event_receiver = eng::Ref<eng::Object>(&floor->object());
    tween->call_when_finished = "StartTrigger";
    tween->set_enabled(false);
    // The adapter is what the counter's chain reference points to, and it stands for the tween on
    // the same object.
    auto* adapter = link->add<qs::FrontendChainableAdapter>();
    score->nextChainedElement = eng::Ref<qs::FrontendChainableAdapter>(adapter);
    s.sim->step();

    score->StartTrigger();
    // The skip is pressed once, while the score counter runs and before the floor counter has even
    // started.
    s.mediator->OnClickSkip();
    s.sim->step();
    EXPECT_EQ(CounterText(score), "500") << "at its end on the next frame";
    EXPECT_TRUE(floor->started) << "the chained tween was forced to its end, which started the next counter";
    EXPECT_FALSE(tween->enabled());
    s.sim->step();
    // The floor counter started after the press and yet ends on its first frame, so the skip stays
    // in force for counters that start later.
    EXPECT_EQ(CounterText(floor), "[FFFFFF]{[-]200");
    s.sim->step();
    // The skip shortens the counting but still passes through the normal end, so the floor is
    // totalled at 200 + 100 = 300.
    EXPECT_EQ(s.mediator->totalMoneyForCollection, 300) << "FloorFinalise ran on the frame after";
}

}  // namespace
