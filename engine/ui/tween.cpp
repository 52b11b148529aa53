/*
 * Moves a factor between 0 and 1 over time and turns it into a position, scale, rotation, alpha or
 * colour on an object. Each running update steps factor_ in the direction held by sign_, wraps,
 * turns or ends it according to the style, and passes it through sample, which eases it and calls
 * the kind's on_sample. A natural end and finish_now both go through finish. Playing or toggling
 * changes the direction but not the factor, so a fresh run needs reset_to_beginning once the
 * direction is set.
 */
#include "engine/ui/tween.hpp"

#include <cmath>

#include "engine/ui/widgets.hpp"
#include "engine/world/engine.hpp"

namespace eng::ui {

namespace {

// Four parabolas of equal steepness, 7.5625 being 2.75 squared, placed so that neighbours meet at
// 1. The first reaches 1 at t = 1/2.75; the second dips to 0.75 at 1.5/2.75 and is back at 0.25 +
// 0.75 = 1 at 2/2.75.
float bounce_out(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

}  // namespace

float ease(TweenMethod method, float t) {
    switch (method) {
        case TweenMethod::Linear: return t;
        case TweenMethod::EaseIn: return 1 - std::sin(0.5f * kPi * (1 - t));
        case TweenMethod::EaseOut: return std::sin(0.5f * kPi * t);
        case TweenMethod::EaseInOut: return 0.5f - 0.5f * std::cos(kPi * t);
        // Time and value are both mirrored, so 0 still maps to 0 and 1 to 1.
        case TweenMethod::BounceIn: return 1 - bounce_out(1 - t);
        case TweenMethod::BounceOut: return bounce_out(t);
    }
    return t;
}

// ---- tween

float Tween::amount_per_step() const {
    // The fixed rate avoids a division by zero. on_update deals with such durations before it uses
    // the rate, but direction() still reads its sign from here.
    float rate = duration > 0 ? 1.0f / duration : 1000.0f;
    return sign_ * rate;
}

float Tween::eased(float f) const {
    float v = ease(method, clamp01(f));
    return curve.keys.empty() ? v : curve.evaluate(v);
}

void Tween::sample(float f, bool finished) { on_sample(eased(f), finished); }

void Tween::play(bool forward) {
    sign_ = forward ? 1.0f : -1.0f;
    skipped_ = false;
    set_enabled(true);
}

void Tween::toggle() {
    sign_ = -sign_;
    skipped_ = false;
    set_enabled(true);
}

void Tween::reset_to_beginning() {
    started_ = false;
    skipped_ = false;
    // Depends on sign_, so choose the direction first: a reversed tween starts again at 1. Nothing
    // here enables the tween.
    factor_ = sign_ < 0 ? 1.0f : 0.0f;
    sample(factor_, false);
}

void Tween::finish_now() {
    factor_ = sign_ < 0 ? 0.0f : 1.0f;
    // Set ahead of finish so that a callback asking skipped() already gets the right answer.
    skipped_ = true;
    finish();
}

void Tween::add_on_finished(Delegate<void()> callback, bool one_shot) {
    if (callback.empty()) return;
    on_finished_.push_back({std::move(callback), one_shot});
}

bool Tween::remove_on_finished(const Delegate<void()>& callback) {
    // Searched from the back, and one entry goes per call, so a callback added twice has to be
    // removed twice.
    for (size_t i = on_finished_.size(); i-- > 0;)
        if (on_finished_[i].fn == callback) {
            on_finished_.erase(on_finished_.begin() + long(i));
            return true;
        }
    return false;
}

// The tween is disabled before its listeners are told, so a callback that plays it again is not
// undone afterwards.
void Tween::finish() {
    sample(factor_, true);
    set_enabled(false);
    // Callbacks may add or remove callbacks, or play the tween again; they see the list as it
    // was when the tween finished, and one-shot ones go even if the list changed meanwhile.
    snapshot_.assign(on_finished_.begin(), on_finished_.end());
    std::erase_if(on_finished_, [](const Callback& c) { return c.one_shot; });
    // A callback may destroy this tween, so the reference is checked after each call, before the
    // loop touches a member again.
    Ref<Component> self = ref();
    for (const Callback& c : snapshot_) {
        c.fn.invoke();
        if (!self) return;
    }
    snapshot_.clear();
    if (event_receiver && !call_when_finished.empty())
        world().send_message(event_receiver.get(), call_when_finished, Value(ref()));
}

void Tween::on_start() {
    // A tween enabled in content plays forward from where it stands.
    sample(factor_, false);
}

void Tween::on_update() {
    const Clock& clock = Engine::current().clock();
    double now = real_time ? clock.unscaled_time_d() : clock.time_d();
    float dt = real_time ? clock.unscaled_delta() : clock.delta();
    if (!started_) {
        started_ = true;
        // The delay counts from the first update. With a delay of 0 the factor already moves in
        // this same update.
        start_time_ = now + delay;
    }
    if (now < start_time_) return;
    // With no duration a Once tween ends immediately, while the other styles stay at the end of
    // their direction and sample it on each update.
    if (duration <= 0) {
        factor_ = sign_ < 0 ? 0.0f : 1.0f;
        if (style == TweenStyle::Once) return finish();
        sample(factor_, false);
        return;
    }
    factor_ += amount_per_step() * dt;
    switch (style) {
        case TweenStyle::Loop:
            // Keeps the fraction: 1.2 wraps to 0.2 and, in reverse, -0.1 wraps to 0.9.
            if (factor_ > 1 || factor_ < 0) factor_ -= std::floor(factor_);
            break;
        case TweenStyle::PingPong:
            if (factor_ > 1) {
                // Folds the overshoot back, so 1.3 becomes 0.7 as the direction turns. The floor
                // handles a step longer than a whole run: 2.3 also gives 0.7.
                factor_ = 1 - (factor_ - std::floor(factor_));
                sign_ = -sign_;
            } else if (factor_ < 0) {
                factor_ = -factor_;
                factor_ -= std::floor(factor_);
                sign_ = -sign_;
            }
            break;
        case TweenStyle::Once:
            // Only the end it is heading for: a reversed tween standing at 1 has yet to run.
            if ((sign_ > 0 && factor_ >= 1) || (sign_ < 0 && factor_ <= 0)) {
                // Without the clamp, a last step to 1.04 would leave factor_ past the end when the
                // tween is next played in reverse.
                factor_ = clamp01(factor_);
                return finish();
            }
            break;
    }
    sample(factor_, false);
}

// Finish is bound to finish_now, so ending a tween by that name counts as skipped.
void Tween::describe(TypeBuilder<Tween>& b) {
    b.field("method", &Tween::method)
        .field("style", &Tween::style)
        .field("curve", &Tween::curve)
        .field("real_time", &Tween::real_time)
        .field("delay", &Tween::delay)
        .field("duration", &Tween::duration)
        .field("tween_group", &Tween::tween_group)
        .field("event_receiver", &Tween::event_receiver)
        .field("call_when_finished", &Tween::call_when_finished)
        .property(
            "tweenGroup", [](const Tween& t) { return t.tween_group; }, [](Tween& t, int g) { t.tween_group = g; })
        .property(
            "duration", [](const Tween& t) { return t.duration; }, [](Tween& t, float d) { t.duration = d; })
        .property("factor", &Tween::factor)
        .property("amountPerDelta", &Tween::amount_per_step)
        .property("direction", &Tween::direction)
        .method("PlayForward", &Tween::play_forward)
        .method("PlayReverse", &Tween::play_reverse)
        .method("Toggle", &Tween::toggle)
        .method("ResetToBeginning", &Tween::reset_to_beginning)
        .method("Finish", &Tween::finish_now);
}

// ---- kinds

void PositionTween::on_sample(float v, bool) { object().set_local_position(lerp_unclamped(from, to, v)); }

void PositionTween::describe(TypeBuilder<PositionTween>& b) {
    b.base<Tween>()
        .field("from", &PositionTween::from)
        .field("to", &PositionTween::to)
        .property(
            "from", [](const PositionTween& t) { return t.from; }, [](PositionTween& t, Vec3 v) { t.from = v; })
        .property(
            "to", [](const PositionTween& t) { return t.to; }, [](PositionTween& t, Vec3 v) { t.to = v; });
}

void ScaleTween::on_sample(float v, bool) { object().set_local_scale(lerp_unclamped(from, to, v)); }

void ScaleTween::describe(TypeBuilder<ScaleTween>& b) {
    b.base<Tween>()
        .field("from", &ScaleTween::from)
        .field("to", &ScaleTween::to)
        .property(
            "from", [](const ScaleTween& t) { return t.from; }, [](ScaleTween& t, Vec3 v) { t.from = v; })
        .property(
            "to", [](const ScaleTween& t) { return t.to; }, [](ScaleTween& t, Vec3 v) { t.to = v; });
}

// Blends two orientations rather than three separate angles, so from and to fix only the end
// poses: 360 degrees on an axis names the same orientation as 0.
void RotationTween::on_sample(float v, bool) {
    object().set_local_rotation(slerp_unclamped(Quat::from_euler(from), Quat::from_euler(to), v));
}

void RotationTween::describe(TypeBuilder<RotationTween>& b) {
    b.base<Tween>()
        .field("from", &RotationTween::from)
        .field("to", &RotationTween::to)
        .property(
            "from", [](const RotationTween& t) { return t.from; }, [](RotationTween& t, Vec3 v) { t.from = v; })
        .property(
            "to", [](const RotationTween& t) { return t.to; }, [](RotationTween& t, Vec3 v) { t.to = v; });
}

float AlphaTween::value() const {
    if (Widget* w = object().get<Widget>()) return w->alpha();
    if (Panel* p = object().get<Panel>()) return p->alpha;
    return 0;
}

void AlphaTween::on_sample(float v, bool) {
    // A curve can carry this outside 0-1. The panel's alpha is a plain field, so the clamp its
    // property applies is repeated for it below.
    float a = lerp_unclamped(from, to, v);
    if (Widget* w = object().get<Widget>())
        w->set_alpha(a);
    else if (Panel* p = object().get<Panel>())
        p->alpha = clamp01(a);
}

void AlphaTween::describe(TypeBuilder<AlphaTween>& b) {
    b.base<Tween>()
        .field("from", &AlphaTween::from)
        .field("to", &AlphaTween::to)
        .property(
            "from", [](const AlphaTween& t) { return t.from; }, [](AlphaTween& t, float v) { t.from = v; })
        .property(
            "to", [](const AlphaTween& t) { return t.to; }, [](AlphaTween& t, float v) { t.to = v; })
        .property("value", &AlphaTween::value);
}

void ColourTween::on_sample(float v, bool) {
    // Replaces the whole colour, alpha included, so it overrides what an AlphaTween has just set
    // on the same widget.
    if (Widget* w = object().get<Widget>()) w->set_color(lerp_unclamped(from, to, v));
}

void ColourTween::describe(TypeBuilder<ColourTween>& b) {
    b.base<Tween>()
        .field("from", &ColourTween::from)
        .field("to", &ColourTween::to)
        .property(
            "from", [](const ColourTween& t) { return t.from; }, [](ColourTween& t, Color v) { t.from = v; })
        .property(
            "to", [](const ColourTween& t) { return t.to; }, [](ColourTween& t, Color v) { t.to = v; });
}

std::vector<Tween*> tweens_of(Object* object, bool include_children) {
    std::vector<Tween*> out;
    if (!object) return out;
    if (include_children) return object->get_all_in_children<Tween>(true);
    for (Component* c : object->components())
        if (auto* t = dynamic_cast<Tween*>(c)) out.push_back(t);
    return out;
}

}  // namespace eng::ui
