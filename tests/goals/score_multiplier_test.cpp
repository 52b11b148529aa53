// The score and its combo multiplier: strikes, deaths and combos scaled by the rung in force, the
// ladder climbed by quick hits on the real clock, its time-outs on game time, and the resets.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "combat/singleton_lookup.hpp"
#include "goals/challenge_mgr.hpp"
#include "tests/goals/score_fixture.hpp"

namespace {

using score_test::ScoreArena;
using Lines = std::vector<std::string>;

// The tests drive the score manager with strikes, health changes and direct calls, then read back
// the journal of its events, the gains the bus delivered and its current figures. The arena's
// default ladder acts here as two rungs: x2 for 3 hits within 10 real seconds, timing out after 15
// game seconds, and x3 for 4 hits, timing out after 10. Real moves the clocks on, while a Strike
// alone does not end the frame, so gains on the bus are read only after a Step. Journals are
// cleared after the setup, which leaves just the events under test to compare.
TEST(ScoreMultiplier, ThreeQuickStrikesReachTheFirstRungAndTheNextStrikeScoresDouble) {
    ScoreArena a;
    a.journal.clear();
    for (int i = 0; i < 3; ++i) {
        if (i) a.Real(1);
        a.Strike(10);
    }
    EXPECT_EQ(a.Only({"HitAdded", "MultiplierIncreased"}),
              (Lines{"HitAdded 1", "HitAdded 2", "HitAdded 3", "MultiplierIncreased 2"}));
    EXPECT_EQ(a.scores->CurrentTotalHitCount(), 3);
    // Scoring comes before the climb: the third strike still earns 10 at x1, so the total is 3 ×
    // 10 = 30 and not 40.
    EXPECT_FLOAT_EQ(a.scores->CurrentScore(), 30);

    // Flushes the first strikes' gains from the bus, so that what it carries next is the fourth
    // strike alone: 5 × 2 = 10, which takes the score from 30 to 40.
    a.arena.Step();
    a.busScores.clear();
    a.Strike(5);
    EXPECT_EQ(a.scores->CurrentTotalHitCount(), 4);
    EXPECT_FLOAT_EQ(a.scores->CurrentScore(), 40);
    EXPECT_TRUE(a.busScores.empty()) << "the bus delivers at the frame's end";
    a.arena.Step();
    EXPECT_EQ(a.busScores, std::vector<float>{10});
}

TEST(ScoreMultiplier, TheHitWindowIsRealTimeSoSlowMotionDoesNotStretchIt) {
    struct Row {
        const char* name;
        double scale, realSpacing;
        float multiplier;
    };
    // The last row spans 12 real seconds but only 1.2 game seconds: a game-time window would climb.
    for (const Row& row : {Row{"over ten real seconds", 1, 5.5, 1}, Row{"within, in slow motion", 0.1, 2, 2},
                           Row{"over ten real seconds, in slow motion", 0.1, 6, 1}}) {
        SCOPED_TRACE(row.name);
        ScoreArena a;
        a.SetTimeScale(row.scale);
        for (int i = 0; i < 3; ++i) {
            // Three hits have two gaps, so a spacing of 5.5 s puts the third hit 11 s after the
            // first, outside the 10 s window, while a spacing of 2 s makes it 4 s.
            if (i) a.Real(row.realSpacing);
            a.Strike(1);
        }
        EXPECT_FLOAT_EQ(a.scores->CurrentMultiplier(), row.multiplier);
        EXPECT_EQ(a.scores->CurrentTotalHitCount(), 3);
    }
}

TEST(ScoreMultiplier, AReachedRungTimesOutOnGameTime) {
    ScoreArena a;
    a.scores->MoveToNextMultiplierLevel();  // a "Multiplier" combo
    EXPECT_FLOAT_EQ(a.scores->CurrentMultiplier(), 2);
    a.journal.clear();
    a.Real(14.9);
    EXPECT_TRUE(a.journal.empty());
    // 14.9 + 0.2 = 15.1 s is just past the 15 s time-out. Here the multiplier drops before the hit
    // count, the reverse of the order when the player's health changes.
    a.Real(0.2);
    EXPECT_EQ(a.journal, (Lines{"MultiplierReset 1", "HitsReset 0"}));
    EXPECT_EQ(a.scores->NextMultiplierLevel(), 0);
}

TEST(ScoreMultiplier, AtTimeScaleZeroARungNeverTimesOut) {
    ScoreArena paused;
    paused.SetTimeScale(0);
    paused.scores->MoveToNextMultiplierLevel();
    paused.journal.clear();
    // Game time stands still, so even four times the 15 s time-out in real seconds brings no
    // reset.
    paused.Real(60);
    EXPECT_TRUE(paused.journal.empty());
    EXPECT_FLOAT_EQ(paused.scores->CurrentMultiplier(), 2);
}

TEST(ScoreMultiplier, EachHitRestartsTheHitLapseOfTheRungWorkedTowards) {
    ScoreArena a;
    a.Strike();
    a.Real(12);
    a.Strike();  // 12 s apart: too slow to climb, but the lapse starts again
    a.journal.clear();
    a.Real(14.9);
    EXPECT_TRUE(a.journal.empty()) << "the first hit's lapse was not cancelled";
    // The second hit moved the lapse to 12 + 15 = 27 s: 26.9 s was still quiet and 27.1 s is past
    // it. Only the hits are reset, since the multiplier never left 1.
    a.Real(0.2);
    EXPECT_EQ(a.journal, (Lines{"HitsReset 0"}));
    EXPECT_EQ(a.scores->CurrentTotalHitCount(), 0);
    EXPECT_FLOAT_EQ(a.scores->CurrentMultiplier(), 1);
}

TEST(ScoreMultiplier, TheTopRungIsEnteredAgainWhenItsHitsLandAgainAndItsTimeOutStartsAgain) {
    ScoreArena a;
    auto quickStrikes = [&](int n) {
        for (int i = 0; i < n; ++i) {
            a.Strike(1);
            a.Real(0.5);
        }
    };
    quickStrikes(3);
    quickStrikes(4);
    EXPECT_FLOAT_EQ(a.scores->CurrentMultiplier(), 3);
    // No rung lies above this one, so the rung worked towards stays at index 1, the one already in
    // force.
    EXPECT_EQ(a.scores->NextMultiplierLevel(), 1);
    a.Real(6);  // the top rung was entered 6.5 s ago: its 10 s time-out has 3.5 s left
    a.journal.clear();
    // The fourth of these strikes lands 1.5 s after the first of them, 8 s after the first entry,
    // so the rung is entered again before its 10 s run out.
    quickStrikes(4);
    EXPECT_EQ(a.Only({"MultiplierIncreased"}), (Lines{"MultiplierIncreased 3"}));
    a.Real(7);  // past the first entry's time-out
    EXPECT_FLOAT_EQ(a.scores->CurrentMultiplier(), 3);
    // The second entry was 7.5 s ago; these 3 s make it 10.5 s, past its own time-out.
    a.Real(3);
    EXPECT_FLOAT_EQ(a.scores->CurrentMultiplier(), 1);
}

TEST(ScoreMultiplier, EachSourceScoresTimesTheMultiplierAndTheBusCarriesTheGainRoundedDown) {
    struct Row {
        const char* name;
        bool atDouble;
        std::function<void(ScoreArena&)> act;
        float gain;
        // An empty list means that nothing was delivered, which is not the same as a delivery of
        // 0.
        std::vector<float> bus;
        int hits;
        float multiplierAfter;
    };
    const std::vector<Row> rows{
        {"strike of damage 0", false, [](ScoreArena& a) { a.Strike(0); }, 0, {}, 1, 1},
        {"strike of damage 2.7", false, [](ScoreArena& a) { a.Strike(2.7f); }, 2.7f, {2}, 1, 1},
        {"death with ScoreOnDeath 3 at x2",
         true,
         [](ScoreArena& a) {
             // The kill earns 3 × 10 × 2 = 60, the 10 being the manager's own factor for deaths.
             // It adds no hit to the count.
             a.arena.Asset<qs::EnemyParameters>("grunt/Grunt")->ScoreOnDeath = 3;
             qs::EnemyController* enemy = a.arena.Spawn("Grunt", 1);
             a.arena.Step();  // it starts and is heard
             enemy->object().get<qs::CombatHealth>()->Kill();
         },
         60,
         {60},
         0,
         2},
        {"Score combo of 200.5 at x2", true, [](ScoreArena& a) { a.scores->AddScore(200.5f); }, 401, {401}, 0, 2},
        {"Multiplier combo", false, [](ScoreArena& a) { a.scores->MoveToNextMultiplierLevel(); }, 0, {}, 0, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScoreArena a;
        // Climbs without a strike, so the score and the hit count are still 0 when the act begins
        // and can be compared with the row directly.
        if (row.atDouble) a.scores->MoveToNextMultiplierLevel();
        a.arena.Step();
        a.busScores.clear();
        row.act(a);
        a.arena.Step();
        EXPECT_FLOAT_EQ(a.scores->CurrentScore(), row.gain);
        EXPECT_EQ(a.busScores, row.bus);
        EXPECT_EQ(a.scores->CurrentTotalHitCount(), row.hits);
        EXPECT_FLOAT_EQ(a.scores->CurrentMultiplier(), row.multiplierAfter);
    }
}

TEST(ScoreMultiplier, DamageAndHealingEndTheChainAndDropTheMultiplier) {
    struct Row {
        const char* name;
        float to;
    };
    for (const Row& row : {Row{"damage", 80}, Row{"heal", 95}}) {
        SCOPED_TRACE(row.name);
        ScoreArena a;
        // Starting at 90 of 100 leaves room both ways: 80 is a loss, and 95 is a gain that the
        // maximum does not swallow.
        a.playerHealth->LoadHealth(90, 100);
        // The climb at the third strike leaves the running count alone, so it stands at 4 when the
        // health changes.
        for (int i = 0; i < 4; ++i) a.Strike(1);
        ASSERT_FLOAT_EQ(a.scores->CurrentMultiplier(), 2);
        a.journal.clear();
        a.playerHealth->SetCurrentHealth(row.to);
        EXPECT_EQ(a.journal, (Lines{"HitsReset 0", "MultiplierReset 1"}));
        EXPECT_EQ(a.level->Analytics().HighestCombo, 4) << "the level manager hears the ending count";
        EXPECT_EQ(a.scores->CurrentTotalHitCount(), 0);
    }
}

TEST(ScoreMultiplier, AResetLandsOnThePlayersOwnRungWhenTheModifierMatchesOneExactly) {
    struct Row {
        int modifier;
        Lines journal;
        float multiplier;
    };
    // A modifier of 2 equals the x2 rung's multiplier, so the reset enters that rung and reports
    // the climb first. 5 matches no rung, and the reset falls back to 1.
    for (const Row& row :
         {Row{2, {"MultiplierIncreased 2", "MultiplierReset 2"}, 2}, Row{5, {"MultiplierReset 1"}, 1}}) {
        SCOPED_TRACE(row.modifier);
        ScoreArena a;
        a.GiveMultiplierModifier(row.modifier);
        ASSERT_TRUE(a.arena.sim->load_scene_now("Empty"));  // the profile is taken for the next reset
        a.journal.clear();
        a.scores->ResetMultiplier();
        EXPECT_EQ(a.Only({"MultiplierIncreased", "MultiplierReset"}), row.journal);
        EXPECT_FLOAT_EQ(a.scores->CurrentMultiplier(), row.multiplier);
    }
}

TEST(ScoreMultiplier, AClearedLevelEndsTheChainAndChallengesHearItOnlyInChallengeMode) {
    for (bool challengeMode : {false, true}) {
        SCOPED_TRACE(challengeMode);
        ScoreArena a;
        qs::ChallengeMgr* challenges = qs::ChallengeMgr::Instance();
        ASSERT_NE(challenges, nullptr);
        // Two hits stay short of the first rung's three, so there is no multiplier to drop and
        // HitsReset stands alone in the journal.
        a.Strike();
        a.Strike();
        a.arena.Step();
        a.busComboResets = 0;
        a.journal.clear();
        // Set just before: with no challenge dealt here, the manager's own frame would end the
        // mode at once, every one of its no slots being complete.
        challenges->IsChallengeMode = challengeMode;
        a.level->LevelCleared.raise();
        a.arena.Step();
        EXPECT_EQ(a.journal, (Lines{"HitsReset 0"}));
        EXPECT_EQ(a.busComboResets, challengeMode ? 1 : 0);
    }
}

TEST(ScoreMultiplier, ARungAskingForNoHitsIsReachedByOneAndAnEmptyLadderOnlyCounts) {
    {
        ScoreArena a(R"([{"Time": 10, "Timeout": 15, "HitCount": 0, "Multiplier": 2}])");
        EXPECT_EQ(a.Warnings("asks for 0 hits"), 1);
        a.journal.clear();
        // A count of 0 is treated as 1, so the very first strike climbs.
        a.Strike(1);
        EXPECT_EQ(a.Only({"HitAdded", "MultiplierIncreased"}), (Lines{"HitAdded 1", "MultiplierIncreased 2"}));
    }
    // With no rung to enter, the four strikes stay at x1, 4 × 3 = 12, and the direct move up
    // changes nothing.
    ScoreArena empty("[]");
    empty.journal.clear();
    for (int i = 0; i < 4; ++i) empty.Strike(3);
    empty.scores->MoveToNextMultiplierLevel();
    EXPECT_FLOAT_EQ(empty.scores->CurrentScore(), 12);
    EXPECT_EQ(empty.scores->CurrentTotalHitCount(), 4);
    EXPECT_EQ(empty.Only({"MultiplierIncreased", "MultiplierReset", "HitsReset"}), Lines{});
    // No lapse is pending either, which is why the count still stands at 4 after 30 s.
    EXPECT_FALSE(empty.scores->is_invoking());
    empty.Real(30);
    EXPECT_EQ(empty.scores->CurrentTotalHitCount(), 4);
}

}  // namespace
