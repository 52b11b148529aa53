#include "hud/hud_trigger_tween.hpp"

#include <algorithm>

#include "core/scene_helpers.hpp"
#include "engine/render/renderers.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/tween.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/engine.hpp"

namespace qs {

namespace {

using TriggerTweenFinishHandler = eng::Delegate<void()>;

float TriggerTweenRealNow() { return eng::Engine::current().clock().unscaled_time(); }

// Whether `link` is met again on the way from `head` to it, `steps` links on: then the chain
// loops and the walk ends there. Chains are a handful of links, so walking again costs less
// than a set would.
bool TriggerTweenSeenBefore(const HUDTriggerTween* head, const HUDTriggerTween* link, int steps) {
    for (const HUDTriggerTween* seen = head; seen && steps > 0; seen = seen->nextTween.get(), --steps)
        if (seen == link) return true;
    return false;
}

}  // namespace

// ---- the chain -------------------------------------------------------------------------------

void HUDTriggerTween::TakeTween() {
    if (!myTween) myTween = eng::Ref<eng::ui::Tween>(object().get<eng::ui::Tween>());
    eng::ui::Tween* tween = myTween.get();
    if (!tween || listening_) return;
    tween->add_on_finished(TriggerTweenFinishHandler::bind(this, &HUDTriggerTween::Finish));
    listening_ = true;
}

void HUDTriggerTween::on_create() { TakeTween(); }

void HUDTriggerTween::Trigger() {
    // A link can be triggered before its object first wakes.
    TakeTween();
    if (eng::ui::Tween* tween = myTween.get()) tween->set_enabled(true);
}

void HUDTriggerTween::Finish() {
    if (HUDTriggerTween* next = nextTween.get()) next->Trigger();
    if (eng::ui::Tween* tween = myTween.get(); tween && listening_)
        tween->remove_on_finished(TriggerTweenFinishHandler::bind(this, &HUDTriggerTween::Finish));
    listening_ = false;
    finished = true;
}

bool HUDTriggerTween::IsFinished() const {
    int steps = 0;
    for (const HUDTriggerTween* link = this; link; link = link->nextTween.get(), ++steps) {
        if (TriggerTweenSeenBefore(this, link, steps)) break;
        if (!link->finished) return false;
    }
    return true;
}

void HUDTriggerTween::SkipToEnd() {
    int steps = 0;
    for (HUDTriggerTween* link = this; link; link = link->nextTween.get(), ++steps) {
        if (TriggerTweenSeenBefore(this, link, steps)) break;
        link->finished = true;
    }
}

void HUDTriggerTween::on_update() {
    if (!finished) return;
    eng::ui::Tween* tween = myTween.get();
    // A finished link whose tween still runs, or never ran because the chain was skipped.
    if (tween && (tween->enabled() || tween->factor() < 1)) tween->finish_now();
}

void HUDTriggerTween::describe(eng::TypeBuilder<HUDTriggerTween>& b) {
    b.field("nextTween", &HUDTriggerTween::nextTween)
        .field("myTween", &HUDTriggerTween::myTween)
        .field("finished", &HUDTriggerTween::finished)
        .method("Trigger", &HUDTriggerTween::Trigger)
        .method("StartTween", &HUDTriggerTween::StartTween)
        .method("SkipToEnd", &HUDTriggerTween::SkipToEnd)
        .method("Finish", &HUDTriggerTween::Finish);
}

// ---- the stars -------------------------------------------------------------------------------

void HUDObjectiveStar::TakeParts() {
    if (!filledSprite) filledSprite = eng::Ref<eng::ui::Sprite>(object().get_in_children<eng::ui::Sprite>(true));
    if (!completedTweener) completedTweener = eng::Ref<eng::ui::Tween>(object().get<eng::ui::Tween>());
}

void HUDObjectiveStar::on_start() {
    TakeParts();
    lastTick = TriggerTweenRealNow();
}

void HUDObjectiveStar::SetFill(float fill) {
    eng::ui::Sprite* sprite = filledSprite.get();
    if (!sprite) return;
    sprite->set_fill_amount(fill);
    sprite->mark_as_changed();
}

bool HUDObjectiveStar::IsStarWorkDone(bool skipping) {
    const float now = TriggerTweenRealNow();
    // The screen may ask before the star's first frame.
    TakeParts();
    if (!isWorking) {
        timeFilledSoFar = 0;
        isTweenerTriggered = false;
        isTweenerFinished = false;
        isWorking = true;
        lastTick = now;
        // Skipping fills every remaining star at once, not one a frame.
        if (!skipping) return false;
    }
    eng::ui::Tween* tween = completedTweener.get();
    if (skipping) {
        if (isTweenerTriggered) return true;
        SetFill(1);
        if (tween) {
            tween->play_forward();
            tween->finish_now();
        }
        isTweenerTriggered = true;
        isTweenerFinished = true;
        return true;
    }
    if (!isEffectTriggered) {
        isEffectTriggered = true;
        PlayStartEffects(effectsOnStart);
    }
    if (!isAudioTriggered) {
        isAudioTriggered = true;
        PlayUISound(fillSound.get());
    }
    timeFilledSoFar += now - lastTick;
    lastTick = now;
    // A fill time of 0 or less is filled at once rather than divided by.
    const float r = timeToFill > 0 ? timeFilledSoFar / timeToFill : 2.0f;
    SetFill(std::clamp(r, 0.0f, 1.0f));
    if (r <= 1) return false;
    if (isTweenerTriggered) return isTweenerFinished;
    isTweenerTriggered = true;
    if (tween) {
        tween->add_on_finished(TriggerTweenFinishHandler::bind(this, &HUDObjectiveStar::OnTweenFinish), true);
        tween->play_forward();
    } else {
        // Nothing to wait for: without this the stars after it would never fill.
        isTweenerFinished = true;
    }
    return false;
}

void HUDObjectiveStar::describe(eng::TypeBuilder<HUDObjectiveStar>& b) {
    b.field("starOrder", &HUDObjectiveStar::starOrder)
        .field("timeToFill", &HUDObjectiveStar::timeToFill)
        .field("effectsOnStart", &HUDObjectiveStar::effectsOnStart)
        .field("fillSound", &HUDObjectiveStar::fillSound)
        .field("filledSprite", &HUDObjectiveStar::filledSprite)
        .field("completedTweener", &HUDObjectiveStar::completedTweener)
        .property("isWorking", [](const HUDObjectiveStar& s) { return s.isWorking; })
        .property("isTweenerFinished", [](const HUDObjectiveStar& s) { return s.isTweenerFinished; })
        .property("StarNumber", &HUDObjectiveStar::GetStarNumber)
        .method("OnTweenFinish", &HUDObjectiveStar::OnTweenFinish);
}

}  // namespace qs
