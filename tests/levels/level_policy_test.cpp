// The campaign and endless policies, driven directly on the level manager's containers.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "analytics/collectors/endless_purchase_analytics_container.hpp"
#include "analytics/core/analytics_submitter.hpp"
#include "analytics/core/swrve_analytics_provider.hpp"
#include "catalogue/ab_test_container.hpp"
#include "enemies/enemy_intro_manager.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_menu_bridge.hpp"
#include "goals/score_manager.hpp"
#include "hud/hud_number.hpp"
#include "hud/hud_service_locator.hpp"
#include "levels/campaign_assets.hpp"
#include "levels/endless_bootstrapper.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_policy_endless.hpp"
#include "levels/level_policy_index_based.hpp"
#include "levels/level_progression_data.hpp"
#include "profile/customisation_player.hpp"
#include "social/network/facebook_proxy.hpp"
#include "tests/analytics/analytics_session.hpp"
#include "tests/levels/level_fixture.hpp"
#include "tests/levels/progress_fixture.hpp"
#include "tests/social/open_graph_fixture.hpp"

namespace {

using qs::FrontendMenuBridge;
using qs::FrontendReportCard;
using qs::LevelManager;
using LPD = qs::LevelProgressionData;
using PolicyRecord = LPD::FloorCompletionData;
using Screen = FrontendMenuBridge::StartingScreen;
// The time a record holds until its floor is completed. A stored text with this time means
// unlocked but not yet played through, and a default record compares equal to it, which is why the
// time-out case below can expect an empty pair of braces.
constexpr int64_t kPolicyNever = std::numeric_limits<int64_t>::max();

// Spells one floor as the save does, with the time in milliseconds. Only the index is required, so
// PolicyFloorText(0) is an open floor nobody has completed, while PolicyFloorText(0, 60000, 700,
// true, true, 4) is one finished in a minute with 700 points. The leading separator lets pieces be
// joined without anything between them.
std::string PolicyFloorText(int index, int64_t time = kPolicyNever, int score = 0, bool bonus = false,
                            bool perfect = false, int stars = 0) {
    auto flag = [](bool b) { return b ? "True" : "False"; };
    return "|Floor|" + std::to_string(index) + "|Time|" + std::to_string(time) + "|Score|" + std::to_string(score) +
           "|BonusClaimed|" + flag(bonus) + "|PerfectRun|" + flag(perfect) + "|NumStars|" + std::to_string(stars);
}
// Headers down to the first tower. Floors appended to it belong to that tower until another header
// follows: "|Tower|1" opens a sibling in the same district, "|District|1|Tower|0" a tower in the
// next one.
const std::string kPolicyTower0 = "|World|-1|City|0|District|0|Tower|0";

// The HUD's star panels, as far as the policies reach them.
struct RecordingPanels final : qs::IPanelContainer {
    // Counts the calls instead of setting a flag, so a test can tell one report from two;
    // HasFiredOutroPanel derives its answer from it.
    int fired = 0;
    FrontendReportCard last;
    bool HasFiredOutroPanel() const override { return fired > 0; }
    // The card arrives by reference, so it is copied here and can still be compared after the
    // policy has returned.
    void FireOutroPanel(const FrontendReportCard& card) override {
        ++fired;
        last = card;
    }
};

// Creates the bridge's object in the running world under the bridge's own name. The caller gets a
// plain pointer, which must not be used after the sim has gone.
FrontendMenuBridge* MakeBridge(eng::Sim& sim) {
    return sim.world().create_object(std::string(FrontendMenuBridge::ObjectName))->add<FrontendMenuBridge>();
}

// A floor timer that has run for that many seconds of a floor.
void RunTimer(qs::LevelTimeComponent& timer, int allowed, float seconds) {
    // The order matters: the limit is set after Init, and the pause is lifted before the single
    // Update, so that those seconds count as played. With 180 allowed and 60 passed, the timer
    // holds 60 elapsed seconds.
    timer.Init();
    timer.StartTimer(allowed);
    timer.SetPauseTimeinLevel(false);
    timer.Update(seconds);
}

// A running game with a campaign policy of its own, not the one the manager would pick, so a test
// decides which containers and timer each call receives. The sim is declared first and therefore
// destroyed last, after the timer, policy and panels that were used with it; m points into that
// sim.
struct Campaign {
    std::unique_ptr<eng::Sim> sim;
    LevelManager* m = nullptr;
    qs::LevelTimeComponent timer;
    qs::LevelPolicy_IndexBased policy;
    RecordingPanels panels;

    // The sim has to be started in the initializer, because the manager is looked up in it right
    // afterwards.
    explicit Campaign(const progress_test::ProgressSetup& s = {}) : sim(progress_test::start(s)) {
        m = LevelManager::Instance();
        qs::HUDServiceLocator::SetStarPanelContainer(&panels);
    }
    // Runs before the members are destroyed, so the locator has let go of the panels by the time
    // they disappear.
    ~Campaign() { qs::HUDServiceLocator::ClearStarPanelContainer(&panels); }
    // Makes the floor current, as a play request does.
    void Play(int district, int tower, int floor) {
        // Indices here count from 0, while the names in rows and events count from 1: Play(0, 0,
        // 1) makes D01_T01_F02 current.
        m->CurrentContainer()->SetLatestLevelData(m->FindDistrictParameters(district),
                                                  m->FindTowerParameters(district, tower), floor,
                                                  *m->HistoricalContainer());
    }
};

// InitLevel is called once and every trace it leaves is then read: the historical container, the
// timer, the floor analytics, the tutorial counter, the intro request and two named events.
TEST(CampaignPolicy, InitLevelStartsTheTunedTimerAndReportsTheFloorsStart) {
    Campaign c;
    qs_analytics_test::AnalyticsSession analytics(*c.sim);
    // The difference is keyed by the floor's name counted from 1 and has to be in place before
    // InitLevel, which picks the time limit. If it were missed, the timer would show the authored
    // 60 and not 150.
    qs::SwrveAnalyticsProvider::AbTestContainer()->GetABTestDifferences({{"D01_T01_F02", {{"timeToComplete", "150"}}}},
                                                                        {}, "");
    c.Play(0, 0, 1);  // authored 60 s; tuned 150 s
    // The last completed floor is kept apart from the floor being started: index (0, 0, 0) must
    // come out as campaign_progress D01_T01_F01, although floor 2 is being entered.
    c.m->HistoricalContainer()->SetLatestCompletedLevel(0, 0, 0);
    // A value other than zero, so that the reset done by InitLevel can be seen.
    c.m->Analytics().PlayerEvades = 4;
    qs::AnalyticsSubmitter::DefensePowerSwrveID() = "DEF_1";
    qs::AnalyticsSubmitter::AttackPowerSwrveID() = "ATK_2";
    // Drops what the setup above has recorded; from here on the record holds only what InitLevel
    // sends.
    analytics.record.clear();
    // The counter is read beforehand and compared as a difference, so the test does not depend on
    // what it stood at.
    const int started = qs::AnalyticsSubmitter::NumTutorialLevelsStarted();

    qs::EnemyIntroManager* intros = qs::EnemyIntroManager::Instance();  // the floor's, when it has one
    c.timer.Init();
    c.policy.InitLevel(*c.m->HistoricalContainer(), *c.m->CurrentContainer(), c.m->Analytics(), c.timer);
    EXPECT_EQ(c.m->HistoricalContainer()->justPlayedLevel, qs::CurrentLevelData(0, 0, 1));
    EXPECT_EQ(c.timer.TimeRemaining(), 150);
    EXPECT_EQ(c.m->Analytics().PlayerEvades, 0);
    EXPECT_EQ(qs::AnalyticsSubmitter::PlaytimeStarts(), 1);
    EXPECT_EQ(qs::AnalyticsSubmitter::NumTutorialLevelsStarted(), started + 1);
    // The last field marks an endless run; the endless test expects true there and zeros for the
    // indices.
    const qs::EnemyIntroManager::IntroRequest intro{0, 0, 1, false};
    EXPECT_EQ(intros->lastIntroRequest, intro);

    const std::vector<qs::RecordedAnalyticsEvent> events = analytics.Named();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "Floor.Entered_D01_T01");
    // Names and order are both compared, since the attributes are a vector of pairs. floor_number
    // is the index plus one, so floor 1 is reported as "2".
    const std::vector<std::pair<std::string, std::string>> entered = {
        {"session_id", *qs::AnalyticsAttributes::SessionID::CurrentID().TextValue()},
        {"floor_number", "2"},
        {"campaign_progress", "D01_T01_F01"},
        {"defense_power", "DEF_1"},
        {"attack_power", "ATK_2"},
        {"player_level", std::to_string(qs::CustomisationPlayer::GetPersistentInstance()->GetCurrentLevel())}};
    EXPECT_EQ(events[0].attributes, entered);
    EXPECT_EQ(events[1].name, "tattoo.perks_used");
    // Guards the index on the next line; only the second attribute of this event is of interest
    // here.
    ASSERT_GE(events[1].attributes.size(), 2u);
    EXPECT_EQ(events[1].attributes[1], (std::pair<std::string, std::string>{"game_mode", "Tower"}));

    // A revive gives the campaign floor more time; the endless run has none to give.
    c.policy.ApplyRevive(c.timer, 10);
    // The ten seconds go on top of the tuned limit: 150 + 10 = 160. The endless policy then gets
    // the same timer and the same ten seconds and must leave 160 standing.
    EXPECT_EQ(c.timer.TimeRemaining(), 160);
    qs::LevelPolicy_Endless endless;
    endless.ApplyRevive(c.timer, 10);
    EXPECT_EQ(c.timer.TimeRemaining(), 160);
    EXPECT_EQ(c.policy.GetMainMenuName(), "MainMenu");
    EXPECT_EQ(endless.GetMainMenuName(), "ArcadeMode");
}

// With nothing completed, the progress attribute is all zeros. Since real floors are named from 1,
// D00_T00_F00 cannot be mistaken for a completed first floor, which would read D01_T01_F01.
TEST(CampaignPolicy, OnAFreshStoreTheFirstFloorReportsNoProgressYet) {
    Campaign c;
    qs_analytics_test::AnalyticsSession analytics(*c.sim);
    c.Play(0, 0, 0);
    analytics.record.clear();
    c.timer.Init();
    c.policy.InitLevel(*c.m->HistoricalContainer(), *c.m->CurrentContainer(), c.m->Analytics(), c.timer);
    const std::vector<qs::RecordedAnalyticsEvent> events = analytics.Named();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "Floor.Entered_D01_T01");
    ASSERT_EQ(events[0].attributes.size(), 6u);
    EXPECT_EQ(events[0].attributes[1], (std::pair<std::string, std::string>{"floor_number", "1"}));
    EXPECT_EQ(events[0].attributes[2], (std::pair<std::string, std::string>{"campaign_progress", "D00_T00_F00"}));
    EXPECT_EQ(events[1].name, "tattoo.perks_used");
}

TEST(CampaignPolicy, TheReportRecordsTheFloorAndHandsTheCardOn) {
    // One run of LoadRewardScreen: the stored text and the arguments first, then what the card
    // must say, then the record left in the tree. Played time is given in seconds, the best time
    // in milliseconds. The record's values are time, score, bonus, perfect run and stars, in that
    // order.
    struct Case {
        const char* name;
        std::string progress;
        bool success, outOfTime, districtComplete;
        int district, tower, score;
        float seconds;
        bool hit;
        // The card.
        Screen screen;
        bool replay, highScore, fastest, firstThree;
        int stars, bestScore;
        int64_t bestMs;
        int whichDistrict, whichTower;
        bool newTower, newDistrict;
        // The floor's record afterwards.
        PolicyRecord stored;
    };
    // Appended to a district's text, this opens the next district with a single unplayed floor.
    // The last two cases differ only in having it or not: with it the card names district 1, tower
    // 0 as new; without it the tower is -1 and both flags stay false.
    const std::string nextDistrict = "|District|1|Tower|0" + PolicyFloorText(0);
    // What the card gives as best time after a failure. It is the smallest duration, not the
    // largest one that an uncompleted record holds, so the two must not be interchanged.
    const int64_t kMinMs = std::chrono::milliseconds::min().count();
    // On the first completion, 700 points give two stars, 60 s within the 90 s cut-off one, and a
    // run without a hit one: 4. The death earns 1 + 1 + 1 = 3 on its card, but its faster 30 s is
    // not stored. The record's stars still rise from 1 to 4, because they are worked out again
    // from the stored 700 points, 60 s and perfect run.
    const Case cases[] = {
        {"a first completion",
         kPolicyTower0 + PolicyFloorText(0),
         true,
         false,
         false,
         0,
         0,
         700,
         60,
         false,
         Screen::Reward,
         false,
         true,
         true,
         true,
         4,
         700,
         60000,
         0,
         0,
         true,
         false,
         {60000, 700, false, true, 4}},
        {"a replay after the bonus",
         kPolicyTower0 + PolicyFloorText(0, 60000, 700, true, true, 4),
         true,
         false,
         false,
         0,
         0,
         800,
         70,
         true,
         Screen::Reward,
         true,
         true,
         false,
         false,
         3,
         800,
         60000,
         0,
         0,
         true,
         false,
         {60000, 800, true, true, 4}},
        {"a death",
         kPolicyTower0 + PolicyFloorText(0, 60000, 700, true, true, 1),
         false,
         false,
         false,
         0,
         0,
         500,
         30,
         false,
         Screen::Failure,
         true,
         false,
         false,
         false,
         3,
         0,
         kMinMs,
         0,
         0,
         true,
         false,
         {60000, 700, true, true, 4}},
        {"a time-out",
         kPolicyTower0 + PolicyFloorText(0),
         false,
         true,
         false,
         0,
         0,
         0,
         180,
         false,
         Screen::FailureTimeout,
         false,
         false,
         false,
         false,
         0,
         0,
         kMinMs,
         0,
         0,
         true,
         false,
         {}},
        {"a completed district",
         "|World|-1|City|0|District|0|Tower|1" + PolicyFloorText(0) + nextDistrict,
         true,
         false,
         true,
         0,
         1,
         100,
         20,
         false,
         Screen::Reward,
         false,
         true,
         true,
         false,
         0,
         100,
         20000,
         1,
         0,
         true,
         true,
         {20000, 100, false, true, 0}},
        {"a completed district before the next is open",
         "|World|-1|City|0|District|0|Tower|1" + PolicyFloorText(0),
         true,
         false,
         true,
         0,
         1,
         100,
         20,
         false,
         Screen::Reward,
         false,
         true,
         true,
         false,
         0,
         100,
         20000,
         1,
         -1,
         false,
         false,
         {20000, 100, false, true, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        progress_test::ProgressSetup s;
        s.progress = k.progress;
        // Rows count districts, towers and floors from 1. None names tower 2 of district 1, so the
        // two completed-district cases, played at tower index 1, get no stars in spite of their
        // score and time.
        s.rows["floorRatings"] =
            R"({"district": 1, "tower": 1, "floor": 1, "greatScoreCutoff": 1000, "greatTimeCutoff": 90},
               {"district": 1, "tower": 1, "floor": 2, "greatScoreCutoff": 1000, "greatTimeCutoff": 90},
               {"district": 2, "tower": 1, "floor": 1, "greatScoreCutoff": 1000, "greatTimeCutoff": 90})";
        s.rows["recommendedGear"] = R"({"district": 1, "tower": 1, "floor": 1}, {"district": 1, "tower": 1, "floor": 2},
                                       {"district": 2, "tower": 1, "floor": 1})";
        // A new game for every case: score, preferences and progress would otherwise carry over
        // from the case before.
        Campaign c(s);
        FrontendMenuBridge* bridge = MakeBridge(*c.sim);
        qs::ScoreManager::Instance()->AddScore(float(k.score));
        // Decides the perfect run. Only the replay was hit, so its card shows 2 + 1 = 3 stars,
        // while the stored record keeps its earlier perfect run and its 4.
        c.m->SetWasPlayerHitThisLevel(k.hit);
        RunTimer(c.timer, 180, k.seconds);
        // Emptied so that a text found there afterwards must have been written by
        // LoadRewardScreen.
        c.sim->prefs().set_string("LastLevelPlayed", "");

        c.policy.LoadRewardScreen(k.success, k.districtComplete, k.districtComplete, k.district, k.tower, 0,
                                  k.outOfTime, bridge, c.timer);
        // The card below lies in the bridge and is filled in only when the signal is sent, so
        // reading on without it would make no sense.
        ASSERT_TRUE(bridge->signalSent);
        EXPECT_EQ(bridge->whichSignal, k.screen);
        const FrontendReportCard& card = bridge->floorReport;
        EXPECT_EQ(card.result, k.success ? FrontendReportCard::Result::Success : FrontendReportCard::Result::Failure);
        // The card counts the floor just played from 1, but the unlocked district and tower
        // further down are indices from 0, with -1 for none.
        EXPECT_EQ(card.district, k.district + 1);
        EXPECT_EQ(card.tower, k.tower + 1);
        EXPECT_EQ(card.floor, 1);
        EXPECT_EQ(card.score, k.score);
        EXPECT_EQ(card.levelTime, std::chrono::seconds(int(k.seconds)));
        EXPECT_EQ(card.isOutOfTime, k.outOfTime);
        EXPECT_EQ(card.isDistrictComplete, k.districtComplete);
        EXPECT_EQ(card.isReplayPlay, k.replay);
        EXPECT_EQ(card.isNewHighScore, k.highScore);
        EXPECT_EQ(card.isNewFastestTime, k.fastest);
        EXPECT_EQ(card.isFirstThreeStar, k.firstThree);
        EXPECT_EQ(card.starCount, k.stars);
        // On a success these are the best values after this run is merged in: the replay scores
        // 800 against 700 and takes 70 s against 60, so the card shows 800 and 60000.
        EXPECT_EQ(card.historicBestScore, k.bestScore);
        EXPECT_EQ(card.historicBestLevelTime.count(), k.bestMs);
        EXPECT_EQ(card.whichDistrictUnlocked, k.whichDistrict);
        EXPECT_EQ(card.whichTowerUnlocked, k.whichTower);
        EXPECT_EQ(card.isNewTowerUnlocked, k.newTower);
        EXPECT_EQ(card.isNewDistrictUnlocked, k.newDistrict);

        // Looked up again after the call, because the card alone would not show whether the tree
        // was updated.
        const PolicyRecord* stored = LPD::GetFloorCompletionData(0, k.district, k.tower, 0);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(*stored, k.stored);
        // The preference must equal the tree written out now, which fails if the save happens
        // before the last change to the tree.
        EXPECT_EQ(c.sim->prefs().get_string("LevelProgressionData"), LPD::GetProgressionDataToSave());
        EXPECT_FALSE(c.sim->prefs().get_string("LastLevelPlayed").empty());
        EXPECT_EQ(c.panels.fired, 1);
        EXPECT_EQ(c.panels.last.starCount, card.starCount);
        EXPECT_EQ(c.panels.last.whichTowerUnlocked, card.whichTowerUnlocked);
        EXPECT_FALSE(qs::CustomisationPlayer::GetPersistentInstance()->HasCompletedFirstTwentyMinutes());
    }
}

// The profile's mark depends on the progress tree, not on how often a report is made: the same
// floor is first failed, then completed.
TEST(CampaignPolicy, TheFirstTwentyMinutesAreRecordedOnceTheTreeHasThem) {
    progress_test::ProgressSetup s;
    // All four floors of tower 0 are done and the first of tower 1 is merely open, so exactly one
    // completion is lacking.
    s.progress = kPolicyTower0 + PolicyFloorText(0, 1000, 10) + PolicyFloorText(1, 1000, 10) +
                 PolicyFloorText(2, 1000, 10) + PolicyFloorText(3, 1000, 10) + "|Tower|1" + PolicyFloorText(0);
    Campaign c(s);
    qs::CustomisationPlayer* profile = qs::CustomisationPlayer::GetPersistentInstance();
    ASSERT_FALSE(profile->HasCompletedFirstTwentyMinutes());
    RunTimer(c.timer, 180, 30);
    c.policy.LoadRewardScreen(false, false, false, 0, 1, 0, false, nullptr, c.timer);
    EXPECT_FALSE(profile->HasCompletedFirstTwentyMinutes());  // a failure completes nothing
    qs::ScoreManager::Instance()->AddScore(10);
    // This completion is merged into the tree before the check is made; checked earlier, the fifth
    // floor would still count as open.
    c.policy.LoadRewardScreen(true, false, true, 0, 1, 0, false, nullptr, c.timer);
    EXPECT_TRUE(profile->HasCompletedFirstTwentyMinutes());
    EXPECT_EQ(c.panels.fired, 2);  // without a bridge the panel still shows
}

// Both ways of leaving a floor share the bookkeeping for the latest level, and differ in the
// failure counts and in what happens to temporary perks. The loop runs the same checks for each,
// with the differences written as conditions on quit.
TEST(CampaignPolicy, FailureAndQuitMakeTheFloorLatestAgain) {
    for (bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "quit" : "failure");
        Campaign c;
        qs::AnalyticsSubmitter::StartTutorialActive() = true;
        c.Play(0, 0, 1);
        // Moves the latest level away from the floor in play, so that its return to floor 1 is the
        // work of the call under test.
        c.m->HistoricalContainer()->SetLatestLevel(0, 0, 2);
        std::vector<int> changed;
        // Each notification appends three numbers. Comparing the whole vector with {0, 0, 1}
        // therefore proves both the floor and that the listeners were told exactly once.
        c.m->LevelChanged.add([&](int d, int t, int f) { changed.insert(changed.end(), {d, t, f}); });
        qs::CustomisationPlayer* profile = qs::CustomisationPlayer::GetPersistentInstance();
        // The test keeps its own share of the perk, so the remaining count can be read even after
        // the profile has dropped it from the loadout. A quit takes it from 2 to 1 and empties the
        // loadout; a failure touches neither.
        auto perk = std::make_shared<qs::CustomisationPlayer::TemporaryUpgrade>();
        perk->numOfLimit = 2;
        profile->temporaryUpgradeLoadout.push_back(perk);
        // Read first, since only the increase by one after a failure matters.
        const int replays = c.m->GetFloorReplayCount(0, 0, 1);

        if (quit)
            c.policy.LevelExited(*c.m->HistoricalContainer(), *c.m->CurrentContainer(), c.timer);
        else
            c.policy.LevelFailed(*c.m->HistoricalContainer(), *c.m->CurrentContainer(), c.m->Analytics(), c.timer,
                                 true);
        EXPECT_EQ(c.m->HistoricalContainer()->LatestLevel, qs::CurrentLevelData(0, 0, 1));
        EXPECT_EQ(changed, (std::vector<int>{0, 0, 1}));
        EXPECT_EQ(c.m->GetLastVisitedFloorForTower(0, 0), 1);
        EXPECT_EQ(c.sim->prefs().get_string("LastLevelPlayed"), "0|0|1|False");
        // A failure counts in the floor's analytics; a quit resolves the floor's perks.
        EXPECT_EQ(c.m->Analytics().FloorsFailed, quit ? 0 : 1);
        // The last argument of LevelFailed was true, so the failure is noted as a time-out; a quit
        // does not go through the failure analytics and leaves false.
        EXPECT_EQ(c.m->Analytics().LastFailedByTimeOut, !quit);
        EXPECT_EQ(c.m->GetFloorReplayCount(0, 0, 1), replays + (quit ? 0 : 1));
        EXPECT_EQ(perk->numOfLimit, quit ? 1 : 2);
        EXPECT_EQ(profile->temporaryUpgradeLoadout.empty(), quit);
    }
}

// Play is not called, so the current container has no floor. Both calls must then leave the latest
// level and the failure count alone and log one warning each.
TEST(CampaignPolicy, WithoutAFloorInPlayNothingIsRecorded) {
    Campaign c;
    c.m->HistoricalContainer()->SetLatestLevel(0, 0, 2);
    c.policy.LevelFailed(*c.m->HistoricalContainer(), *c.m->CurrentContainer(), c.m->Analytics(), c.timer, false);
    c.policy.LevelExited(*c.m->HistoricalContainer(), *c.m->CurrentContainer(), c.timer);
    EXPECT_EQ(c.m->HistoricalContainer()->LatestLevel, qs::CurrentLevelData(0, 0, 2));
    EXPECT_EQ(c.m->Analytics().FloorsFailed, 0);
    int warnings = 0;
    // Adds 1 for each warning in the log since the start, so a warning from the setup would also
    // break the expected 2.
    for (const eng::LogRecord& r : c.sim->log()) warnings += r.level == eng::LogLevel::Warning;
    EXPECT_EQ(warnings, 2);
}

// ---- Endless --------------------------------------------------------------------------------

struct Endless {
    // A game set up for the endless run. Unlike in Campaign, the policy is the manager's own, so
    // the pointer to it is good only until the manager is assigned another. The HUD's wave number
    // is replaced by one the test can set.
    std::unique_ptr<eng::Sim> sim;
    LevelManager* m = nullptr;
    qs::LevelTimeComponent timer;
    qs::LevelPolicy_Endless* policy = nullptr;
    qs::CustomisationPlayer* profile = nullptr;
    FrontendMenuBridge* bridge = nullptr;
    std::shared_ptr<qs::HUDNumber> wave = std::make_shared<qs::HUDNumber>();

    explicit Endless(bool bootstrapper = true) {
        level_test::LevelSetup s;
        // The scene is put together from text. The comma belongs to the optional scenery object,
        // and the closing brackets come last, so the JSON is valid with and without the
        // bootstrapper.
        s.files["scenes/MainMenu.json"] =
            std::string(R"({"roots": [{"name": "CustomisationPlayerState", "components": [
                {"type": "profile.CustomisationPlayer"}]},
                {"name": "MenuBridge", "components": [{"type": "frontend.FrontendMenuBridge"}]})") +
            (bootstrapper ? R"(, {"name": "Scenery", "components": [{"type": "levels.EndlessBootstrapper"}]})" : "") +
            "]}";
        sim = level_test::start(s);
        sim->step();  // the manager starts
        m = LevelManager::Instance();
        m->AssignLevelPolicy(qs::LevelType::Endless);
        // Gives null if the manager chose a different kind of policy; the first endless test
        // asserts that it did not.
        policy = dynamic_cast<qs::LevelPolicy_Endless*>(m->CurrentPolicy());
        profile = qs::CustomisationPlayer::GetPersistentInstance();
        bridge = FrontendMenuBridge::GetPersistentMenuBridge();
        m->CurrentContainer()->SetLatestLevelData(m->CurrentContainer()->GetEndlessDistrict(),
                                                  m->FindEndlessTowerParameters("EndlessTower"),
                                                  *m->HistoricalContainer());
        // Thrown because a fatal gtest assertion returns from its function and cannot be used in a
        // constructor.
        if (!m->NumbersBinder()) throw std::runtime_error("no HUD numbers binder");
        // The scene's own number is remembered before it is replaced. The binder holds a bare
        // pointer, so it has to be given back before the test's number is released.
        authoredWave = m->NumbersBinder()->WaveIndex;
        m->NumbersBinder()->WaveIndex = wave.get();
    }
    // The body runs while the sim is still alive. The binder is looked up again, since it may have
    // gone during the test.
    ~Endless() {
        if (m->NumbersBinder()) m->NumbersBinder()->WaveIndex = authoredWave;
    }
    qs::HUDNumber* authoredWave = nullptr;
    void Wave(int n) { wave->SetIntValue(n); }
    // Two item bags and three cash bags picked up.
    void Bags() {
        // The kinds are mixed on purpose in the list below, so the counts of 2 and 3 can only come
        // from looking at each bag's type.
        qs::ScoreManager* scores = qs::ScoreManager::Instance();
        using Type = qs::PickupBonus::BonusType;
        for (Type t : {Type::Custom, Type::Money, Type::Custom, Type::Money, Type::Money})
            scores->collectedBonuses.AddBonus(qs::PickupBonus(t, 10));
        // The cash on the card is this total and is not added up from the bags: three money bags
        // of 10 would give 30, not 45.
        scores->totalCashCollected = 45;
    }
    void Quit() { policy->LevelExited(*m->HistoricalContainer(), *m->CurrentContainer(), timer); }
    // A death takes two calls: the failure first, then the reward screen that makes the report.
    // LevelExited does both for a quit. The bridge is fetched at the time of the call, so it may
    // be null if it has been destroyed.
    void Die() {
        policy->LevelFailed(*m->HistoricalContainer(), *m->CurrentContainer(), m->Analytics(), timer, false);
        policy->LoadRewardScreen(false, false, false, 0, 0, 0, false, FrontendMenuBridge::GetPersistentMenuBridge(),
                                 timer);
    }
};

// The first half checks that the clock runs without a limit; the second that removing a scenery
// tile reaches the level's sides.
TEST(EndlessPolicy, InitLevelRunsUntimedAndTheScenerysTilesMoveTheSides) {
    Endless e;
    ASSERT_NE(e.policy, nullptr);
    const int sessions = e.profile->SessionsSinceHighestWaveReached();
    qs::EnemyIntroManager* intros = qs::EnemyIntroManager::Instance();
    e.timer.Init();
    e.policy->InitLevel(*e.m->HistoricalContainer(), *e.m->CurrentContainer(), e.m->Analytics(), e.timer);
    e.timer.SetPauseTimeinLevel(false);
    // Thirty seconds pass with nothing remaining from the start: the timer counts up, and having 0
    // left does not stop it.
    e.timer.Update(30);
    EXPECT_EQ(e.timer.TimeRemaining(), 0);
    EXPECT_EQ(e.timer.ElapsedTime(), 30);
    EXPECT_EQ(e.m->HistoricalContainer()->justPlayedLevel, qs::CurrentLevelData(0, 0, 0, true));
    const qs::EnemyIntroManager::IntroRequest intro{0, 0, 0, true};
    EXPECT_EQ(intros->lastIntroRequest, intro);
    EXPECT_EQ(e.m->Analytics().EndlessRunsStarted, 1);
    EXPECT_EQ(e.profile->SessionsSinceHighestWaveReached(), sessions + 1);

    e.policy->SetupLevelSides(*e.m->HistoricalContainer(), *e.m->CurrentContainer());
    // Moves on to section 1 first, so that the return to section 0 after the tile is removed
    // shows.
    e.m->SetNextSection(false);
    ASSERT_EQ(e.m->CurrentContainer()->currentSectionIdx, 1);
    auto* scenery = e.sim->world().find_first<qs::EndlessBootstrapper>();
    ASSERT_NE(scenery, nullptr);
    // A new policy may come before the scenery goes: the scenery's receiver holds no policy.
    e.m->AssignLevelPolicy(qs::LevelType::Endless);
    // The two numbers become the x positions of the left and right side. The call goes out after
    // the policy has been replaced, so e.policy must not be used from here on.
    scenery->tileRemoveDel(-3, 42);
    std::vector<eng::Vec3> sides;
    ASSERT_TRUE(e.m->GetLevelSides(sides));
    EXPECT_EQ(sides, (std::vector<eng::Vec3>{{-3, 0, 0}, {42, 0, 0}}));
    EXPECT_EQ(e.m->CurrentContainer()->currentSectionIdx, 0);
}

TEST(EndlessPolicy, WithoutABootstrapperTheRunStillStarts) {
    Endless e(false);
    // The missing scenery is logged as an error, declared here as expected; the run is counted and
    // marked endless all the same.
    e.sim->expect_error("no EndlessBootstrapper");
    e.timer.Init();
    e.policy->InitLevel(*e.m->HistoricalContainer(), *e.m->CurrentContainer(), e.m->Analytics(), e.timer);
    EXPECT_EQ(e.m->Analytics().EndlessRunsStarted, 1);
    EXPECT_TRUE(e.m->HistoricalContainer()->justPlayedLevel.IsEndless);
}

// Quit and death give the same card except for the item bags and the status. Either way the
// bonuses are emptied and the report goes to analytics once.
TEST(EndlessPolicy, TheReportCountsTheBagsAQuitLosesTheItemBags) {
    for (bool quit : {true, false}) {
        SCOPED_TRACE(quit ? "quit" : "death");
        Endless e;
        qs_analytics_test::AnalyticsSession session(*e.sim);
        e.Bags();
        e.Wave(7);
        e.m->Analytics().EnemiesKilled = 23;
        // Two purchases become PerksUsed 2. The added event is held back by the container, and the
        // check at the end shows it leaving after Endless.Finished.
        qs::EndlessPurchaseAnalyticsContainer* vending = qs::EndlessPurchaseAnalyticsContainer::Instance();
        vending->OnPurchaseEvent();
        vending->OnPurchaseEvent();
        vending->AddEvent(std::make_unique<qs_analytics_test::NamedTestEvent>("VendingMachine.Open"));
        // Cleared after the event is queued, so anything recorded later was sent by the report.
        session.record.clear();
        if (quit)
            e.Quit();  // reported at once
        else
            e.Die();
        EXPECT_EQ(e.policy->didQuit, quit);
        ASSERT_TRUE(e.bridge->signalSent);
        EXPECT_EQ(e.bridge->whichSignal, Screen::EndlessComplete);
        const qs::FrontendEndlessReportCard& card = e.bridge->endlessReport;
        EXPECT_EQ(card.BonusBagsCount, quit ? 0 : 2);
        EXPECT_EQ(card.CashBagsCount, 3);
        EXPECT_EQ(card.CashCollected, 45);
        EXPECT_EQ(card.WaveReached, 7);
        EXPECT_EQ(card.EnemiesKilled, 23);
        EXPECT_EQ(card.PerksUsed, 2);
        EXPECT_FALSE(card.Collected);
        EXPECT_EQ(card.Status, quit ? qs::FrontendEndlessReportCard::EndlessStatus::Quit
                                    : qs::FrontendEndlessReportCard::EndlessStatus::Died);
        EXPECT_EQ(e.m->Analytics().EndlessRunsFinished, 1);
        EXPECT_EQ(e.m->Analytics().LastEndlessQuit, quit);
        EXPECT_EQ(e.m->Analytics().LastEndlessReport.BonusBagsCount, card.BonusBagsCount);
        EXPECT_EQ(e.m->Analytics().CombatCountsSent, 1);
        EXPECT_TRUE(qs::ScoreManager::Instance()->collectedBonuses.pickupBonuses.empty());
        // The vending machines' events go once the results screen is asked for.
        const std::vector<qs::RecordedAnalyticsEvent> named = session.Named();
        // Needed before the subtraction below, as size() is unsigned and would wrap with fewer
        // than two events. Only the last two are checked, so others may come before them.
        ASSERT_GE(named.size(), 2u);
        EXPECT_EQ(named[named.size() - 2].name, "Endless.Finished");
        EXPECT_EQ(named.back().name, "VendingMachine.Open");
    }
}

// Three runs against a best of 10: wave 12 raises it and is posted, wave 8 changes nothing, and
// wave 14 raises it after the logout without a post.
TEST(EndlessPolicy, TheHighestWaveOnlyRisesAndIsPostedWhenLoggedIn) {
    Endless e;
    eng::FakeSocialSdk& social = e.sim->fakes().social;
    const std::vector<std::string> street12 = {
        "/me/dadivudedaru:get street=https://www.quellstar.invalid/api/og?streetNumber=12"};
    e.profile->SetEndlessHighestLevel(10);
    open_graph_test::LogInWithPublishPermission(social);
    e.Wave(12);
    e.Die();
    e.sim->steps(12);  // the permission check and the post, one job a frame
    EXPECT_EQ(e.profile->EndlessHighestLevel(), 12);
    e.Wave(8);
    e.Die();
    e.sim->steps(12);
    EXPECT_EQ(e.profile->EndlessHighestLevel(), 12);
    // Compares the whole list of posts, so a second one for wave 8, or later for wave 14, would
    // fail the test.
    EXPECT_EQ(open_graph_test::Posts(social), street12);
    social.logout();
    e.Wave(14);
    e.Quit();
    e.sim->steps(12);
    EXPECT_EQ(e.profile->EndlessHighestLevel(), 14);
    EXPECT_EQ(open_graph_test::Posts(social), street12);
}

TEST(EndlessPolicy, TheWeekKeepsItsBestUnlessANewWeekBegins) {
    struct Case {
        const char* name;
        bool sameWeek;
        int wave;
        int weeklyAfter;
        bool registered;
    };
    const Case cases[] = {
        {"worse in the same week", true, 8, 10, false},
        {"better in the same week", true, 12, 12, true},
        {"worse in a new week", false, 5, 5, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Endless e;
        // Far above every wave in the table, so the all-time best stays out of it and only the
        // weekly data can change.
        e.profile->SetEndlessHighestLevel(50);
        qs::CustomisationPlayer::EndlessSaveData& weekly = *e.profile->endlessSaveData;
        // The week's best so far: wave 10, 30 enemies, 4 perks.
        e.profile->RegisterWeeklyEndlessData(10, 30, 4);
        // Eight days back puts the entry outside its week, which the next line confirms before the
        // run is made.
        if (!k.sameWeek) weekly.WeeklySubmitTimestamp = weekly.WeeklySubmitTimestamp.add_seconds(-8 * 24 * 3600.0);
        ASSERT_EQ(e.profile->IsWeeklyEndlessDataValid(), k.sameWeek);
        e.Wave(k.wave);
        e.Die();
        EXPECT_EQ(e.profile->WeeklyEndlessHighestWaveReached(), k.weeklyAfter);
        // A better run replaces the week's entry as a whole, not value by value. This run had no
        // kills and no purchases, so wave 12 is stored with 0 and 0, and the earlier 30 and 4 are
        // lost.
        EXPECT_EQ(e.profile->WeeklyEndlessHighestEnemiesKilled(), k.registered ? 0 : 30);
        EXPECT_EQ(e.profile->WeeklyEndlessPerksUsed(), k.registered ? 0 : 4);
        EXPECT_TRUE(e.profile->IsWeeklyEndlessDataValid());
    }
}

TEST(EndlessPolicy, WithoutABridgeTheRunIsRecordedAndNoScreenAskedFor) {
    Endless e;
    // Leaves e.bridge dangling, so it is not touched again; Quit must cope with having no bridge
    // to signal.
    e.sim->world().destroy_now(&e.bridge->object());
    ASSERT_EQ(FrontendMenuBridge::GetPersistentMenuBridge(), nullptr);
    e.profile->SetEndlessHighestLevel(3);
    e.Bags();
    e.Wave(6);
    e.Quit();
    EXPECT_EQ(e.profile->EndlessHighestLevel(), 6);
    EXPECT_EQ(e.profile->WeeklyEndlessHighestWaveReached(), 6);
    EXPECT_EQ(e.m->Analytics().EndlessRunsFinished, 1);
    EXPECT_EQ(e.m->Analytics().LastEndlessReport.CashBagsCount, 3);
    EXPECT_TRUE(qs::ScoreManager::Instance()->collectedBonuses.pickupBonuses.empty());
}

}  // namespace
