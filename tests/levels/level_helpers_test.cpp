// The small level helpers: the pause button, the mode switch, prop triggers, the objects that
// remove themselves, the end-of-level sound and the walk to a given x.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "combat/character_body.hpp"
#include "combat/character_tag.hpp"
#include "combat/combat_effects.hpp"
#include "core/rv_maths.hpp"
#include "core/scene_helpers.hpp"
#include "engine/anim/animation.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/physics/physics.hpp"
#include "engine/types/types.hpp"
#include "levels/audio_cue.hpp"
#include "levels/level_helpers.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_types.hpp"
#include "tests/levels/level_fixture.hpp"

namespace {

using qs::LevelManager;

// Counts the "DoActivateTrigger" messages its object receives.
class HelperTriggerEar : public eng::Behaviour {
public:
    int heard = 0;
    void DoActivateTrigger() { ++heard; }
    // Exposes the method under the name that the message is sent by, so that a message can find
    // it.
    static void describe(eng::TypeBuilder<HelperTriggerEar>& b) {
        b.method("DoActivateTrigger", &HelperTriggerEar::DoActivateTrigger);
    }
};

// A behaviour that starts disabled, for the prop's Enable mode.
class HelperSwitchable : public eng::Behaviour {};

// Shared ground for the tests below: a started campaign with three extra templates and a scene of
// two pause buttons. The raw pointers refer to things inside the simulation and are good only
// while sim lives and the object has not been destroyed.
class LevelHelpers : public ::testing::Test {
protected:
    // The two test types are registered before the simulation starts. A failed assertion here
    // keeps the test body from running, so the tests may use manager unchecked.
    void SetUp() override {
        eng::register_type<HelperTriggerEar>("test.HelperTriggerEar");
        eng::register_type<HelperSwitchable>("test.HelperSwitchable");
        level_test::LevelSetup setup;
        setup.files["templates/Crate.json"] = R"({"name": "Crate"})";
        setup.files["templates/Spark.json"] = R"({"name": "Spark"})";
        setup.files["templates/Boom.json"] = R"({"name": "Boom"})";
        setup.files["scenes/Street.json"] = R"({"roots": [
            {"name": "PauseA", "components": [{"type": "levels.Pause", "fields": {"delay": {"time": 0.2}}}]},
            {"name": "PauseB", "components": [{"type": "levels.Pause", "fields": {"delay": {"time": 0.2}}}]}]})";
        sim = level_test::start(setup);
        manager = LevelManager::Instance();
        ASSERT_NE(manager, nullptr);
    }

    eng::World& world() { return sim->world(); }
    const eng::Template* tmpl(const char* name) { return sim->content()->find_template(name); }

    // A prop whose trigger volume is a unit box at x 0, and a walker that steps in and out of it.
    qs::TriggerProp* Prop(const std::string& name = "Prop") {
        eng::Object* o = world().create_object(name);
        o->add<eng::BoxCollider>()->is_trigger = true;
        return o->add<qs::TriggerProp>();
    }
    // One call is one complete entry: a frame outside, a frame inside the volume at x 0, and a
    // frame outside again. The walker is made on first use and kept, so several props can be tried
    // in turn by the same one.
    void Enter() {
        if (!walker) {
            walker = world().create_object("Walker");
            walker->set_position({10, 0, 0});
            walker->add<eng::BoxCollider>();
        }
        // Frames long enough for a physics step each; a new prop's volume takes part from its first.
        sim->step(1.0 / 32);
        walker->set_position({0, 0, 0});
        sim->step(1.0 / 32);
        // Leaving matters as much as entering: if the walker stayed inside, the next call would
        // find it already overlapping and there would be no new entry.
        walker->set_position({10, 0, 0});
        sim->step(1.0 / 32);
    }

    std::unique_ptr<eng::Sim> sim;
    LevelManager* manager = nullptr;
    eng::Object* walker = nullptr;
};

// ---- pause button

TEST_F(LevelHelpers, PauseAlternatesOnRealTimeAndADestroyedButtonMakesTheNextPressPause) {
    ASSERT_TRUE(sim->load_scene_now("Street"));
    sim->step();
    int paused = 0;
    manager->LevelPaused.add([&paused] { ++paused; });
    eng::Object* a = world().find("PauseA");
    eng::Object* b = world().find("PauseB");
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(qs::Pause::PauseNeeded());

    world().send_message(a, "OnClick");
    sim->steps(12);  // 0.1875 s: the delay has not run out
    EXPECT_EQ(paused, 0);
    EXPECT_EQ(sim->clock().time_scale(), 1.0f);
    // 14 steps of 1/64 s make 0.21875 s, just past the 0.2 s delay.
    sim->steps(2);
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(sim->clock().time_scale(), 0.0f);
    EXPECT_FALSE(qs::Pause::PauseNeeded());

    // The other button resumes: the flag is shared, and the delay runs at time scale 0.
    world().send_message(b, "OnClick");
    // Time scale is 0 now, so a delay counted in scaled time would never run out and the level
    // could not be resumed.
    sim->steps(14);
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(sim->clock().time_scale(), 1.0f);
    EXPECT_TRUE(qs::Pause::PauseNeeded());

    world().send_message(a, "OnClick");
    sim->steps(14);
    EXPECT_EQ(paused, 2);
    // Destroyed while the level is paused. That sets the shared flag back to "pause needed" but
    // leaves the clock stopped, so the next press on the other button raises LevelPaused a third
    // time where it would otherwise have resumed.
    world().destroy(b);
    sim->step();
    EXPECT_TRUE(qs::Pause::PauseNeeded());
    world().send_message(a, "OnClick");
    sim->steps(14);
    EXPECT_EQ(paused, 3) << "the press after a button went pauses again";
    EXPECT_EQ(sim->clock().time_scale(), 0.0f);
}

// ---- game mode

TEST_F(LevelHelpers, SwitchGameModeSetsTheMode) {
    auto* button = world().create_object("Modes")->add<qs::SwitchGameMode>();
    // The starting mode is checked first so that the switch to Arcade is seen to change something.
    ASSERT_EQ(manager->CurrentGameMode(), qs::Mode::Story);
    button->SwitchToArcadeMode();
    EXPECT_EQ(manager->CurrentGameMode(), qs::Mode::Arcade);
    button->SwitchToStoryMode();
    EXPECT_EQ(manager->CurrentGameMode(), qs::Mode::Story);
    // Content reaches them by name.
    button->call("SwitchToArcadeMode");
    EXPECT_EQ(manager->CurrentGameMode(), qs::Mode::Arcade);
}

// ---- prop trigger

TEST_F(LevelHelpers, TriggerPropFiresByCountAndRepeat) {
    // firedAfterEachEntry holds the running total the target has heard after each entry, not the
    // number heard in that entry.
    struct Row {
        int count;
        bool repeat;
        std::vector<int> firedAfterEachEntry;
    };
    // Without repeat the prop fires once, on the entry that uses up the count: with count 2 the
    // first entry does nothing, the second fires and the third is past it. With repeat it fires on
    // every entry and a count of 2 holds nothing back.
    const Row rows[] = {
        {1, false, {1, 1, 1}},
        {2, false, {0, 1, 1}},
        {1, true, {1, 2, 3}},
        {2, true, {1, 2, 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("count " + std::to_string(row.count) + (row.repeat ? " repeating" : ""));
        qs::TriggerProp* prop = Prop();
        prop->action = qs::TriggerProp::Mode::Trigger;
        eng::Object* sign = world().create_object("Sign");
        sign->set_position({50, 0, 0});  // out of the walker's way
        auto* ear = sign->add<HelperTriggerEar>();
        // The ear sits on the target, so it counts the messages the prop sends out and not the
        // walker's entries themselves.
        prop->target = sign->ref();
        prop->triggerCount = row.count;
        prop->repeatTrigger = row.repeat;
        std::vector<int> fired;
        for (size_t i = 0; i < row.firedAfterEachEntry.size(); ++i) {
            Enter();
            fired.push_back(ear->heard);
        }
        EXPECT_EQ(fired, row.firedAfterEachEntry);
        // Both go at once, so that the next row's entries meet only its own prop at x 0.
        world().destroy_now(&prop->object());
        world().destroy_now(sign);
    }
}

// The blocks share one world and depend on their order: "ReplaceMe" passes from the first to the
// second, and the spark counts add up from block to block.
TEST_F(LevelHelpers, TriggerPropActsOnItsTargetByMode) {
    using M = qs::TriggerProp::Mode;
    // Placed off the origin and turned by 30 degrees, so that a replacement or an effect left at a
    // default pose would show.
    auto target = [&](const char* name) {
        eng::Object* o = world().create_object(name);
        o->set_position({5, 1, 0});
        o->set_euler({0, 30, 0});
        return o;
    };
    // Calls the trigger directly, with no walker or physics. The effect is set for each mode, so a
    // block that finds no spark cannot blame an unset template.
    auto fire = [&](qs::TriggerProp* prop, M mode) {
        prop->action = mode;
        prop->fxObject = eng::TemplateRef(tmpl("Spark"));
        prop->DoActivateTrigger();
    };
    // Looks only at root objects and allows a tiny distance for rounding. Sparks from earlier
    // blocks are still there and are counted again.
    auto sparksAt = [&](eng::Vec3 at) {
        int n = 0;
        for (eng::Object* o : world().roots())
            if (o->name() == "Spark(Clone)" && (o->position() - at).length() < 1e-4f) ++n;
        return n;
    };

    {
        SCOPED_TRACE("Replace without a source");
        eng::Object* t = target("ReplaceMe");
        qs::TriggerProp* prop = Prop();
        prop->target = t->ref();
        fire(prop, M::Replace);
        // Gives a removal that waits for the end of the frame the time to happen, so that finding
        // the target afterwards means it was really spared.
        sim->step();
        EXPECT_NE(world().find("ReplaceMe"), nullptr);
        EXPECT_EQ(world().find("Crate(Clone)"), nullptr);
        EXPECT_EQ(sparksAt({5, 1, 0}), 0);
    }
    {
        SCOPED_TRACE("Replace with a source");
        qs::TriggerProp* prop = Prop();
        // The object the block above left standing, now with a source: it goes, the clone takes
        // over its position and yaw, and the first spark appears.
        prop->target = world().find("ReplaceMe")->ref();
        prop->source = eng::TemplateRef(tmpl("Crate"));
        fire(prop, M::Replace);
        sim->step();
        EXPECT_EQ(world().find("ReplaceMe"), nullptr);
        eng::Object* crate = world().find("Crate(Clone)");
        ASSERT_NE(crate, nullptr);
        EXPECT_EQ(crate->position(), (eng::Vec3{5, 1, 0}));
        EXPECT_NEAR(crate->euler().y, 30, 1e-3f);
        EXPECT_EQ(sparksAt({5, 1, 0}), 1);
    }
    {
        SCOPED_TRACE("Activate");
        eng::Object* t = target("Hidden");
        t->set_active(false);
        qs::TriggerProp* prop = Prop();
        prop->target = t->ref();
        fire(prop, M::Activate);
        EXPECT_TRUE(t->active_self());
    }
    {
        SCOPED_TRACE("Enable");
        eng::Object* t = target("Switch");
        auto* part = t->add<HelperSwitchable>();
        part->set_enabled(false);
        qs::TriggerProp* prop = Prop();
        // Enable works on a component, so the prop is given the part itself and not its object.
        prop->targetComponent = eng::Ref<eng::Component>(part);
        fire(prop, M::Enable);
        EXPECT_TRUE(part->enabled());
    }
    {
        SCOPED_TRACE("Animate");
        eng::Object* t = target("Door");
        auto* clip = eng::make_asset<eng::AnimationClip>();
        clip->name = "Open";
        auto* animation = t->add<eng::Animation>();
        // Automatic play is off and a step is run before the check, so that only the prop can be
        // what starts the clip.
        animation->play_automatically = false;
        animation->clip = eng::AssetRef<eng::AnimationClip>(clip);
        sim->step();
        ASSERT_FALSE(animation->is_playing("Open"));
        qs::TriggerProp* prop = Prop();
        prop->target = t->ref();
        fire(prop, M::Animate);
        EXPECT_TRUE(animation->is_playing("Open"));
        // One spark is from the replacement above; Activate, Enable and Animate together have
        // added just one more, although all three had the effect set.
        EXPECT_EQ(sparksAt({5, 1, 0}), 2);
    }
    {
        SCOPED_TRACE("Deactivate");
        eng::Object* t = target("Barrier");
        qs::TriggerProp* prop = Prop();
        prop->target = t->ref();
        fire(prop, M::Deactivate);
        EXPECT_FALSE(t->active_self());
        EXPECT_EQ(sparksAt({5, 1, 0}), 3);
    }
    {
        SCOPED_TRACE("a component target acts on its object");
        eng::Object* t = target("Lamp");
        t->set_active(false);
        qs::TriggerProp* prop = Prop();
        // No object target is set: the prop has to go from the component to the object that
        // carries it, which is inactive at this point.
        prop->targetComponent = eng::Ref<eng::Component>(t->add<HelperSwitchable>());
        fire(prop, M::Activate);
        EXPECT_TRUE(t->active_self());
    }
}

// The stack itself has nothing that answers the message. The effect at x 3, the barrel's own
// place, shows that the message went down to the child and was handled there.
TEST_F(LevelHelpers, TriggerModeBroadcastsToTheTargetsChildren) {
    eng::Object* stack = world().create_object("Stack");
    eng::Object* barrel = world().create_object("Barrel", stack);
    barrel->set_position({3, 0, 0});
    barrel->add<qs::ExplosionPFX>()->PFX = eng::TemplateRef(tmpl("Boom"));
    qs::TriggerProp* prop = Prop();
    prop->action = qs::TriggerProp::Mode::Trigger;
    prop->target = stack->ref();
    Enter();
    eng::Object* boom = world().find("Boom(Clone)");
    ASSERT_NE(boom, nullptr);
    EXPECT_EQ(boom->position(), (eng::Vec3{3, 0, 0}));
}

// With no target set the message goes to the prop's own object, where the prop answers to the same
// name as the ear. Its own trigger is thus called again from inside the first call, and that inner
// call must neither send another message nor use up a count.
TEST_F(LevelHelpers, ASelfTargetingRepeatingPropRunsOncePerEntry) {
    qs::TriggerProp* prop = Prop();
    prop->action = qs::TriggerProp::Mode::Trigger;
    prop->repeatTrigger = true;
    auto* ear = prop->object().add<HelperTriggerEar>();
    for (int entry = 1; entry <= 3; ++entry) {
        Enter();
        EXPECT_EQ(ear->heard, entry);
    }
    // Three entries take one each, from 1 through 0 and -1 to -2. Counting the nested calls as
    // well would take it lower.
    EXPECT_EQ(prop->triggerCount, -2) << "a nested call counted as an entry";
}

// ---- self-removing objects

TEST_F(LevelHelpers, DestroyAfterLevelLoadedGoesTheDelayAfterItsScene) {
    struct Row {
        const char* name;
        bool goes;
    };
    for (const Row& row : {Row{"", false}, Row{"TowerA", true}, Row{"ArcadeMode", false}}) {
        SCOPED_TRACE(std::string("waiting for \"") + row.name + "\"");
        eng::Object* o = world().create_object("Leftover");
        // Kept across scene loads; otherwise the load of "LoadingMap" would remove the object
        // before the helper had any say.
        world().mark_persistent(o);
        auto* helper = o->add<qs::DestroyAfterLevelLoaded>();
        helper->loadedLevelName = row.name;
        helper->delay.time = 0.5f;
        // A reference can still be asked whether its object is alive after the object is gone,
        // which a plain pointer cannot.
        const eng::Ref<eng::Object> ref = o->ref();
        sim->step();
        sim->engine().load_scene("LoadingMap");
        // A full second in another scene, twice the delay, shows that only the awaited scene
        // starts the countdown.
        sim->steps(64);
        ASSERT_TRUE(ref.alive()) << "went before its scene";
        sim->engine().load_scene("TowerA");
        sim->steps(30);  // 0.47 s after the load
        EXPECT_TRUE(ref.alive());
        // 34 steps in all, about 0.53 s, which is past the 0.5 s delay.
        sim->steps(4);
        EXPECT_EQ(ref.alive(), !row.goes);
        // Two more seconds, so that an object which should stay is not merely late in going.
        sim->steps(128);
        EXPECT_EQ(ref.alive(), !row.goes);
        // A persistent survivor would otherwise be carried into the next row.
        if (ref.alive()) world().destroy_now(ref.get());
    }
}

// A completed wave alone leaves the object in place, whatever the class name suggests; it goes
// when the manager ends the previous section.
TEST_F(LevelHelpers, DestroyOnWaveChangeGoesWhenTheSectionEnds) {
    eng::Object* debris = world().create_object("Debris");
    debris->add<qs::DestroyOnWaveChange>();
    const eng::Ref<eng::Object> ref = debris->ref();
    sim->step();
    manager->WaveCompleted.raise();
    sim->step();
    ASSERT_TRUE(ref.alive());
    manager->EndPreviousSection();
    sim->step();
    EXPECT_FALSE(ref.alive());
}

// ---- end-of-level sound

TEST_F(LevelHelpers, EndLevelEffectsPlaysItsCueThroughTheCombatEffectsAtLevelCleared) {
    // Two objects hear the same event. The one with combat effects plays the cue through their
    // source, taking over its clip and its volume of 0.5; the bare one must stay silent and must
    // not be given an audio source of its own.
    auto* clip = eng::make_asset<eng::AudioClip>();
    clip->length = 1;
    auto* cue = eng::make_asset<qs::AudioCue>();
    cue->Clips.emplace_back(clip);
    cue->Volume = 0.5f;

    eng::Object* withEffects = world().create_object("Sounds");
    auto* effects = withEffects->add<qs::CombatEffects>();
    withEffects->add<qs::EndLevelEffects>()->EndLevelAudioCue = eng::AssetRef<qs::AudioCue>(cue);
    eng::Object* bare = world().create_object("Bare");
    bare->add<qs::EndLevelEffects>()->EndLevelAudioCue = eng::AssetRef<qs::AudioCue>(cue);
    sim->step();
    ASSERT_FALSE(effects->originalSource->is_playing());

    // No step follows: the cue has to start inside the raise itself.
    manager->LevelCleared.raise();
    EXPECT_TRUE(effects->originalSource->is_playing());
    EXPECT_EQ(effects->originalSource->clip.get(), clip);
    EXPECT_FLOAT_EQ(effects->originalSource->volume, 0.5f);
    EXPECT_EQ(bare->get<eng::AudioSource>(), nullptr);
}

// ---- walking to a position

class AutoMovementTest : public LevelHelpers {
protected:
    // Each clip loops, so one that has been started keeps playing until something else takes over.
    // Only the walk is given a velocity.
    eng::AnimationClip* Clip(const char* name, float length, eng::Vec3 velocity = {}) {
        auto* c = eng::make_asset<eng::AnimationClip>();
        c->name = name;
        c->length = length;
        c->wrap = eng::AnimWrap::Loop;
        c->root_velocity = velocity;
        return c;
    }

    // A character at x, facing the given way (none: no facing component), walking 2 units a second.
    qs::AutoMovement* Character(float x, std::optional<qs::Facing> faces) {
        eng::Object* o = world().create_object("Walker");
        o->set_position({x, 0, 0});
        if (faces) {
            // Turns the object's forward axis, +z, onto +x or -x. A walk along local +z then moves
            // it in the direction it faces.
            o->set_rotation(eng::Quat::look_rotation({*faces == qs::Facing::Right ? 1.0f : -1.0f, 0, 0}));
            o->add<qs::CharacterFacing>();
        }
        // tags, animation and tag always describe the latest character, so a test that makes
        // several has to be done with one before it makes the next.
        tags = o->add<qs::CharacterTagsComponent>();
        animation = o->add<eng::Animation>();
        animation->play_automatically = false;
        // Turns the playing clip's root velocity into movement of the object; the walk test below
        // relies on this to reach its stop.
        o->add<eng::RootMotion>();
        auto* move = o->add<qs::AutoMovement>();
        tag = eng::make_asset<qs::CharacterTag>();
        tag->FixedValue = qs::CharacterTag::Fixed::AutoMovement;
        move->AutoMovementTag = eng::AssetRef<qs::CharacterTag>(tag);
        move->TurnAnim = eng::AssetRef<eng::AnimationClip>(Clip("Turn", 0.25f));
        move->MoveForwardAnim = eng::AssetRef<eng::AnimationClip>(Clip("Walk", 1, {0, 0, 2}));
        move->IdleAnim = eng::AssetRef<eng::AnimationClip>(Clip("Idle", 1));
        sim->step();
        return move;
    }

    bool Playing(const char* clip) { return animation->is_playing(clip); }

    qs::CharacterTagsComponent* tags = nullptr;
    eng::Animation* animation = nullptr;
    qs::CharacterTag* tag = nullptr;
};

// The stop is at x 2, and the character begins on it or one unit past it. StartMove still begins
// the walk and sets the tag, then stops before it returns.
TEST_F(AutoMovementTest, StartedAtOrBeyondTheStopItStopsInsideStartMove) {
    for (float x : {2.0f, 3.0f}) {
        SCOPED_TRACE("from x " + std::to_string(x));
        qs::AutoMovement* move = Character(x, qs::Facing::Right);
        std::vector<std::string> seen;
        move->StartMove(2, [&] {
            seen.push_back(std::string("callback walk=") + (Playing("Walk") ? "1" : "0") +
                           " tag=" + (tags->HasTag(tag) ? "1" : "0") + " idle=" + (Playing("Idle") ? "1" : "0"));
        });
        // Fixes the order a callback can rely on: it runs while the walk still plays and the tag
        // is still set, and only afterwards does the idle clip start and the tag go.
        EXPECT_EQ(seen, (std::vector<std::string>{"callback walk=1 tag=1 idle=0"}));
        EXPECT_TRUE(Playing("Idle"));
        EXPECT_FALSE(tags->HasTag(tag));
        EXPECT_FALSE(move->IsMoving());
        // Later physics steps still find the character beyond the stop, and must not report it a
        // second time.
        sim->steps(8);
        EXPECT_EQ(seen.size(), 1u);
        world().destroy_now(&move->object());
    }
}

TEST_F(AutoMovementTest, FacingLeftItTurnsThenWalksToTheStopAndCallsBackOnce) {
    qs::AutoMovement* move = Character(0, qs::Facing::Left);
    eng::Object& body = move->object();
    int calls = 0;
    move->StartMove(2, [&] { ++calls; });
    EXPECT_TRUE(Playing("Turn"));
    EXPECT_FALSE(Playing("Walk"));
    EXPECT_TRUE(tags->HasTag(tag));
    sim->steps(8);  // 0.125 s: still turning, on the spot
    EXPECT_FALSE(Playing("Walk"));
    EXPECT_FLOAT_EQ(body.position().x, 0);
    // 18 steps in all, about 0.28 s, so the 0.25 s turn is over and the walk has begun.
    sim->steps(10);
    EXPECT_TRUE(Playing("Walk"));
    EXPECT_EQ(qs::FacingFromYaw(body.euler().y), qs::Facing::Right);
    EXPECT_TRUE(move->IsMoving());

    // Two units at 2 units a second need about 64 steps; the limit of 200 only keeps a character
    // that never arrives from hanging the test.
    ASSERT_TRUE(sim->step_until([&] { return calls > 0; }, 200));
    EXPECT_GE(body.position().x, 2);
    // A step covers about 0.03 units, so the bound allows a few steps of overshoot but not a walk
    // that carries on.
    EXPECT_LT(body.position().x, 2.2f);
    EXPECT_TRUE(Playing("Idle"));
    EXPECT_FALSE(tags->HasTag(tag));
    sim->steps(64);
    EXPECT_EQ(calls, 1);
}

// With no facing to compare, the turn is skipped and the rotation is left exactly as it was. x
// therefore never grows, and half a second of walking must not end the move.
TEST_F(AutoMovementTest, WithoutAFacingComponentItWalksOnWithoutTurning) {
    qs::AutoMovement* move = Character(0, std::nullopt);
    eng::Object& body = move->object();
    const eng::Quat before = body.rotation();
    int calls = 0;
    move->StartMove(2, [&] { ++calls; });
    EXPECT_FALSE(Playing("Turn"));
    EXPECT_TRUE(Playing("Walk"));
    sim->steps(32);
    EXPECT_EQ(body.rotation(), before);
    EXPECT_EQ(calls, 0);
    // Unturned, the walk goes along +z; brought past the stop it stops at the next physics step.
    body.set_position({2.5f, 0, body.position().z});
    sim->step();
    EXPECT_EQ(calls, 1);
}

// The stop is watched during the turn as well, not just during the walk.
TEST_F(AutoMovementTest, ReachingTheStopWhileTurningDropsTheTurn) {
    qs::AutoMovement* move = Character(0, qs::Facing::Left);
    int calls = 0;
    move->StartMove(2, [&] { ++calls; });
    move->object().set_position({2, 0, 0});  // carried there, say, by a cinematic
    sim->step();
    ASSERT_EQ(calls, 1);
    // Half a second, twice the length of the turn, so a turn still pending would have ended by now
    // and started the walk.
    sim->steps(32);
    EXPECT_FALSE(Playing("Walk")) << "walked off after it stopped";
    EXPECT_TRUE(Playing("Idle"));
    EXPECT_FLOAT_EQ(move->object().position().x, 2);
}

}  // namespace
