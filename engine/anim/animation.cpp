/*
 * Plays named clips on an object. Each clip has a state with its own time, weight, layer and fade;
 * play, cross_fade and queue only set these up, and step then moves the enabled states on, fires
 * their timed events and starts queued clips. step_all steps the Animation components first and
 * RootMotion second, so the object is moved by the weights of the same step. Event handlers run
 * inside step and may change states or destroy the component, so advance and fire_events return
 * false once it is gone.
 */
#include "engine/anim/animation.hpp"

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/core/log.hpp"
#include "engine/world/engine.hpp"

namespace eng {

std::string_view AnimationClip::display_name() const {
    if (!name.empty()) return name;
    const std::string_view p = path();
    size_t slash = p.find_last_of('/');
    return slash == std::string_view::npos ? p : p.substr(slash + 1);
}

// ---- AnimationState

void AnimationState::set_time(float t) {
    time_ = t;
    fresh_ = true;  // a jump lands on its events like a start does
}

// Folds the running time, which is kept unwrapped, into the clip. At time 2.5 of a 2-second clip
// Loop gives 0.5, PingPong 1.5 and the others 2.
float AnimationState::local_time() const {
    float len = length();
    if (len <= 0) return 0;
    switch (effective_wrap()) {
        case AnimWrap::Loop: return repeat(time_, len);
        case AnimWrap::PingPong: return ping_pong(time_, len);
        default: return clamp(time_, 0.0f, len);
    }
}

float AnimationState::length() const { return clip_ ? clip_->length : 0.0f; }

float AnimationState::normalized_time() const {
    float l = length();
    return l > 0 ? time_ / l : 0.0f;
}

AnimWrap AnimationState::effective_wrap() const {
    if (wrap != AnimWrap::Default) return wrap;
    if (clip_ && clip_->wrap != AnimWrap::Default) return clip_->wrap;
    return AnimWrap::Once;
}

// ---- Animation

namespace {

// Scratch lists of event times, one per nesting level (a handler may step an animation).
struct EventScratch {
    std::deque<std::vector<std::pair<float, size_t>>> levels;  // growing keeps outer levels in place
    size_t depth = 0;
};
struct DepthGuard {
    EventScratch& s;
    explicit DepthGuard(EventScratch& x) : s(x) { ++s.depth; }
    ~DepthGuard() { --s.depth; }
};

constexpr int kMaxLoopsPerStep = 64;  // a tiny clip and a long step must not flood the log

}  // namespace

void Animation::describe(TypeBuilder<Animation>& b) {
    b.field("clip", &Animation::clip)
        .field("clips", &Animation::clips)
        .field("play_automatically", &Animation::play_automatically)
        .field("wrap", &Animation::wrap)
        .method("Play", [](Animation& a, const Value& v) { return v.is_none() ? a.play() : a.play(v.as_string()); })
        .method("Stop", [](Animation& a) { a.stop(); });
}

// Creates the missing states for the clip fields. The list is read from synced_ onward, so
// appended clips are picked up, while a state taken away by remove_clip does not come back from
// it.
void Animation::sync() {
    auto ensure = [this](AnimationClip* c) {
        if (!c) return;
        std::string n(c->display_name());
        if (!find(n)) add_clip(c, std::move(n));
    };
    if (clip.get() != synced_default_) {
        synced_default_ = clip.get();
        ensure(synced_default_);
    }
    for (; synced_ < clips.size(); ++synced_) ensure(clips[synced_].get());
}

void Animation::add_clip(AnimationClip* c, std::string name) {
    if (!c) {
        Log::error(fmt::format("Animation: add_clip \"{}\" without a clip", name), &object());
        return;
    }
    // A known name swaps the clip in place, so the state's time and weight carry over and pointers
    // to it stay valid.
    if (AnimationState* s = find(name)) {
        s->clip_ = c;
        return;
    }
    auto s = std::make_unique<AnimationState>();
    s->name_ = std::move(name);
    s->clip_ = c;
    states_.push_back(std::move(s));
}

void Animation::remove_clip(std::string_view name) {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i]->name_ == name) {
            AnimationState* dead = states_[i].get();
            // The queue holds plain pointers to states, so the entries for this one must go with
            // it.
            queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [&](const Queued& q) { return q.state == dead; }),
                         queue_.end());
            // Kept until the next step: an event handler may remove the state being stepped.
            removed_.push_back(std::move(states_[i]));
            states_.erase(states_.begin() + long(i));
            return;
        }
}

int Animation::clip_count() {
    sync();
    return int(states_.size());
}

AnimationState* Animation::find(std::string_view name) {
    for (auto& s : states_)
        if (s->name_ == name) return s.get();
    return nullptr;
}

AnimationState* Animation::require(std::string_view name, const char* what) {
    sync();
    AnimationState* s = find(name);
    if (!s) Log::error(fmt::format("Animation: {} \"{}\": no such clip", what, name), &object());
    return s;
}

AnimationState* Animation::state(std::string_view name) {
    sync();
    return find(name);
}

const std::vector<std::unique_ptr<AnimationState>>& Animation::states() {
    sync();
    return states_;
}

void Animation::start(AnimationState& s) {
    // A state already running keeps its time, so play on a playing clip does not restart it.
    if (!s.enabled) {
        s.time_ = 0;
        s.fresh_ = true;
    }
    s.enabled = true;
}

void Animation::stop_state(AnimationState& s) {
    s.enabled = false;
    s.weight = 0;
    s.time_ = 0;
    s.fade_target_ = -1;
    s.stop_when_faded_ = false;
    s.fresh_ = false;
}

void Animation::stop_layer(int layer, bool all_layers, const AnimationState* except) {
    for (auto& s : states_)
        if (s.get() != except && (all_layers || s->layer == layer)) stop_state(*s);
}

bool Animation::play() {
    sync();
    if (!clip) {
        Log::error("Animation: play without a default clip", &object());
        return false;
    }
    return play(clip->display_name());
}

bool Animation::play(std::string_view name, bool all_layers) {
    AnimationState* s = require(name, "play");
    if (!s) return false;
    stop_layer(s->layer, all_layers, s);
    start(*s);
    s->weight = 1;
    // Ends a fade still in progress; otherwise a state on its way out would go on fading and stop.
    s->fade_target_ = -1;
    s->stop_when_faded_ = false;
    return true;
}

bool Animation::cross_fade(std::string_view name, float fade, bool all_layers) {
    AnimationState* s = require(name, "cross_fade");
    if (!s) return false;
    if (fade <= 0) return play(name, all_layers);
    // Weight per second: a fade of 0.25 gives 4, so 0 to 1 takes a quarter of a second, and a
    // state at 0.5 is gone after half of that.
    float speed = 1.0f / fade;
    for (auto& o : states_) {
        if (o.get() == s || !o->enabled || (!all_layers && o->layer != s->layer)) continue;
        o->fade_target_ = 0;
        o->fade_speed_ = speed;
        o->stop_when_faded_ = true;
    }
    if (!s->enabled) s->weight = 0;
    start(*s);
    s->fade_target_ = 1;
    s->fade_speed_ = speed;
    s->stop_when_faded_ = false;
    return true;
}

bool Animation::queue(std::string_view name) {
    AnimationState* s = require(name, "queue");
    if (!s) return false;
    queue_.push_back({s, false, 0});
    return true;
}

bool Animation::queue_cross_fade(std::string_view name, float fade) {
    AnimationState* s = require(name, "queue_cross_fade");
    if (!s) return false;
    queue_.push_back({s, true, std::max(0.0f, fade)});
    return true;
}

void Animation::stop() {
    for (auto& s : states_) stop_state(*s);
    queue_.clear();
}

bool Animation::stop(std::string_view name) {
    AnimationState* s = require(name, "stop");
    if (!s) return false;
    stop_state(*s);
    return true;
}

void Animation::rewind() {
    for (auto& s : states_) s->set_time(0);
}

bool Animation::rewind(std::string_view name) {
    AnimationState* s = require(name, "rewind");
    if (!s) return false;
    s->set_time(0);
    return true;
}

bool Animation::is_playing(std::string_view name) {
    AnimationState* s = state(name);
    return s && s->enabled;
}

bool Animation::is_playing() {
    sync();
    for (auto& s : states_)
        if (s->enabled) return true;
    return false;
}

void Animation::on_enable() {
    sync();
    if (play_automatically && clip && !is_playing()) play();
}

// Collects the events between two unwrapped times, sorts them in the direction of play and sends
// them to the object. False means a handler destroyed this component, and the caller must return
// without touching members.
bool Animation::fire_events(AnimationState& s, float from, float to, bool inclusive_start) {
    AnimationClip* c = s.clip_;
    if (!c || c->events.empty() || (from == to && !inclusive_start)) return true;
    EventScratch& scratch = engine_local<EventScratch>();
    if (scratch.levels.size() <= scratch.depth) scratch.levels.resize(scratch.depth + 1);
    auto& hits = scratch.levels[scratch.depth];
    hits.clear();
    const float len = c->length;
    const AnimWrap w = s.effective_wrap();
    const bool forward = to >= from;
    float lo = forward ? from : to, hi = forward ? to : from;
    // Forward: (from, to]; backward: [to, from). The start is included on a state's first step.
    auto in_range = [&](float t) {
        if (forward) return (t > lo || (inclusive_start && t == lo)) && t <= hi;
        return t >= lo && (t < hi || (inclusive_start && t == hi));
    };
    for (size_t i = 0; i < c->events.size(); ++i) {
        float e = c->events[i].time;
        if (w == AnimWrap::Loop && len > 0) {
            // Starts with the repeat at or just before lo. For length 2, an event at 0.5 and a
            // step from 1.9 to 4.6, k0 is 0: 0.5 is rejected, 2.5 and 4.5 are kept, and 6.5 ends
            // the loop.
            float k0 = std::floor((lo - e) / len);
            for (int k = 0; k <= kMaxLoopsPerStep + 1; ++k) {
                float t = e + (k0 + float(k)) * len;
                if (t > hi) break;
                if (in_range(t)) hits.push_back({t, i});
            }
        } else if (w == AnimWrap::PingPong && len > 0) {
            float period = 2 * len;
            float k0 = std::floor((lo - e) / period) - 1;
            for (int k = 0; k <= kMaxLoopsPerStep + 2; ++k) {
                float base = (k0 + float(k)) * period;
                if (base + e > hi) break;
                if (in_range(base + e)) hits.push_back({base + e, i});
                // The way back passes the event at period - e: with length 2, an event at 0.5 is
                // met at 0.5 and 3.5 of every 4 seconds. One on a turning point is met once per
                // period.
                if (e != 0 && e != len && in_range(base + period - e)) hits.push_back({base + period - e, i});
            }
        } else {
            if (e >= 0 && e <= len && in_range(e)) hits.push_back({e, i});
        }
    }
    if (hits.empty()) return true;
    // Stable, so events at the same time keep the clip's order. Sorting before the cut below keeps
    // the ones met first.
    std::stable_sort(hits.begin(), hits.end(), [forward](const auto& a, const auto& b) {
        return forward ? a.first < b.first : a.first > b.first;
    });
    if (hits.size() > size_t(kMaxLoopsPerStep)) hits.resize(size_t(kMaxLoopsPerStep));

    // Taken before the handlers run, as one of them may destroy this component. The depth guard
    // gives a handler that steps an animation its own level, so hits is not overwritten during the
    // loop.
    Ref<Component> self = ref();
    Object* obj = &object();
    World& w_ = world();
    DepthGuard guard(scratch);
    size_t n = hits.size();
    for (size_t h = 0; h < n; ++h) {
        const AnimationEvent& ev = c->events[hits[h].second];
        bool receiver = false;
        for (Component* comp : obj->components())
            if (comp->has_method(ev.fn)) {
                receiver = true;
                break;
            }
        if (!receiver) {
            Log::error(fmt::format("AnimationEvent \"{}\" of clip \"{}\" at {}s has no receiver on {}", ev.fn,
                                   c->display_name(), ev.time, obj->name()),
                       obj);
            continue;
        }
        Value arg = ev.arg ? Value(AssetHandle{ev.arg.get()}) : ev.text.empty() ? Value() : Value(ev.text);
        w_.send_message(obj, ev.fn, arg);
        if (!self.get()) return false;
    }
    return true;
}

// Fades first, then moves the time, fires the events and last ends a finished Once clip. A state
// that fades out ends before its time moves and fires nothing in that step.
bool Animation::advance(AnimationState& s, float dt) {
    if (!s.enabled) return true;
    if (s.fade_target_ >= 0) {
        s.weight = move_towards(s.weight, s.fade_target_, s.fade_speed_ * dt);
        if (s.weight == s.fade_target_) {
            s.fade_target_ = -1;
            if (s.stop_when_faded_ && s.weight == 0) {
                stop_state(s);
                return true;
            }
        }
    }
    const float from = s.time_;
    const bool fresh = s.fresh_;
    // Cleared before the handlers run, just as the new time is written before them, so that a
    // set_time or stop from a handler is not overwritten.
    s.fresh_ = false;
    float to = from + dt * s.speed;
    const float len = s.length();
    const AnimWrap w = s.effective_wrap();
    // Keeps the time within the clip: from 0.95 of a 1-second clip a step of 0.1 goes to 1, not
    // 1.05. A Clamp state resting there covers no time in later steps, so its last event does not
    // fire again.
    if (w == AnimWrap::Clamp || w == AnimWrap::Once) to = clamp(to, 0.0f, std::max(0.0f, len));
    s.time_ = to;
    Ref<Component> self = ref();
    if (!fire_events(s, from, to, fresh)) return false;
    if (!self.get()) return false;
    // Reads the state afresh, since a handler may have stopped or rewound it. Played backward the
    // end is 0, so a reversed clip needs set_time after play to begin at its far end.
    if (w == AnimWrap::Once && s.enabled && ((s.speed >= 0 && s.time_ >= len) || (s.speed < 0 && s.time_ <= 0)) &&
        s.speed != 0)
        stop_state(s);
    return true;
}

// Tells whether the layer's states have at most lead seconds left; an empty layer counts as done.
// At 1.7 of a 2-second clip, speed 1 leaves 0.3 and speed 2 leaves 0.15. A looping state holds the
// queue back until it is disabled.
bool Animation::layer_finishing(int layer, float lead) const {
    for (const auto& s : states_) {
        if (!s->enabled || s->layer != layer) continue;
        AnimWrap w = s->effective_wrap();
        if (w != AnimWrap::Once && w != AnimWrap::Clamp) return false;
        if (s->stop_when_faded_) continue;  // already on its way out
        float remaining = s->speed > 0   ? (s->length() - s->time_) / s->speed
                          : s->speed < 0 ? s->time_ / -s->speed
                                         : INFINITY;
        if (remaining > lead) return false;
    }
    return true;
}

void Animation::run_queue() {
    for (size_t i = 0; i < queue_.size();) {
        Queued q = queue_[i];
        if (!layer_finishing(q.state->layer, q.fade ? q.fade_time : 0.0f)) {
            ++i;
            continue;
        }
        // Removed before it plays, and the index stays put for the entry that moved up. The clip
        // just started then normally holds back later entries for its layer.
        queue_.erase(queue_.begin() + long(i));
        if (q.fade && q.fade_time > 0)
            cross_fade(q.state->name_, q.fade_time);
        else
            play(q.state->name_);
    }
}

void Animation::step(float dt) {
    removed_.clear();
    sync();
    Ref<Component> self = ref();
    // Goes by index and reads the size anew, because handlers may add or remove states and an
    // iterator would not survive that.
    for (size_t i = 0; i < states_.size(); ++i) {
        AnimationState* s = states_[i].get();
        if (!advance(*s, dt) || !self.get()) return;
    }
    // Comes after the loop, so a Once clip that ended in this step hands over to the queued one in
    // the same step.
    if (!queue_.empty()) run_queue();
}

// ---- RootMotion

void RootMotion::step(float dt) {
    Animation* a = object().get<Animation>();
    if (!a) return;
    Vec3 v{};
    // Weights are not normalised: forward speeds 2 and 4 at weight 0.5 each give 3, or 0.3 units
    // in a step of 0.1, turned by the object's rotation.
    for (const auto& s : a->states())
        if (s->enabled && s->clip()) v += s->clip()->root_velocity * s->weight;
    if (v == Vec3{}) return;
    Object& o = object();
    o.set_position(o.position() + o.rotation() * (v * dt));
}

// ---- frame step

namespace anim {
namespace {
struct StepScratch {
    std::vector<Ref<Component>> list;
};

template <class T>
void step_type(World& world, float dt) {
    const TypeInfo* t = type_of<T>();
    if (!t) return;
    auto& list = engine_local<StepScratch>().list;
    list.clear();
    // Handlers may add animated objects while we step: walk a copy of the handles.
    for (Component* c : world.live_of(*t))
        if (c) list.push_back(c->ref());
    // A handle is resolved when its turn comes, since an earlier step may have destroyed the
    // component. On hidden objects time stands still and no events fire.
    for (size_t i = 0; i < list.size(); ++i) {
        auto* p = static_cast<T*>(list[i].get());
        if (p && p->is_active_and_enabled() && !p->object().hidden()) p->step(dt);
    }
}
}  // namespace

void step_all(World& world, float dt) {
    step_type<Animation>(world, dt);
    step_type<RootMotion>(world, dt);
}

}  // namespace anim

void register_anim_types() {
    register_enum<AnimWrap>("eng.AnimWrap", {{"Default", 0}, {"Once", 1}, {"Loop", 2}, {"PingPong", 4}, {"Clamp", 8}});
    register_type<AnimationEvent>("eng.AnimationEvent");
    register_type<AnimationClip>("eng.AnimationClip");
    register_type<Animation>("eng.Animation");
    register_type<RootMotion>("eng.RootMotion");
}

}  // namespace eng
