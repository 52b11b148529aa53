// A machine whose Update takes no transition touches no heap, its processes' updates included.
#include <gtest/gtest.h>

#include "engine/testkit/alloc_counter.hpp"
#include "tests/core/state_machine_fixture.hpp"

namespace sm_test {
namespace {

TEST_F(MachineTest, AnUpdateThatTakesNoTransitionAllocatesNothing) {
    // The thrower is an object of its own with Animation and CombatAnimation, because ranged
    // movement plays its clips through the launcher context and not through the fixture's enemy.
    eng::Object* thrower = sim->world().create_object("Thrower");
    thrower->add<eng::Animation>();
    auto launcher = std::make_shared<qs::ProjectileLauncherContext>();
    launcher->Transform = thrower->ref();
    launcher->SetCombatAnimation(thrower->add<qs::CombatAnimation>());
    auto target = std::make_shared<FixedTarget>();
    target->position = {4, 0, 0};
    launcher->Target = target;

    auto* idle = eng::make_asset<eng::AnimationClip>();
    idle->wrap = eng::AnimWrap::Loop;
    auto* ranged = eng::make_asset<qs::StateProcess_RangedMovementParameters>();
    ranged->IdleAnimation = eng::AssetRef<eng::AnimationClip>(idle);
    // With the target at x 4, a launcher standing at x 0 is 4 away, inside 3 to 6, so each update
    // settles on the idle clip and never switches to a move.
    ranged->MinimumRange = 3;
    ranged->MaximumRange = 6;
    auto* both = eng::make_asset<qs::StateProcess_MultipleProcessesParameters>();
    both->Processes.push_back({eng::AssetRef<eng::Asset>(ranged), true});
    both->Processes.push_back(
        {eng::AssetRef<eng::Asset>(eng::make_asset<qs::StateProcess_FaceProjectileTargetParameters>()), false});

    auto* aiming = named<qs::StateParameters>("states/aiming");
    aiming->Process = eng::AssetRef<eng::Asset>(both);
    TestCondition* never = condition(false);
    // The false condition keeps the machine in aiming while still being evaluated, so the measured
    // path includes a transition check.
    transition(aiming, event(EventType::Update), state("Elsewhere"), never);
    action(aiming, event(EventType::Custom), named<NoteStateAction>("actions/other"));
    auto& m = make_machine(aiming, launcher);
    m.Start();
    m.Update(1.0f / 64);  // the idle clip starts here

    // The count is copied out so that the assertions run after the counter is gone and cannot add
    // to it.
    size_t allocations = 0;
    {
        eng::AllocationCounter counter;
        for (int i = 0; i < 1000; ++i) m.Update(1.0f / 64);
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    // One warm-up update plus 1000 measured ones ask the condition 1001 times; Start asks nothing.
    EXPECT_EQ(never->asked, 1001);
    EXPECT_EQ(m.CurrentState(), aiming);
}

}  // namespace
}  // namespace sm_test
