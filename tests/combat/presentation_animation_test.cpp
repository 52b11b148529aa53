// Combat clips: preparing (facing turn, combat layer, rewind), the blend-out timer, blending in
// after all other frame work, and pauses.
#include <gtest/gtest.h>

#include "combat/character_body.hpp"
#include "tests/combat/presentation_fixture.hpp"

namespace presentation_test {
namespace {

// Runs a fighter's combat animations in a simulation stepped by hand and checks the clips' time,
// weight, speed and blend-out events. The fixture puts an animation player and a CombatAnimation
// on one object and turns automatic playing off, so clips start through the calls a test makes.
// The blend_outs counter is fed by the StartBlendingOut handler, and tests compare it after a
// whole number of steps. One step is 1/64 s, which is what the step counts are worked out from.
// The weight test calls LateStep directly, so it can check the sums without time passing.
class CombatClips : public ::testing::Test {
protected:
    void SetUp() override {
        sim = make_sim();
        fighter = sim->world().create_object("Fighter");
        player = fighter->add<eng::Animation>();
        player->play_automatically = false;
        anim = fighter->add<qs::CombatAnimation>();
        // No line here adds a CharacterFacing: it is found once CombatAnimation is on the object,
        // so this lookup has to come after that add.
        facing = fighter->get<qs::CharacterFacing>();
        anim->StartBlendingOut.add([this](qs::CombatAnimation*) { ++blend_outs; });
        punch = make_anim("Punch", 1.0f);
        kick = make_anim("Kick", 0.6f);
    }
    eng::AnimationState* state(const char* name) { return player->state(name); }

    std::unique_ptr<eng::Sim> sim;
    eng::Object* fighter = nullptr;
    eng::Animation* player = nullptr;
    qs::CombatAnimation* anim = nullptr;
    qs::CharacterFacing* facing = nullptr;
    eng::AnimationClip* punch = nullptr;
    eng::AnimationClip* kick = nullptr;
    int blend_outs = 0;
};

TEST_F(CombatClips, ACrossFadeBlendsOutAtLengthMinusBlendUnlessAnotherCallComesFirst) {
    anim->CrossFadeCombatAnimation(punch, 0.2f);
    // The blend-out is due at 1.0 - 0.2 = 0.8 s. 51 steps end just before it, and step 52 is the
    // first frame past it.
    sim->steps(51);  // 0.797 s
    EXPECT_EQ(blend_outs, 0);
    sim->step();  // 0.8125 s
    EXPECT_EQ(blend_outs, 1);
    // Another full second shows that the timer fires once per cross-fade and does not repeat.
    sim->steps(64);
    EXPECT_EQ(blend_outs, 1);

    anim->CrossFadeCombatAnimation(punch, 0.2f);
    // Stops at 0.5 s, before the 0.8 s mark, so the blend-out is still pending when the kick
    // replaces it.
    sim->steps(32);
    anim->PlayCombatAnimation(kick);
    sim->steps(64);
    EXPECT_EQ(blend_outs, 1) << "a new play cancels the pending blend-out";
}

TEST_F(CombatClips, ACrossFadeToNoClipOnlyCancelsThePendingBlendOut) {
    anim->CrossFadeCombatAnimation(punch, 0.2f);
    eng::AnimationState* requested = anim->LastRequestedAnimation();
    anim->CrossFadeCombatAnimation(nullptr, 0.2f);
    EXPECT_EQ(anim->LastRequestedAnimation(), requested);
    EXPECT_TRUE(anim->IsAnimationPlaying(punch));
    // Two seconds go well past the 0.8 s at which the cancelled blend-out would have come.
    sim->steps(128);
    EXPECT_EQ(blend_outs, 0);
}

TEST_F(CombatClips, PreparingTurnsToTheFacingAndRewindsTheClipOnTheCombatLayer) {
    struct Case {
        qs::Facing facing;
        eng::Vec3 forward;
    };
    const eng::Vec3 start = eng::Quat::angle_axis(30, eng::Vec3::up()) * eng::Vec3{0, 0, 1};
    for (Case c :
         {Case{qs::Facing::Right, {1, 0, 0}}, Case{qs::Facing::Left, {-1, 0, 0}}, Case{qs::Facing::Undecided, start}}) {
        // Turned back to 30 degrees for each case. Without this the Undecided case, which expects
        // the rotation to be left alone, would start from the Left result.
        fighter->set_rotation(eng::Quat::angle_axis(30, eng::Vec3::up()));
        facing->CurrentFacing = c.facing;
        anim->PlayCombatAnimation(punch);
        const eng::Vec3 f = fighter->forward();
        EXPECT_NEAR(f.x, c.forward.x, 1e-4f) << int(c.facing);
        EXPECT_NEAR(f.z, c.forward.z, 1e-4f) << int(c.facing);
    }
    eng::AnimationState* s = state("Punch");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->layer, qs::CombatAnimation::kCombatLayer);
    sim->steps(10);
    EXPECT_GT(s->time(), 0);
    anim->PlayCombatAnimation(punch);
    EXPECT_EQ(s->time(), 0) << "rewound";
    EXPECT_EQ(anim->GetTimeThroughAnimation(), 0);
}

TEST_F(CombatClips, TheBlendingInStateTakesWhatTheOtherCombatStatesLeave) {
    anim->PlayCombatAnimation(punch);
    player->add_clip(kick, "Kick");
    eng::AnimationState* other = state("Kick");
    other->layer = qs::CombatAnimation::kCombatLayer;
    other->weight = 0.3f;
    eng::AnimationState* blending = state("Punch");

    // The blending state gets 1 minus the weight of the other state on the combat layer: 1 - 0.3 =
    // 0.7. Below full weight it stays remembered as blending in.
    anim->LateStep();
    EXPECT_FLOAT_EQ(blending->weight, 0.7f);
    EXPECT_EQ(anim->AnimBlendingIn(), blending);

    other->weight = 0;
    anim->LateStep();
    EXPECT_FLOAT_EQ(blending->weight, 1);
    EXPECT_EQ(anim->AnimBlendingIn(), nullptr) << "forgotten once full";

    // The clip has to be played again because reaching full weight cleared AnimBlendingIn. Then 1
    // - 1.5 would give -0.5, which is held at 0.
    anim->PlayCombatAnimation(punch);
    other->weight = 1.5f;
    anim->LateStep();
    EXPECT_FLOAT_EQ(blending->weight, 0) << "never below 0";

    other->layer = 1;  // off the combat layer: not counted
    anim->PlayCombatAnimation(punch);
    // An arbitrary weight that the sum could not produce. With no other state on the combat layer,
    // LateStep leaves it as it is and does not raise it to 1.
    blending->weight = 0.4f;
    anim->LateStep();
    EXPECT_FLOAT_EQ(blending->weight, 0.4f);
}

TEST_F(CombatClips, AClipPlayedWhilePausedStandsStillFromTheNextLateStepUntilUnpaused) {
    anim->PlayCombatAnimation(kick);
    anim->PauseAnimations();
    anim->PlayCombatAnimation(punch);
    EXPECT_FLOAT_EQ(state("Punch")->speed, 1);
    // The pause reaches the newly played clip in this step, not in the play call, which is why its
    // speed was still 1 just above.
    sim->step();
    EXPECT_FLOAT_EQ(state("Punch")->speed, 0);
    EXPECT_FLOAT_EQ(state("Kick")->speed, 0);
    // Read after the step that set the speed to 0, since the time could still have moved before
    // that.
    const float held = state("Punch")->time();
    sim->steps(10);
    EXPECT_FLOAT_EQ(state("Punch")->time(), held);

    anim->UnpauseAnimations();
    EXPECT_FLOAT_EQ(state("Punch")->speed, 1);
    EXPECT_FLOAT_EQ(state("Kick")->speed, 1);
    sim->step();
    EXPECT_GT(state("Punch")->time(), held);

    anim->ApplyAnimationSpeed(0.5f);
    EXPECT_FLOAT_EQ(state("Kick")->speed, 0.5f);
}

TEST_F(CombatClips, StoppingAClipSilencesItAndAPlayIfNotPlayingKeepsTheLastRequest) {
    anim->CrossFadeCombatAnimation(punch, 0.2f);
    sim->steps(10);
    eng::AnimationState* p = state("Punch");
    const float into = p->time();
    ASSERT_GT(into, 0);

    // The last requested clip is not restarted; another one is.
    anim->PlayCombatAnimationIfNotPlaying(punch);
    EXPECT_FLOAT_EQ(p->time(), into);
    // With the 10 steps above this makes 74, or about 1.16 s, so the timer of the first cross-fade
    // has passed its 0.8 s.
    sim->steps(64);
    EXPECT_EQ(blend_outs, 1) << "the cross-fade's timer was left running";
    anim->PlayCombatAnimationIfNotPlaying(kick);
    EXPECT_TRUE(anim->IsAnimationPlaying(kick));
    EXPECT_FALSE(anim->IsAnimationPlaying(punch));
    EXPECT_EQ(anim->AnimBlendingIn(), state("Kick"));

    // Any stop cancels the pending blend-out; only stopping the blending clip forgets the blend.
    anim->CrossFadeCombatAnimation(punch, 0.2f);
    // Given some weight first, so that the 0 expected below must come from the stop.
    state("Kick")->weight = 0.5f;
    anim->StopCombatAnimation(kick);
    EXPECT_FALSE(state("Kick")->enabled);
    EXPECT_FLOAT_EQ(state("Kick")->weight, 0);
    EXPECT_EQ(anim->AnimBlendingIn(), p);
    anim->StopCombatAnimation(punch);
    EXPECT_FALSE(p->enabled);
    EXPECT_FLOAT_EQ(p->weight, 0);
    EXPECT_EQ(anim->AnimBlendingIn(), nullptr);
    sim->steps(64);
    EXPECT_EQ(blend_outs, 1);
    anim->StopCombatAnimation(make_anim("Never", 1.0f));  // a clip never played: nothing to stop
}

}  // namespace
}  // namespace presentation_test
