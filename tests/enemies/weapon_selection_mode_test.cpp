// The gun's tagging mode: the tag allowance, what one tap tags, how a use starts and ends, what
// it hands on and reports, its sounds, and a mode destroyed mid-use.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "analytics/core/analytics_submitter.hpp"
#include "combat/combat_health.hpp"
#include "profile/upgrades.hpp"
#include "tests/enemies/weapon_mode_fixture.hpp"

namespace weapon_mode_test {
namespace {

using qs::catalogue::WeaponStats;

// Game seconds of one slowed frame, and real seconds of one frame.
constexpr float kSlowFrame = float(controller_test::kStep) * 0.1f;
// Ends are noticed only between frames, so the timing checks allow two or three of these where
// real time or full speed counts, and slowed frames where game time in slow motion does.
constexpr float kRealFrame = float(controller_test::kStep);

// Replaces the profile's whole temporary loadout with one perk, so extraTags is the only change
// that this loadout makes to the tag count.
void GiveTargetCountPerk(qs::CustomisationPlayer& profile, int extraTags) {
    auto perk = std::make_shared<qs::profile::TemporaryUpgrade>();
    auto modifier = std::make_shared<qs::profile::ModifierUpgrade>();
    modifier->toWhat = qs::profile::ModifierToWhat::WeaponTargetCount;
    modifier->modifier = extraTags;
    perk->upgrade = modifier;
    profile.temporaryUpgradeLoadout = {perk};
}

// Guards against the modifier piling up. Three tags plus one give 4 in every use; if the bonus
// were written back into the stats it was added to, the second use would give 5 and the third 6.
TEST(WeaponMode, EveryUseAllowsTheWeaponsTagsPlusTheModifierOnce) {
    ModeArena m;
    GiveTargetCountPerk(*m.profile, 1);
    m.Enemy(1);
    m.Settle();
    const WeaponStats stats(20, 3, 30, 6);
    for (int use = 0; use < 3; ++use) {
        SCOPED_TRACE(use);
        m.Trigger(stats);
        EXPECT_EQ(m.mode->TagCountLeft(), 4);
        EXPECT_EQ(m.mode->CurrentWeaponStats().firePower, 20);
        m.mode->WeaponModeExpired();
        EXPECT_FALSE(m.mode->Active());
    }
    // The caller's stats must come out of three uses with their own tag count.
    EXPECT_EQ(stats.tagCount, 3);
    EXPECT_EQ(m.level->Analytics().PlayerSmartBombs, 3);
}

// A tap brings a list of candidates but places at most one tag. Doomed enemies ahead of the chosen
// one are each counted as invalid and each play the failed sound.
TEST(WeaponMode, OneTapTagsTheFirstCandidateNotYetDoomed) {
    // Three enemies of 200 health; a fire power of 100 dooms one in two tags.
    struct Row {
        const char* name;
        int tagCount;
        std::vector<std::vector<int>> before;  // earlier taps of the use
        std::vector<int> tap;
        int tagged;  // the enemy this tap tags, -1 for none
        int invalid;
        std::vector<int> clips;  // initial, subsequent, lethal, failed: played by this tap
    };
    // Two tags of 100 doom an enemy of 200 health. In the fourth row enemy 0 has both, so tapping
    // {0, 1} refuses 0 (one invalid, one failed sound) and tags 1, which survives with one tag and
    // gives the subsequent sound. Once the allowance is used up, a tap counts as one invalid tag
    // however many candidates it has, and is silent.
    const std::vector<Row> rows = {
        {"the use's first tag", 5, {}, {0, 1}, 0, 0, {1, 0, 0, 0}},
        {"a later tag that leaves the enemy standing", 5, {{1}}, {0}, 0, 0, {0, 1, 0, 0}},
        {"the tag that dooms", 5, {{0}}, {0}, 0, 0, {0, 0, 1, 0}},
        {"a doomed first candidate is passed over", 5, {{0}, {0}}, {0, 1}, 1, 1, {0, 1, 0, 1}},
        {"every candidate doomed", 5, {{0}, {0}, {1}, {1}}, {1, 0}, -1, 2, {0, 0, 0, 2}},
        {"past the allowance", 2, {{0}, {1}}, {0, 1, 2}, -1, 1, {0, 0, 0, 0}},
        {"past the allowance, a doomed candidate first", 2, {{0}, {0}}, {0, 1}, -1, 1, {0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ModeArena m;
        std::vector<qs::EnemyController*> enemies = {m.Enemy(1), m.Enemy(2), m.Enemy(-1)};
        m.Settle();
        auto pick = [&](const std::vector<int>& indices) {
            std::vector<qs::EnemyController*> candidates;
            for (int i : indices) candidates.push_back(enemies[size_t(i)]);
            m.Pick(candidates);
        };
        m.Trigger(WeaponStats(100, row.tagCount, 30, 6));
        for (const auto& tap : row.before) pick(tap);
        const std::vector<const eng::AudioClip*> clips = {m.initialClip, m.subsequentClip, m.lethalClip, m.failedClip};
        std::vector<int> playedBefore;
        // Sounds from the earlier taps are still on the listener, since no frame runs in between.
        // Only the difference belongs to the tap under test.
        for (const auto* clip : clips) playedBefore.push_back(m.Playing(clip));
        const size_t shotsBefore = m.mode->SequenceTaggedEnemies().size();
        const int invalidBefore = m.mode->InvalidTags();
        const int tagsBefore = m.mode->CurrentTagCount();

        pick(row.tap);

        const auto& shots = m.mode->SequenceTaggedEnemies();
        // A tap that tags nobody must change neither the shot list nor the tag count.
        if (row.tagged < 0) {
            EXPECT_EQ(shots.size(), shotsBefore);
            EXPECT_EQ(m.mode->CurrentTagCount(), tagsBefore);
        } else {
            EXPECT_EQ(shots.size(), shotsBefore + 1);
            // Guarded because back() on an empty list is undefined; the size check above has
            // already reported the failure.
            if (shots.size() == shotsBefore + 1) {
                EXPECT_EQ(shots.back()->Enemy(), enemies[size_t(row.tagged)]);
            }
            EXPECT_EQ(m.mode->CurrentTagCount(), tagsBefore + 1);
        }
        EXPECT_EQ(m.mode->InvalidTags() - invalidBefore, row.invalid);
        for (size_t i = 0; i < clips.size(); ++i)
            EXPECT_EQ(m.Playing(clips[i]) - playedBefore[i], row.clips[i]) << clips[i]->name;
    }
}

// An enemy counts as a potential kill when tags times fire power reach its health, equality
// included. Two tags of 20 leave 50 health standing, three cover it; 60 is just covered by three,
// and 61 is not.
TEST(WeaponMode, AnEnemyBecomesAPotentialKillOnceItsHealthIsWithinItsTags) {
    struct Row {
        float health;
        float firePower;
        int tags;
        bool doomed;
    };
    const Row rows[] = {{50, 20, 2, false}, {50, 20, 3, true}, {60, 20, 3, true}, {61, 20, 3, false}};
    ModeArena m;
    qs::EnemyController* enemy = m.Enemy(1);
    m.Settle();
    auto* health = enemy->object().get<qs::CombatHealth>();
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.health << " health, " << row.tags << " tags of " << row.firePower);
        health->SetCurrentHealth(row.health);
        // A new record for each row starts at no tags, so one enemy can serve all the rows with
        // only its health changed.
        Mode::TaggedEnemy tagged(enemy, row.firePower);
        for (int i = 0; i < row.tags; ++i) tagged.IncreaseTagCount();
        EXPECT_EQ(tagged.TagCount(), row.tags);
        EXPECT_EQ(tagged.PotentialKill(), row.doomed);
    }
    // Once doomed it stays so, whatever happens to its health.
    health->SetCurrentHealth(20);
    Mode::TaggedEnemy tagged(enemy, 20);
    tagged.IncreaseTagCount();
    ASSERT_TRUE(tagged.PotentialKill());
    // Two tags of 20 come to 40, far below 200, so a fresh calculation at the next tag would say
    // no. The flag must hold all the same.
    health->SetCurrentHealth(200);
    tagged.IncreaseTagCount();
    EXPECT_TRUE(tagged.PotentialKill());
}

TEST(WeaponMode, TriggerStartsSlowMotionAndLowersTheMusicForFiveRealSeconds) {
    ModeArena m;
    m.Enemy(1);
    m.Settle();
    // Used only as an identity: the notice has to carry the same address that went into Trigger.
    static const char kData = 0;
    const auto* data = reinterpret_cast<const qs::SmartBombData*>(&kData);
    // Values copied while the notice is being raised, because by the time Trigger returns the
    // music has already changed and the order could no longer be seen.
    struct Seen {
        bool raised = false, active = false;
        int smartBombs = -1;
        float music = -1;
        const qs::SmartBombData* data = nullptr;
    } seen;
    Mode::Triggered().add([&](const qs::SmartBombData* d) {
        seen = {true, m.mode->Active(), m.level->Analytics().PlayerSmartBombs, m.music, d};
    });
    EndRecord end;
    end.Listen(m);

    const float started = m.RealTime();
    m.mode->Trigger(data, WeaponStats(20, 3, 30, 6));
    // No frame has run, so the notice must come from inside Trigger. By then the mode is active
    // and the use is counted, while the music is still at full volume.
    ASSERT_TRUE(seen.raised);
    EXPECT_TRUE(seen.active);
    EXPECT_EQ(seen.smartBombs, 1);
    EXPECT_EQ(seen.music, 1) << "the music dips after the trigger notice";
    EXPECT_EQ(seen.data, data);
    EXPECT_FLOAT_EQ(m.music, 0.3f);
    EXPECT_EQ(m.Playing(m.startClip), 1);

    m.Step(2);
    EXPECT_FLOAT_EQ(m.TimeScale(), 0.1f);
    // The five seconds are real ones. At a tenth of the speed only about half a second of game
    // time passes meanwhile, so a timer on game time would miss the six-second limit by far.
    ASSERT_TRUE(m.StepUntil([&] { return !m.mode->Active(); }, 6));
    EXPECT_NEAR(end.endedAtReal - started, 5, 2 * kRealFrame);
    EXPECT_EQ(end.state, End::Timeout);
    EXPECT_NEAR(end.taken, 5, 2 * kRealFrame);
    // The time scale is read a couple of frames after the end, not at the same instant.
    m.Step(2);
    EXPECT_FLOAT_EQ(m.TimeScale(), 1);
    EXPECT_FLOAT_EQ(m.music, 1);
}

// Covers the reasons a use can end, together with the clock that each delay runs on: running out
// of tags or enemies ends it after a short game-time delay, the timeout after five real seconds.
TEST(WeaponMode, AUseEndsWhenTagsOrEnemiesRunOutOrTimeIsUp) {
    struct Row {
        const char* name;
        int tagCount;
        int firePower;
        std::vector<float> onScreen;  // enemy x positions
        std::vector<int> taps;        // one enemy per tap, after the slow motion has begun
        End state;
        float gameDelay;  // game seconds from the last tap (or the trigger without taps)
        float realDelay;  // real seconds from the trigger, when the end is timed so
    };
    // A fire power of 300 dooms a 200-health enemy with one tag, so two taps clear the screen with
    // three tags to spare. A fire power of 10 dooms nobody, so the first row can end only through
    // its tags. An empty screen waits 0.1 game seconds instead of 0.02.
    const std::vector<Row> rows = {
        {"the last tag", 2, 10, {1, 2}, {0, 1}, End::RanOutOfTags, 0.02f, 0},
        {"every enemy on screen doomed", 5, 300, {1, 2}, {0, 1}, End::RanOutOfEnemies, 0.02f, 0},
        {"no enemy on screen at the trigger", 3, 10, {}, {}, End::RanOutOfEnemies, 0.1f, 0},
        {"no tap", 3, 10, {1, 2}, {}, End::Timeout, 0, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ModeArena m;
        std::vector<qs::EnemyController*> enemies;
        for (float x : row.onScreen) enemies.push_back(m.Enemy(x));
        m.Enemy(500);  // off screen, never counted
        m.Settle();
        EndRecord end;
        end.Listen(m);
        const float triggeredAtReal = m.RealTime();
        m.Trigger(WeaponStats(row.firePower, row.tagCount, 30, 6));
        float lastAt = m.GameTime();
        // Lets the slow motion take hold, so the delays after the taps pass in slowed frames and
        // the small tolerance is fair.
        m.Step(2);
        for (int i : row.taps) {
            // No tap before the last may end the use, so the mode has to be active still when each
            // one arrives.
            EXPECT_TRUE(m.mode->Active());
            m.Pick({enemies[size_t(i)]});
            lastAt = m.GameTime();
            m.Step();
        }
        const bool ended = m.StepUntil([&] { return !m.mode->Active(); }, 6);
        EXPECT_TRUE(ended);
        // A use that never ended leaves the record at its defaults, and comparing those would only
        // add misleading failures.
        if (!ended) continue;
        EXPECT_EQ(end.state, row.state);
        // A row with a real delay is measured from the trigger on the real clock; the others from
        // the last tap, or from the trigger if there was none, on the game clock.
        if (row.realDelay > 0)
            EXPECT_NEAR(end.endedAtReal - triggeredAtReal, row.realDelay, 2 * kRealFrame);
        else
            EXPECT_NEAR(end.endedAtGame - lastAt, row.gameDelay, 2 * kSlowFrame);
    }
}

// The first reason for ending wins. Tagging a and b dooms everyone on screen and starts the delay;
// the third tag then uses up the allowance as well, but must neither change the reported state nor
// start the delay again.
TEST(WeaponMode, TapsWhileEndingStillTagButDoNotPutTheEndOff) {
    ModeArena m;
    qs::EnemyController* a = m.Enemy(1);
    qs::EnemyController* b = m.Enemy(2);
    qs::EnemyController* away = m.Enemy(500);  // off screen: tagging it dooms no more of the screen
    m.Settle();
    EndRecord end;
    end.Listen(m);
    m.Trigger(WeaponStats(300, 3, 30, 6));
    m.Step(2);
    m.Pick({a});
    m.Step();
    m.Pick({b});  // both on screen doomed: the end is 0.02 game seconds away
    const float endingFrom = m.GameTime();
    // Moves time on within the delay, so a delay restarted by the next tap would show as a later
    // end.
    m.Step(4);
    m.Pick({away});  // the last tag, while ending
    EXPECT_EQ(m.mode->CurrentTagCount(), 3);
    ASSERT_TRUE(m.StepUntil([&] { return !m.mode->Active(); }, 1));
    EXPECT_EQ(end.state, End::RanOutOfEnemies);
    EXPECT_EQ(end.shots, 3);
    EXPECT_NEAR(end.endedAtGame - endingFrom, 0.02f, 2 * kSlowFrame);
}

// Follows one use through its whole end. While the two notices run, the tags are still there and
// the mode still counts as active; the lists, the subscription to taps and the active flag are
// gone by the time the call returns.
TEST(WeaponMode, TheEndReportsHandsOverTheShotsThenClearsAndGoesIdle) {
    ModeArena m;
    qs::EnemyController* a = m.Enemy(1);
    qs::EnemyController* b = m.Enemy(2);
    m.Settle();
    // With 30 health and tags of 20, the first tag leaves a standing and the second dooms it.
    a->object().get<qs::CombatHealth>()->SetCurrentHealth(30);
    EndRecord end;
    end.Listen(m);
    const float started = m.RealTime();
    m.Trigger(WeaponStats(20, 5, 30, 6));
    m.Step(2);
    m.Pick({a});
    m.Pick({a});     // doomed now (30 <= 40)
    m.Pick({a, b});  // a is passed over: one refused, b tagged
    // Some time passes before the end, so the reported duration is clearly more than zero.
    m.Step(10);
    m.mode->WeaponModeExpired();

    EXPECT_EQ(end.order, (std::vector<std::string>{"OnWeaponModeExpire", "Expired"}));
    // Targets counts different enemies and shots counts tags, hence two and three. Only a is
    // covered by its tags, so there is one kill, and the one invalid tag is the third tap's
    // attempt on a.
    EXPECT_EQ(end.targets, 2);
    EXPECT_EQ(end.shots, 3);
    EXPECT_EQ(end.kills, 1);
    EXPECT_EQ(end.invalid, 1);
    EXPECT_NEAR(end.taken, m.RealTime() - started, 1e-4f);
    // A use ended directly, with tags and enemies still left, reports Timeout.
    EXPECT_EQ(end.state, End::Timeout);
    EXPECT_TRUE(end.activeInExpired) << "Active falls only after Expired";
    EXPECT_FALSE(m.mode->Active());
    EXPECT_TRUE(m.mode->SequenceTaggedEnemies().empty());
    EXPECT_TRUE(m.mode->UniqueTaggedEnemies().empty());
    // With the subscription gone the input refuses taps, so they reach other listeners again
    // between uses.
    EXPECT_FALSE(m.input->HasSubscribers());

    // One shot per tag in tagging order, each with its enemy's tag count at the end.
    struct Shot {
        qs::EnemyController* enemy;
        int hits;
    };
    // Both shots on a carry its final count of 2. The number is filled in at the end, not when
    // each tag is placed, so the first shot does not say 1.
    const Shot expected[] = {{a, 2}, {a, 2}, {b, 1}};
    // The loop reads three entries by index, so a shorter list has to stop the test here.
    ASSERT_EQ(end.handedOver.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(end.handedOver[i].TargetObj.get(), &expected[i].enemy->object());
        EXPECT_EQ(end.handedOver[i].Target.get(), expected[i].enemy);
        EXPECT_EQ(end.handedOver[i].HitCount, expected[i].hits);
    }
}

// Two cases in which there is nothing to fire, or nothing to fire it with. Neither may cut the end
// short: both notices are raised and the time scale and music come back.
TEST(WeaponMode, AUseWithoutTagsOrWithoutASmartBombStillEndsInFull) {
    for (bool withSmartBomb : {true, false}) {
        SCOPED_TRACE(withSmartBomb ? "no tag" : "no smart bomb");
        ModeArena m;
        qs::EnemyController* a = m.Enemy(1);
        m.Enemy(2);
        m.Settle();
        // Removed at once and not at the end of a frame, so the mode finds no smart bomb on the
        // player when the use ends.
        if (!withSmartBomb) m.arena.sim->world().destroy_now(m.arena.player->get<qs::SmartBombController>());
        EndRecord end;
        end.Listen(m);
        m.Trigger(WeaponStats(20, 5, 30, 6));
        m.Step(2);
        // The case without a smart bomb does place a tag, so there is a shot with nowhere to go.
        // This is why its targets and shots are one and the other case's zero.
        if (!withSmartBomb) m.Pick({a});
        m.mode->WeaponModeExpired();
        m.Step(2);
        EXPECT_EQ(end.order, (std::vector<std::string>{"OnWeaponModeExpire", "Expired"}));
        EXPECT_EQ(end.targets, withSmartBomb ? 0 : 1);
        EXPECT_EQ(end.shots, withSmartBomb ? 0 : 1);
        EXPECT_EQ(end.kills, 0);
        EXPECT_FALSE(m.mode->Active());
        EXPECT_FLOAT_EQ(m.TimeScale(), 1);
        EXPECT_FLOAT_EQ(m.music, 1);
    }
}

// Usage is submitted once per use and only while the start tutorial is active. It lists hits and
// expected kills for a fixed set of five enemy types; enemies of other types, and those gone
// before the end, are left out.
TEST(WeaponMode, TheTutorialHearsOfEachUseByEnemyType) {
    ModeArena m;
    qs::EnemyController* grunt = m.Enemy(1);  // BrokenWheel
    qs::EnemyController* barrel = m.Enemy(2, "Barrel");
    qs::EnemyController* gone = m.Enemy(-1);
    m.Settle();
    // 10 health against a fire power of 20: a single tag dooms the grunt, so it is reported as hit
    // and as killed.
    grunt->object().get<qs::CombatHealth>()->SetCurrentHealth(10);
    qs::AnalyticsSubmitter::SessionID() = "7";
    qs::AnalyticsSubmitter::EquippedGunSwrveID() = "GUN_PISTOL_1";
    auto usageEvents = [] {
        std::vector<qs::RecordedAnalyticsEvent> found;
        for (const auto& e : qs::AnalyticsSubmitter::Submitted())
            if (e.name == "Tutorial.Weapon_Usage") found.push_back(e);
        return found;
    };
    auto use = [&] {
        m.Trigger(WeaponStats(20, 5, 30, 6));
        m.Pick({grunt});
        m.Pick({barrel});
        m.Pick({gone});
        m.Pick({grunt});  // refused: doomed
        m.mode->WeaponModeExpired();
    };

    // A whole use with the flag off comes first, to show that the flag alone decides whether
    // anything is submitted.
    qs::AnalyticsSubmitter::StartTutorialActive() = false;
    use();
    EXPECT_TRUE(usageEvents().empty());

    qs::AnalyticsSubmitter::StartTutorialActive() = true;
    // An enemy gone before the end counts in no type.
    m.Trigger(WeaponStats(20, 5, 30, 6));
    m.Pick({grunt});
    m.Pick({barrel});
    m.Pick({gone});
    // Destroyed at once, between its tag and the end, so the count has to cope with a tagged enemy
    // that no longer exists.
    m.arena.sim->world().destroy_now(&gone->object());
    m.mode->WeaponModeExpired();

    const auto events = usageEvents();
    ASSERT_EQ(events.size(), 1u);
    // The attributes are compared as an ordered list, so their sequence matters and types with no
    // hits must still appear as "0". BrokenWheel has one hit and not two, because the destroyed
    // enemy of that type is not counted.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"session_id", "7"},      {"inventory_item", "GUN_PISTOL_1"},
        {"BrokenWheel_hit", "1"}, {"BrokenWheel_killed", "1"},
        {"ToxicYouth_hit", "0"},  {"ToxicYouth_killed", "0"},
        {"Ghoul_hit", "0"},       {"Ghoul_killed", "0"},
        {"KnifeHigh_hit", "0"},   {"KnifeHigh_killed", "0"},
        {"KnifeLow_hit", "0"},    {"KnifeLow_killed", "0"},
    };
    EXPECT_EQ(events[0].attributes, expected);
    // The Barrel type is past the five reported; it is not counted anywhere.
    int counted = 0;
    // Three enemies were tagged, but only the grunt is both still there and of a reported type, so
    // the total is 1.
    for (const auto& types : m.mode->TaggedTypes()) counted += types.numTagged;
    EXPECT_EQ(counted, 1);
}

// Both loop delays run on game time, but at different speeds: the start delay passes in slow
// motion, the stop delay after the end has restored full speed. The tolerances differ for that
// reason.
TEST(WeaponMode, TheLoopPlaysFromItsDelayAfterTheStartUntilItsDelayAfterTheEnd) {
    ModeArena m;
    qs::EnemyController* a = m.Enemy(1);
    m.Enemy(2);
    m.Settle();
    m.mode->startWeaponModeLoopDelay = 0.05f;  // game seconds: half a real second in slow motion
    m.mode->stopWeaponModeLoopDelay = 0.5f;    // game seconds after the end, at full speed again
    m.Trigger(WeaponStats(20, 1, 30, 6));
    const float started = m.GameTime();
    ASSERT_TRUE(m.StepUntil([&] { return m.mode->WeaponModeLoopSource() != nullptr; }, 2));
    EXPECT_NEAR(m.GameTime() - started, 0.05f, 2 * kSlowFrame);
    eng::AudioSource* loop = m.mode->WeaponModeLoopSource();
    EXPECT_TRUE(loop->loop);
    EXPECT_TRUE(loop->is_playing());
    // The loop has to be on the listener's object, which is also where Playing looks for it.
    EXPECT_EQ(&loop->object(), m.ears);

    m.Pick({a});  // the only tag
    ASSERT_TRUE(m.StepUntil([&] { return !m.mode->Active(); }, 1));
    EXPECT_EQ(m.Playing(m.stopClip), 1);
    const float ended = m.GameTime();
    // The stop sound starts at the end itself, while the loop plays on beneath it until its own
    // delay has passed.
    EXPECT_EQ(m.Playing(m.loopClip), 1);
    ASSERT_TRUE(m.StepUntil([&] { return m.Playing(m.loopClip) == 0; }, 2));
    EXPECT_NEAR(m.GameTime() - ended, 0.5f, 3 * kRealFrame);
    // Once stopped, the mode must let go of the source, so that a later use starts with none.
    EXPECT_EQ(m.mode->WeaponModeLoopSource(), nullptr);
}

TEST(WeaponMode, WithSoundEffectsOffTheModeIsSilent) {
    ModeArena m;
    qs::EnemyController* a = m.Enemy(1);
    m.Settle();
    m.audio->SFX = false;
    m.Trigger(WeaponStats(20, 1, 30, 6));
    m.Step(10);
    m.Pick({a});
    ASSERT_TRUE(m.StepUntil([&] { return !m.mode->Active(); }, 1));
    m.Step(5);
    int sources = 0;
    // Counts every source on the listener, whatever its clip, so a sound that was started by
    // mistake cannot hide behind a different clip.
    for (eng::Component* c : m.ears->components()) sources += dynamic_cast<eng::AudioSource*>(c) ? 1 : 0;
    EXPECT_EQ(sources, 0);
}

// The first use ends early through its only tag, yet its five seconds would run out during the
// second use. Only the second use's own expiry may end it.
TEST(WeaponMode, ASlowMotionExpiryOfAnEarlierUseDoesNotEndALaterOne) {
    ModeArena m;
    qs::EnemyController* a = m.Enemy(1);
    m.Enemy(2);
    m.Settle();
    const float first = m.RealTime();
    m.Trigger(WeaponStats(20, 1, 0, 6));
    m.Step(2);
    m.Pick({a});
    ASSERT_TRUE(m.StepUntil([&] { return !m.mode->Active(); }, 1));
    // Spreads the two starts further apart. The first use's ending delay alone, 0.02 game seconds
    // at a tenth of the speed, already takes about 0.2 real seconds, so 5.2 seconds after the
    // first start falls after its expiry and before the second's.
    m.Step(10);
    const float second = m.RealTime();
    m.Trigger(WeaponStats(20, 1, 0, 6));
    // Past the first use's five seconds, within the second's.
    ASSERT_FALSE(m.StepUntil([&] { return !m.mode->Active(); }, first + 5.2 - m.RealTime()));
    ASSERT_TRUE(m.StepUntil([&] { return !m.mode->Active(); }, 1));
    // Measured from the second trigger, so the second use gets its full five seconds and is not
    // shortened by the first.
    EXPECT_NEAR(m.RealTime() - second, 5, 2 * kRealFrame);
    EXPECT_EQ(m.mode->ExpireState(), End::Timeout);
}

// A use changes things outside the mode: the clock's scale, the music volume and a source on the
// listener. If the mode goes before the normal end, it has to undo all three, or the game would
// stay slow and quiet.
TEST(WeaponMode, AModeDestroyedMidUseGivesBackTimeScaleMusicAndLoop) {
    ModeArena m;
    m.Enemy(1);
    m.Settle();
    EndRecord end;
    end.Listen(m);
    m.Trigger(WeaponStats(20, 3, 30, 6));
    // Waits until the loop is playing, so that all three effects are in force when the mode is
    // destroyed and each check after it has something to undo.
    ASSERT_TRUE(m.StepUntil([&] { return m.mode->WeaponModeLoopSource() != nullptr; }, 1));
    ASSERT_FLOAT_EQ(m.TimeScale(), 0.1f);
    ASSERT_FLOAT_EQ(m.music, 0.3f);

    m.arena.sim->world().destroy(m.mode);
    m.Step(3);
    EXPECT_FLOAT_EQ(m.TimeScale(), 1);
    EXPECT_FLOAT_EQ(m.music, 1);
    EXPECT_EQ(m.Playing(m.loopClip), 0);
    // The slow motion's expiry, five seconds on, finds no mode to end.
    m.Step(int(6 / controller_test::kStep));
    // A use cut off this way raises neither of the end notices, so listeners must not count on one
    // for every trigger.
    EXPECT_TRUE(end.order.empty());
    EXPECT_FALSE(m.input->HasSubscribers());
}

// Covers the two gaps around the loop's delays: a start still pending when the use ends, and a
// stop still pending when the mode is destroyed. In both, no loop may be left playing.
TEST(WeaponMode, TheLoopIsNeverLeftPlayingByAnEarlyEndOrAModeGoneBeforeItsStop) {
    struct Case {
        const char* name;
        bool tagBeforeTheLoop;  // the use ends before the loop's start delay has passed
        bool destroyAfterEnd;   // the mode goes within the stop delay after the end
    };
    const Case cases[] = {
        {"an end before the loop began", true, false},
        {"destroyed between the end and the delayed stop", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModeArena m;
        qs::EnemyController* a = m.Enemy(1);
        m.Enemy(2);
        m.Settle();
        m.mode->startWeaponModeLoopDelay = 0.05f;  // half a real second in slow motion
        m.mode->stopWeaponModeLoopDelay = 0.5f;
        m.Trigger(WeaponStats(20, 1, 30, 6));
        if (!c.tagBeforeTheLoop) {
            ASSERT_TRUE(m.StepUntil([&] { return m.mode->WeaponModeLoopSource() != nullptr; }, 2));
        }
        // In the early case this comes straight after the trigger. The end follows after 0.02 game
        // seconds, before the loop's 0.05 are over, so the pending start has to be dropped.
        m.Pick({a});  // the only tag
        ASSERT_TRUE(m.StepUntil([&] { return !m.mode->Active(); }, 1));
        if (c.tagBeforeTheLoop) {
            ASSERT_EQ(m.mode->WeaponModeLoopSource(), nullptr) << "the loop had begun";
        }
        if (c.destroyAfterEnd) {
            // Makes sure the loop still plays inside its stop delay; otherwise destroying the mode
            // now would prove nothing.
            ASSERT_EQ(m.Playing(m.loopClip), 1);
            m.arena.sim->world().destroy(m.mode);
        }
        // Two seconds at full speed outlast both the 0.05 start delay and the 0.5 stop delay, so a
        // loop that starts late or never stops would be found here.
        m.Step(int(2 / controller_test::kStep));
        EXPECT_EQ(m.Playing(m.loopClip), 0);
    }
}

}  // namespace
}  // namespace weapon_mode_test
