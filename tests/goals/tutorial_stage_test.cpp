// The tutorial's stages over the arena: the wave and weapon conditions of a start, the real-time
// timeline of a step with its slow motion and time-out, the input gate through the player's
// input, the prompts, pausing, the enemy filter and the step analytics.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analytics/core/analytics_submitter.hpp"
#include "combat/attack_parameters.hpp"
#include "combat/attack_tag.hpp"
#include "combat/combat_attack.hpp"
#include "combat/input_facade.hpp"
#include "combat/player_input.hpp"
#include "core/rv_chronomatic.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/world/world.hpp"
#include "levels/cinematic_mode.hpp"
#include "profile/customisation_player.hpp"
#include "tests/goals/tutorial_fixture.hpp"

namespace {

using namespace tutorial_test;
using Phase = qs::TutorialStage::Phase;
using Heard = std::vector<std::string>;

// A stage starts only if its wave matches when the start event arrives, so the wave number is set
// before Spawned is sent. A BindToWave of -1 matches whatever wave is running: the last two rows
// start the same stage in wave 1 and in wave 7, while a stage bound to 2 stays Inactive in wave 1.
// Each row builds its own arena, so no stage or wave number carries over.
TEST(TutorialStageStart, BindToWaveMatchesTheManagersWave) {
    struct Row {
        int bound, wave;
        bool starts;
    };
    for (const Row& row : {Row{2, 1, false}, Row{2, 2, true}, Row{-1, 1, true}, Row{-1, 7, true}}) {
        SCOPED_TRACE("bound to " + std::to_string(row.bound) + ", wave " + std::to_string(row.wave));
        TutorialArena t;
        Stage* stage = MakeStage(EventType::Spawned, {{EventType::Tap}});
        stage->BindToWave = row.bound;
        qs::TutorialManager* m = t.Make({stage});
        m->UpdateWaveNumber(row.wave);
        t.Send(EventType::Spawned);
        EXPECT_EQ(stage->State, row.starts ? Phase::Active : Phase::Inactive);
    }
}

// A weapon lesson starts only with a weapon equipped and uses left for it. The four profiles take
// away one condition at a time: no profile component, a profile without a weapon, a weapon without
// uses, and both present. A lesson that can't start must not swallow the event, which is why a
// second stage waits for the same Spawned.
TEST(TutorialStageStart, AWeaponLessonNeedsAnArmedGun) {
    enum class Profile { None, Unarmed, NoAmmo, Armed };
    for (Profile p : {Profile::None, Profile::Unarmed, Profile::NoAmmo, Profile::Armed}) {
        SCOPED_TRACE(int(p));
        TutorialArena t;
        if (p != Profile::None) {
            auto* profile = t.sim.world()
                                .create_object(std::string(qs::CustomisationPlayer::ObjectName))
                                ->add<qs::CustomisationPlayer>();
            // The stage can find the profile only through the persistent instance. If adding the
            // component did not register it, the Unarmed and NoAmmo rows would repeat the None row
            // and still pass.
            ASSERT_NE(qs::CustomisationPlayer::GetPersistentInstance(), nullptr);
            if (p == Profile::NoAmmo) profile->equippedWeapon().weaponTag = "Pistol";  // no uses held
            if (p == Profile::Armed) {
                ASSERT_TRUE(profile->AcceptWeaponLevel("Pistol", 0, "", 4, true));
                // This states the precondition of the Armed row, so that a failed equip shows here
                // and not as a stage that refuses to start.
                ASSERT_TRUE(profile->HasEquippedWeapon() && profile->HasEquippedWeaponAmmo());
            }
        }
        // Awaiting GunModeStarted is what makes this stage a weapon lesson, as the assertion below
        // confirms. It is listed before the plain tap stage and starts on the same event, so it is
        // offered the event first and the outcome shows whether it was passed over.
        Stage* gun = MakeStage(EventType::Spawned, {{EventType::GunModeStarted}});
        Stage* next = MakeStage(EventType::Spawned, {{EventType::Tap}});
        ASSERT_TRUE(gun->IsWeaponTutorial());
        qs::TutorialManager* m = t.Make({gun, next});
        t.Send(EventType::Spawned);
        const bool armed = p == Profile::Armed;
        EXPECT_EQ(gun->State, armed ? Phase::Active : Phase::Inactive);
        EXPECT_EQ(next->State, armed ? Phase::Inactive : Phase::Active);
        EXPECT_EQ(m->activeTutorialStage, armed ? gun : next) << "otherwise the next stage is offered the event";
        EXPECT_EQ(m->IsWeaponTutorialActiveNow(), armed);
    }
}

// The filter is compared with the enemy's parameters asset. It can hold back a stage waiting for
// punch or kick distance, but the intro distance starts its stage even for a Brute filtered to
// Thug, and an empty filter accepts any kind.
TEST(TutorialStageStart, TheEnemyFilterAppliesToDistanceEventsOnly) {
    struct Row {
        const char* name;
        EventType type;
        const char* kind;  // the enemy's parameters asset
        const char* filter;
        bool starts;
    };
    const Row rows[] = {
        {"punch distance, another kind", EventType::EnemyInPunchDistance, "Brute", "Thug", false},
        {"punch distance, that kind", EventType::EnemyInPunchDistance, "Thug", "Thug", true},
        {"kick distance left, another kind", EventType::EnemyInKickDistanceLeft, "Brute", "Thug", false},
        {"intro distance ignores the filter", EventType::EnemyInIntroDistance, "Brute", "Thug", true},
        {"no filter", EventType::EnemyInDistance, "Brute", "", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both kinds are bare assets of the same type, so the asset's name is all that tells a
        // Brute from a Thug here.
        TutorialArena t({{"assets/enemies/Brute.json", R"({"type":"enemies.EnemyParameters"})"},
                         {"assets/enemies/Thug.json", R"({"type":"enemies.EnemyParameters"})"}});
        qs::EnemyController* enemy = t.arena.Spawn("Grunt", 1);
        // The enemy is spawned as a Grunt, which no row filters for, and then gets the row's
        // parameters. A match can therefore come only from the parameters asset and not from the
        // spawned kind. The cast is needed because content hands out const assets while the field
        // takes a mutable pointer.
        enemy->EnemyParameters = const_cast<qs::EnemyParameters*>(
            t.sim.content()->asset<qs::EnemyParameters>(std::string("enemies/") + row.kind));
        ASSERT_TRUE(enemy->EnemyParameters);
        Stage* stage = MakeStage(row.type, {{EventType::Tap}});
        stage->stringParamsToMatch = row.filter;
        t.Make({stage});
        // A distance event carries the enemy's object, and the filter reaches the parameters
        // through it.
        t.Send(row.type, enemy->object().ref());
        EXPECT_EQ(stage->State, row.starts ? Phase::Active : Phase::Inactive);
    }
}

// ---------------------------------------------------------------------------------------------
// The timeline

TEST(TutorialStageTimeline, APromptSlowMotionAndATimeOutInRealSeconds) {
    // One step is followed from start to time-out: event, prompt with effect and sound, slow
    // motion, time-out, saving, analytics and clean-up. Times are measured from
    // timeTutorialStarted with the real clock, since the scaled clock runs at a twentieth of the
    // speed for most of the test.
    TutorialArena t;
    // The position is off the origin so that the effect's place shows it is relative to the
    // player: (2, 0, 0.5) plus an offset of (3, 1, 1) gives the (5, 1, 1.5) expected below.
    t.arena.player->set_position({2, 0, 0.5f});
    Stage* stage = MakeStage(EventType::Spawned, {{EventType::Tap, {}, TapSide::Right, 3}});
    stage->effectsToSpawn = {eng::TemplateRef(t.sim.content()->find_template("TapFx"))};
    auto* clip = const_cast<eng::AudioClip*>(t.sim.content()->asset<eng::AudioClip>("tutorial/Clip0"));
    stage->TutorialAudio = {clip};
    // The time-scaling object must not exist yet. It is looked up again after the prompt, which
    // shows that the slow motion creates it on demand.
    ASSERT_EQ(t.sim.world().find("_RVChrono"), nullptr);
    // Steps are reported only while this flag is set; without it the single event expected after
    // the time-out would not be submitted.
    qs::AnalyticsSubmitter::StartTutorialActive() = true;
    qs::TutorialManager* m = t.Make({stage});
    t.Send(EventType::Spawned);
    const double started = stage->timeTutorialStarted;
    // The start event alone shows nothing. The prompt is raised by a later frame, so the loop
    // below has to step the arena.
    EXPECT_TRUE(t.heard.empty());

    while (t.heard.empty() && t.Now() < started + 1) t.Step();
    // A prompt can appear only on a frame, hence the tolerance of one frame of 1/64 s. The delay
    // of 0.05 s lies between three frames (0.047 s) and four (0.0625 s), so it is seen slightly
    // late.
    EXPECT_NEAR(t.Now() - started, 0.05, 1.0 / 64 + 1e-9) << "the first prompt comes 0.05 s after the start";
    EXPECT_EQ(t.heard, (Heard{"tap 0"}));
    const std::vector<eng::Object*> effects = t.Effects();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->position(), (eng::Vec3{5, 1, 1.5f}));
    EXPECT_EQ(stage->spawnPoint, (eng::Vec3{5, 1, 1.5f}));
    const eng::AudioSource* played = t.sim.world().find("Ears")->get<eng::AudioSource>();
    ASSERT_NE(played, nullptr);
    EXPECT_TRUE(played->is_playing());
    ASSERT_NE(t.sim.world().find("_RVChrono"), nullptr);
    t.Step(2);
    EXPECT_FLOAT_EQ(t.Scale(), 0.05f);

    // Five real seconds after the step began, whatever the scale, the stage has timed out.
    qs::AnalyticsSubmitter::Submitted().clear();
    // The saved text and the submitted events are both emptied before the wait, so that what is
    // found afterwards was written by the time-out and not by the start.
    t.sim.prefs().set_string("TutorialState", "");
    while (stage->State == Phase::Active && t.Now() < started + 10) t.Step();
    // On the scaled clock five seconds at 5 % speed would take 100 real ones, and the loop gives
    // up at 10. The tolerance also settles where counting begins: from the prompt it would end
    // near 5.05 s, more than a frame too late.
    EXPECT_NEAR(t.Now() - started, 5, 1.0 / 64 + 1e-9);
    EXPECT_EQ(m->activeTutorialStage, nullptr);
    EXPECT_EQ(t.FsmHeard("OnTutorialFinished"), 1);
    EXPECT_NE(t.Saved().find("Completed|True|Index|0"), std::string::npos) << "saved Done";
    // A timed-out step goes through the same finish as a successful one: it is saved as completed
    // and reported once under its usual name. Only the last attribute, timed_out, tells the two
    // apart.
    ASSERT_EQ(qs::AnalyticsSubmitter::Submitted().size(), 1u);
    const qs::RecordedAnalyticsEvent& sent = qs::AnalyticsSubmitter::Submitted()[0];
    EXPECT_EQ(sent.name, "Tutorial.Tap_Tutorial_Action");
    EXPECT_EQ(sent.attributes.back(), (std::pair<std::string, std::string>{"timed_out", "True"}));
    t.Step(2);
    EXPECT_FLOAT_EQ(t.Scale(), 1.0f);
    EXPECT_TRUE(t.Effects().empty()) << "the effect goes with the step";
}

TEST(TutorialStageTimeline, WithoutATimeOutTheSlowMotionLastsAndNothingEnds) {
    TutorialArena t;
    Stage* stage = MakeStage(EventType::Spawned, {{EventType::Tap, {}, TapSide::Right, 3}});
    // A Timeout of 0 means no time-out, not an immediate one. Stages that leave the field alone
    // end after five seconds, as the test above shows.
    stage->Timeout = 0;
    t.Make({stage});
    t.Send(EventType::Spawned);
    // A delay of 3 would have ended after 60 real seconds at 5 % speed.
    t.RunFor(100);
    EXPECT_EQ(stage->State, Phase::Active);
    EXPECT_FLOAT_EQ(t.Scale(), 0.05f);
}

// The two other slowdown types are checked from prompt to success. With Pause the scale is 0, yet
// the prompt still arrives, because its delay runs in real time. With None the scale stays 1 and
// the barricade prompt is heard in place of the tap prompt.
TEST(TutorialStageTimeline, ThePauseStageFreezesTimeAndNoneLeavesIt) {
    for (auto [type, scale] :
         {std::pair{Stage::SlowdownType::Pause, 0.0f}, std::pair{Stage::SlowdownType::None, 1.0f}}) {
        SCOPED_TRACE(int(type));
        TutorialArena t;
        Stage* stage = MakeStage(EventType::Spawned, {{EventType::Tap}});
        stage->slowdownType = type;
        t.Make({stage});
        t.Send(EventType::Spawned);
        // A tenth of a second is enough to pass the 0.05 s before the first prompt; many tests
        // here use it for that.
        t.RunFor(0.1);
        EXPECT_FLOAT_EQ(t.Scale(), scale);
        EXPECT_EQ(t.heard, (Heard{type == Stage::SlowdownType::None ? "barricade" : "tap 0"}));
        t.Send(EventType::Tap, qs::Facing::Right);
        EXPECT_EQ(stage->State, Phase::Done);
        // No frame is stepped between the tap and this check, so the success itself must restore
        // the scale. Under Pause it goes from 0 to 1 within the Send.
        EXPECT_FLOAT_EQ(t.Scale(), 1.0f);
    }
}

// ---------------------------------------------------------------------------------------------
// The gate

TEST(TutorialStageGate, ASwipeStepLetsOnlyItsSideThrough) {
    // While a step is awaited, the player's gestures are judged against it: those that fit go on
    // as events, the others are counted and dropped. AnyRight accepts Right, DownRight and
    // UpRight, so five of the eight swipes and both taps are refused.
    TutorialArena t;
    Stage* stage = MakeStage(EventType::Spawned, {{EventType::Swipe, {Swipe::AnyRight}}});
    stage->Timeout = 0;
    t.Make({stage});
    t.Send(EventType::Spawned);
    t.RunFor(0.1);
    EXPECT_EQ(t.heard, (Heard{"swipe 0", "swipe 3", "swipe 4"}));
    ASSERT_FLOAT_EQ(t.Scale(), 0.05f);

    // The start event has been delivered too, so the list is emptied to leave only what the
    // gestures produce.
    t.delivered.clear();
    using S = qs::SwipeType;
    // All in one frame, so that every gesture meets the awaited step.
    for (S s : {S::Down, S::Up, S::Left, S::UpLeft, S::DownLeft, S::Right, S::DownRight, S::UpRight})
        t.input->OnSwipeBegin(s);
    // The two taps fall on opposite sides of the screen, one for each slot of BadTapsDirection. A
    // swipe step refuses both.
    t.input->OnTapDetected({1000, 100});
    t.input->OnTapDetected({100, 100});
    // The refusals are already counted before any frame is stepped, so judging happens as the
    // gesture comes in, while the passing swipes are delivered by the Step below. The slots run R,
    // DR, D, DL, L, UL, U, UR: the zeros at 0, 1 and 7 are the three accepted directions.
    EXPECT_EQ(stage->BadSwipesDirection, (std::array<int, 8>{0, 0, 1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(stage->BadSwipesSum, 5);
    EXPECT_EQ(stage->BadTapsDirection, (std::array<int, 2>{1, 1}));
    EXPECT_EQ(stage->BadTapsSum, 2);
    t.Step();
    std::vector<S> passed;
    for (const auto& e : t.delivered) {
        EXPECT_NE(e->type, EventType::Tap) << "no tap went through";
        if (e->type == EventType::Swipe) passed.push_back(std::any_cast<S>(e->additionalInfo));
    }
    // All three swipes arrive although the first is enough to finish the step, because they were
    // let through while it was still awaited. The order of the gestures is kept.
    EXPECT_EQ(passed, (std::vector<S>{S::Right, S::DownRight, S::UpRight}));
    EXPECT_GT(t.attacksStarted, 0) << "a passing swipe becomes an attack";
    EXPECT_EQ(stage->State, Phase::Done);
    EXPECT_EQ(t.heard.back(), "finish");
    EXPECT_NE(t.Saved().find("Completed|True|Index|0"), std::string::npos);
    t.Step(2);
    EXPECT_FLOAT_EQ(t.Scale(), 1.0f) << "success cancels the slow motion";
}

// With no side to point at, a step facing Any raises no prompt and leaves spawnPoint at its zero
// default. The gate still works: a tap on either side counts as right, so nothing is added to the
// bad taps.
TEST(TutorialStageGate, ATapStepFacingAnyPassesBothSidesWithoutAPrompt) {
    TutorialArena t;
    Stage* stage = MakeStage(EventType::Spawned, {{EventType::Tap, {}, TapSide::Any}});
    t.Make({stage});
    t.Send(EventType::Spawned);
    t.RunFor(0.1);
    EXPECT_TRUE(t.heard.empty());
    t.delivered.clear();
    t.input->OnTapDetected({1000, 100});
    t.input->OnTapDetected({100, 100});
    EXPECT_EQ(stage->BadTapsSum, 0);
    t.Step();
    int taps = 0;
    for (const auto& e : t.delivered) taps += e->type == EventType::Tap;
    // The first delivered tap finishes the stage, and the second, accepted in the same frame,
    // still gets through.
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(stage->spawnPoint, (eng::Vec3{0, 0, 0}));
    EXPECT_EQ(stage->State, Phase::Done);
}

// ---------------------------------------------------------------------------------------------
// Steps, pauses

TEST(TutorialStageSteps, TheNextPromptWaitsItsDelayAndAPauseDoesNotHoldIt) {
    // The delay before a second prompt runs on during a pause. Unpaused, "tap 1" comes one second
    // after the first success. Paused for two seconds, the delay is long over at the resume, so
    // the prompt comes with the next frame and not a second later.
    for (bool pause : {false, true}) {
        SCOPED_TRACE(pause ? "paused past the delay" : "not paused");
        TutorialArena t;
        Stage* stage = MakeStage(EventType::Spawned, {{EventType::Tap}, {EventType::Tap, {}, TapSide::Left}});
        // The one second is far longer than a frame, so the waiting prompt can be told from an
        // immediate one, and the time-out is off so that it can't end the stage meanwhile.
        stage->NextDisplayDelay = 1;
        stage->Timeout = 0;
        qs::TutorialManager* m = t.Make({stage});
        t.Send(EventType::Spawned);
        t.RunFor(0.1);
        t.Send(EventType::Tap, qs::Facing::Right);
        const double succeeded = t.Now();
        EXPECT_EQ(t.heard, (Heard{"tap 0", "finish"}));
        // Progress is the index of the awaited step: after the first of two successes it is 1 and
        // the stage goes on.
        EXPECT_EQ(stage->Progress, 1);
        if (pause) {
            m->PauseTutorial(true);
            t.RunFor(2);
            EXPECT_EQ(t.heard.back(), "hide");
            m->PauseTutorial(false);
            EXPECT_EQ(t.heard.back(), "hide") << "not at the resume itself";
            // Input is rested by every resume tested here, even when no prompt was on screen to
            // bring back. This stage does not set DisableInputFor, and its default rest is over
            // within the tenth of a second run below.
            EXPECT_TRUE(qs::InputFacade::Instance()->InputDisabled()) << "input rests after a resume here too";
            t.Step();
            EXPECT_EQ(t.heard.back(), "tap 1") << "at the first frame after resuming";
            t.RunFor(0.1);
            EXPECT_FALSE(qs::InputFacade::Instance()->InputDisabled());
            // The paused round has nothing left to time; the measurement after this branch is for
            // the unpaused one.
            continue;
        }
        while (t.heard.back() != "tap 1" && t.Now() < succeeded + 3) t.Step();
        EXPECT_NEAR(t.Now() - succeeded, 1, 1.0 / 64 + 1e-9);
    }
}

// Pausing a prompt already on screen hides it and drops the slow motion but keeps the effect.
// Resuming shows the prompt at once, unlike a prompt still waiting for its delay, and rests the
// input for DisableInputFor before the slow motion is checked again.
TEST(TutorialStageSteps, PausingHidesThePromptAndResumingBringsItBack) {
    TutorialArena t;
    qs::InputFacade* input = qs::InputFacade::Instance();
    Stage* stage = MakeStage(EventType::Spawned, {{EventType::Tap, {}, TapSide::Right, 3}});
    stage->effectsToSpawn = {eng::TemplateRef(t.sim.content()->find_template("TapFx"))};
    stage->DisableInputFor = 0.25f;
    qs::TutorialManager* m = t.Make({stage});
    t.Send(EventType::Spawned);
    const double started = stage->timeTutorialStarted;
    t.RunFor(1);
    ASSERT_FLOAT_EQ(t.Scale(), 0.05f);

    m->PauseTutorial(true);
    t.Step(2);
    EXPECT_FLOAT_EQ(t.Scale(), 1.0f) << "the slow motion is dropped";
    EXPECT_EQ(t.heard.back(), "hide");
    EXPECT_EQ(t.Effects().size(), 1u) << "the effect stays";
    t.RunFor(3);
    m->PauseTutorial(false);
    EXPECT_EQ(t.heard.back(), "tap 0");
    // Bringing the prompt back must not run the whole display again, or each pause would leave
    // another effect in the world.
    EXPECT_EQ(t.Effects().size(), 1u) << "no second effect";
    EXPECT_TRUE(input->InputDisabled());
    const double resumed = t.Now();
    while (input->InputDisabled() && t.Now() < resumed + 1) t.Step();
    EXPECT_NEAR(t.Now() - resumed, 0.25, 1.0 / 64 + 1e-9) << "input rests, then comes back";
    t.Step(2);
    EXPECT_FLOAT_EQ(t.Scale(), 0.05f);

    // The three paused seconds do not count towards the five of the time-out.
    while (stage->State == Phase::Active && t.Now() < started + 20) t.Step();
    // Five seconds of time-out plus the pause, which is two frames and three seconds long (about
    // 3.03 s), gives about 8.03 s. Had the pause counted, the stage would have ended at the resume
    // or soon after.
    EXPECT_NEAR(t.Now() - started, 8.05, 0.05);
}

TEST(TutorialStageSteps, AStepEndingWhileInputRestsGivesItBack) {
    TutorialArena t;
    qs::InputFacade* input = qs::InputFacade::Instance();
    Stage* stage = MakeStage(EventType::Spawned, {{EventType::Tap, {}, TapSide::Right, 3}});
    // A rest of five seconds can't run out during the test, so input that is back at the end was
    // given back by the finished step. The tap is sent as an event and not through the player's
    // input, which is off at that moment.
    stage->DisableInputFor = 5;
    qs::TutorialManager* m = t.Make({stage});
    t.Send(EventType::Spawned);
    t.RunFor(0.5);
    m->PauseTutorial(true);
    m->PauseTutorial(false);
    ASSERT_TRUE(input->InputDisabled());
    t.Send(EventType::Tap, qs::Facing::Right);
    EXPECT_EQ(stage->State, Phase::Done);
    EXPECT_FALSE(input->InputDisabled());
}

// An attack step succeeds when at least one of its tags is the very same asset as one of the
// attack's tags. An empty list on either side matches nothing, so a step without tags does not
// accept every attack.
TEST(TutorialStageSteps, AnAttackStepWaitsForOneOfItsTagsByIdentity) {
    // Tags by number: a jab, a kick and a tag like the jab that is another asset.
    enum Tag { Jab, Kick, Lookalike };
    using Tags = std::vector<Tag>;
    struct Row {
        const char* name;
        Tags wanted;   // the step's eventTags
        Tags attack;   // the attack parameters' TagsNew
        bool contact;  // the event carries the attack's contact
        bool succeeds;
    };
    const Row rows[] = {
        {"the one tag", {Jab}, {Jab}, true, true},
        {"one of the attack's tags", {Jab}, {Kick, Jab}, true, true},
        {"one of the step's tags", {Kick, Jab}, {Jab}, true, true},
        {"another tag", {Jab}, {Kick}, true, false},
        {"an equal tag that is another asset", {Jab}, {Lookalike}, true, false},
        {"an untagged attack", {Jab}, {}, true, false},
        {"a step without tags", {}, {Jab}, true, false},
        {"no contact with the event", {Jab}, {Jab}, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TutorialArena t;
        // The three tags are made alike and given no contents, so only their addresses differ. The
        // enum values are the indices into this array: Jab is 0, Kick 1 and Lookalike 2.
        qs::AttackTag* made[] = {eng::make_asset<qs::AttackTag>(), eng::make_asset<qs::AttackTag>(),
                                 eng::make_asset<qs::AttackTag>()};
        const auto refs = [&made](const Tags& tags) {
            std::vector<eng::AssetRef<qs::AttackTag>> out;
            for (Tag tag : tags) out.push_back(made[tag]);
            return out;
        };
        Stage* stage = MakeStage(EventType::Spawned, {{EventType::Attack}});
        stage->successEvents[0]->eventTags = refs(row.wanted);
        // Without a time-out, Done can come only from the attack event.
        stage->Timeout = 0;
        t.Make({stage});
        t.Send(EventType::Spawned);
        t.RunFor(0.1);
        ASSERT_EQ(stage->State, Phase::Active);

        qs::AttackParameters* parameters = controller_test::MakeAttack({0.1f});
        parameters->TagsNew = refs(row.attack);
        // The attack has no target and its contact no object; the tags are reached through the
        // contact alone.
        auto attack = std::make_shared<qs::CombatAttack>(parameters, t.arena.player->ref(), eng::Ref<eng::Object>());
        const qs::CombatContactPtr contact = attack->Share(attack->AddContact(eng::Ref<eng::Object>(), nullptr));
        // The event's payload is a contact pointer, or an empty std::any in the last row. The
        // empty one must leave the step waiting.
        t.Send(EventType::Attack, row.contact ? std::any(contact) : std::any());
        EXPECT_EQ(stage->State, row.succeeds ? Phase::Done : Phase::Active);
    }
}

// However a stage is stopped, it must return the input it was resting, since its own timer will no
// longer do so. The rows cover skipping, clearing, a scene load and loading a saved state, whether
// completed or not.
TEST(TutorialStageSteps, AStageStoppedWhileInputRestsGivesItBack) {
    struct Row {
        const char* name;
        std::function<void(TutorialArena&, qs::TutorialManager&)> stop;
        bool cinematic;  // on while the stage stops: input stays off
    };
    const Row rows[] = {
        {"nextTutorial", [](TutorialArena&, qs::TutorialManager& m) { m.nextTutorial(); }, false},
        {"Clear", [](TutorialArena&, qs::TutorialManager& m) { m.Clear(); }, false},
        {"a single scene load", [](TutorialArena& t, qs::TutorialManager&) { t.sim.load_scene_now("Empty"); }, false},
        {"a loaded text saying not completed",
         [](TutorialArena& t, qs::TutorialManager& m) {
             t.sim.prefs().set_string("TutorialState", "Version|4|Stage||Completed|False|Index|0");
             m.Load();
         },
         false},
        {"a loaded text saying completed",
         [](TutorialArena& t, qs::TutorialManager& m) {
             t.sim.prefs().set_string("TutorialState", "Version|4|Stage||Completed|True|Index|0");
             m.Load();
         },
         false},
        {"nextTutorial in cinematic mode", [](TutorialArena&, qs::TutorialManager& m) { m.nextTutorial(); }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TutorialArena t;
        qs::InputFacade* input = qs::InputFacade::Instance();
        Stage* stage = MakeStage(EventType::Spawned, {{EventType::Tap, {}, TapSide::Right, 3}});
        // The rest outlasts the half second run after the stop by far, so enabled input there
        // can't be the rest ending by itself.
        stage->DisableInputFor = 5;
        qs::TutorialManager* m = t.Make({stage});
        t.Send(EventType::Spawned);
        t.RunFor(0.5);
        m->PauseTutorial(true);
        m->PauseTutorial(false);
        ASSERT_TRUE(input->InputDisabled());
        int token = 0;
        qs::CinematicMode& cinematic = qs::Singleton<qs::CinematicMode>::Instance();
        // Cinematic mode is switched on after the rest began and before the stop, so two reasons
        // hold the input off at once. The stage may withdraw only its own: input must stay
        // disabled in this row. The same token address goes to the call that ends the mode.
        if (row.cinematic) cinematic.SetCinematicMode(true, &token);
        row.stop(t, *m);
        // Some ways of stopping complete the stage and others reset it, so the check only rules
        // out that it is still running.
        EXPECT_NE(stage->State, Phase::Active);
        t.RunFor(0.5);
        // The pointer was taken before the stop. If the load had replaced the input, a new one
        // that was never disabled could make the next check pass for the wrong reason.
        ASSERT_EQ(qs::InputFacade::Instance(), input) << "the same input across the load";
        EXPECT_EQ(input->InputDisabled(), row.cinematic);
        if (row.cinematic) cinematic.SetCinematicMode(false, &token);
    }
}

// ---------------------------------------------------------------------------------------------
// Analytics

TEST(TutorialStageAnalytics, EachFinishedStepReportsItsKind) {
    using Attrs = std::vector<std::string>;
    // A row gives the awaited step, the payload that fulfils it and the expected events, each as a
    // name and its attribute ids in order. An empty list, as for Spawned, means that the step is
    // not reported.
    struct Row {
        const char* name;
        Step step;
        std::any gesture;
        std::vector<std::pair<std::string, Attrs>> sent;
    };
    const Attrs five = {"session_id", "time_taken", "bad_taps", "bad_swipes", "timed_out"};
    // The direction event replaces the single bad_swipes with one attribute per direction, making
    // eleven: three before, seven directions and timed_out. Only the named direction is left out,
    // so for AnyLeft the list drops L but keeps UL and DL.
    const auto dirs = [](std::vector<std::string> d) {
        Attrs out = {"session_id", "time_taken", "bad_taps"};
        for (const std::string& x : d) out.push_back("bad_swipes_" + x);
        out.push_back("timed_out");
        return out;
    };
    const Row rows[] = {
        {"swipe down",
         {EventType::Swipe, {Swipe::Down}},
         qs::SwipeType::Down,
         {{"Tutorial.Swipe_Tutorial_Action", five},
          {"Tutorial.Swipe_Tutorial_Action_Down", dirs({"R", "DR", "DL", "L", "UL", "U", "UR"})}}},
        {"swipe any left",
         {EventType::Swipe, {Swipe::AnyLeft}},
         qs::SwipeType::Left,
         {{"Tutorial.Swipe_Tutorial_Action", five},
          {"Tutorial.Swipe_Tutorial_Action_AnyLeft", dirs({"R", "DR", "D", "DL", "UL", "U", "UR"})}}},
        {"tap", {EventType::Tap}, qs::Facing::Right, {{"Tutorial.Tap_Tutorial_Action", five}}},
        {"pickup", {EventType::Pickup}, {}, {{"Tutorial.Tap_Tutorial_Action", five}}},
        {"gun mode", {EventType::GunModeStarted}, {}, {{"Tutorial.Tap_Tutorial_Action", five}}},
        {"spawned", {EventType::Spawned}, {}, {}},
    };
    // Outside the tutorial phase the same steps finish in the same way but submit nothing.
    for (bool phase : {true, false}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (phase ? "" : ", after the tutorial phase"));
            TutorialArena t;
            // The step comes second, after a walk-in, so that a gun step is not a weapon lesson
            // (which would need an armed gun to start).
            Stage* stage = MakeStage(EventType::BarricadeAppeared, {{EventType::Spawned}, row.step});
            t.Make({stage});
            t.Send(EventType::BarricadeAppeared);
            t.RunFor(0.1);
            t.Send(EventType::Spawned);
            ASSERT_EQ(stage->Progress, 1);
            // This run is the step's own time. About as much passed before the first step
            // succeeded, so a time counted from the start of the stage would read 0.2 and not the
            // 0.1 expected below.
            t.RunFor(0.1);
            // Each direction gets its own number, so a swapped slot would show. The sums are set
            // apart from them on purpose of telling the sources apart: the directions add up to
            // 108, while the reported sum must be 4.
            stage->BadSwipesDirection = {10, 11, 12, 13, 14, 15, 16, 17};
            stage->BadTapsSum = 3;
            stage->BadSwipesSum = 4;
            qs::AnalyticsSubmitter::StartTutorialActive() = phase;
            qs::AnalyticsSubmitter::Submitted().clear();
            qs::AnalyticsSubmitter::SessionID() = "7";
            t.Send(row.step.type, row.gesture);
            ASSERT_EQ(stage->State, Phase::Done);
            const auto& submitted = qs::AnalyticsSubmitter::Submitted();
            // The sizes are asserted first because the loop indexes the row's list by the
            // submitted events.
            ASSERT_EQ(submitted.size(), phase ? row.sent.size() : 0u);
            for (size_t i = 0; i < submitted.size(); ++i) {
                EXPECT_EQ(submitted[i].name, row.sent[i].first);
                Attrs ids;
                for (const auto& [id, value] : submitted[i].attributes) ids.push_back(id);
                EXPECT_EQ(ids, row.sent[i].second);
                EXPECT_EQ(submitted[i].attributes[0].second, "7");
                EXPECT_EQ(submitted[i].attributes[1].second, "0.1") << "time taken in tenths";
                EXPECT_EQ(submitted[i].attributes[2].second, "3");
                EXPECT_EQ(submitted[i].attributes.back().second, "False");
            }
            if (submitted.size() == 2) {
                // The seven directions carry their own counts, the expected one left out.
                const auto& any = submitted[1].attributes;
                EXPECT_EQ(any[3].second, "10");
                // The directions start at attribute 3 with R. For a Down step the list is R, DR,
                // DL, so attribute 5 is slot 3 with 13; for AnyLeft it is R, DR, D, so attribute 5
                // is slot 2 with 12.
                EXPECT_EQ(any[5].second, row.step.swipes[0] == Swipe::Down ? "13" : "12");
            } else if (submitted.size() == 1) {
                EXPECT_EQ(submitted[0].attributes[3].second, "4");
            }
        }
    }
}

}  // namespace
