#pragma once
// Clip playback by name on layers with weights, cross-fades, queues and timed events, and root
// motion. Clips carry timing and events, not poses: what an animation "moves" is its state
// (time, weight) and, through RootMotion, its object.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/maths.hpp"
#include "engine/types/types.hpp"

namespace eng {

enum class AnimWrap { Default = 0, Once = 1, Loop = 2, PingPong = 4, Clamp = 8 };

struct AnimationEvent {
    float time = 0;
    std::string fn;       // method sent to every component of the animated object
    AssetRef<Asset> arg;  // the argument, when the event names an asset
    std::string text;     // else this text, when set
    static void describe(TypeBuilder<AnimationEvent>& b) {
        b.field("time", &AnimationEvent::time)
            .field("fn", &AnimationEvent::fn)
            .field("arg", &AnimationEvent::arg)
            .field("text", &AnimationEvent::text);
    }
};

// {"type":"AnimationClip","fields":{"length":1.2,"wrap":"Once","events":[{"time":0.3,
//   "fn":"AnimEvent_PlayEffect","arg":{"$asset":"fx/tags/punch"}}],"root_velocity":[0,0,1.4]}}
class AnimationClip : public Asset {
public:
    std::string name;  // empty: the last part of the asset's path
    float length = 1;
    AnimWrap wrap = AnimWrap::Once;
    std::vector<AnimationEvent> events;
    Vec3 root_velocity{};  // local units per second at weight 1

    // A view of the clip's own name or path, so a play by clip costs no copy.
    std::string_view display_name() const;

    static void describe(TypeBuilder<AnimationClip>& b) {
        b.field("name", &AnimationClip::name)
            .field("length", &AnimationClip::length)
            .field("wrap", &AnimationClip::wrap)
            .field("events", &AnimationClip::events)
            .field("root_velocity", &AnimationClip::root_velocity);
    }
};

class Animation;

class AnimationState {
public:
    const std::string& name() const { return name_; }
    AnimationClip* clip() const { return clip_; }
    int layer = 0;
    float weight = 0;
    float speed = 1;
    bool enabled = false;               // playing
    AnimWrap wrap = AnimWrap::Default;  // Default: the clip's

    // Seconds since the state started (loops keep counting).
    float time() const { return time_; }
    // Where in the clip that is: wrapped for Loop, bounced for PingPong, clamped otherwise.
    float local_time() const;
    void set_time(float t);
    float length() const;
    float normalized_time() const;
    void set_normalized_time(float t) { set_time(t * length()); }
    AnimWrap effective_wrap() const;

private:
    friend class Animation;
    std::string name_;
    AnimationClip* clip_ = nullptr;
    float time_ = 0;
    float fade_target_ = -1;  // < 0: no fade running
    float fade_speed_ = 0;    // weight per second
    bool stop_when_faded_ = false;
    bool fresh_ = false;  // started and not yet stepped: events at its start time fire
};

class Animation : public Behaviour {
public:
    AssetRef<AnimationClip> clip;  // the default clip
    std::vector<AssetRef<AnimationClip>> clips;
    bool play_automatically = true;
    AnimWrap wrap = AnimWrap::Default;

    // States for `clips` (and the default clip) are made on first use; add_clip adds more.
    void add_clip(AnimationClip* c, std::string name);
    void remove_clip(std::string_view name);
    int clip_count();

    // Unknown names log an error and give false.
    bool play(std::string_view name, bool all_layers = false);
    bool play();  // the default clip
    bool cross_fade(std::string_view name, float fade = 0.3f, bool all_layers = false);
    // Starts when the playing states of the clip's layer end (a cross-fade fades in over their
    // last `fade` seconds).
    bool queue(std::string_view name);
    bool queue_cross_fade(std::string_view name, float fade = 0.3f);
    void stop();
    bool stop(std::string_view name);
    void rewind();
    bool rewind(std::string_view name);
    bool is_playing(std::string_view name);
    bool is_playing();
    AnimationState* state(std::string_view name);
    const std::vector<std::unique_ptr<AnimationState>>& states();

    // Frame step 8 for this component.
    void step(float dt);

    void on_enable() override;

    static void describe(TypeBuilder<Animation>& b);

private:
    struct Queued {
        AnimationState* state;
        bool fade;
        float fade_time;
    };
    void sync();
    AnimationState* find(std::string_view name);
    AnimationState* require(std::string_view name, const char* what);
    void start(AnimationState& s);
    void stop_state(AnimationState& s);
    void stop_layer(int layer, bool all_layers, const AnimationState* except);
    bool advance(AnimationState& s, float dt);  // false when this component went away
    bool fire_events(AnimationState& s, float from, float to, bool inclusive_start);
    bool layer_finishing(int layer, float lead) const;
    void run_queue();

    std::vector<std::unique_ptr<AnimationState>> states_;
    std::vector<std::unique_ptr<AnimationState>> removed_;  // freed at the next step
    std::vector<Queued> queue_;
    size_t synced_ = 0;
    AnimationClip* synced_default_ = nullptr;
};

// Moves its object by the root velocity of the Animation's playing clips, weighted, in the
// object's own frame, each animation step.
class RootMotion : public Behaviour {
public:
    void step(float dt);
    static void describe(TypeBuilder<RootMotion>& b) { (void)b; }
};

namespace anim {

// Frame step 8: advances every enabled Animation on an active object by dt (scaled seconds),
// firing their events, then applies root motion.
void step_all(World& world, float dt);

}  // namespace anim

void register_anim_types();

}  // namespace eng
