// The message graphs' questions about the last floor and endless run, endless records and rank,
// stamina, the social login and the friend count, over a profile the rows set and a centre,
// menu bridge and friends hub the test fills.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "analytics/core/analytics_submitter.hpp"
#include "frontend/frontend_menu_bridge.hpp"
#include "frontend/frontend_reward_mediator.hpp"
#include "levels/level_manager.hpp"
#include "messaging/nodes/igm_condition_assets.hpp"
#include "messaging/nodes/igm_save_data.hpp"
#include "profile/customisation_player.hpp"
#include "profile/stamina_bridge.hpp"
#include "social/friends/friend_tracker_proxy.hpp"
#include "social/network/facebook_proxy.hpp"
#include "tests/profile/equip_fixture.hpp"

namespace igm_condition_assets_test {

using Result = qs::FrontendReportCard::Result;
using Status = qs::FrontendEndlessReportCard::EndlessStatus;
using qs::IGMTimeType;

// Each test writes the raw facts a condition reads and then checks its answer, mostly through
// tables of rows that reuse one node. Floor results go into the reward mediator's last report,
// endless results into the menu bridge's report, records into the profile's endless save data, and
// friends into the tracker. Most nodes are asked with a null owner; those that count visits need
// an object carrying IGMSaveData. Rows share one simulator, so a field that a row does not write
// keeps its value from the row before. Several tests end by destroying the centre or the bridge to
// check for a false answer.
class IGMConditionAssets : public ::testing::Test {
public:
    void SetUp() override {
        central = game.sim().world().create_object("CustomisationCentral");
        reward = central->add<qs::FrontendRewardMediator>();
        eng::Object* bridgeObject = game.sim().world().create_object("MenuBridge");
        bridge = bridgeObject->add<qs::FrontendMenuBridge>();
        // Runs one step once both objects and their components are in place, before a test writes
        // to them.
        game.sim().step();
    }
    // The login flag is static and would outlive the simulator, so it is reset here even if a test
    // stops halfway.
    void TearDown() override { qs::FacebookProxy::LoggedIn() = false; }

    qs::CustomisationPlayer& profile() { return game.profile(); }
    qs::CustomisationPlayer::EndlessSaveData& endless() { return *profile().endlessSaveData; }
    // Measured from the simulator's clock, not the machine's. 1.5 hours becomes -5400 seconds, and
    // a negative argument gives a time in the future.
    eng::DateTime HoursAgo(double hours) { return game.sim().wall().utc_now().add_seconds(-hours * 3600.0); }
    // Rewrites the result, the time-out flag and the three floor numbers, with 1/1/1 as the
    // default place. The tower and district completion flags are left alone, so tests set those
    // directly.
    void Card(Result result, bool outOfTime = false, int district = 1, int tower = 1, int floor = 1) {
        qs::FrontendReportCard& card = reward->lastReport;
        card.result = result;
        card.isOutOfTime = outOfTime;
        card.district = district;
        card.tower = tower;
        card.floor = floor;
    }

    equip_test::EquipSim game;
    // These three point into the simulator's world, which owns the objects. After destroy_now they
    // dangle and must not be read again.
    eng::Object* central = nullptr;
    qs::FrontendRewardMediator* reward = nullptr;
    qs::FrontendMenuBridge* bridge = nullptr;
};

// ---- progress and last run

TEST_F(IGMConditionAssets, EachFloorResultMakesExactlyItsOwnMemberTrue) {
    const qs::IGM_MissionSuccess success;
    const qs::IGM_MissionFailed_Death death;
    const qs::IGM_MissionFailed_TimedOut timedOut;
    struct Row {
        Result result;
        bool outOfTime;
        bool success, death, timedOut;
    };
    // A failure belongs to death or to the time-out, never to both; the out-of-time flag decides
    // which.
    const Row rows[] = {
        {Result::Success, false, true, false, false},
        {Result::Failure, false, false, true, false},
        {Result::Failure, true, false, false, true},
        {Result::Success, true, true, false, false},  // out of time only counts on a failure
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "result " << int(r.result) << " out of time " << r.outOfTime);
        Card(r.result, r.outOfTime);
        EXPECT_EQ(success.Evaluate(nullptr), r.success);
        EXPECT_EQ(death.Evaluate(nullptr), r.death);
        EXPECT_EQ(timedOut.Evaluate(nullptr), r.timedOut);
    }
}

TEST_F(IGMConditionAssets, SpecificFloorNeedsAllThreeNumbersAndTheResult) {
    qs::IGM_IsSpecificLevelComplete complete;
    qs::IGM_IsSpecificLevelFailed failed;
    // Both nodes ask about the same floor, so the result on the card decides which one is true.
    complete.district = failed.district = 1;
    complete.tower = failed.tower = 1;
    complete.floor = failed.floor = 1;
    struct Row {
        Result result;
        int district, tower, floor;
        bool complete, failed;
    };
    // The last three rows each change one number away from 1/1/1, so a condition that ignored
    // district, tower or floor would be caught by its own row.
    const Row rows[] = {
        {Result::Success, 1, 1, 1, true, false},  {Result::Failure, 1, 1, 1, false, true},
        {Result::Success, 2, 1, 1, false, false}, {Result::Success, 1, 2, 1, false, false},
        {Result::Failure, 1, 1, 2, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.district << "/" << r.tower << "/" << r.floor);
        Card(r.result, false, r.district, r.tower, r.floor);
        EXPECT_EQ(complete.Evaluate(nullptr), r.complete);
        EXPECT_EQ(failed.Evaluate(nullptr), r.failed);
    }

    const qs::IGM_IsTowerComplete towerDone;
    const qs::IGM_IsDistrictComplete districtDone;
    // The flags are independent: a finished tower says nothing about the district, which stays
    // false until its own flag is set.
    reward->lastReport.isTowerComplete = true;
    EXPECT_TRUE(towerDone.Evaluate(nullptr));
    EXPECT_FALSE(districtDone.Evaluate(nullptr));
    reward->lastReport.isDistrictComplete = true;
    EXPECT_TRUE(districtDone.Evaluate(nullptr));
}

TEST_F(IGMConditionAssets, LevelMultipleConsumesTheLevelUpAndGuardsItsRemainders) {
    qs::IGM_IsLevelAMultipleOf c;
    // Writes the level directly, with cacheValid set beside it, where play would earn XP.
    // hasJustLeveled arms the condition for a single evaluation.
    auto levelUpTo = [&](int level) {
        profile().playerXPState->currentLevel = level;
        profile().playerXPState->cacheValid = true;
        profile().playerXPState->hasJustLeveled = true;
    };
    c.multiple = 5;
    levelUpTo(10);
    EXPECT_TRUE(c.Evaluate(nullptr));
    EXPECT_FALSE(c.Evaluate(nullptr)) << "the flag was consumed by the first evaluation";
    EXPECT_FALSE(profile().playerXPState->hasJustLeveled);

    struct Row {
        int level, multiple;
        bool truth;
    };
    // The sign of the multiple does not matter, so 10 by -5 is true. Two rows cover remainders
    // that C++ leaves undefined: INT_MIN % -1, whose quotient does not fit an int, and any % 0. A
    // multiple of 0 is therefore a case of its own: level 0 matches it and level 5 does not.
    const Row rows[] = {
        {10, 5, true},       {11, 5, false},     {10, -5, true}, {7, 1, true},  {7, -1, true},
        {INT_MIN, -1, true}, {INT_MIN, 2, true}, {0, 0, true},   {5, 0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "level " << r.level << " multiple " << r.multiple);
        c.multiple = r.multiple;
        // The flag must be raised again for each row, because the previous Evaluate lowered it.
        levelUpTo(r.level);
        EXPECT_EQ(c.Evaluate(nullptr), r.truth);
        EXPECT_FALSE(profile().playerXPState->hasJustLeveled) << "consumed whatever the answer";
    }
    // Every level is a multiple of 1, so the missing flag is the one thing that can make this
    // false.
    c.multiple = 1;
    profile().playerXPState->hasJustLeveled = false;
    EXPECT_FALSE(c.Evaluate(nullptr)) << "no level-up";
}

TEST_F(IGMConditionAssets, PlayedTimeCountsWholeDaysOnly) {
    qs::IGM_PlayedTimeIsGreaterThan c;
    c.dayThreshold = 3;
    struct Row {
        double hoursAgo;
        bool truth;
    };
    // 95 hours are 3 whole days and meet the threshold of 3; 71 hours are only 2. Exactly 72 hours
    // also pass, so the threshold is inclusive despite the node's name. A first play 120 hours in
    // the future gives a negative span and is false.
    const Row rows[] = {{3 * 24 + 23, true}, {2 * 24 + 23, false}, {3 * 24, true}, {-5 * 24, false}};
    for (const Row& r : rows) {
        qs::AnalyticsSubmitter::FirstPlayTime() = HoursAgo(r.hoursAgo);
        EXPECT_EQ(c.Evaluate(nullptr), r.truth) << r.hoursAgo << " h";
    }
}

TEST_F(IGMConditionAssets, WeaponUseAndTutorialReadTheLevelAnalyticsAndProfile) {
    const qs::IGM_DidUseWeaponLastFloor used;
    qs::LevelManager* levels = qs::LevelManager::InstanceIfExists();
    ASSERT_NE(levels, nullptr);
    levels->Analytics().PlayerSmartBombs = 0;
    EXPECT_FALSE(used.Evaluate(nullptr));
    // A single smart bomb in the level's analytics is enough to count as weapon use.
    levels->Analytics().PlayerSmartBombs = 1;
    EXPECT_TRUE(used.Evaluate(nullptr));

    const qs::IGM_IsInTutorial tutorial;
    // The tutorial lasts until the profile records the first twenty minutes as completed; the
    // condition is the inverse of that flag.
    profile().hasCompletedFirstTwentyMinutes = false;
    EXPECT_TRUE(tutorial.Evaluate(nullptr));
    profile().hasCompletedFirstTwentyMinutes = true;
    EXPECT_FALSE(tutorial.Evaluate(nullptr));
}

// ---- endless mode

TEST_F(IGMConditionAssets, EndlessCompleteMatchesTheStatusOrAny) {
    using CT = qs::IGM_EndlessComplete::CompleteType;
    qs::IGM_EndlessComplete c;
    struct Row {
        Status status;
        CT type;
        bool truth;
    };
    // Any accepts both ways of ending a run but not the absence of one, so NotPlayed is false even
    // there.
    const Row rows[] = {
        {Status::NotPlayed, CT::Any, false}, {Status::NotPlayed, CT::Quit, false}, {Status::Quit, CT::Quit, true},
        {Status::Quit, CT::Any, true},       {Status::Quit, CT::Died, false},      {Status::Died, CT::Died, true},
        {Status::Died, CT::Any, true},       {Status::Died, CT::Quit, false},
    };
    for (const Row& r : rows) {
        bridge->endlessReport.Status = r.status;
        c.completeType = r.type;
        EXPECT_EQ(c.Evaluate(nullptr), r.truth) << "status " << int(r.status) << " type " << int(r.type);
    }
}

TEST_F(IGMConditionAssets, PersonalBestDifferenceIsMeasuredFromThePreviousBest) {
    qs::IGM_BeatPersonalBestBy c;
    c.difference = 5;
    // With a previous best of 10 and a difference of 5, wave 15 is the first that passes; 14 falls
    // one short.
    endless().LastHighestWaveReached = 10;
    struct Row {
        int wave;
        bool truth;
    };
    for (const Row r : {Row{15, true}, Row{14, false}, Row{16, true}}) {
        bridge->endlessReport.WaveReached = r.wave;
        EXPECT_EQ(c.Evaluate(nullptr), r.truth) << "wave " << r.wave;
    }
    // Far-apart values compare as numbers, not as a wrapped 32-bit difference.
    endless().LastHighestWaveReached = INT_MIN;
    // The true gap is 4294967295, which wraps to -1 in 32 bits and would then look smaller than
    // the required 5.
    bridge->endlessReport.WaveReached = INT_MAX;
    EXPECT_TRUE(c.Evaluate(nullptr));
}

TEST_F(IGMConditionAssets, NoPersonalBestForCountsWholeMultiplesOfSessionsOrTime) {
    qs::IGM_NoPersonalBestFor c;
    struct Row {
        IGMTimeType type;
        int amount;
        int sessions;
        double hoursAgo;
        bool truth;
    };
    // The answer is true on exact multiples and not from a threshold onwards: 3 and 6 sessions
    // match an amount of 3, but 4 leaves a remainder of 1. Zero sessions or zero elapsed time is
    // false although 0 divides evenly, and so is an amount of 0. Time is converted to the unit
    // first: 96 hours are 4 days and match 2, 72 hours are 3 days and do not, and 1 hour is 60
    // minutes and matches 30.
    const Row rows[] = {
        {IGMTimeType::Sessions, 3, 0, 0, false},       {IGMTimeType::Sessions, 3, 3, 0, true},
        {IGMTimeType::Sessions, 3, 4, 0, false},       {IGMTimeType::Sessions, 3, 6, 0, true},
        {IGMTimeType::Sessions, 0, 3, 0, false},       {IGMTimeType::Sessions, 0, 0, 0, false},
        {IGMTimeType::Sessions, -1, INT_MAX, 0, true}, {IGMTimeType::Sessions, 1, 7, 0, true},
        {IGMTimeType::Sessions, -3, 6, 0, true},       {IGMTimeType::Hours, 2, 0, 4, true},
        {IGMTimeType::Hours, 2, 0, 4.5, false},        {IGMTimeType::Hours, 2, 0, 0, false},  // no time has passed
        {IGMTimeType::Hours, 0, 0, 4, false},                                                 // a NaN remainder
        {IGMTimeType::Days, 2, 0, 4 * 24, true},       {IGMTimeType::Days, 2, 0, 3 * 24, false},
        {IGMTimeType::Minutes, 30, 0, 1, true},        {IGMTimeType::Minutes, 0, 0, 1, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "type " << int(r.type) << " amount " << r.amount << " sessions "
                                        << r.sessions << " hours " << r.hoursAgo);
        c.timeType = r.type;
        c.amount = r.amount;
        endless().SessionsSinceHighestWaveReached = r.sessions;
        // The rows that expect an exact multiple depend on the simulator's clock standing still
        // between this line and Evaluate. Any drift would leave a small remainder and turn them
        // false.
        endless().TimeHighestWaveReached = HoursAgo(r.hoursAgo);
        EXPECT_EQ(c.Evaluate(nullptr), r.truth);
    }
}

TEST_F(IGMConditionAssets, NotPlayedAndNotBoughtCompareElapsedTimeOrSessions) {
    qs::IGM_HasNotPlayedEndlessFor played;
    qs::IGM_HasNotBoughtEndlessPerksFor bought;
    // Set once for all rows: 48 hours since the last play, 1.5 hours and 3 sessions since the last
    // perk.
    endless().LastEndlessPlayTime = HoursAgo(48);
    endless().TimeLastEndlessPerkBought = HoursAgo(1.5);
    endless().SessionsSinceLastEndlessPerkBought = 3;
    struct Row {
        IGMTimeType type;
        int amount;
        bool played, bought;
    };
    // Here the amount is a minimum, not a multiple. 48 hours meet 2 days exactly but not 3, and
    // 1.5 hours meet 90 minutes but not 91. The last row uses a type value that neither condition
    // handles, and it is false even with an amount of 0, which any elapsed time would satisfy.
    const Row rows[] = {
        {IGMTimeType::Sessions, 3, false, true},  // the profile counts no sessions since the last play
        {IGMTimeType::Sessions, 4, false, false}, {IGMTimeType::Days, 2, true, false},
        {IGMTimeType::Days, 3, false, false},     {IGMTimeType::Hours, 1, true, true},
        {IGMTimeType::Hours, 2, true, false},     {IGMTimeType::Minutes, 90, true, true},
        {IGMTimeType::Minutes, 91, true, false},  {IGMTimeType(7), 0, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "type " << int(r.type) << " amount " << r.amount);
        played.timeType = bought.timeType = r.type;
        played.amount = bought.amount = r.amount;
        EXPECT_EQ(played.Evaluate(nullptr), r.played);
        EXPECT_EQ(bought.Evaluate(nullptr), r.bought);
    }
}

TEST_F(IGMConditionAssets, EndlessRecordsAndTheFriendsRank) {
    const qs::IGM_HasPlayedEndlessMode playedEver;
    // A highest wave of 0 stands for never having played; the first wave reached changes the
    // answer.
    endless().HighestWaveReached = 0;
    EXPECT_FALSE(playedEver.Evaluate(nullptr));
    endless().HighestWaveReached = 1;
    EXPECT_TRUE(playedEver.Evaluate(nullptr));

    qs::IGM_HasNeverBeenEndlessRank never;
    never.rankRequirement = 3;
    // The recorded rank is compared with the requirement inclusively: 2 is still short of 3, and
    // reaching 3 ends the "never".
    endless().HighestRank = 2;
    EXPECT_TRUE(never.Evaluate(nullptr));
    endless().HighestRank = 3;
    EXPECT_FALSE(never.Evaluate(nullptr));

    qs::IGM_HasNotReachedEndlessRank notReached;
    notReached.rankRequirement = 2;
    qs::FriendTrackerProxy* hub = qs::FriendTrackerProxy::Instance();
    ASSERT_NE(hub, nullptr);
    hub->GetLocalUser()->playerID = "me";
    hub->GetLocalUser()->maxEndless = 12;
    EXPECT_TRUE(notReached.Evaluate(nullptr)) << "alone the player is first";
    auto friendOnSameStreet = std::make_shared<qs::FriendProgressItem>();
    friendOnSameStreet->playerID = "pal";
    // A tie on 12 waves is settled against the local player, who drops from first to second.
    friendOnSameStreet->maxEndless = 12;
    hub->friendList.push_back(friendOnSameStreet);
    // Confirms the rank itself first, so that a failure below points at the condition and not at
    // the ranking.
    ASSERT_EQ(hub->LocalPlayerRank(), 2);
    EXPECT_FALSE(notReached.Evaluate(nullptr));
}

TEST_F(IGMConditionAssets, EndlessMembersAreFalseWithoutTheMenuBridge) {
    game.sim().world().destroy_now(&bridge->object());
    // The component went with its object, so the fixture's pointer is cleared rather than left
    // dangling.
    bridge = nullptr;
    qs::IGM_EndlessComplete complete;
    qs::IGM_BeatPersonalBestBy beat;
    // Any gap between two waves is at least INT_MIN, so the false answer cannot come from the
    // comparison and must come from the missing bridge.
    beat.difference = INT_MIN;
    EXPECT_FALSE(complete.Evaluate(nullptr));
    EXPECT_FALSE(beat.Evaluate(nullptr));
}

// ---- stamina and social

TEST_F(IGMConditionAssets, StaminaToEnterDependsOnTheLevelKind) {
    qs::StaminaBridge* stamina = qs::StaminaBridge::Instance();
    ASSERT_NE(stamina, nullptr);
    qs::IGM_HasStaminaToEnterLevel enter;
    const qs::IGM_HasStaminaRemaining remaining;
    struct Row {
        int stamina;
        qs::LevelType type;
        bool enter, remaining;
    };
    // An endless level costs 2 stamina and a normal one 1. With 1 left the player still has
    // stamina but cannot enter endless, which is where the two conditions part.
    const Row rows[] = {
        {2, qs::LevelType::Endless, true, true},   {1, qs::LevelType::Endless, false, true},
        {1, qs::LevelType::Normal, true, true},    {0, qs::LevelType::Normal, false, false},
        {0, qs::LevelType::Endless, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.stamina << " for kind " << int(r.type));
        stamina->GetStaminaSaveData().SetCurrentStaminaLeft(r.stamina);
        // Reads the value back through the bridge, so a row is not judged on stamina that never
        // arrived there.
        ASSERT_EQ(stamina->CurrentStamina(), r.stamina);
        enter.levelType = r.type;
        EXPECT_EQ(enter.Evaluate(nullptr), r.enter);
        EXPECT_EQ(remaining.Evaluate(nullptr), r.remaining);
    }
}

TEST_F(IGMConditionAssets, FriendCountIsAtLeastTheAmountAndLoginFollowsTheProxy) {
    qs::FriendTrackerProxy* hub = qs::FriendTrackerProxy::Instance();
    ASSERT_NE(hub, nullptr);
    qs::IGM_HasMoreThanAmountFriends friends;
    friends.amount = 3;
    // Blank entries are enough, because the condition looks at the length of the list and not at
    // who is in it.
    for (int i = 0; i < 2; ++i) hub->friendList.push_back(std::make_shared<qs::FriendProgressItem>());
    EXPECT_FALSE(friends.Evaluate(nullptr)) << "two";
    // The third friend makes the count equal to the amount, and equality already passes.
    hub->friendList.push_back(std::make_shared<qs::FriendProgressItem>());
    EXPECT_TRUE(friends.Evaluate(nullptr)) << "three";
    friends.amount = 0;
    hub->friendList.clear();
    EXPECT_TRUE(friends.Evaluate(nullptr)) << "none is at least none";

    const qs::IGM_IsLoggedInWithFacebook login;
    qs::FacebookProxy::LoggedIn() = false;
    EXPECT_FALSE(login.Evaluate(nullptr));
    qs::FacebookProxy::LoggedIn() = true;
    EXPECT_TRUE(login.Evaluate(nullptr));
}

TEST_F(IGMConditionAssets, NodeStateIsReadFromTheOwnersSaveData) {
    eng::Object* graph = game.sim().world().create_object("IGM_OfferGraph");
    qs::IGMSaveData* saveData = graph->add<qs::IGMSaveData>();
    // An owner without the save data component, to be told apart from having no owner at all.
    eng::Object* bare = game.sim().world().create_object("NoState");
    for (int i = 0; i < 3; ++i) saveData->VisitIGMNode("MainMenuVisit", 1);
    // Both conditions below rely on this count of three, so the test stops here if the visits were
    // not recorded.
    ASSERT_EQ(saveData->GetNumberOfNodeVisits("MainMenuVisit"), 3);

    qs::IGM_HasSeenNodeBefore seen;
    seen.nodeIdentifier = "MainMenuVisit";
    EXPECT_TRUE(seen.Evaluate(graph));
    EXPECT_FALSE(seen.Evaluate(nullptr)) << "no owner";
    EXPECT_FALSE(seen.Evaluate(bare)) << "an owner without node state";
    seen.nodeIdentifier = "Story001";
    EXPECT_FALSE(seen.Evaluate(graph));

    qs::IGM_HasNodeBeenSeenAMultiple multiple;
    struct Row {
        const char* node;
        int multiple;
        bool truth;
    };
    // Three visits are a multiple of 3 and of -1 but leave a remainder of 1 by 2, and by 0 they
    // are false. Story001 was never visited, so its count is 0, which passes as a multiple of 3
    // and of 0. This differs from the personal best condition, where a zero count is false.
    const Row rows[] = {{"MainMenuVisit", 3, true},  {"MainMenuVisit", 2, false}, {"MainMenuVisit", -1, true},
                        {"MainMenuVisit", 0, false}, {"Story001", 3, true},       {"Story001", 0, true}};
    for (const Row& r : rows) {
        multiple.nodeIdentifier = r.node;
        multiple.multiple = r.multiple;
        EXPECT_EQ(multiple.Evaluate(graph), r.truth) << r.node << " by " << r.multiple;
    }
    multiple.nodeIdentifier = "MainMenuVisit";
    // A count of 0 would pass as a multiple of 3, so a missing owner or missing state must not be
    // treated as zero visits.
    multiple.multiple = 3;
    EXPECT_FALSE(multiple.Evaluate(nullptr)) << "no owner";
    EXPECT_FALSE(multiple.Evaluate(bare)) << "an owner without node state";
}

// ---- without the centre

TEST_F(IGMConditionAssets, ReportCardMembersAreFalseWithoutTheCentre) {
    // One card serves all four conditions: a failure that ran out of time, on floor 1/1/1, with
    // both completion flags set in the next line. The success and death conditions cannot be true
    // for this card, so they are not in the list.
    Card(Result::Failure, true);
    reward->lastReport.isTowerComplete = reward->lastReport.isDistrictComplete = true;
    qs::IGM_IsSpecificLevelFailed failed;
    failed.district = failed.tower = failed.floor = 1;
    const qs::IGM_MissionFailed_TimedOut timedOut;
    const qs::IGM_IsTowerComplete tower;
    const qs::IGM_IsDistrictComplete district;
    const qs::IGMConditionEvent* members[] = {&timedOut, &tower, &district, &failed};
    for (const qs::IGMConditionEvent* m : members) EXPECT_TRUE(m->Evaluate(nullptr)) << "with the centre";
    // The reward mediator lives on this object and goes with it, taking the report card along.
    // Neither central nor reward may be used after this line.
    game.sim().world().destroy_now(central);
    for (const qs::IGMConditionEvent* m : members) EXPECT_FALSE(m->Evaluate(nullptr)) << "without it";
}

}  // namespace igm_condition_assets_test
