// Smaller pieces the fight's presentation leans on: a cue's clip order, the camera roll's
// direction and cap, the AI's kick-start after a revive, and a weapon's overriding states.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "combat/overriden_player_states.hpp"
#include "combat/player_controller.hpp"
#include "enemies/ai_coordinator.hpp"
#include "engine/content/make_asset.hpp"
#include "levels/camera_effects.hpp"
#include "tests/combat/presentation_fixture.hpp"

namespace presentation_test {
namespace {

// Draws are grouped in fours, the number of clips, so one group is one cycle of the cue. Within a
// cycle the set of seen clips must reach four, and across cycles the order must differ at least
// once.
TEST(AudioCueOrder, EachCycleIsAShuffleOfEveryClipAndAnEmptyCueGivesNone) {
    auto sim = make_sim();
    qs::AudioCue* cue = make_cue({1, 1, 1, 1});
    std::set<std::string> orders;
    // Four clips have 24 possible orders. Were they equally likely, twelve cycles would all agree
    // with a chance of one in 24 to the eleventh power, so the check for more than one order does
    // not fail by bad luck.
    for (int cycle = 0; cycle < 12; ++cycle) {
        std::string order;
        std::set<const eng::AudioClip*> seen;
        for (int i = 0; i < 4; ++i) {
            const eng::AudioClip* clip = cue->ChooseRandomClip();
            ASSERT_NE(clip, nullptr);
            seen.insert(clip);
            // The clips are named clip0 to clip3, so the last digit of each draw builds an order
            // such as "2031".
            order += clip->name.back();
        }
        EXPECT_EQ(seen.size(), 4u) << "no clip repeats within a cycle: " << order;
        orders.insert(order);
    }
    EXPECT_GT(orders.size(), 1u) << "cycles are shuffled afresh";

    cue->Clips.pop_back();  // a changed list starts a new cycle over the clips it has now
    std::set<const eng::AudioClip*> seen;
    // The 48 draws above end exactly on a cycle boundary, so these three start from a fresh cycle
    // and must give the three clips left, without the removed one.
    for (int i = 0; i < 3; ++i) seen.insert(cue->ChooseRandomClip());
    EXPECT_EQ(seen.size(), 3u);

    qs::AudioCue empty;
    EXPECT_EQ(empty.ChooseRandomClip(), nullptr);
}

TEST(CameraRoll, RollsAgainstTheCurrentTiltCappedOnlyOnItsNegativeSide) {
    qs::CameraRollEffectControllerParameters limits;
    limits.MaxAngle = 10;
    struct Case {
        float current, angle, target;
    };
    // The target takes the sign opposite to the current tilt, and a tilt of 0 counts as positive:
    // 3 with angle 4 gives -4, while -3 gives +4. The limit of 10 holds only for negative targets,
    // so 0 with 25 gives -10 but -3 with 25 gives the full 25.
    for (Case c : {Case{0, 4, -4}, Case{3, 4, -4}, Case{-3, 4, 4}, Case{0, 25, -10}, Case{-3, 25, 25}}) {
        // A new controller for each case keeps the target and times of one roll from leaking into
        // the next.
        qs::CameraRollEffectController roll(&limits);
        roll.m_CurrentRollDegrees.StartAt(c.current);
        qs::CameraRollEffectParameters p;
        p.Angle = c.angle;
        p.IncreaseTime = 0.2f;
        p.HoldTime = 0.7f;
        roll.RollOpposite(p);
        EXPECT_FLOAT_EQ(roll.TargetRoll, c.target) << c.current << " " << c.angle;
        EXPECT_FLOAT_EQ(roll.TargetIncreaseTime, 0.2f);
        EXPECT_FLOAT_EQ(roll.TargetHoldTime, 0.7f);
    }
}

TEST(AIKickStart, ThePermissionStepRunsAtOnceAndAPendingOneIsDropped) {
    auto sim = make_sim();
    qs::AICoordinator* ai = qs::AICoordinator::Instance();
    ASSERT_NE(ai, nullptr);
    // A step is left pending half a second ahead, so that the kick-start has something to drop.
    ai->invoke("GiveAttackPermission", 0.5f);
    ai->KickStartAttacking();
    EXPECT_EQ(ai->PermissionSteps(), 1);
    EXPECT_FALSE(ai->is_invoking("GiveAttackPermission"));
    // 64 frames are one second, well past the pending half second; had the old invoke survived,
    // the count would now be 2.
    sim->steps(64);
    EXPECT_EQ(ai->PermissionSteps(), 1);
}

// Checks the lookup of an overriding state first, then which selectors it hands out, and last that
// a player controller uses both.
TEST(OverridingStates, TheFirstEntryForAStateAnswersAndItsFlagsChooseWhoseSelectors) {
    auto sim = make_sim();
    auto list = [] { return eng::make_asset<qs::AttackList>(); };
    auto* original = eng::make_asset<qs::PlayerState>();
    original->SwipeAttacks = list();
    original->TapAttacks = list();
    original->CircleAttack = list();
    original->HoldAttacks = list();
    auto* other = eng::make_asset<qs::PlayerState>();

    auto* weapon = eng::make_asset<qs::OverridenPlayerState>();
    weapon->OriginalState = original;
    weapon->SwipeAttacks = list();
    weapon->TapAttacks = list();
    weapon->CircleAttack = list();
    weapon->HoldAttacks = list();
    // The weapon has lists of its own for all four kinds but sets only the swipe and hold flags.
    // Tap and circle must therefore come from the original, which shows that the flag decides and
    // not the presence of a list.
    weapon->OverrideSwipeAttacks = true;
    weapon->OverrideHoldAttacks = true;
    auto* later = eng::make_asset<qs::OverridenPlayerState>();
    // Both overriding states name the same original, so getting the weapon back proves that list
    // order settles a duplicate.
    later->OriginalState = original;

    auto* states = eng::make_asset<qs::OverridenPlayerStates>();
    states->overridenStates = {{eng::make_asset<qs::PlayerState>()},  // not an overriding state
                               {weapon},
                               {later}};
    EXPECT_EQ(states->GetState(original), weapon);
    EXPECT_EQ(states->GetState(other), nullptr);
    EXPECT_EQ(states->GetState(nullptr), nullptr);

    using S = qs::AttackSelectorInterface;
    // The getters return the selector interface, so the lists are cast to it before the pointers
    // are compared.
    EXPECT_EQ(weapon->GetSwipeAttacks(), dynamic_cast<S*>(weapon->SwipeAttacks.get()));
    EXPECT_EQ(weapon->GetTapAttacks(), dynamic_cast<S*>(original->TapAttacks.get()));
    EXPECT_EQ(weapon->GetCircleAttacks(), dynamic_cast<S*>(original->CircleAttack.get()));
    EXPECT_EQ(weapon->GetHoldAttacks(), dynamic_cast<S*>(weapon->HoldAttacks.get()));

    // The tap flag of this state was never set, so its tap selectors can come only from the
    // original; with that cleared the getter gives null.
    later->OriginalState = {};
    EXPECT_EQ(later->GetTapAttacks(), nullptr) << "no original: nothing to fall back on";

    auto fighter = combat_test::make_fighter(sim->world(), "Player", {.x = 0, .player = true});
    auto* controller = fighter.object->get<qs::PlayerController>();
    auto* params = eng::make_asset<qs::PlayerParameters>();
    params->NormalState = original;
    params->DeadState = other;
    controller->PlayerParameters = params;
    sim->step();
    controller->ChangeState(original);
    controller->OverrideStates(states);
    // The player is in the original state, but its attacks are taken from the weapon's state that
    // stands in for it.
    EXPECT_EQ(controller->GetAttackState(), weapon);
    controller->ChangeState(other);
    // No entry overrides this state, so the controller falls back to the state itself.
    EXPECT_EQ(controller->GetAttackState(), other);
}

}  // namespace
}  // namespace presentation_test
