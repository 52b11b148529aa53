// The effects player: sounds on a growing set of sources, placement of pooled effects, quality
// choice, and the effect and sound actions.
#include <gtest/gtest.h>

#include "combat/character_body.hpp"
#include "combat/combat_effect_actions.hpp"
#include "core/action_controller.hpp"
#include "core/pool_manager.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/render/renderers.hpp"
#include "tests/combat/presentation_fixture.hpp"

namespace presentation_test {
namespace {

// Plays sounds and visual effects on one fighter and checks how many objects and audio sources
// this takes, where the effects land and when they go away. The fighter stands at x 3, which tells
// positions taken from it apart from the world origin. Direct calls to the effects player come
// first; the derived fixtures then drive the same kind of effects through scheduled actions, with
// an action controller on the fighter. Pooled effects are shared objects, so tests compare
// pointers or read the pool to see which copy was used. Timing is counted in steps of 1/64 s.
class Effects : public ::testing::Test {
protected:
    void SetUp() override {
        sim = make_sim();
        body = make_body(sim->world(), "Fighter", 3);
    }
    static float yaw(const eng::Object* o) { return o->euler().y; }
    static void expect_near(eng::Vec3 a, eng::Vec3 b, const char* what) {
        EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
        EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
        EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
    }
    std::unique_ptr<eng::Sim> sim;
    Body body;
};

// ---- sounds

TEST_F(Effects, SoundsAtOnceGrowTheSourcesLikeTheOriginalAndIdleOnesAreReused) {
    eng::AudioSource* original = body.effects->originalSource.get();
    ASSERT_NE(original, nullptr);
    // The values are set on the original before the first sound, since new sources copy them when
    // they are made. The volume is left out because it comes from the cue.
    original->priority = 7;
    original->pitch = 1.5f;
    original->spatial_blend = 0.8f;
    original->min_distance = 2;
    original->max_distance = 40;
    original->spread = 60;
    original->rolloff_mode = eng::AudioRolloffMode::Linear;
    qs::AudioCue* cue = make_cue({0.05f}, 0.6f);

    // No step runs between the calls, so the earlier clips still sound. The first call uses the
    // original source and the next two add one each.
    for (int i = 0; i < 3; ++i) body.effects->PlayAudioCue(cue);
    EXPECT_EQ(source_count(*body.object), 3);
    EXPECT_EQ(playing_sources(*body.object), 3);
    for (const auto& s : body.effects->audioSources) {
        EXPECT_EQ(s->priority, 7);
        EXPECT_FLOAT_EQ(s->pitch, 1.5f);
        EXPECT_FLOAT_EQ(s->spatial_blend, 0.8f);
        EXPECT_FLOAT_EQ(s->min_distance, 2);
        EXPECT_FLOAT_EQ(s->max_distance, 40);
        EXPECT_FLOAT_EQ(s->spread, 60);
        EXPECT_EQ(s->rolloff_mode, eng::AudioRolloffMode::Linear);
        EXPECT_FLOAT_EQ(s->volume, 0.6f);
        EXPECT_FALSE(s->play_on_awake);
    }

    // 8 steps are 0.125 s, longer than the 0.05 s clip.
    sim->steps(8);  // the clips have ended
    EXPECT_EQ(playing_sources(*body.object), 0);
    for (int i = 0; i < 3; ++i) body.effects->PlayAudioCue(cue);
    EXPECT_EQ(source_count(*body.object), 3) << "idle sources are reused";

    sim->steps(8);
    // Destroyed at once, behind the player's back. The next play must drop the dead entry from its
    // list and use one of the two idle sources, so the total stays at 2.
    sim->world().destroy_now(body.effects->audioSources[0].get());
    body.effects->PlayAudioCue(cue);
    EXPECT_EQ(body.effects->audioSources.size(), 2u) << "destroyed sources are dropped";
    EXPECT_EQ(source_count(*body.object), 2);
}

TEST_F(Effects, WithSoundEffectsOffNothingPlaysAndLoopingFormsGiveNone) {
    qs::AudioCue* cue = make_cue({1});
    qs::AudioManager::Instance()->SFX = false;
    body.effects->PlayAudioCue(cue);
    EXPECT_EQ(playing_sources(*body.object), 0);
    EXPECT_EQ(body.effects->PlayLoopingAudioCue(cue), nullptr);
    EXPECT_EQ(body.effects->PlayLoopingAudioClip(cue->Clips[0].get()), nullptr);
    // The one source is the original: the refused looping calls did not create one.
    EXPECT_EQ(source_count(*body.object), 1);

    qs::AudioManager::Instance()->SFX = true;
    eng::AudioSource* loop = body.effects->PlayLoopingAudioCue(make_cue({0.1f}, 0.3f));
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->loop);
    EXPECT_FLOAT_EQ(loop->volume, 0.3f);
    // 30 steps are about 0.47 s, over four lengths of the 0.1 s clip, so it is still playing only
    // because it loops.
    sim->steps(30);
    EXPECT_TRUE(loop->is_playing());
    body.effects->StopLoopingAudioClip(loop);
    EXPECT_FALSE(loop->is_playing());
    // Stopping a loop also destroys its source, so callers must not keep the pointer. It is read
    // here before another step can free it.
    EXPECT_TRUE(loop->destroying());

    qs::AudioCue empty;
    body.effects->PlayAudioCue(&empty);  // a cue without clips plays nothing
    EXPECT_EQ(playing_sources(*body.object), 0);
}

TEST_F(Effects, TheDeathVoicePlaysTheDeathCue) {
    auto* death = body.object->add<qs::CombatDeathEffects>();
    death->EffectsPlayer = eng::Ref<qs::CombatEffects>(body.effects);
    death->DeathCue = make_cue({1});
    death->PlayDeathVO(nullptr);
    EXPECT_EQ(playing_sources(*body.object), 1);
}

TEST_F(Effects, AnUnparentedCueOutlivesTheFighterAndGoesAfterItsLongestClip) {
    qs::AudioCue* cue = make_cue({0.25f, 0.5f});
    body.effects->PlayUnparentedAudioCue(cue);
    // The sound has to hold on to nothing of the fighter, which is gone before the cue's object is
    // looked up. That object keeps the place where the fighter stood, x 3.
    sim->world().destroy(body.object);
    sim->step();
    eng::Object* standalone = sim->world().find("Unparented audio cue ");
    ASSERT_NE(standalone, nullptr);
    EXPECT_FLOAT_EQ(standalone->position().x, 3);
    EXPECT_EQ(playing_sources(*standalone), 1);
    // With the step above this is 31 steps, about 0.484 s, still short of the longest clip's 0.5
    // s. Four more make 35, about 0.547 s, and the object is gone. Its lifetime follows the
    // longest clip, whichever of the two was played.
    sim->steps(30);
    EXPECT_NE(sim->world().find("Unparented audio cue "), nullptr);
    sim->steps(4);
    EXPECT_EQ(sim->world().find("Unparented audio cue "), nullptr);
}

// ---- placement

TEST_F(Effects, EffectsArePlacedAtSocketsChildrenOrTheFighter) {
    // 45 degrees differs from the template's 90, so the yaw shows which rotation was used. A turn
    // about the up axis does not move the socket, whose offset of 0.5 points up.
    body.hand->set_rotation(eng::Quat::angle_axis(45, eng::Vec3::up()));
    const eng::Vec3 socket_at = body.hand->position() + eng::Vec3{0, 0.5f, 0};

    eng::Object* inherit = body.effects->PlayEffect(plain(), body.hand_socket, true);
    ASSERT_NE(inherit, nullptr);
    expect_near(inherit->position(), socket_at, "socket found");
    EXPECT_NEAR(yaw(inherit), 45, 1e-3f) << "the node's rotation";
    EXPECT_EQ(inherit->parent(), nullptr);

    eng::Object* own = body.effects->PlayEffect(plain(), body.hand_socket, false);
    expect_near(own->position(), socket_at, "socket found, own rotation");
    EXPECT_NEAR(yaw(own), 90, 1e-3f) << "the template's rotation";

    // The fallback ignores the fighter: the effect appears at the world origin, not at x 3.
    eng::Object* missing = body.effects->PlayEffect(plain(), body.missing_socket, true);
    expect_near(missing->position(), {0, 0, 0}, "socket missing: a plain spawn");

    eng::Object* attached = body.effects->PlayAndAttachEffect(plain(), body.hand_socket);
    EXPECT_EQ(attached->parent(), body.hand);
    expect_near(attached->local_position(), {0, 0.5f, 0}, "attached at the offset");

    struct Case {
        const char* child;
        eng::Object* anchor;
    };
    // A child that is found becomes the anchor; otherwise the fighter itself does. PlayEffect
    // copies the anchor's position and leaves the effect without a parent, while
    // PlayAndAttachEffect makes it a child of the anchor.
    for (Case c : {Case{"Hand", body.hand}, Case{"Nowhere", body.object}, Case{"", body.object}}) {
        eng::Object* at = body.effects->PlayEffect(plain(), c.child);
        expect_near(at->position(), c.anchor->position(), c.child);
        EXPECT_EQ(at->parent(), nullptr) << c.child;
        eng::Object* on = body.effects->PlayAndAttachEffect(plain(), c.child);
        EXPECT_EQ(on->parent(), c.anchor) << c.child;
    }
    EXPECT_EQ(body.effects->PlayEffect(nullptr, body.hand_socket, true), nullptr);
}

TEST_F(Effects, TrailsAreNewCopiesAndOthersComeFromThePoolWithParticlesRestarted) {
    eng::Object* t1 = body.effects->SpawnEffect(trail());
    eng::Object* t2 = body.effects->SpawnEffect(trail());
    ASSERT_TRUE(t1 && t2);
    EXPECT_NE(t1, t2);
    EXPECT_FALSE(t1->destroying());

    std::vector<eng::Object*> got;
    // The pool hands out its copies in turn, so the fourth spawn gets the first copy again. 8
    // steps, or 0.125 s, pass after each spawn.
    for (int i = 0; i < 4; ++i) {
        got.push_back(body.effects->SpawnEffect(spark()));
        sim->steps(8);
    }
    EXPECT_EQ(got[3], got[0]) << "three pre-cached copies in rotation";
    EXPECT_NE(got[1], got[0]);
    EXPECT_NE(got[2], got[1]);
    auto* ps = got[3]->get<eng::ParticleSystem>();
    auto* child = got[3]->child(0)->get<eng::ParticleSystem>();
    ASSERT_TRUE(ps && child);
    EXPECT_TRUE(ps->is_playing());
    EXPECT_TRUE(child->is_playing());
    // A restart at the fourth spawn leaves the time at about 0.125 s. Without one, the system
    // would have been running since the first spawn, 32 steps or 0.5 s.
    EXPECT_LT(ps->time(), 0.2f) << "restarted, not left running from its last turn";
}

TEST_F(Effects, QualityPicksTheFirstEntryTheDeviceReaches) {
    // Entries are tried in list order. The test device does not reach 99, so the choice falls to
    // the entry for 0; once that is removed, there is no prefab to give.
    std::vector<qs::DevicePrefab> entries{{99, eng::TemplateRef(trail())}, {0, eng::TemplateRef(spark())}};
    EXPECT_EQ(qs::PrefabForDevice(entries), spark());
    entries.pop_back();
    EXPECT_EQ(qs::PrefabForDevice(entries), nullptr);

    auto* data = eng::make_asset<qs::CombatEffectData>();
    data->EffectPrefabs = {{0, eng::TemplateRef(plain())}};
    EXPECT_EQ(body.effects->PlayEffect(data), nullptr) << "no socket set";
    data->Socket = body.hand_socket;
    ASSERT_NE(body.effects->PlayEffect(data), nullptr);
    EXPECT_EQ(body.effects->PlayAndAttachEffect(data)->parent(), body.hand);
}

TEST_F(Effects, AfterWarmUpHitEffectsWithIdleSoundsMakeNoObjectsAndNoSources) {
    // The clip is shorter than a step of about 0.0156 s, so its source is idle again by the next
    // round.
    qs::AudioCue* cue = make_cue({0.005f});
    // Five rounds are more than the three pre-cached copies, so the pool has been around once
    // before the counts are taken.
    for (int i = 0; i < 5; ++i) {
        body.effects->PlayEffect(spark(), body.hand_socket, true);
        body.effects->PlayAudioCue(cue);
        sim->step();
    }
    const size_t objects = sim->world().object_count();
    const int sources = source_count(*body.object);
    for (int i = 0; i < 100; ++i) {
        body.effects->PlayEffect(spark(), body.hand_socket, true);
        body.effects->PlayAudioCue(cue);
        sim->step();
    }
    EXPECT_EQ(sim->world().object_count(), objects);
    EXPECT_EQ(source_count(*body.object), sources);
}

// ---- actions

class EffectActions : public Effects {
protected:
    void SetUp() override {
        // The base SetUp has to run first, because the runner is added to the body it makes.
        Effects::SetUp();
        runner = body.object->add<qs::ActionController>();
        sim->step();
    }
    qs::ActionController* runner = nullptr;
};

TEST_F(EffectActions, AnEffectActionMirrorsForLeftAndIsDestroyedWhenItsOwnerFinishes) {
    auto* action = eng::make_asset<qs::CombatEffectAction>();
    action->QualityLevelPrefabs = {{0, eng::TemplateRef(plain())}};
    action->Socket = body.hand_socket;
    action->DestroyOnFinish = true;

    struct Case {
        float fighter_yaw;  // 0 faces left, 90 right
        float effect_yaw;
    };
    // With the hand's local rotation cleared, the hand turns with the fighter. Facing right, the
    // effect keeps that yaw of 90; facing left, it ends at 180, half a turn from the hand's 0.
    for (Case c : {Case{0, 180}, Case{90, 90}}) {
        body.object->set_rotation(eng::Quat::angle_axis(c.fighter_yaw, eng::Vec3::up()));
        body.hand->set_local_rotation({});
        runner->ScheduleAction<qs::GameObjectContext>(0, action, body.object->ref());
        ASSERT_EQ(runner->RunningActions().size(), 1u);
        sim->steps(3);
        // Scheduling does not return the effect, so it is taken from the end of the pool's list.
        eng::Object* effect = qs::PoolManager::Instance()->PoolOf("fx/Plain").back().get();
        ASSERT_NE(effect, nullptr);
        EXPECT_NEAR(yaw(effect), c.effect_yaw, 1e-3f) << c.fighter_yaw;
        EXPECT_EQ(runner->RunningActions().size(), 1u) << "waits for its owner";
        EXPECT_FALSE(effect->destroying());
        runner->FinishAllActions(false);
        EXPECT_TRUE(effect->destroying()) << "destroyed when the owner finishes";
        // Lets the destroyed effect go before the next case spawns its own.
        sim->step();
    }
}

TEST_F(EffectActions, ACueActionPlaysAndEndsAfterOneFrame) {
    auto* action = eng::make_asset<qs::CombatAudioCueAction>();
    action->Cue = make_cue({1});
    runner->ScheduleAction<qs::GameObjectContext>(0, action, body.object->ref());
    EXPECT_EQ(playing_sources(*body.object), 1);
    EXPECT_EQ(runner->RunningActions().size(), 1u);
    // The action is over after this step although its clip lasts 1 s: it starts the sound and does
    // not wait for it.
    sim->step();
    EXPECT_TRUE(runner->RunningActions().empty());
}

class Flight : public EffectActions {
protected:
    // The victim stands at x 4, one unit from the fighter at x 3. Without a socket the effect
    // starts at the fighter, so at 0.125 a step the flight takes 8 moves.
    void SetUp() override {
        EffectActions::SetUp();
        victim = sim->world().create_object("Victim");
        victim->set_position({4, 0, 0});
        action = eng::make_asset<qs::CombatEffectAttackerToVictimAction>();
        action->QualityLevelPrefabs = {{0, eng::TemplateRef(plain())}};
        action->UseSocket = false;
        action->MoveSpeed = 8;  // 0.125 a frame
    }
    // Schedules the action with an attack from the fighter on the victim and returns the newest
    // pool entry. The first move has been made by then, and the run may already be over.
    eng::Object* Launch() {
        auto attack = std::make_shared<qs::CombatAttack>(nullptr, body.object->ref(), victim->ref());
        runner->ScheduleAction<qs::CombatContext>(0, action, attack);
        return qs::PoolManager::Instance()->PoolOf("fx/Plain").back().get();
    }
    bool running() const { return !runner->RunningActions().empty(); }
    eng::Object* victim = nullptr;
    qs::CombatEffectAttackerToVictimAction* action = nullptr;
};

TEST_F(Flight, TheEffectFliesUntilItPassesTheVictimThenDestroyOnReachApplies) {
    for (bool destroy : {false, true}) {
        action->DestroyOnReach = destroy;
        eng::Object* effect = Launch();
        ASSERT_NE(effect, nullptr);
        EXPECT_FLOAT_EQ(effect->position().x, 3.125f) << "the first move runs in the scheduling call";
        // 3.125 + 7 * 0.125 = 4, exactly the victim's position. The run goes on because the effect
        // has to pass the victim, which happens in the next step at 4.125.
        sim->steps(7);
        EXPECT_FLOAT_EQ(effect->position().x, 4);
        EXPECT_TRUE(running());
        eng::Ref<eng::Object> kept = effect->ref();  // a destroyed effect is freed within the frame
        sim->step();
        EXPECT_FALSE(running());
        // The object may be freed already or still be marked, and both count as destroyed. With
        // DestroyOnReach off it must be alive and unmarked.
        EXPECT_EQ(!kept.get() || kept.get()->destroying(), destroy);
        sim->step();
    }
}

TEST_F(Flight, AZeroDirectionEndsAtOnceAndNoSpeedWaitsForTheVictimToPassBehind) {
    // Puts the victim where the effect starts, so there is no direction to fly in and the effect
    // stays at x 3.
    victim->set_position({3, 0, 0});
    eng::Object* effect = Launch();
    EXPECT_FALSE(running()) << "zero direction";
    EXPECT_FLOAT_EQ(effect->position().x, 3);

    victim->set_position({4, 0, 0});
    // At speed 0 the effect stays at x 3 and cannot pass the victim by itself. Moving the victim
    // to x 2 puts it behind the effect, and that ends the run.
    action->MoveSpeed = 0;
    Launch();
    sim->steps(20);
    EXPECT_TRUE(running());
    victim->set_position({2, 0, 0});
    sim->step();
    EXPECT_FALSE(running());
}

TEST_F(Flight, ADestroyedVictimEndsTheRunWithoutReachingIt) {
    // Switched on so that an effect left undestroyed proves the lost victim was not treated as
    // reached.
    action->DestroyOnReach = true;
    eng::Object* effect = Launch();
    sim->steps(2);
    sim->world().destroy(victim);
    sim->step();
    EXPECT_FALSE(running());
    EXPECT_FALSE(effect->destroying()) << "nothing was reached";
}

TEST_F(Flight, ADestroyedEffectEndsTheRun) {
    eng::Object* effect = Launch();
    sim->steps(2);
    ASSERT_TRUE(running());
    // Destroyed from outside, as its pool or the level might do, while the action still refers to
    // it. The run must notice this and end.
    sim->world().destroy(effect);
    sim->steps(2);
    EXPECT_FALSE(running());
    EXPECT_FLOAT_EQ(victim->position().x, 4) << "the victim is left alone";
}

}  // namespace
}  // namespace presentation_test
