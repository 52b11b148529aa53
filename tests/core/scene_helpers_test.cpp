// Small scene and UI components: sprite-sheet and pulsing textures, the wrap-around ribbon,
// transform and destruction helpers, click handlers, UI sounds, tween state actions, the delayed
// UI action and the front end's delay trigger.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/scene_helpers.hpp"
#include "core/tween_actions.hpp"
#include "core/ui_infinite_ribbon.hpp"
#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/physics/physics.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderers.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/tween.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_delay_trigger.hpp"
#include "levels/audio_cue.hpp"
#include "levels/camera_shake_no_rotate.hpp"
#include "levels/register.hpp"
#include "tests/core/core_fixture.hpp"

namespace core_test {
namespace {

// Counts the "OnClick" messages it receives.
class ClickCounter : public eng::Behaviour {
public:
    int clicks = 0;
    static void describe(eng::TypeBuilder<ClickCounter>& b) {
        // The handler accepts the value that comes with the message and ignores it.
        b.method("OnClick", [](ClickCounter& c, const eng::Value&) { ++c.clicks; });
    }
};

class SceneHelpers : public ::testing::Test {
protected:
    // The set-up is done in the constructor, so a derived fixture can define its own SetUp without
    // calling this one. Types are registered before the simulation starts and loads its first
    // scene.
    SceneHelpers() {
        auto files = base_files();
        files["scenes/Other.json"] = R"({"roots":[]})";
        files["resources/Boom.json"] = R"({"name":"Boom","components":[]})";
        sim_ = make_sim(files);
        eng::register_engine_types();
        qs::register_scene_helper_types();
        qs::register_levels_types();
        eng::register_type<ClickCounter>("core_test.ClickCounter");
        sim_->start();
    }
    eng::World& world() { return sim_->world(); }
    eng::Object* make(const char* name, eng::Object* parent = nullptr) { return world().create_object(name, parent); }
    // An object that starts inactive, so fields can be set before its hooks run.
    template <class T>
    T* dormant(const char* name, eng::Object*& object) {
        // The object is switched off before the component is added; in the other order the hooks
        // would run with default fields. The caller gets the object back through the parameter and
        // must activate it.
        object = make(name);
        object->set_active(false);
        return object->add<T>();
    }
    // Returns the shared material that was assigned. A component that writes to the renderer's own
    // copy leaves this one unchanged, so the tests can tell the two apart.
    eng::Material* renderer_on(eng::Object* o) {
        auto* m = eng::make_asset<eng::Material>();
        o->add<eng::MeshRenderer>()->set_shared_material(m);
        return m;
    }
    // Counts the log records that contain the text, so several matches in one record count once.
    int log_count(std::string_view text) const {
        return int(std::count_if(sim_->log().begin(), sim_->log().end(),
                                 [&](const eng::LogRecord& r) { return r.text.find(text) != std::string::npos; }));
    }

    std::unique_ptr<eng::Sim> sim_;
};

// ---- textures ----

TEST_F(SceneHelpers, TiledTextureStepsThroughItsFramesAndRefusesNoColumns) {
    eng::Object* o = make("Sheet");
    eng::Material* m = renderer_on(o);
    o->add<qs::AnimateTiledTexture>();
    // A sheet of two by two frames, x first and then y. The first value is read before any step
    // and is already the second frame, so adding the component moves it on by one. The order is 1,
    // 2, 3, 0, 1.
    const eng::Vec2 expected[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0.5f, 0}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(m->get_texture_offset("_MainTex"), expected[i]) << i;
        sim_->step(0.11);
    }
    EXPECT_EQ(m->get_texture_scale("_MainTex"), (eng::Vec2{0.5f, 0.5f}));

    eng::Object* bad = nullptr;
    auto* none = dormant<qs::AnimateTiledTexture>("NoColumns", bad);
    eng::Material* untouched = renderer_on(bad);
    // Set while the object is inactive, so the component wakes with no columns. It must then leave
    // the material's offset and scale as they were.
    none->columns = 0;
    bad->set_active(true);
    sim_->steps(5, 0.11);
    // Switching off and on runs the enable hooks again. The log is expected to hold the complaint
    // once, not once for each activation.
    bad->set_active(false);
    bad->set_active(true);
    EXPECT_EQ(untouched->get_texture_offset("_MainTex"), (eng::Vec2{0, 0}));
    EXPECT_EQ(untouched->get_texture_scale("_MainTex"), (eng::Vec2{1, 1}));
    EXPECT_EQ(log_count("at least one column"), 1);
}

TEST_F(SceneHelpers, UVPulseRunsTowardsOneAndJumpsBack) {
    eng::Object* o = make("Pulse");
    eng::Material* shared = renderer_on(o);
    o->add<qs::UVPulse>();
    // Read after the component was added. This is the renderer's own material, which the pulse
    // changes; the shared one is checked at the end and must still have offset zero.
    eng::Material* own = o->get<eng::MeshRenderer>()->materials()[0];
    // The offset grows by 0.25 in each quarter second. It is shown at exactly 1 for a frame and
    // then starts again from 0, not from the 0.25 that was left over.
    for (float expected : {0.25f, 0.5f, 0.75f, 1.0f, 0.0f, 0.25f}) {
        sim_->step(0.25);
        EXPECT_FLOAT_EQ(own->get_texture_offset("_MainTex").x, expected);
        EXPECT_FLOAT_EQ(own->get_texture_offset("_MainTex").y, expected);
    }
    EXPECT_EQ(shared->get_texture_offset("_MainTex"), (eng::Vec2{0, 0}));
}

// ---- the wrap-around ribbon ----

struct RibbonScene {
    eng::Object* panel = nullptr;
    qs::UIInfiniteRibbon* ribbon = nullptr;
    std::vector<eng::Object*> cells;
};

RibbonScene make_ribbon(eng::World& world, bool with_panel, float offset) {
    RibbonScene s;
    s.panel = world.create_object("Panel");
    if (with_panel) {
        s.panel->add<eng::ui::Panel>()->clipping = eng::ui::Clipping::SoftClip;
        s.panel->add<eng::ui::DragPanel>();
    }
    eng::Object* holder = world.create_object("Ribbon", s.panel);
    // The offset moves the holder and not the cells, so the whole row shifts against the panel
    // while the cells' local places still count from 0.
    holder->set_local_position({offset, 0, 0});
    s.ribbon = holder->add<qs::UIInfiniteRibbon>();
    for (int i = 0; i < 5; ++i) {
        eng::Object* cell = world.create_object("Cell" + std::to_string(i), holder);
        // The depth of 3 is there to be kept: laying out and wrapping may change x but not z.
        cell->set_local_position({0, 0, 3});
        s.cells.push_back(cell);
    }
    return s;
}

// The values are listed by cell number and not from left to right, so a cell that wrapped shows
// its new place at its old index.
std::vector<float> local_xs(const RibbonScene& s) {
    std::vector<float> xs;
    for (eng::Object* c : s.cells) xs.push_back(c->local_position().x);
    return xs;
}

TEST_F(SceneHelpers, RibbonMovesTheFarEndCellOneAtATime) {
    // Leftmost cell 600 from the clip centre, rightmost 200: the leftmost goes 200 beyond the
    // rightmost, and the row is then balanced.
    RibbonScene s = make_ribbon(world(), true, -600);
    sim_->step();
    // Seen from the panel the row ran from -600 to 200. With cell 0 at local 1000 it runs from
    // -400 to 400, so the further steps change nothing.
    EXPECT_EQ(local_xs(s), (std::vector<float>{1000, 200, 400, 600, 800}));
    EXPECT_EQ(s.cells[0]->local_position().z, 3);
    sim_->steps(3);
    EXPECT_EQ(local_xs(s), (std::vector<float>{1000, 200, 400, 600, 800}));

    // Far off to one side, one cell moves per frame.
    RibbonScene far = make_ribbon(world(), true, -1000);
    // The row starts at -1000 to -200 as seen from the panel. The first frame puts cell 0 at 0,
    // which leaves cell 1 the farthest at -800. The second frame puts that one at 200.
    sim_->step();
    EXPECT_EQ(local_xs(far), (std::vector<float>{1000, 200, 400, 600, 800}));
    sim_->step();
    EXPECT_EQ(local_xs(far), (std::vector<float>{1000, 1200, 400, 600, 800}));
}

TEST_F(SceneHelpers, RibbonLaysOutOnRequestAndCopesWithoutAPanel) {
    // The same offset of -1000 makes the row wrap in the test above, so the unchanged places here
    // come from the missing panel.
    RibbonScene s = make_ribbon(world(), false, -1000);
    s.ribbon->Reposition();  // before the start: done on the next frame
    EXPECT_EQ(local_xs(s), (std::vector<float>{0, 0, 0, 0, 0}));
    sim_->step();
    // Laid out, and without a panel nothing wraps and the centre is zero.
    EXPECT_EQ(local_xs(s), (std::vector<float>{0, 200, 400, 600, 800}));
    EXPECT_EQ(s.ribbon->GetCenter(), (eng::Vec2{0, 0}));
    // The inactive cell keeps its place at 200 and the others close the gap, so cell 2 now has the
    // same x. After the start Reposition works at once, without a step.
    s.cells[1]->set_active(false);
    s.ribbon->Reposition();
    EXPECT_EQ(local_xs(s), (std::vector<float>{0, 200, 200, 400, 600}));
    sim_->steps(3);
    EXPECT_EQ(local_xs(s), (std::vector<float>{0, 200, 200, 400, 600}));
}

// ---- small components ----

TEST_F(SceneHelpers, TransformAndDestructionHelpers) {
    struct Moved {
        eng::Vec3 by;
        bool kept;
    };
    // Movement along z does not count, even 10 units of it. Starting at x = 1, the sideways shifts
    // end at 5.1 and -3.1, and both are too far.
    for (const Moved& c : {Moved{{0, 0, 10}, true}, Moved{{4.1f, 0, 0}, false}, Moved{{-4.1f, 0, 0}, false}}) {
        eng::Object* o = make("Stray");
        o->set_position({1, 0, 0});
        o->add<qs::DestroyAfterDistance>();
        const eng::Ref<eng::Object> ref = o->ref();
        // This step lets the component start while the object is still at its first place; the
        // shift comes after it.
        sim_->step();
        o->translate(c.by);
        sim_->steps(2);
        EXPECT_EQ(ref.alive(), c.kept) << c.by.x << "," << c.by.z;
    }

    eng::Object* decal = make("Decal");
    decal->set_position({3, 5, -2});
    decal->add<qs::ForceDecalToGround>();
    sim_->step();
    // The height becomes 0.01 whatever it was, while x and z stay.
    EXPECT_EQ(decal->position(), (eng::Vec3{3, 0.01f, -2}));

    struct Flags {
        bool position, rotation, scale;
    };
    for (const Flags& f : {Flags{true, false, false}, Flags{false, true, false}, Flags{false, false, true}}) {
        eng::Object* o = make("Spawned");
        o->set_local_position({1, 2, 3});
        o->set_local_euler({0, 90, 0});
        o->set_local_scale({2, 2, 2});
        auto* change = o->add<qs::ChangeTransformAfterSpawn>();
        // The flags are set after the component was added and are still honoured, because the
        // change happens in the following step. Each case sets one flag, so a reset that touched
        // another part would show.
        change->ResetPosition = f.position;
        change->ResetRotation = f.rotation;
        change->ResetScale = f.scale;
        sim_->step();
        EXPECT_EQ(o->local_position(), (f.position ? eng::Vec3{} : eng::Vec3{1, 2, 3}));
        // Compares two truth values: the rotation must be identity when its flag is set and must
        // not be when it isn't.
        EXPECT_EQ(o->local_rotation() == eng::Quat::identity(), f.rotation);
        EXPECT_EQ(o->local_scale(), (f.scale ? eng::Vec3{1, 1, 1} : eng::Vec3{2, 2, 2}));
    }

    // The rotator turns about its own up axis on scaled time; the lock keeps world rotation fixed.
    eng::Object* turned = make("Turned");
    turned->set_local_euler({0, 0, 90});
    eng::Object* spinner = make("Spinner", turned);
    spinner->add<qs::SimpleRotator>();
    eng::Object* locked = make("Locked", turned);
    locked->add<qs::RotationLock>();
    sim_->step(0.25);  // starts
    const eng::Quat before = spinner->local_rotation();
    // Four steps of 0.25 make one second, and the expected turn is 10 degrees. The starting
    // rotation is read after the first step so that the start-up does not count.
    sim_->steps(4, 0.25);
    const eng::Quat expected = before * eng::Quat::angle_axis(10, eng::Vec3::up());
    // The dot product of two unit quaternions is 1 when they stand for the same rotation. This
    // avoids comparing the components one by one.
    EXPECT_NEAR(eng::dot(spinner->local_rotation(), expected), 1.0f, 1e-5f);
    EXPECT_NEAR(eng::dot(locked->rotation(), eng::Quat::identity()), 1.0f, 1e-5f);

    eng::Object* prop = make("Prop");
    prop->set_position({7, 1, 0});
    // The prop is turned by 45 degrees to show that the effect takes its position but not its
    // rotation.
    prop->set_euler({0, 45, 0});
    auto* pfx = prop->add<qs::ExplosionPFX>();
    pfx->PFX = eng::TemplateRef(eng::Resources::bound()->resource_template("Boom"));
    world().broadcast_message(prop, "DoActivateTrigger");
    eng::Object* boom = world().find("Boom(Clone)");
    ASSERT_NE(boom, nullptr);
    EXPECT_EQ(boom->position(), (eng::Vec3{7, 1, 0}));
    EXPECT_EQ(boom->rotation(), eng::Quat::identity());

    // A release of a touch makes one copy at the spawner's place.
    eng::Object* sampler = make("Sampler");
    sampler->set_position({0, 4, 0});
    sampler->add<qs::NestedPrefabSampleSpawner>()->prefabToSpawn = pfx->PFX;
    sim_->touch_down(0, 10, 10);
    sim_->step();
    const auto copies = [&] {
        int n = 0;
        // The place is part of the test because the explosion above left an object of the same
        // name at another position.
        for (eng::Object* r : world().roots()) n += r->name() == "Boom(Clone)" && r->position() == eng::Vec3{0, 4, 0};
        return n;
    };
    EXPECT_EQ(copies(), 0);
    sim_->touch_up(0);
    sim_->step();
    EXPECT_EQ(copies(), 1);
    sim_->steps(3);
    // The release counts for one frame, so the steps after it add no further copies.
    EXPECT_EQ(copies(), 1);

    eng::Object* clicked = make("Clickable");
    clicked->add<qs::DestroyOnClick>();
    const eng::Ref<eng::Object> clickedRef = clicked->ref();
    world().send_message(clicked, "OnClick");
    // The destruction is checked after a step, through a reference that stays valid to ask when
    // the object is gone.
    sim_->step();
    EXPECT_FALSE(clickedRef.alive());
}

TEST_F(SceneHelpers, CameraShakesOnlyForThePlayer) {
    auto* shake = make("Camera")->add<qs::CameraShakeNoRotate>();
    shake->object().set_position({0, 2, -10});
    eng::Object* volume = make("Volume");
    volume->add<qs::Trigger_CamShake>();
    eng::Object* enemy = make("Enemy");
    enemy->set_tag("Enemy");
    eng::Object* player = make("Hero");
    player->set_tag("Player");

    // The message is sent by hand with the collider as its value, so no physics step has to bring
    // the objects together. The tag is read from the collider's object.
    world().send_message(volume, "OnTriggerEnter",
                         eng::Value(eng::Ref<eng::Component>(enemy->add<eng::BoxCollider>())));
    EXPECT_FALSE(shake->Shaking());
    // The enemy must not even cause the log line, so the tag is checked before anything is
    // written.
    EXPECT_FALSE(sim_->logged("HELLO"));
    world().send_message(volume, "OnTriggerEnter",
                         eng::Value(eng::Ref<eng::Component>(player->add<eng::BoxCollider>())));
    EXPECT_TRUE(sim_->logged("HELLO"));
    EXPECT_TRUE(sim_->logged("Shake"));
    EXPECT_TRUE(shake->Shaking());
    // An intensity of 0.05 that loses 0.002 a frame is used up after 25 frames, so the 30 steps
    // below are enough.
    EXPECT_FLOAT_EQ(shake->shake_intensity, 0.05f);
    EXPECT_FLOAT_EQ(shake->shake_decay, 0.002f);
    EXPECT_EQ(shake->originPosition, (eng::Vec3{0, 2, -10}));
    // It decays to nothing; the last jitter stays, within the starting intensity of its pose.
    sim_->steps(30);
    EXPECT_FALSE(shake->Shaking());
    EXPECT_LE(eng::distance(shake->object().position(), eng::Vec3{0, 2, -10}), 0.05f);
}

TEST_F(SceneHelpers, SceneEnablerSoundsAndParticles) {
    eng::Object* host = make("Host");
    // Both components sit on one object and start disabled. The enabler must switch the single
    // component that is named and leave its neighbour alone.
    auto* here = host->add<ClickCounter>();
    auto* elsewhere = host->add<ClickCounter>();
    here->set_enabled(false);
    elsewhere->set_enabled(false);
    eng::Object* enablerObject = nullptr;
    auto* enabler = dormant<qs::SceneBasedComponentEnabler>("Enabler", enablerObject);
    // The active scene is Empty, so the first entry applies and the one for Other does not.
    enabler->SceneData = {{"Empty", eng::Ref<eng::Component>(here)}, {"Other", eng::Ref<eng::Component>(elsewhere)}};
    enablerObject->set_active(true);
    sim_->step();
    EXPECT_TRUE(here->enabled());
    EXPECT_FALSE(elsewhere->enabled());

    // UI sounds play through the listener only while sound effects are on.
    auto* listener = make("Listener");
    listener->add<eng::AudioListener>();
    auto* clip = eng::make_asset<eng::AudioClip>();
    clip->length = 1;
    // The order matters. With effects off the listener may have no source yet, which is why null
    // is allowed. The last round leaves effects on, and the OnEnable check below depends on that.
    for (bool sfx : {false, true}) {
        qs::AudioManager::Instance()->SFX = sfx;
        eng::Object* o = nullptr;
        auto* awake = dormant<qs::UIPlaySoundOnAwake>("Awake", o);
        awake->audioClip = clip;
        awake->pitch = 1.5f;
        o->set_active(true);
        eng::AudioSource* source = listener->get<eng::AudioSource>();
        EXPECT_EQ(source != nullptr && source->is_playing(), sfx) << sfx;
        // Stopped so that a sound from this round can't pass for one started later.
        if (source) source->stop();
    }
    EXPECT_FLOAT_EQ(listener->get<eng::AudioSource>()->pitch, 1.5f);
    eng::Object* o = nullptr;
    auto* onEnable = dormant<qs::UIPlaySoundOnEnable>("OnEnable", o);
    onEnable->audioClip = clip;
    o->set_active(true);
    EXPECT_TRUE(listener->get<eng::AudioSource>()->is_playing());

    // Disabling rewinds the particle systems below.
    eng::Object* fx = make("Fx");
    auto* reset = fx->add<qs::ResetChildrenOnDisable>();
    auto* particles = make("Sparks", fx)->add<eng::ParticleSystem>();
    particles->play();
    sim_->steps(10);
    EXPECT_GT(particles->time(), 0);
    // Disabling the component is enough; the object stays active. The particles on the child must
    // stop, disappear and go back to time 0.
    reset->set_enabled(false);
    EXPECT_FALSE(particles->is_playing());
    EXPECT_FALSE(particles->is_alive());
    EXPECT_EQ(particles->time(), 0);
}

TEST_F(SceneHelpers, ClickLoadsASceneOrOpensAnAddress) {
    auto* web = make("Web")->add<qs::OnClickLoadSomething>();
    web->ResourceTypeToLoad = qs::OnClickLoadSomething::ResourceType::Web;
    // The address must arrive at the platform exactly as it was set, with its blank and semicolon
    // unchanged.
    web->ResourceToLoad = "https://example.com/a b;rm -rf";
    world().send_message(&web->object(), "OnClick");
    ASSERT_EQ(sim_->platform().app.opened_urls().size(), 1u);
    EXPECT_EQ(sim_->platform().app.opened_urls()[0], "https://example.com/a b;rm -rf");

    // No resource type is set here, so this one uses the default, which loads a scene.
    auto* scene = make("Go")->add<qs::OnClickLoadSomething>();
    scene->ResourceToLoad = "Nowhere";
    // The expected error is announced before the click that causes it. The failed load must leave
    // the active scene as it was, and the same component can then load a scene that exists.
    sim_->expect_error("Nowhere");
    world().send_message(&scene->object(), "OnClick");
    sim_->step();
    EXPECT_EQ(sim_->engine().active_scene(), "Empty");
    scene->ResourceToLoad = "Other";
    world().send_message(&scene->object(), "OnClick");
    sim_->step();
    EXPECT_EQ(sim_->engine().active_scene(), "Other");
}

// ---- delays and delayed actions ----

TEST_F(SceneHelpers, DelayTriggerCountsRealTime) {
    // With the time scale at zero, scaled time stands still, so the delay can run out only if it
    // counts real time.
    sim_->clock().set_time_scale(0);
    qs::FrontendDelayTriggerIgnoreTimescale delay;
    delay.time = 0.5f;
    EXPECT_FALSE(delay.IsTriggered());
    delay.Set();
    sim_->step(0.25);
    EXPECT_FALSE(delay.IsTriggered());
    delay.Set();  // a second press does not restart it
    // The first press counts, so 0.25 and 0.3 make 0.55 and pass the 0.5 limit. A restart by the
    // second press would have left it at 0.3. Asking twice shows that reading the answer does not
    // use it up.
    sim_->step(0.3);
    EXPECT_TRUE(delay.IsTriggered());
    EXPECT_TRUE(delay.IsTriggered());
    delay.Reset();
    EXPECT_FALSE(delay.IsSet());
    EXPECT_FALSE(delay.IsTriggered());
    EXPECT_TRUE(delay.IsInstant());
}

TEST_F(SceneHelpers, NeededActionActsThenResetsItsDelay) {
    eng::Object* panel = make("Panel");
    eng::Object* inner = make("Inner", panel);
    // The child is switched off on its own as well, so enabling the panel alone would leave it
    // off. Enable has to reach the objects below its target.
    inner->set_active(false);
    panel->set_active(false);
    auto* tween = panel->add<eng::ui::ScaleTween>();
    auto* clicks = panel->add<ClickCounter>();

    qs::NeededAction needed;
    needed.target = panel->ref();
    needed.delay.time = 1;
    struct Case {
        qs::NeededAction::What what;
        bool active_after;
    };
    // The cases share one panel, so their order matters. The second Enable switches it on again
    // after Disable, and Tween and Trigger then leave it active.
    for (const Case& c : {Case{qs::NeededAction::What::Enable, true}, Case{qs::NeededAction::What::Disable, false},
                          Case{qs::NeededAction::What::Enable, true}, Case{qs::NeededAction::What::Tween, true},
                          Case{qs::NeededAction::What::Trigger, true}}) {
        needed.action = c.what;
        needed.delay.Set();
        // Read before each action because Tween turns the direction round. The test asks for a
        // change and not for a particular direction.
        const eng::ui::Direction before = tween->direction();
        needed.Trigger();
        EXPECT_EQ(panel->active_self(), c.active_after) << int(c.what);
        EXPECT_FALSE(needed.delay.IsSet()) << int(c.what);
        if (c.what == qs::NeededAction::What::Enable) {
            EXPECT_TRUE(inner->active_self());
        }
        if (c.what == qs::NeededAction::What::Tween) {
            EXPECT_NE(tween->direction(), before);
            EXPECT_TRUE(tween->enabled());
        }
    }
    // One click in all: of the five actions run above, just the Trigger one sends the message.
    EXPECT_EQ(clicks->clicks, 1);

    // Without a target there is nothing to act on, but the delay must still be reset, or it would
    // stay set after it was used.
    needed.target = {};
    needed.delay.Set();
    needed.Trigger();
    EXPECT_FALSE(needed.delay.IsSet());
}

// ---- tween state actions ----

class TweenActions : public SceneHelpers {
protected:
    // A target below the machine with one tween of the given length, not yet running.
    eng::ui::Tween* target(const char* name, float duration) {
        eng::Object* o = make(name, screen);
        auto* t = o->add<eng::ui::ScaleTween>();
        t->duration = duration;
        t->to = {2, 2, 2};
        // Disabled at first, so a tween that runs was started by the action and not by itself. The
        // object is a child of Screen because the action looks its targets up by name below the
        // machine.
        t->set_enabled(false);
        return t;
    }
    template <class A>
    A& action(std::initializer_list<const char*> targets) {
        auto& a = machine->add_action<A>("Play");
        for (const char* t : targets) a.TweenTargets.push_back(eng::fsm::Target::at(t));
        return a;
    }
    // Counts how often the machine received an event, by its "event:" entry in the history.
    int events(std::string_view name) const {
        const auto& h = machine->history();
        return int(std::count(h.begin(), h.end(), "event:" + std::string(name)));
    }
    void SetUp() override {
        screen = make("Screen");
        machine = screen->add<eng::fsm::Fsm>();
        machine->add_state("Play");
        machine->add_state("Done");
        // Both events lead to Done, so the state alone does not tell which one ended Play. Tests
        // that care count the events as well.
        machine->add_transition("Play", "TweenFinished", "Done");
        machine->add_transition("Play", "Finished", "Done");
    }
    eng::Object* screen = nullptr;
    eng::fsm::Fsm* machine = nullptr;
};

TEST_F(TweenActions, PlayTweenFinishesAfterTheLaterOfItsTargets) {
    eng::ui::Tween* quick = target("Quick", 0.5f);
    eng::ui::Tween* slow = target("Slow", 1.0f);
    action<qs::PlayTween>({"Quick", "Slow"});
    sim_->step(0.1);
    EXPECT_TRUE(quick->enabled());
    EXPECT_TRUE(slow->enabled());
    // After seven steps 0.7 seconds have passed: the tween of 0.5 has ended, the one of 1.0 has
    // not, and the state must wait for it. Five more steps bring the total to 1.2.
    sim_->steps(6, 0.1);
    EXPECT_FALSE(quick->enabled());
    EXPECT_EQ(machine->current_state(), "Play");
    sim_->steps(5, 0.1);
    EXPECT_EQ(machine->current_state(), "Done");
    // One event for the whole action, not one for each target.
    EXPECT_EQ(events("TweenFinished"), 1);
}

TEST_F(TweenActions, SkippedTargetsAndDisablingAfterForward) {
    target("Hidden", 0.5f)->object().set_active(false);
    action<qs::PlayTween>({"Hidden"});
    sim_->step(0.1);
    // Nothing ran and a target was skipped: the action finished at once.
    EXPECT_EQ(machine->current_state(), "Done");
    // The machine reached Done through the plain Finished event, since no tween ran that could
    // have finished.
    EXPECT_EQ(events("TweenFinished"), 0);
}

TEST_F(TweenActions, DisableAfterForwardSwitchesTheTargetOff) {
    eng::ui::Tween* t = target("Pop", 0.3f);
    action<qs::PlayTween>({"Pop"}).disableWhenFinished = eng::ui::DisableCondition::DisableAfterForward;
    sim_->step(0.1);
    EXPECT_TRUE(t->object().active_self());
    // Five steps in all make 0.5 seconds, enough for the tween of 0.3. Its object is switched off
    // and not destroyed, so the pointer can still be read.
    sim_->steps(4, 0.1);
    EXPECT_FALSE(t->object().active_self());
    EXPECT_EQ(machine->current_state(), "Done");
}

TEST_F(TweenActions, FireAndForgetFinishesInTheSameFrame) {
    eng::ui::Tween* t = target("Flash", 1.0f);
    action<qs::FireAndForgetTween>({"Flash"});
    sim_->step(0.1);
    EXPECT_EQ(machine->current_state(), "Done");
    // The state has been left but the tween goes on running, so leaving the state must not stop
    // what the action started.
    EXPECT_TRUE(t->enabled());
    EXPECT_EQ(t->direction(), eng::ui::Direction::Forward);
}

}  // namespace
}  // namespace core_test
