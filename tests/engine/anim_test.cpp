// Clip playback: wrap modes, events, cross-fades, queues and root motion, stepped by 1/64 s.
#include <gtest/gtest.h>

#include "engine/anim/animation.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/platform/register_devices.hpp"
#include "engine/testkit/sim.hpp"

namespace {

using namespace eng;

// Clips are built in memory, or loaded from JSON in the last test, added to an Animation under a
// name, and advanced by calling the animation step directly instead of running engine frames. Each
// test steps to just before a boundary, checks, then takes one more step and checks again. That
// works because 1/64 is exact in binary, so times add up without rounding and a 1 s clip ends on
// step 64 precisely. Events reach a probe component by method name, and the probe records what
// arrived.
constexpr float kStep = 1.0f / 64;

class EventProbe : public Behaviour {
public:
    std::vector<Value> effects;
    int hits = 0;
    static void describe(TypeBuilder<EventProbe>& b) {
        // The two methods differ in shape: one takes the event's argument, the other takes none
        // and is still called for events that carry an empty one. The names must match the fn
        // strings in the clips below.
        b.method("AnimEvent_PlayEffect", [](EventProbe& p, const Value& v) {
             p.effects.push_back(v);
         }).method("AnimEvent_Hit", [](EventProbe& p) { ++p.hits; });
    }
};

class AnimTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs before each test, so the types are known before a scene or an event looks them up
        // by name.
        register_device_types();
        register_type<EventProbe>("test.EventProbe");
    }

    static AnimationClip* clip(float length, AnimWrap wrap, Vec3 root = {}) {
        auto* c = make_asset<AnimationClip>();
        c->length = length;
        c->wrap = wrap;
        c->root_velocity = root;
        return c;
    }
    static void run(World& w, int steps) {
        for (int i = 0; i < steps; ++i) anim::step_all(w, kStep);
    }
};

TEST_F(AnimTest, OnceStopsAtItsLengthAndLoopKeepsGoing) {
    Sim sim;
    Object* o = sim.world().create_object("Fighter");
    auto* a = o->add<Animation>();
    a->add_clip(clip(2, AnimWrap::Once), "launch");
    a->add_clip(clip(1, AnimWrap::Loop), "idle");
    a->add_clip(clip(1, AnimWrap::Clamp), "pose");
    // Each clip gets a layer of its own, or the play calls below would stop one another.
    a->state("idle")->layer = 1;
    a->state("pose")->layer = 2;

    ASSERT_TRUE(a->play("launch"));
    ASSERT_TRUE(a->play("idle"));  // another layer: launch goes on
    ASSERT_TRUE(a->play("pose"));
    run(sim.world(), 127);
    EXPECT_TRUE(a->is_playing("launch"));
    EXPECT_FLOAT_EQ(a->state("launch")->time(), 127.0f / 64);
    // Step 128 reaches 128/64 = 2 s, the length of launch, and a Once clip stops on that very step
    // with its weight back at 0.
    run(sim.world(), 1);
    EXPECT_FALSE(a->is_playing("launch"));
    EXPECT_EQ(a->state("launch")->weight, 0);

    EXPECT_TRUE(a->is_playing("idle"));
    EXPECT_FLOAT_EQ(a->state("idle")->normalized_time(), 2);  // two loops done
    EXPECT_TRUE(a->is_playing("pose"));                       // clamp holds its end
    EXPECT_FLOAT_EQ(a->state("pose")->time(), 1);

    // play() stops the others of its layer, or of every layer.
    a->add_clip(clip(1, AnimWrap::Loop), "walk");
    // Layer 1 is where idle plays, so walk replaces idle and leaves pose on layer 2 alone.
    a->state("walk")->layer = 1;
    a->play("walk");
    EXPECT_FALSE(a->is_playing("idle"));
    EXPECT_TRUE(a->is_playing("pose"));
    a->play("walk", true);
    EXPECT_FALSE(a->is_playing("pose"));

    // Speed 0 holds.
    a->state("walk")->speed = 0;
    float t = a->state("walk")->time();
    run(sim.world(), 10);
    EXPECT_EQ(a->state("walk")->time(), t);
    EXPECT_TRUE(a->is_playing());
    a->stop();
    EXPECT_FALSE(a->is_playing());
}

TEST_F(AnimTest, UnknownNamesAreErrorsAndFalse) {
    Sim sim;
    // Declared before the calls that log it. An unknown name gives false or null and does not
    // throw.
    sim.expect_error("\"nope\": no such clip");
    auto* a = sim.world().create_object("A")->add<Animation>();
    EXPECT_FALSE(a->play("nope"));
    EXPECT_FALSE(a->cross_fade("nope", 0.2f));
    EXPECT_FALSE(a->queue("nope"));
    EXPECT_FALSE(a->is_playing("nope"));
    EXPECT_EQ(a->state("nope"), nullptr);
}

TEST_F(AnimTest, EventsFireOncePerPassWithTheirArgument) {
    Sim sim;
    Object* o = sim.world().create_object("Fighter");
    auto* probe = o->add<EventProbe>();
    auto* a = o->add<Animation>();
    auto* fx = make_asset<AudioClip>();

    AnimationClip* punch = clip(1, AnimWrap::Once);
    // The events are listed out of time order, 0.3 before 0, and still fire by their times.
    punch->events = {{0.3f, "AnimEvent_PlayEffect", fx, ""}, {0, "AnimEvent_Hit", {}, ""}};
    a->add_clip(punch, "punch");
    AnimationClip* loop = clip(0.5f, AnimWrap::Loop);
    loop->events = {{0.3f, "AnimEvent_Hit", {}, ""}};
    a->add_clip(loop, "loop");

    a->play("punch");
    run(sim.world(), 1);
    EXPECT_EQ(probe->hits, 1);  // the event at 0 fires on the first step
    run(sim.world(), 18);       // 19/64 < 0.3
    EXPECT_TRUE(probe->effects.empty());
    run(sim.world(), 1);  // 20/64 > 0.3
    ASSERT_EQ(probe->effects.size(), 1u);
    EXPECT_EQ(probe->effects[0].as_asset(), fx);
    // 80 steps in all are 1.25 s, past the end of the 1 s clip, and neither event has fired again.
    run(sim.world(), 60);
    EXPECT_EQ(probe->effects.size(), 1u);
    EXPECT_EQ(probe->hits, 1);

    // Once per loop: 2 s of a 0.5 s loop passes 0.3 four times.
    probe->hits = 0;
    a->play("loop");
    run(sim.world(), 128);
    EXPECT_EQ(probe->hits, 4);

    // Ping-pong passes an event going out and coming back.
    probe->hits = 0;
    AnimationClip* swing = clip(1, AnimWrap::PingPong);
    swing->events = {{0.25f, "AnimEvent_Hit", {}, ""}};
    a->add_clip(swing, "swing");
    a->play("swing");
    // Time runs out to 1 and then back, so 1.5 s lands on 1 - 0.5 = 0.5. The event at 0.25 has
    // been passed once, on the way out.
    run(sim.world(), 96);  // 1.5 s: out past 0.25, back to 0.5
    EXPECT_EQ(probe->hits, 1);
    EXPECT_FLOAT_EQ(a->state("swing")->local_time(), 0.5f);
    run(sim.world(), 32);  // back past 0.25 at 1.75 s
    EXPECT_EQ(probe->hits, 2);
    EXPECT_FLOAT_EQ(a->state("swing")->local_time(), 0);

    // Nobody takes the method: an error line, and the clip goes on.
    sim.expect_error("\"AnimEvent_Missing\"");
    AnimationClip* odd = clip(1, AnimWrap::Once);
    odd->events = {{0.1f, "AnimEvent_Missing", {}, ""}};
    a->add_clip(odd, "odd");
    a->play("odd");
    // 10 steps are about 0.156 s, enough to pass the event at 0.1 while the clip is still far from
    // its end.
    run(sim.world(), 10);
    EXPECT_TRUE(a->is_playing("odd"));
}

TEST_F(AnimTest, CrossFadeMeetsHalfwayThenStopsTheOldState) {
    Sim sim;
    auto* a = sim.world().create_object("A")->add<Animation>();
    a->add_clip(clip(1, AnimWrap::Loop), "idle");
    a->add_clip(clip(1, AnimWrap::Loop), "walk");
    a->play("idle");
    run(sim.world(), 4);
    // A 0.25 s fade takes 16 steps. After 8 both weights are 0.5 and both states play; after 16
    // the new state has full weight and the old one is stopped.
    ASSERT_TRUE(a->cross_fade("walk", 0.25f));
    run(sim.world(), 8);
    EXPECT_FLOAT_EQ(a->state("walk")->weight, 0.5f);
    EXPECT_FLOAT_EQ(a->state("idle")->weight, 0.5f);
    EXPECT_TRUE(a->is_playing("idle"));
    run(sim.world(), 8);
    EXPECT_FLOAT_EQ(a->state("walk")->weight, 1);
    EXPECT_FALSE(a->is_playing("idle"));
    EXPECT_TRUE(a->is_playing("walk"));
}

TEST_F(AnimTest, QueuedClipFollowsTheLaunchClip) {
    Sim sim;
    auto* a = sim.world().create_object("A")->add<Animation>();
    a->add_clip(clip(0.5f, AnimWrap::Once), "launch");
    a->add_clip(clip(1, AnimWrap::Loop), "idle");
    a->add_clip(clip(0.5f, AnimWrap::Once), "land");
    a->play("launch");
    ASSERT_TRUE(a->queue("idle"));
    // launch lasts 0.5 s, or 32 steps. On step 31 idle is still waiting, and on step 32 launch
    // stops and idle takes over at full weight in the same step, so no step is left without a
    // playing clip.
    run(sim.world(), 31);
    EXPECT_FALSE(a->is_playing("idle"));
    run(sim.world(), 1);
    EXPECT_FALSE(a->is_playing("launch"));
    EXPECT_TRUE(a->is_playing("idle"));
    EXPECT_EQ(a->state("idle")->weight, 1);

    // A queued cross-fade starts its fade over the end of the playing clip.
    a->play("land");
    // land lasts 0.5 s and the fade 0.25 s, so the fade begins at 0.5 - 0.25 = 0.25 s, on step 16.
    // Eight steps later it is halfway.
    ASSERT_TRUE(a->queue_cross_fade("idle", 0.25f));
    run(sim.world(), 16);  // 0.25 s left of land
    EXPECT_TRUE(a->is_playing("idle"));
    run(sim.world(), 8);
    EXPECT_FLOAT_EQ(a->state("idle")->weight, 0.5f);
}

TEST_F(AnimTest, RootMotionMovesAlongTheObjectsOwnForward) {
    Sim sim;
    Object* o = sim.world().create_object("Walker");
    // A yaw of 90 degrees turns the object's forward from world z to world x, so a root velocity
    // along the clip's z must show up in x. The checks allow a small error for the rotation and
    // the summed steps.
    o->set_euler({0, 90, 0});
    auto* a = o->add<Animation>();
    o->add<RootMotion>();
    a->add_clip(clip(1, AnimWrap::Loop, {0, 0, 1.4f}), "walk");
    a->play("walk");
    run(sim.world(), 64);
    EXPECT_NEAR(o->position().x, 1.4f, 1e-4f);
    EXPECT_NEAR(o->position().z, 0, 1e-4f);

    // The weight scales root motion: one more second at half weight adds 0.7 to 1.4, giving 2.1.
    a->state("walk")->weight = 0.5f;
    run(sim.world(), 64);
    EXPECT_NEAR(o->position().x, 2.1f, 1e-4f);

    // With no clip playing, RootMotion leaves the object where it is.
    a->stop();
    run(sim.world(), 64);
    EXPECT_NEAR(o->position().x, 2.1f, 1e-4f);
}

TEST_F(AnimTest, ClipsLoadFromContentAndPlayAutomatically) {
    Sim sim({.files = {
                 {"project.json", R"({"first_scene":"Boot"})"},
                 {"scenes/Boot.json", R"({"roots":[{"name":"Fighter","components":[
                    {"type":"test.EventProbe"},
                    {"type":"Animation","fields":{"clip":{"$asset":"anim/punch"}}}]}]})"},
                 {"assets/fx/tags/punch.json", R"({"type":"AudioClip","fields":{"length":0.5}})"},
                 {"assets/anim/punch.json", R"({"type":"AnimationClip","fields":{"length":1.2,"wrap":"Once",
                    "events":[{"time":0.3,"fn":"AnimEvent_PlayEffect","arg":{"$asset":"fx/tags/punch"}}],
                    "root_velocity":[0,0,1.4]}})"},
             }});
    ASSERT_NE(sim.content(), nullptr);
    auto* c = sim.content()->asset<AnimationClip>("anim/punch");
    ASSERT_NE(c, nullptr);
    // The display name is the last part of the asset path, and it is also the name under which the
    // component's clip is played below.
    EXPECT_EQ(c->display_name(), "punch");
    EXPECT_EQ(c->wrap, AnimWrap::Once);
    ASSERT_TRUE(sim.load_scene_now("Boot"));
    Object* f = sim.world().find("Fighter");
    ASSERT_NE(f, nullptr);
    auto* a = f->get<Animation>();
    // Nothing here calls play: loading the scene is enough to start the clip set in the
    // component's field.
    EXPECT_TRUE(a->is_playing("punch"));
    run(sim.world(), 64);
    auto* probe = f->get<EventProbe>();
    ASSERT_EQ(probe->effects.size(), 1u);
    // The reference in the event resolves to the same object that content hands out for that path,
    // not to a second copy.
    EXPECT_EQ(probe->effects[0].as_asset(), sim.content()->find_asset("fx/tags/punch"));
}

}  // namespace
