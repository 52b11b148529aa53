// The tween and effect triggers: what a tween's start and end press and sound, how a press plays
// a target's tweens and puts the target away afterwards, chains, effects and sprite restarts.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/register_types.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/render/renderers.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/tween.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_reward_xp.hpp"
#include "frontend/frontend_tweens.hpp"

namespace {

using namespace qs;
using eng::ui::AlphaTween;

// Exercises the components that start, follow and chain tweens, particle effects and sprite
// animations. Most tests trigger one by a click message or a direct call, run a counted number of
// steps and then look at who was clicked, enabled or hidden. This counter is the usual receiver:
// it shows how often a click arrived, so both a missing and a doubled one are caught. A step lasts
// 1/64 s, so the common 0.5 s tween takes 32 steps, and the step counts are chosen just before or
// after such a boundary.
class TweenClickCounter : public eng::Behaviour {
public:
    int clicks = 0;
    void OnClick() { ++clicks; }
    static void describe(eng::TypeBuilder<TweenClickCounter>& b) { b.method("OnClick", &TweenClickCounter::OnClick); }
};

// One world with a sound listener and an object that carries a single alpha tween. The types are
// registered before the simulation is made, and the tests add the component they examine to these
// objects.
struct TweenSim {
    TweenSim() {
        register_game_types();
        eng::register_type<TweenClickCounter>("test.TweenClickCounter");
        sim = std::make_unique<eng::Sim>();
        ears = sim->world().create_object("Ears");
        ears->add<eng::AudioListener>();
        faded = sim->world().create_object("Faded");
        faded->add<eng::ui::Sprite>();
        tween = AddTween(faded);
    }
    static AlphaTween* AddTween(eng::Object* o, float duration = 0.5f) {
        auto* t = o->add<AlphaTween>();
        // Switched off at once so that it does not play by itself. The tests then read enabled()
        // as "is playing", which holds only because of this.
        t->set_enabled(false);
        t->from = 0;
        t->to = 1;
        t->duration = duration;
        return t;
    }
    TweenClickCounter* Button(const std::string& name) {
        return sim->world().create_object(name)->add<TweenClickCounter>();
    }
    // Counts the audio sources found on the listener's object, which is where the tests expect a
    // played finish sound to appear.
    int Sounds() const {
        int n = 0;
        for (eng::Component* c : ears->components()) n += dynamic_cast<eng::AudioSource*>(c) ? 1 : 0;
        return n;
    }
    // The context is matched against an object's name, so a test can tell that the warning names
    // the right object.
    int Warnings(std::string_view context) const {
        return int(std::count_if(sim->log().begin(), sim->log().end(), [&](const eng::LogRecord& r) {
            return r.level == eng::LogLevel::Warning && r.context == context;
        }));
    }
    // A tween played backward must stand at its end first, or it finishes on its first step.
    void StandAtEnd() {
        tween->play_forward();
        tween->finish_now();
    }
    std::unique_ptr<eng::Sim> sim;
    eng::Object* ears = nullptr;
    eng::Object* faded = nullptr;
    AlphaTween* tween = nullptr;
};

// The delayed list is one longer than the five waits a listener can hold. The entry at once comes
// seventh, after the dropped one, so its click also shows that the drop does not end the loop.
TEST(FrontendTweenerListener, FiveDelayedEntriesWaitTheSixthIsDroppedAndTheMinimumCountsAsNone) {
    TweenSim s;
    auto* listener = s.faded->add<FrontendTweenerListener>();
    std::vector<TweenClickCounter*> delayed;
    for (int i = 0; i < 6; ++i) {
        delayed.push_back(s.Button("Delayed" + std::to_string(i)));
        listener->triggeredOnTweenStart.push_back({delayed.back()->object().ref(), 0.5f});
    }
    TweenClickCounter* atOnce = s.Button("AtOnce");
    // A delay equal to the minimum is not a wait: the click must come in the first step and take
    // up none of the five places.
    listener->triggeredOnTweenStart.push_back({atOnce->object().ref(), FrontendTweenerListener::delayMinimum});
    s.sim->step();
    s.tween->play_forward();
    s.sim->step();
    EXPECT_EQ(atOnce->clicks, 1);
    EXPECT_EQ(s.Warnings("Faded"), 1) << "one warning naming the object";
    // Together with the step above this makes 32 steps, exactly 0.5 s, and the delayed clicks are
    // still due. Two more steps carry the count past the boundary.
    s.sim->steps(31);
    for (TweenClickCounter* c : delayed) EXPECT_EQ(c->clicks, 0);
    s.sim->steps(2);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(delayed[size_t(i)]->clicks, i < 5 ? 1 : 0) << "entry " << i;
}

// Each row counts both ends of one complete run. A direction that is not listened to must silence
// the start as well as the end.
TEST(FrontendTweenerListener, FiresOnlyForTheDirectionsItListensTo) {
    using D = FrontendTweenerListener::Direction;
    struct Row {
        D listens;
        bool forward;
        bool fires;
    };
    const Row rows[] = {{D::Both, true, true},      {D::Both, false, true},    {D::Forward, true, true},
                        {D::Forward, false, false}, {D::Reverse, true, false}, {D::Reverse, false, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(int(row.listens)) + (row.forward ? " forward" : " backward"));
        TweenSim s;
        auto* listener = s.faded->add<FrontendTweenerListener>();
        listener->firingDirection = row.listens;
        TweenClickCounter* onStart = s.Button("Start");
        TweenClickCounter* onEnd = s.Button("End");
        listener->triggeredOnTweenStart.push_back({onStart->object().ref(), 0});
        listener->triggeredOnTweenEnd.push_back({onEnd->object().ref(), 0});
        // Comes before the first step on purpose. The play and finish used to park the tween must
        // not be heard, or the backward rows would count two clicks instead of one.
        if (!row.forward) s.StandAtEnd();
        s.sim->step();
        s.tween->play(row.forward);
        // Longer than the tween's 32 steps, so the end has had its chance to fire, also in the
        // rows that expect nothing.
        s.sim->steps(40);
        EXPECT_EQ(onStart->clicks, row.fires ? 1 : 0);
        EXPECT_EQ(onEnd->clicks, row.fires ? 1 : 0);
    }
}

TEST(FrontendTweenerListener, PingPongTurnsFireTheStartAndASkippedFinishSoundsOnlyWhenAsked) {
    {
        TweenSim s;
        s.tween->style = eng::ui::TweenStyle::PingPong;
        auto* listener = s.faded->add<FrontendTweenerListener>();
        listener->fireOnPingPong = true;
        TweenClickCounter* onStart = s.Button("Start");
        listener->triggeredOnTweenStart.push_back({onStart->object().ref(), 0});
        s.sim->step();
        s.tween->play_forward();
        s.sim->steps(66);  // two turns in 1.03 s of a 0.5 s tween
        // One click for the play itself and one for each of the two turns, at 0.5 s and 1.0 s.
        EXPECT_EQ(onStart->clicks, 3);
    }

    for (bool soundOnSkip : {false, true}) {
        SCOPED_TRACE(soundOnSkip ? "sound on skip" : "silent on skip");
        TweenSim t;
        auto* l = t.faded->add<FrontendTweenerListener>();
        auto* clip = eng::make_asset<eng::AudioClip>();
        clip->length = 0.25f;
        l->tweenFinishSound = eng::AssetRef<eng::AudioClip>(clip);
        l->playFinishSoundOnSkip = soundOnSkip;
        t.sim->step();
        t.tween->play_forward();
        t.sim->step();
        // Ended by hand after one step, which is what counts as a skip. Only the
        // playFinishSoundOnSkip case may sound here.
        t.tween->finish_now();
        t.sim->step();
        EXPECT_EQ(t.Sounds(), soundOnSkip ? 1 : 0);
        // 30 steps outlast the clip's 16, so a sound from the skip is over before the next one is
        // counted.
        t.sim->steps(30);
        t.tween->play_reverse();
        // The backward run ends near step 32 and its clip lasts 16 steps more, so at step 40 the
        // sound can still be counted.
        t.sim->steps(40);  // runs out: not skipped
        EXPECT_EQ(t.Sounds(), 1);
    }
}

// The press must first wait its delay and then apply the rules for an inactive target and for the
// direction. Toggle is tried from the tween's end, where it has to turn back, hence the expected
// -1. In the row that does nothing, the sign stays at 1 because the tween is never touched.
TEST(FrontendRVButtonTween, APressPlaysTheTargetsTweensAsItsRulesSay) {
    using eng::ui::Direction;
    using eng::ui::EnableCondition;
    struct Row {
        const char* name;
        bool targetActive;
        EnableCondition ifDisabled;
        Direction direction;
        bool plays;
        float expectedStep;  // sign of the tween's step after the press
    };
    const Row rows[] = {
        {"inactive, do nothing", false, EnableCondition::DoNothing, Direction::Forward, false, 1},
        {"inactive, enable then play", false, EnableCondition::EnableThenPlay, Direction::Forward, true, 1},
        {"reverse", true, EnableCondition::DoNothing, Direction::Reverse, true, -1},
        {"toggle", true, EnableCondition::DoNothing, Direction::Toggle, true, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TweenSim s;
        eng::Object* button = s.sim->world().create_object("Button");
        auto* rv = button->add<FrontendRVButtonTween>();
        rv->tweenTarget = s.faded->ref();
        rv->ifDisabledOnPlay = row.ifDisabled;
        rv->playDirection = row.direction;
        // 0.1 s is 6.4 steps: after six the tween must still be off, and the seventh starts it.
        rv->delay.time = 0.1f;
        if (row.direction != Direction::Forward) s.StandAtEnd();
        s.faded->set_active(row.targetActive);
        s.sim->step();
        s.sim->world().send_message(button, "OnClick");
        s.sim->steps(6);
        EXPECT_FALSE(s.tween->enabled()) << "waits its delay";
        s.sim->step();
        // An inactive target may be switched on only when the press also plays it.
        EXPECT_EQ(s.faded->active_self(), row.targetActive || row.plays);
        EXPECT_EQ(s.tween->enabled(), row.plays);
        EXPECT_EQ(s.tween->amount_per_step() > 0, row.expectedStep > 0);
    }
}

// The trigger sits on the object it hides and is given no other target, so it plays its own
// object's tween. The forward run is the counter-case: it finishes too, but the object must stay
// visible.
TEST(FrontendRVButtonTween, DisableAfterReverseHidesTheTargetOnlyAfterABackwardFinishAndItsDelay) {
    for (bool forward : {false, true}) {
        SCOPED_TRACE(forward ? "forward" : "backward");
        TweenSim s;
        auto* rv = s.faded->add<FrontendRVButtonTween>();
        rv->disableWhenFinished = eng::ui::DisableCondition::DisableAfterReverse;
        rv->disableWhenFinishedDelay.time = 0.25f;
        if (!forward) s.StandAtEnd();
        s.sim->step();
        rv->Play(forward);
        EXPECT_TRUE(rv->HasTweens());
        // One step past the 32 of the tween. The 0.25 s delay adds 16, so a backward run hides the
        // object around step 48 and the 17 steps below reach 50.
        s.sim->steps(33);  // the 0.5 s tween has finished
        EXPECT_FALSE(s.tween->enabled());
        EXPECT_TRUE(s.faded->active_self());
        s.sim->steps(17);
        EXPECT_EQ(s.faded->active_self(), forward);
        // Both directions must let go of their tweens in the end, whether or not the object was
        // hidden.
        EXPECT_FALSE(rv->HasTweens());
    }
}

TEST(FrontendTweenSequence, AFinishingTweenPlaysTheNextAndTheAuxiliariesForward) {
    TweenSim s;
    eng::Object* other = s.sim->world().create_object("Other");
    AlphaTween* next = TweenSim::AddTween(other);
    AlphaTween* aux = TweenSim::AddTween(other);
    auto* sequence = s.faded->add<FrontendTweenSequence>();
    sequence->nextTween = eng::Ref<eng::ui::Tween>(next);
    // The empty second reference stands for an unfilled slot, which has to be passed over.
    sequence->auxillaryNextTweens = {eng::Ref<eng::ui::Tween>(aux), {}};
    s.sim->step();
    s.tween->play_forward();
    s.sim->steps(16);
    EXPECT_FALSE(next->enabled());
    // At step 16 the tween is only half way, so the follow-ups are still off. Finishing it by hand
    // must start them at once, with no step in between.
    s.tween->finish_now();
    EXPECT_TRUE(next->enabled());
    EXPECT_TRUE(aux->enabled());
    EXPECT_GT(aux->amount_per_step(), 0);
}

// The adapter finds out in its first step what stands beside it. With exactly one tween it is a
// tweener; with two it cannot tell which one to drive, so it claims neither and a toggle starts
// nothing.
TEST(FrontendChainableAdapter, DrivesItsOnlyTweenAndXPBarAndIsNoTweenerBesideTwo) {
    TweenSim s;
    auto* xp = s.faded->add<FrontendRewardXP>();
    auto* adapter = s.faded->add<FrontendChainableAdapter>();
    s.sim->step();
    EXPECT_TRUE(adapter->isTweener);
    EXPECT_TRUE(adapter->isXPControl);
    adapter->ToggleChainer();
    EXPECT_TRUE(s.tween->enabled());
    EXPECT_TRUE(xp->isTriggered);
    EXPECT_FALSE(xp->isSkipping);
    // A skip has to reach both parts: the tween stops and is marked as skipped, while the XP bar
    // stays triggered and is told to hurry.
    adapter->ForceSkip();
    EXPECT_FALSE(s.tween->enabled());
    EXPECT_TRUE(s.tween->skipped());
    EXPECT_TRUE(xp->isSkipping);

    eng::Object* two = s.sim->world().create_object("Two");
    TweenSim::AddTween(two);
    AlphaTween* second = TweenSim::AddTween(two);
    auto* twoAdapter = two->add<FrontendChainableAdapter>();
    s.sim->step();
    EXPECT_FALSE(twoAdapter->isTweener);
    twoAdapter->ToggleChainer();
    EXPECT_FALSE(second->enabled());
}

// The end depends on the slowest effect including its living particles, not on its emission time:
// 0.5 s of duration plus 0.25 s of lifetime gives 0.75 s, or 48 steps at most. At step 45 nothing
// may be reported; by step 47 the single report is in.
TEST(FrontendEffectsButtonTrigger, APressReportsTheEndOnceAfterTheLastEffectDies) {
    TweenSim s;
    auto* trigger = s.sim->world().create_object("Button")->add<FrontendEffectsButtonTrigger>();
    std::vector<eng::ParticleSystem*> systems;
    for (float duration : {0.25f, 0.5f}) {
        eng::Object* fx = s.sim->world().create_object("Fx");
        auto* ps = fx->add<eng::ParticleSystem>();
        ps->play_on_awake = false;
        ps->looping = false;
        ps->duration = duration;
        ps->start_lifetime = 0.25f;
        // Left inactive so that the press has to switch the object on as well as play it.
        fx->set_active(false);
        systems.push_back(ps);
        trigger->effects.emplace_back(ps);
    }
    int ends = 0;
    trigger->OnEffectsFinish = [&] { ++ends; };
    s.sim->step();
    s.sim->world().send_message(&trigger->object(), "OnClick");
    for (eng::ParticleSystem* ps : systems) {
        EXPECT_TRUE(ps->object().active_self());
        EXPECT_TRUE(ps->is_playing());
    }
    s.sim->steps(45);  // the longer one's particles still live
    EXPECT_EQ(ends, 0);
    s.sim->steps(2);
    EXPECT_EQ(ends, 1);
    s.sim->steps(20);
    EXPECT_EQ(ends, 1);
    // The callback is dropped after its one use, so a listener must set it again before another
    // press.
    EXPECT_TRUE(trigger->OnEffectsFinish.empty());
}

// The wait is drawn within half of the mean either way: 5 s gives 2.5 to 7.5 s. It counts down
// only while the animation stands still.
TEST(FrontendSpriteAnimationTrigger, RestartsANonLoopingAnimationAfterWaitsDrawnAroundTheMean) {
    TweenSim s;
    eng::Object* o = s.sim->world().create_object("Blinker");
    o->add<eng::ui::Sprite>();
    auto* animation = o->add<eng::ui::SpriteAnimation>();
    auto* trigger = o->add<FrontendSpriteAnimationTrigger>();
    s.sim->step();
    // Must be off, since a looping animation would never stop and the wait would never run.
    EXPECT_FALSE(animation->loop);
    for (int i = 0; i < 200; ++i) {
        const float wait = trigger->CalculateTimeToNextTrigger();
        ASSERT_GE(wait, 2.5f);
        ASSERT_LE(wait, 7.5f);
    }
    animation->play();
    const float before = trigger->timeToTrigger;
    s.sim->steps(10);
    EXPECT_EQ(trigger->timeToTrigger, before) << "no count while it plays";
    animation->pause();
    s.sim->steps(10);
    EXPECT_FLOAT_EQ(trigger->timeToTrigger, before - 10.0f / 64);
    // Half a step's worth of time, so the very next step passes zero. That step must restart the
    // animation from frame 0 and draw a fresh wait.
    trigger->timeToTrigger = 1.0f / 128;
    s.sim->step();
    EXPECT_TRUE(animation->is_playing());
    EXPECT_EQ(animation->frame(), 0);
    EXPECT_GE(trigger->timeToTrigger, 2.5f);
}

}  // namespace
