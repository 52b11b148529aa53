// Enemy locomotion in the arena: root-motion clips chosen from the distance to the player, the
// safe zone, walking in to strike, back-offs, the lane hold, tokens, special moves, and the
// decision routine's life with the component's.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animation.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/sched/routine.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "engine/types/types.hpp"
#include "tests/enemies/enemy_arena.hpp"

namespace enemy_test {
namespace {

// Moves its object to a set place during the updates.
class LocomotionPusher : public eng::Behaviour {
public:
    eng::Vec3 to{};
    // Sets the position anew at each update, so whatever corrects it must run after the updates.
    void on_update() override { object().set_position(to); }
};

using Movement = EnemyArena;

// The safe zone runs from 2 to 4 and the offset is 0.3, so an approach stops just inside 4 - 0.3 =
// 3.7. Two frames of travel are allowed as overshoot.
TEST_F(Movement, FromOutsideTheZoneItWalksInFacingThePlayerThenStandsAndLaterStepsIn) {
    eng::Object* e = spawn("enemies/Walker", 5);
    qs::MovementController& m = mover(e);
    sim->step();
    EXPECT_TRUE(playing(e, "walk_in"));
    EXPECT_NEAR(e->forward().x, -1, 1e-5);
    EXPECT_LT(e->position().x, 5);

    ASSERT_TRUE(sim->step_until([&] { return playing(e, "idle"); }, 200));
    const float stopped = distance(e);
    EXPECT_LT(stopped, 3.7f);
    EXPECT_GE(stopped, 3.7f - 2 * kFrame);
    EXPECT_FALSE(playing(e, "walk_in"));
    sim->step();  // the next decision finds it inside 2..4
    // Once inside the zone the enemy stops considering moves. That is why the player's walk
    // further down gets no answer until a zone is set again.
    EXPECT_FALSE(m.ConsiderMoving);
    EXPECT_FALSE(m.moveIntoFormation);
    sim->steps(32);
    EXPECT_FLOAT_EQ(distance(e), stopped);

    // The player walks off: it waits for a new zone, then approaches with the step clip.
    const float x = e->position().x;
    player->set_position({-3, 0, 0});
    sim->steps(8);
    EXPECT_FLOAT_EQ(e->position().x, x);
    // The numbers are the same as before. The call itself makes the enemy consider moving again.
    m.SetSafeZone(2, 4);
    sim->step();
    // The walk-in clip belongs to the first approach. With moveIntoFormation cleared, the same
    // kind of move uses the step clip.
    EXPECT_TRUE(playing(e, "step_forward"));
    EXPECT_FALSE(playing(e, "walk_in"));
    ASSERT_TRUE(sim->step_until([&] { return playing(e, "idle"); }, 400));
    EXPECT_LT(distance(e), 3.7f);
    EXPECT_GE(distance(e), 3.7f - 2 * kFrame);
}

// At 1.5 the enemy is closer than the inner edge 2. It backs off until it has passed 2 + 0.3 =
// 2.3, so that it does not stop right on the edge.
TEST_F(Movement, InsideTheInnerEdgeItStepsBackPastTheOffset) {
    eng::Object* e = spawn("enemies/Walker", 1.5f);
    sim->step();
    EXPECT_TRUE(playing(e, "step_back"));
    EXPECT_NEAR(e->forward().x, -1, 1e-5) << "it backs off facing the player";
    ASSERT_TRUE(sim->step_until([&] { return playing(e, "idle"); }, 200));
    EXPECT_GE(distance(e), 2.3f);
    EXPECT_LT(distance(e), 2.3f + 2 * kFrame);
}

// The back-off flag chooses the clip: the move has the same end as an ordinary step back, but
// plays "backoff" instead of "step_back".
TEST_F(Movement, ABackOffUsesItsOwnClipAndCallsBackOnce) {
    eng::Object* e = spawn("enemies/Waiting", 3);
    qs::MovementController& m = mover(e);
    sim->step();
    // With the enemy at 3, this leaves a distance of 1.5, inside the inner edge.
    player->set_position({1.5f, 0, 0});  // just struck from up close
    int calls = 0;
    m.StartBackOff([&calls] { ++calls; });
    EXPECT_TRUE(m.IsBackingOff());
    m.SetSafeZone(2, 4);
    sim->step();
    EXPECT_TRUE(playing(e, "backoff"));
    EXPECT_FALSE(playing(e, "step_back"));
    ASSERT_TRUE(sim->step_until([&] { return calls > 0; }, 200));
    EXPECT_GE(distance(e), 2.3f);
    EXPECT_TRUE(playing(e, "idle"));
    // The extra frames let later decisions run. They must clear the back-off flag without calling
    // back a second time.
    sim->steps(16);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(m.IsBackingOff()) << "cleared once inside the zone";
    EXPECT_FALSE(m.ConsiderMoving);
}

TEST_F(Movement, WalkingInItRunsStepsOrStandsByTheDistanceLeft) {
    struct Row {
        float x;
        float minForStep;
        const char* clip;  // empty: nothing moves
    };
    // The strike distance is 1.2 and the offset 0.3. At 1.4, less than 1.5, nothing moves. From
    // 2.0 and 3 the excess over 1.2 is 0.8 and 1.8, so with a step band of 1 the first steps and
    // the second runs. A band of 0 leaves only the run.
    const Row rows[] = {
        {1.4f, 0, ""},
        {-3, 0, "run"},
        {2.0f, 1, "step_forward"},
        {3, 1, "run"},
    };
    std::vector<eng::Object*> enemies;
    // Sized once and never grown, because the callbacks hold a reference to it and write to their
    // own index.
    std::vector<int> calls(std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        eng::Object* e = spawn("enemies/Waiting", rows[i].x, 0);
        qs::MovementController& m = mover(e);
        m.CombatRangeMaxOffset = 0.3f;
        m.MinDistanceForAttackMove = rows[i].minForStep;
        m.StartMoveCloseForAttack([&calls, i] { ++calls[i]; }, 1.2f);
        enemies.push_back(e);
    }
    sim->step();
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(testing::Message() << "from " << rows[i].x << ", step band " << rows[i].minForStep);
        eng::Object* e = enemies[i];
        for (const char* clip : {"run", "step_forward", "walk_in"}) {
            // An empty clip name equals none of the three, so the standing row requires that none
            // of them plays.
            EXPECT_EQ(playing(e, clip), std::string(clip) == rows[i].clip) << clip;
        }
        if (*rows[i].clip) {
            EXPECT_LT(distance(e), std::abs(rows[i].x));
        }
    }
    sim->steps(16);
    EXPECT_FLOAT_EQ(enemies[0]->position().x, 1.4f) << "inside reach it waits for its strike";
    // Standing within reach does not count as a finished move, so the callback stays pending.
    EXPECT_EQ(calls[0], 0);
}

TEST_F(Movement, TheRunIsAddedUnderItsOwnNameAtTheCombatSpeedAndEndsInsideTheStrikeDistance) {
    eng::Object* e = spawn("enemies/Waiting", 3);
    qs::MovementController& m = mover(e);
    sim->step();
    // Listening begins after the first frame, so that events of the spawn itself are not
    // collected.
    listen();
    ASSERT_EQ(anim(e).state("run"), nullptr);
    m.CombatRangeMaxOffset = 0.3f;
    // Set before the run exists. The animation state is added when the move starts and must take
    // over this speed.
    m.SetCombatSpeed(1.5f);
    int calls = 0;
    m.StartMoveCloseForAttack([&calls] { ++calls; }, 1.2f);
    EXPECT_TRUE(events.empty()) << "delivered at the end of the frame";
    sim->step();
    eng::AnimationState* run = anim(e).state("run");
    ASSERT_NE(run, nullptr);
    EXPECT_FLOAT_EQ(run->speed, 1.5f);
    EXPECT_TRUE(playing(e, "run"));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->type, qs::GameplayEvent::Type::Spawned);
    // The pointer form of any_cast gives null for a wrong type instead of throwing, so the test
    // can report it.
    const auto* who = std::any_cast<eng::Ref<eng::Object>>(&events[0]->additionalInfo);
    ASSERT_NE(who, nullptr);
    EXPECT_EQ(who->get(), e);

    ASSERT_TRUE(sim->step_until([&] { return calls > 0; }, 300));
    const float stopped = distance(e);
    // The run ends at the strike distance less the offset, 1.2 - 0.3 = 0.9, which leaves the enemy
    // well within reach.
    EXPECT_LT(stopped, 0.9f);
    EXPECT_GE(stopped, 0.9f - 2 * kFrame);
    EXPECT_TRUE(playing(e, "idle"));
    sim->steps(32);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(distance(e), stopped);
}

// The clip carries the enemy 0.25 and stops, from 6 to about 5.75, still outside 3.7. The move
// must end with its clip, or the callback would never come.
TEST_F(Movement, AMoveWhoseClipStopsEndsInsideItsBandAndCallsBack) {
    eng::Object* e = spawn("enemies/ShortStepper", 6);
    qs::MovementController& m = mover(e);
    int calls = 0;
    float at = 0;
    m.MoveCompleteCallback = [&] {
        ++calls;
        // The distance is kept at the moment of the callback, because a later decision may move
        // the enemy on.
        at = distance(e);
    };
    ASSERT_TRUE(sim->step_until([&] { return calls > 0; }, 64));
    EXPECT_GT(at, 3.7f);
    EXPECT_NEAR(at, 6 - 0.25f, 2 * kFrame);
    EXPECT_FALSE(playing(e, "short_step"));
    sim->steps(8);
    EXPECT_EQ(calls, 1);
}

// The player is off to the side at z 2. Aiming straight at it would give a yaw of about 288
// degrees, but only the side along x counts, so the yaw is 270.
TEST_F(Movement, ItTurnsAlongXOnly) {
    player->set_position({-6, 0, 2});
    eng::Object* e = spawn("enemies/Walker", 0);
    sim->step();
    const eng::Vec3 euler = e->euler();
    // Adding 360 before the remainder makes -90 and 270 the same angle.
    EXPECT_NEAR(std::fmod(euler.y + 360, 360.0f), 270, 1e-3);
    EXPECT_NEAR(euler.x, 0, 1e-4);
    EXPECT_NEAR(euler.z, 0, 1e-4);
    EXPECT_NEAR(mover(e).moveLocation.z, 2, 1e-6);
}

TEST_F(Movement, TheLaneHoldUndoesAPushAfterTheUpdates) {
    eng::register_type<LocomotionPusher>("enemy_test.LocomotionPusher");
    eng::Object* held = spawn("enemies/Waiting", 3);
    eng::Object* free = spawn("enemies/Waiting", -3);
    held->add<LocomotionPusher>()->to = {3.1f, 0.25f, 0.8f};
    free->add<LocomotionPusher>()->to = {-3.1f, 0.25f, 0.8f};
    // Only the z of the lane is used. The sevens show that x and y are left as the pusher set
    // them.
    mover(held).SetLanePositioning({7, 7, 0.5f});
    EXPECT_TRUE(mover(held).FixupLanePosition);
    sim->steps(2);
    EXPECT_EQ(held->position(), (eng::Vec3{3.1f, 0.25f, 0.5f}));
    EXPECT_EQ(free->position(), (eng::Vec3{-3.1f, 0.25f, 0.8f}));
}

// The token cancels the wait but not the attack approach: the callback comes once, and after the
// token is gone the enemy still goes after the player.
TEST_F(Movement, ADisabledTokenStopsNewMovesAndRaisesThePendingCallback) {
    // At 1.4 the enemy stands within reach, so its callback is pending without any move under way.
    eng::Object* e = spawn("enemies/Waiting", 1.4f);
    qs::MovementController& m = mover(e);
    m.CombatRangeMaxOffset = 0.3f;
    int calls = 0;
    m.StartMoveCloseForAttack([&calls] { ++calls; }, 1.2f);
    sim->step();
    EXPECT_EQ(calls, 0);
    m.AddDisabledToken();
    sim->step();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(m.ConsiderMoving);

    player->set_position({-5, 0, 0});
    sim->steps(16);
    EXPECT_FLOAT_EQ(e->position().x, 1.4f);
    EXPECT_FALSE(playing(e, "run"));
    m.RemoveDisabledToken();
    // One removal more than was added. The count must stay at 0, or the next token would not
    // disable anything.
    m.RemoveDisabledToken();
    EXPECT_EQ(m.Disabled, 0);
    sim->step();
    EXPECT_TRUE(playing(e, "run")) << "still walking in, it goes after the player";
    EXPECT_EQ(calls, 1);
}

TEST_F(Movement, ASpecialMoveHoldsMovementForItsClipAndCallsBackAtItsEnd) {
    eng::Object* e = spawn("enemies/Waiting", 3);
    qs::MovementController& m = mover(e);
    sim->step();
    int ended = 0;
    // Without a clip there is nothing to wait for: no token is taken and no end is scheduled.
    m.StartSpecialMoveAnimation(nullptr, 0.1f, [&ended] { ++ended; });
    EXPECT_EQ(m.Disabled, 0);
    EXPECT_FALSE(m.is_invoking("OnSpecialMoveEnded"));

    auto* leap = eng::make_asset<eng::AnimationClip>();
    leap->name = "leap";
    leap->length = 1;
    m.StartSpecialMoveAnimation(leap, 0, [&ended] { ++ended; });
    EXPECT_EQ(m.Disabled, 1);
    sim->step();
    EXPECT_TRUE(playing(e, "leap"));
    // The clip's length of 1 takes 64 frames. One has passed, these 62 make 63, and the next one
    // brings the callback.
    sim->steps(62);
    EXPECT_EQ(ended, 0);
    sim->step();
    EXPECT_EQ(ended, 1);

    // A move started without a callback keeps the last one.
    m.StopSpecialMoveAnimation();
    // Stopping gives back the token taken at the start, and movement is free again.
    EXPECT_EQ(m.Disabled, 0);
    EXPECT_TRUE(playing(e, "idle"));
    m.StartSpecialMoveAnimation(leap, 0, {});
    sim->steps(64);
    EXPECT_EQ(ended, 2);
}

TEST_F(Movement, DisablingStopsTheDecisionsAndEnablingStartsExactlyOneCopy) {
    eng::Object* e = spawn("enemies/Walker", 6);
    qs::MovementController& m = mover(e);
    sim->step();
    EXPECT_EQ(eng::routine_count(m), 1u) << "enabled and started on the first frame, one routine";
    EXPECT_TRUE(playing(e, "walk_in"));

    m.set_enabled(false);
    // The routine is gone as soon as the component is disabled, not at the next frame, and the
    // enemy returns to idle.
    EXPECT_EQ(eng::routine_count(m), 0u);
    EXPECT_TRUE(playing(e, "idle"));
    EXPECT_FALSE(playing(e, "walk_in"));
    const float x = e->position().x;
    sim->steps(16);
    EXPECT_FLOAT_EQ(e->position().x, x);

    m.set_enabled(true);
    EXPECT_EQ(eng::routine_count(m), 1u);
    sim->step();
    EXPECT_TRUE(playing(e, "walk_in"));
    EXPECT_LT(e->position().x, x);
    // Switching off and on within one frame must not leave the old routine running beside the new
    // one.
    m.set_enabled(false);
    m.set_enabled(true);
    sim->step();
    EXPECT_EQ(eng::routine_count(m), 1u);

    // With a token held (a special move), disabling leaves its clip playing.
    auto* leap = eng::make_asset<eng::AnimationClip>();
    leap->name = "leap";
    leap->length = 1;
    m.StartSpecialMoveAnimation(leap, 0, {});
    m.set_enabled(false);
    EXPECT_TRUE(playing(e, "leap"));
    EXPECT_FALSE(playing(e, "idle"));
}

TEST_F(Movement, WithoutAPlayerNothingMovesUntilOneAppears) {
    // Destroyed before the spawn, so the enemy never had an opponent to remember.
    sim->world().destroy_now(player);
    eng::Object* e = spawn("enemies/Walker", 5);
    qs::MovementController& m = mover(e);
    int calls = 0;
    m.StartBackOff([&calls] { ++calls; });
    sim->step();
    // Without a player there is nothing to back away from. The callback still comes, so that
    // whoever waits for it is not held up.
    EXPECT_EQ(calls, 1);
    sim->steps(16);
    EXPECT_FLOAT_EQ(e->position().x, 5);
    EXPECT_FALSE(playing(e, "walk_in"));

    player = sim->world().create_object("Player");
    player->set_tag("Player");
    sim->step();
    // The search is repeated while there is no opponent, so one frame is enough to find the new
    // player and set off.
    EXPECT_EQ(m.opponent.get(), player);
    EXPECT_TRUE(playing(e, "walk_in"));
}

TEST_F(Movement, ASteadyFrameOfSixStandingEnemiesAllocatesNothing) {
    std::vector<eng::Object*> enemies;
    for (float x : {2.5f, -2.5f, 3.0f, -3.0f, 3.5f, -3.5f}) {
        eng::Object* e = spawn("enemies/Walker", x);
        // The lane hold is switched on so that its work in each frame is measured too.
        mover(e).SetLanePositioning({0, 0, 0});
        enemies.push_back(e);
    }
    // Lets the first decisions and their one-time allocations pass before counting begins.
    sim->steps(8);
    size_t allocations = 0;
    {
        eng::AllocationCounter counter;
        sim->steps(64);
        // Read while the counter still exists. The checks come after the block, so their own
        // allocations are not counted.
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    for (eng::Object* e : enemies) {
        // Confirms that the measured frames were standing ones, with each enemy's decision routine
        // still alive.
        EXPECT_FALSE(mover(e).ConsiderMoving);
        EXPECT_EQ(eng::routine_count(mover(e)), 1u);
    }
    EXPECT_FLOAT_EQ(enemies[0]->position().x, 2.5f);
}

TEST_F(Movement, AFirstStepBackInTheFightAllocatesNothing) {
    // The other enemy's step back leaves a routine frame of the move's size to reuse.
    eng::Object* warm = spawn("enemies/Walker", -1.5f);
    eng::Object* e = spawn("enemies/Walker", 5);
    // Waits until the first enemy has finished its step back and the second has walked in.
    ASSERT_TRUE(sim->step_until([&] { return playing(warm, "idle") && playing(e, "idle"); }, 400));
    sim->steps(8);
    // Puts the enemy inside the inner edge 2, so that its next move is a step back.
    e->set_position({1, 0, 0});
    size_t allocations = 0;
    {
        eng::AllocationCounter counter;
        // Inside the measured block, because this call is what starts the decision and the move.
        mover(e).SetSafeZone(2, 4);
        sim->step();
        allocations = counter.count();
    }
    EXPECT_TRUE(playing(e, "step_back"));
    EXPECT_EQ(allocations, 0u);
}

}  // namespace
}  // namespace enemy_test
