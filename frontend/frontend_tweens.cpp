/*
 * Drives tweens, sounds, particle effects and sprite animations from presses and from the
 * per-frame update. Most of the components poll: a press or a tween's change of state is noted,
 * and a later update acts on it once a delay has passed or the watched object has stopped. They
 * reach other buttons by sending them an OnClick message, and reach their own delayed methods by
 * name, which ties those names to the describe functions. FrontendTweenSequence is told of a
 * tween's end by a delegate instead, and FrontendChainableAdapter acts only when called.
 */
#include "frontend/frontend_tweens.hpp"

#include <fmt/format.h>

#include "engine/core/log.hpp"
#include "engine/ui/input.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_reward_xp.hpp"

namespace qs {

using eng::ui::DisableCondition;
using eng::ui::Tween;

// ---- FrontendRVButtonTween

void FrontendRVButtonTween::on_start() {
    // Play can fall back to its own object, but the code that switches the target off reads only
    // this field, so an empty one is filled in here.
    if (!tweenTarget) tweenTarget = object().ref();
}

// The delay is cleared even when the component is disabled and nothing plays, so the same press
// cannot fire a second time later.
void FrontendRVButtonTween::Fire() {
    delay.Reset();
    if (enabled()) Play(true);
}

// Collects the tweens of the target and starts those of the chosen group. An inactive target is
// left alone unless ifDisabledOnPlay asks for it to be enabled first.
void FrontendRVButtonTween::Play(bool forward) {
    eng::Object* go = tweenTarget ? tweenTarget.get() : &object();
    if (!go->active_in_hierarchy()) {
        if (ifDisabledOnPlay != eng::ui::EnableCondition::EnableThenPlay) return;
        eng::ui::set_active(go, true);
    }
    mTweens.clear();
    for (Tween* t : eng::ui::tweens_of(go, includeChildren)) mTweens.emplace_back(t);
    hasTweens_ = !mTweens.empty();
    if (!hasTweens_) {
        // With no tween to wait for, the finish is handled at once: the target is switched off
        // here without going through disableWhenFinishedDelay.
        if (disableWhenFinished != DisableCondition::DoNotDisable)
            if (eng::Object* target = tweenTarget.get()) target->set_active(false);
        return;
    }
    bool activated = false;
    for (const eng::Ref<Tween>& ref : mTweens) {
        Tween* t = ref.get();
        if (!t || t->tween_group != tweenGroup) continue;
        if (!activated && !go->active_in_hierarchy()) eng::ui::set_active(go, true);
        activated = true;
        // Toggle ignores the argument. Otherwise Reverse flips it: Play(true) gives true != true,
        // so the tween runs backwards, and Play(false) gives false != true, so it runs forwards.
        if (playDirection == eng::ui::Direction::Toggle)
            t->toggle();
        else
            t->play(forward != (playDirection == eng::ui::Direction::Reverse));
        // The rewind follows the play or toggle call, so the tween already has its new direction
        // when it is reset.
        if (resetOnPlay) t->reset_to_beginning();
    }
}

// Fires a press whose delay has run out, then watches the collected tweens for their end. The
// press comes first, so tweens started in this update are already seen by the check below.
void FrontendRVButtonTween::on_update() {
    if (delay.IsTriggered()) Fire();
    if (disableWhenFinished == DisableCondition::DoNotDisable || !hasTweens_) return;
    bool allMatch = true;
    // The cast works only while both enums give the same number to the same direction, so a change
    // to one must be made in the other.
    const auto wanted = eng::ui::Direction(int(disableWhenFinished));
    for (const eng::Ref<Tween>& ref : mTweens) {
        const Tween* t = ref.get();
        // A destroyed tween neither holds up the finish nor counts against the direction. If all
        // of them are gone, allMatch stays true and the target is switched off.
        if (!t) continue;
        // One tween still running is enough to put off the finish, and the delay below is not
        // armed until all have stopped.
        if (t->enabled()) return;
        if (t->direction() != wanted) allMatch = false;
    }
    // This line is reached on every update until the delay triggers, so it relies on Set leaving a
    // delay that is already running alone.
    disableWhenFinishedDelay.Set();
    if (!disableWhenFinishedDelay.IsTriggered()) return;
    disableWhenFinishedDelay.Reset();
    if (allMatch)
        if (eng::Object* target = tweenTarget.get()) target->set_active(false);
    // The list is dropped even when the tweens ended in the other direction and the target stays
    // on. Otherwise the same finish would be handled again on later updates.
    mTweens.clear();
    hasTweens_ = false;
}

// A press still waiting is fired now instead of being left pending. Fire checks enabled() itself,
// so Play runs only if that still holds at this point.
void FrontendRVButtonTween::on_disable() {
    if (delay.IsSet()) Fire();
}

void FrontendRVButtonTween::describe(eng::TypeBuilder<FrontendRVButtonTween>& b) {
    b.field("tweenTarget", &FrontendRVButtonTween::tweenTarget)
        .field("tweenGroup", &FrontendRVButtonTween::tweenGroup)
        .field("playDirection", &FrontendRVButtonTween::playDirection)
        .field("resetOnPlay", &FrontendRVButtonTween::resetOnPlay)
        .field("ifDisabledOnPlay", &FrontendRVButtonTween::ifDisabledOnPlay)
        .field("disableWhenFinished", &FrontendRVButtonTween::disableWhenFinished)
        .field("disableWhenFinishedDelay", &FrontendRVButtonTween::disableWhenFinishedDelay)
        .field("includeChildren", &FrontendRVButtonTween::includeChildren)
        .field("eventReceiver", &FrontendRVButtonTween::eventReceiver)
        .field("callWhenFinished", &FrontendRVButtonTween::callWhenFinished)
        .field("delay", &FrontendRVButtonTween::delay)
        .method("OnClick", &FrontendRVButtonTween::OnClick)
        .method("Play", [](FrontendRVButtonTween& t, const eng::Value& v) { t.Play(v.as_bool(true)); });
}

// ---- FrontendTweenerListener

void FrontendTweenerListener::on_start() {
    // The loop does not stop at a match, so with several tweens of the group the last one wins.
    // Without a match, a tweener assigned beforehand is kept.
    for (eng::Component* c : object().components())
        if (auto* t = dynamic_cast<Tween*>(c); t && t->tween_group == tweenGroup) tweener = eng::Ref<Tween>(t);
    delayedTriggers = {};
}

// Takes the tween's enabled state as "running" and compares it with the state seen at the previous
// update: off to on fires the start, on to off fires the end. A tween that starts and ends between
// two updates goes unnoticed.
void FrontendTweenerListener::on_update() {
    const Tween* t = tweener.get();
    if (!t) return;
    if (t->enabled()) {
        const bool forwards = t->amount_per_step() > 0;
        if (!tweenerWasEnabled) {
            tweenerWasEnabled = true;
            lastForwards = forwards;
            Fire(true);
        } else if (fireOnPingPong && forwards != lastForwards) {
            lastForwards = forwards;
            Fire(true);
        }
    } else if (tweenerWasEnabled) {
        tweenerWasEnabled = false;
        Fire(false);
    }
}

// Plays the sound first and then goes through the entries for the start or the end, after checking
// that the tween's present direction is one it listens to.
void FrontendTweenerListener::Fire(bool start) {
    const Tween* t = tweener.get();
    if (!t) return;
    const bool forwards = t->amount_per_step() > 0;
    // Forward needs a positive step (true == true) and Reverse a step that is not positive (false
    // == false), so a step of exactly zero counts as reverse.
    const bool listens = firingDirection == Direction::Both || (firingDirection == Direction::Forward) == forwards;
    if (!listens) return;
    eng::AudioClip* clip = start ? tweenStartSound.get() : tweenFinishSound.get();
    const bool onSkip = start ? playStartSoundOnSkip : playFinishSoundOnSkip;
    if (clip && (!t->skipped() || onSkip)) {
        const float soundDelay = start ? tweenStartSoundDelay : tweenFinishSoundDelay;
        // Delays up to delayMinimum, a thirtieth of a second, are not worth a timer: 0.02 plays at
        // once, while 0.05 goes through invoke.
        if (soundDelay > delayMinimum)
            invoke(start ? "PlayStartSound" : "PlayFinishSound", soundDelay);
        else
            eng::ui::play_sound(clip);
    }
    const std::vector<Triggerable>& entries = start ? triggeredOnTweenStart : triggeredOnTweenEnd;
    for (size_t i = 0; i < entries.size(); ++i) {
        // An entry may press a button that changes this list; each is read afresh.
        const Triggerable& entry = entries[i];
        if (entry.buttonDelay > delayMinimum) {
            // The index is stored and not the entry, so the button is looked up again when the
            // delay ends.
            DelayTrigger(int(i), start, entry.buttonDelay);
        } else if (eng::Object* button = entry.button.get()) {
            world().send_message(button, "OnClick");
        }
    }
}

// Invoked methods are given no argument here, so each slot has a method of its own, and the slot
// remembers which entry of which list to press. The names must match those in describe, and there
// must be one for each slot, since a missing one would be a null pointer.
void FrontendTweenerListener::DelayTrigger(int index, bool start, float delay) {
    static constexpr const char* kSlotMethods[maxDelays] = {"InvokeTrigger_0", "InvokeTrigger_1", "InvokeTrigger_2",
                                                            "InvokeTrigger_3", "InvokeTrigger_4"};
    for (int slot = 0; slot < maxDelays; ++slot) {
        Delays& d = delayedTriggers[size_t(slot)];
        if (d.isWaiting) continue;
        // The slot is claimed before the timer starts. With slots 0 and 1 waiting, the next
        // delayed entry takes slot 2 and runs InvokeTrigger_2.
        d = {true, index, start};
        invoke(kSlotMethods[slot], delay);
        return;
    }
    // Reached only when all five slots are waiting, so a sixth delayed entry is not pressed at
    // all.
    eng::Log::warning(fmt::format("more than {} delayed tween triggers at once; one is dropped", maxDelays), &object());
}

void FrontendTweenerListener::InvokeTrigger(int slot) {
    Delays& d = delayedTriggers[size_t(slot)];
    if (!d.isWaiting) return;
    // The slot is freed before the message goes out, so a button that leads to another delayed
    // trigger can use it again.
    d.isWaiting = false;
    const std::vector<Triggerable>& entries = d.mStartTriggers ? triggeredOnTweenStart : triggeredOnTweenEnd;
    // The list may have become shorter during the wait, so the stored index is checked again. If
    // the entries were replaced, the one now at that index is pressed.
    if (d.mTriggerIndex < 0 || size_t(d.mTriggerIndex) >= entries.size()) return;
    if (eng::Object* button = entries[size_t(d.mTriggerIndex)].button.get()) world().send_message(button, "OnClick");
}

// The clip is read when the delay ends, so one assigned during the wait is the one played.
void FrontendTweenerListener::PlayStartSound() { eng::ui::play_sound(tweenStartSound.get()); }

void FrontendTweenerListener::PlayFinishSound() { eng::ui::play_sound(tweenFinishSound.get()); }

void FrontendTweenerListener::Triggerable::describe(eng::TypeBuilder<Triggerable>& b) {
    b.field("button", &Triggerable::button).field("buttonDelay", &Triggerable::buttonDelay);
}

// The methods registered here include those that Fire and DelayTrigger pass to invoke by name, so
// a rename has to be made in both places.
void FrontendTweenerListener::describe(eng::TypeBuilder<FrontendTweenerListener>& b) {
    b.field("firingDirection", &FrontendTweenerListener::firingDirection)
        .field("fireOnPingPong", &FrontendTweenerListener::fireOnPingPong)
        .field("tweenStartSound", &FrontendTweenerListener::tweenStartSound)
        .field("tweenStartSoundDelay", &FrontendTweenerListener::tweenStartSoundDelay)
        .field("playStartSoundOnSkip", &FrontendTweenerListener::playStartSoundOnSkip)
        .field("tweenFinishSound", &FrontendTweenerListener::tweenFinishSound)
        .field("tweenFinishSoundDelay", &FrontendTweenerListener::tweenFinishSoundDelay)
        .field("playFinishSoundOnSkip", &FrontendTweenerListener::playFinishSoundOnSkip)
        .field("tweenGroup", &FrontendTweenerListener::tweenGroup)
        .field("triggeredOnTweenStart", &FrontendTweenerListener::triggeredOnTweenStart)
        .field("triggeredOnTweenEnd", &FrontendTweenerListener::triggeredOnTweenEnd)
        .method("InvokeTrigger_0", &FrontendTweenerListener::InvokeTrigger_0)
        .method("InvokeTrigger_1", &FrontendTweenerListener::InvokeTrigger_1)
        .method("InvokeTrigger_2", &FrontendTweenerListener::InvokeTrigger_2)
        .method("InvokeTrigger_3", &FrontendTweenerListener::InvokeTrigger_3)
        .method("InvokeTrigger_4", &FrontendTweenerListener::InvokeTrigger_4)
        .method("PlayStartSound", &FrontendTweenerListener::PlayStartSound)
        .method("PlayFinishSound", &FrontendTweenerListener::PlayFinishSound);
}

// ---- FrontendTweenSequence

void FrontendTweenSequence::on_start() {
    // The callback is bound to each tween of this object, not of its children. With two tweens on
    // the object, the end of either one starts the next tweens.
    for (Tween* t : eng::ui::tweens_of(&object(), false))
        t->add_on_finished(eng::Delegate<void()>::bind(this, &FrontendTweenSequence::CallBack));
}

void FrontendTweenSequence::CallBack() {
    if (Tween* next = nextTween.get()) next->play_forward();
    for (const eng::Ref<Tween>& aux : auxillaryNextTweens)
        if (Tween* t = aux.get()) t->play_forward();
}

void FrontendTweenSequence::describe(eng::TypeBuilder<FrontendTweenSequence>& b) {
    b.field("nextTween", &FrontendTweenSequence::nextTween)
        .field("auxillaryNextTweens", &FrontendTweenSequence::auxillaryNextTweens)
        .method("CallBack", &FrontendTweenSequence::CallBack);
}

// ---- FrontendChainableAdapter

void FrontendChainableAdapter::on_start() {
    // Counts the candidates and accepts a kind only when there is exactly one of it. With two
    // tweens it is unclear which to drive, so isTweener stays false and both are ignored. An
    // object with one tween and one bar has both driven.
    Tween* onlyTween = nullptr;
    int tweens = 0, bars = 0;
    FrontendRewardXP* onlyBar = nullptr;
    for (eng::Component* c : object().components()) {
        if (auto* t = dynamic_cast<Tween*>(c)) {
            ++tweens;
            onlyTween = t;
        } else if (auto* xp = dynamic_cast<FrontendRewardXP*>(c)) {
            ++bars;
            onlyBar = xp;
        }
    }
    isTweener = tweens == 1;
    if (isTweener) myTweener = eng::Ref<Tween>(onlyTween);
    isXPControl = bars == 1;
    if (isXPControl) myXPController = eng::Ref<FrontendRewardXP>(onlyBar);
}

void FrontendChainableAdapter::ToggleChainer() {
    if (isTweener)
        if (Tween* t = myTweener.get()) t->toggle();
    if (isXPControl)
        if (FrontendRewardXP* xp = myXPController.get()) xp->AwardXP();
}

// Ends whichever part ToggleChainer drives: the tween is finished at once and the bar is told to
// skip.
void FrontendChainableAdapter::ForceSkip() {
    if (isTweener)
        if (Tween* t = myTweener.get()) t->finish_now();
    if (isXPControl)
        if (FrontendRewardXP* xp = myXPController.get()) xp->ForceSkipping();
}

void FrontendChainableAdapter::describe(eng::TypeBuilder<FrontendChainableAdapter>& b) {
    b.method("ToggleChainer", &FrontendChainableAdapter::ToggleChainer)
        .method("ForceSkip", &FrontendChainableAdapter::ForceSkip);
}

// ---- FrontendEffectsButtonTrigger

void FrontendEffectsButtonTrigger::OnClick() {
    for (const eng::Ref<eng::ParticleSystem>& ref : effects) {
        eng::ParticleSystem* effect = ref.get();
        if (!effect) continue;
        // The object is activated before play is called, so that the effect is not started on an
        // inactive object.
        if (!effect->object().active_in_hierarchy()) eng::ui::set_active(&effect->object(), true);
        if (!effect->is_playing()) effect->play();
        playRequest = true;
    }
}

void FrontendEffectsButtonTrigger::on_update() {
    if (playRequest) {
        bool waiting = false;
        for (const eng::Ref<eng::ParticleSystem>& ref : effects) {
            eng::ParticleSystem* effect = ref.get();
            if (!effect) continue;
            if (effect->is_paused()) effect->stop();
            if (effect->is_stopped() || effect->is_paused()) waiting = true;
        }
        playRequest = waiting;
    }
    // Without a listener the end of the effects interests nobody, so the scan is skipped and
    // wasPlayingLastFrame keeps its last value.
    if (OnEffectsFinish.empty()) return;
    bool finished = true;
    for (const eng::Ref<eng::ParticleSystem>& ref : effects) {
        const eng::ParticleSystem* effect = ref.get();
        if (!effect || effect->is_alive()) {
            finished = false;
            break;
        }
    }
    // The end is reported only on the change from playing to finished. Effects that never started,
    // or an empty list, therefore report nothing.
    if (finished && wasPlayingLastFrame) {
        wasPlayingLastFrame = false;
        // The listener is copied and cleared before the call, so it hears of the end once, and a
        // listener it registers from inside the callback is not wiped afterwards.
        OnEffectsFinishDel callback = OnEffectsFinish;
        OnEffectsFinish = {};
        callback.invoke();
        return;
    }
    wasPlayingLastFrame = !finished;
}

void FrontendEffectsButtonTrigger::describe(eng::TypeBuilder<FrontendEffectsButtonTrigger>& b) {
    b.field("effects", &FrontendEffectsButtonTrigger::effects)
        .method("OnClick", &FrontendEffectsButtonTrigger::OnClick)
        .method("Cleanup", &FrontendEffectsButtonTrigger::Cleanup);
}

// ---- FrontendSpriteAnimationTrigger

float FrontendSpriteAnimationTrigger::CalculateTimeToNextTrigger() const {
    // The defaults give a wait between 2.5 and 7.5. A variation larger than the mean can give a
    // negative wait, which simply triggers at the next update with the animation idle.
    return eng::Engine::current().random().range(meanTimeToTrigger - maxVariation, meanTimeToTrigger + maxVariation);
}

void FrontendSpriteAnimationTrigger::on_start() {
    eng::ui::SpriteAnimation* animation = object().get<eng::ui::SpriteAnimation>();
    animator = eng::Ref<eng::ui::SpriteAnimation>(animation);
    // A looping animation would never stop playing, and on_update counts down only while it is
    // stopped.
    if (animation) animation->loop = false;
    timeToTrigger = CalculateTimeToNextTrigger();
}

void FrontendSpriteAnimationTrigger::on_update() {
    eng::ui::SpriteAnimation* animation = animator.get();
    // The wait runs from the end of one playback to the start of the next, so the length of the
    // animation comes on top of it.
    if (!animation || animation->is_playing()) return;
    timeToTrigger -= eng::Engine::current().clock().delta();
    if (timeToTrigger >= 0) return;
    animation->reset();
    animation->play();
    timeToTrigger = CalculateTimeToNextTrigger();
}

void FrontendSpriteAnimationTrigger::describe(eng::TypeBuilder<FrontendSpriteAnimationTrigger>& b) {
    b.field("meanTimeToTrigger", &FrontendSpriteAnimationTrigger::meanTimeToTrigger)
        .field("maxVariation", &FrontendSpriteAnimationTrigger::maxVariation)
        .method("CalculateTimeToNextTrigger", &FrontendSpriteAnimationTrigger::CalculateTimeToNextTrigger);
}

}  // namespace qs
