// State processes: several at once, combat clips, special moves, ranged movement, facing the
// target, action lists, and what each needs of its context.
#include <gmock/gmock.h>

#include <cmath>

#include "tests/core/state_machine_fixture.hpp"

namespace sm_test {
namespace {

using qs::RVStateMachine::StateEventWrapper;
using qs::RVStateMachine::StateMachineError;
using qs::RVStateMachine::StateProcessFactory;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Exact in binary, so clip lengths turn into whole frame counts: 1 second is 64 frames, 0.5 is 32
// and 1.75 is 112.
constexpr float kFrame = 1.0f / 64;

// Offers two contexts side by side: the enemy with combat and movement components, and a launcher
// on a separate object with its own animation. A test picks the one its process accepts.
class ProcessTest : public MachineTest {
protected:
    ProcessTest() {
        anim = enemy->add<eng::Animation>();
        combat = enemy->add<qs::CombatAnimation>();
        movement = enemy->add<qs::MovementController>();
        // The clip that movement falls back to when a special move ends; the interruption test
        // looks for it by this name.
        idle = clip("idle", 1, eng::AnimWrap::Loop);
        movement->IdleAnim.Anim = eng::AssetRef<eng::AnimationClip>(idle);

        launcher_object = sim->world().create_object("Launcher");
        launcher = std::make_shared<qs::ProjectileLauncherContext>();
        launcher->Transform = launcher_object->ref();
        launcher->ActionController = eng::Ref<qs::ActionController>(launcher_object->add<qs::ActionController>());
        launcher_anim = launcher_object->add<eng::Animation>();
        launcher->SetCombatAnimation(launcher_object->add<qs::CombatAnimation>());
        target = std::make_shared<FixedTarget>();
        // The context and the fixture share the target, so changing target->position takes effect
        // at the next update, and clearing launcher->Target leaves the fixture's pointer valid.
        launcher->Target = target;
    }

    eng::AnimationClip* clip(const std::string& name, float length, eng::AnimWrap wrap = eng::AnimWrap::Once) {
        auto* c = eng::make_asset<eng::AnimationClip>();
        c->name = name;
        c->length = length;
        c->wrap = wrap;
        return c;
    }

    // A callback counting the reports it gets.
    ProcessFinished counter(int& reports) {
        // The counter is captured by reference, so the int has to outlive the last report the
        // process can make.
        return ProcessFinished([&reports](StateProcess*) { ++reports; });
    }

    eng::Animation* anim = nullptr;
    qs::CombatAnimation* combat = nullptr;
    qs::MovementController* movement = nullptr;
    eng::AnimationClip* idle = nullptr;
    eng::Object* launcher_object = nullptr;
    eng::Animation* launcher_anim = nullptr;
    std::shared_ptr<qs::ProjectileLauncherContext> launcher;
    std::shared_ptr<FixedTarget> target;
};

// ---- several processes at once

class MultipleTest : public ProcessTest {
protected:
    // The bool in each pair says whether the combined process waits for that part before it
    // reports.
    qs::StateProcess_MultipleProcessesParameters* multiple(std::vector<std::pair<eng::Asset*, bool>> subs) {
        auto* m = eng::make_asset<qs::StateProcess_MultipleProcessesParameters>();
        for (auto& [p, wait] : subs) m->Processes.push_back({eng::AssetRef<eng::Asset>(p), wait});
        return m;
    }
    // The factory is local and gone when this returns, so the built process has to work without
    // it. It is not started yet.
    StateProcessPtr build(qs::StateProcess_MultipleProcessesParameters* m) {
        StateProcessFactory factory(context);
        return factory.ConstructStateProcess(m);
    }
};

// Only A is waited for, so its report alone completes the whole while B is still running. Starts,
// updates and interrupts reach both parts in list order.
TEST_F(MultipleTest, ItReportsWhenTheWaitedForOnesHaveReportedWhateverTheOthersDo) {
    TestProcessParameters* a = process("A");
    TestProcessParameters* b = process("B");
    StateProcessPtr m = build(multiple({{a, true}, {b, false}}));
    int reports = 0;
    m->StartProcess(nullptr, counter(reports));
    EXPECT_THAT(take_journal(), ElementsAre("A:start none", "B:start none"));
    m->UpdateProcess(kFrame);
    EXPECT_THAT(take_journal(), ElementsAre("A:update 0.015625", "B:update 0.015625"));

    a->Last()->Report();
    EXPECT_EQ(reports, 1);
    b->Last()->Report();  // everything counts as finished now: it reports again
    EXPECT_EQ(reports, 2);

    // Both parts are interrupted although both have already reported; having finished does not
    // exempt a part.
    m->InterruptProcess();
    EXPECT_THAT(take_journal(), ElementsAre("A:interrupt", "B:interrupt"));
}

// With no part marked as waited for, B's report is enough even though A has said nothing. An empty
// list has nobody to report and so never finishes, yet can be started, updated and interrupted.
TEST_F(MultipleTest, WithNothingWaitedForTheFirstReportOfAnyCountsAndWithNothingNothingDoes) {
    TestProcessParameters* a = process("A");
    TestProcessParameters* b = process("B");
    StateProcessPtr m = build(multiple({{a, false}, {b, false}}));
    int reports = 0;
    m->StartProcess(nullptr, counter(reports));
    b->Last()->Report();
    EXPECT_EQ(reports, 1);

    StateProcessPtr none = build(multiple({}));
    int never = 0;
    none->StartProcess(nullptr, counter(never));
    none->UpdateProcess(kFrame);
    none->InterruptProcess();
    EXPECT_EQ(never, 0);
}

TEST_F(MultipleTest, NestedOnesAreBuiltThroughTheFactoryAndDirectConstructionIsRefused) {
    TestProcessParameters* a = process("A");
    TestProcessParameters* b = process("B");
    auto* inner = multiple({{a, true}});
    // A completes the inner process, which passes its report up to the outer one. The outer still
    // waits for B, so the count stays at 0 until B reports and makes it 1.
    auto* outer = multiple({{inner, true}, {b, true}});
    StateProcessPtr m = build(outer);
    int reports = 0;
    m->StartProcess(nullptr, counter(reports));
    a->Last()->Report();
    EXPECT_EQ(reports, 0);
    b->Last()->Report();
    EXPECT_EQ(reports, 1);

    try {
        // Construct() receives a context but no factory, and the parts can be built just through a
        // factory, so this path throws instead of returning a process without parts.
        outer->Construct(context);
        FAIL() << "no error";
    } catch (const StateMachineError& e) {
        EXPECT_STREQ(e.what(), "Require a StateProcessFactory to construct a StateProcess_MultipleProcessesParameters");
    }
    EXPECT_THROW(build(multiple({{nullptr, true}})), StateMachineError);  // "No process parameters set"
}

// A's report travels through the combined process to the machine, which interrupts and drops that
// process while its callback is still on the stack. The process must survive until the call
// unwinds.
TEST_F(MultipleTest, AReportThatLeavesTheStateDropsTheMultipleProcessSafely) {
    TestProcessParameters* a = process("A");
    qs::StateParameters* both = named<qs::StateParameters>("states/both");
    both->Process = eng::AssetRef<eng::Asset>(multiple({{a, true}}));
    qs::StateParameters* next = state("Next");
    transition(both, event(EventType::Finished), next);
    auto& m = make_machine(both);
    m.Start();
    a->Last()->Report();
    EXPECT_EQ(m.CurrentState(), next);
    // A is interrupted even though its own report caused the change, because the machine
    // interrupts the combined process and that passes it on.
    EXPECT_THAT(take_journal(), ElementsAre("A:start none", "A:interrupt", "Next:start Finished"));
}

// ---- combat clips

class PlayAnimationTest : public ProcessTest {
protected:
    qs::StateParameters* playing(eng::AnimationClip* c, float blend) {
        auto* p = eng::make_asset<qs::StateProcess_PlayAnimationParameters>();
        p->AnimClip = eng::AssetRef<eng::AnimationClip>(c);
        p->BlendTime = blend;
        auto* s = named<qs::StateParameters>("states/play");
        s->Process = eng::AssetRef<eng::Asset>(p);
        return s;
    }
};

// The clip lasts 2 seconds and blends out over 0.25, so the report is due at 1.75 seconds, which
// is frame 112. The loop covers frames 1 to 111, and the single step after it must change the
// state.
TEST_F(PlayAnimationTest, ItReportsAtTheBlendOutPointAndNotEarlier) {
    qs::StateParameters* play = playing(clip("strike", 2), 0.25f);
    qs::StateParameters* after = state("After");
    transition(play, event(EventType::Finished), after);
    auto& m = make_machine(play);
    m.Start();  // between frames
    EXPECT_TRUE(anim->is_playing("strike"));
    EXPECT_EQ(anim->state("strike")->layer, qs::CombatAnimation::kCombatLayer);
    for (int frame = 1; frame <= 111; ++frame) {
        sim->step(kFrame);
        // A fatal assertion, so an early change stops at the first wrong frame and names it.
        ASSERT_EQ(m.CurrentState(), play) << "frame " << frame;
    }
    sim->step(kFrame);
    EXPECT_EQ(m.CurrentState(), after);
}

TEST_F(PlayAnimationTest, ALoopingClipNeverReports) {
    qs::StateParameters* play = playing(clip("hover", 0.5f, eng::AnimWrap::Loop), 0.1f);
    transition(play, event(EventType::Finished), state("After"));
    auto& m = make_machine(play);
    m.Start();
    // 200 frames are 3.125 seconds, more than six passes of the half-second clip, so a report at
    // the end of a pass would have shown.
    sim->steps(200, kFrame);
    EXPECT_EQ(m.CurrentState(), play);
}

TEST_F(PlayAnimationTest, AfterAnInterruptTheClipIsSilentAndABlendOutReportsNothing) {
    eng::AnimationClip* strike = clip("strike", 2);
    auto* p = eng::make_asset<qs::StateProcess_PlayAnimationParameters>();
    p->AnimClip = eng::AssetRef<eng::AnimationClip>(strike);
    p->BlendTime = 0.25f;
    StateProcessPtr process = p->Construct(context);
    int reports = 0;
    process->StartProcess(nullptr, counter(reports));
    // 8 frames are 0.125 seconds, half of the blend-in time, so the clip is partly weighted when
    // it is interrupted. The weight then has to be 0 at once, without a fade.
    sim->steps(8, kFrame);
    EXPECT_GT(anim->state("strike")->weight, 0.0f);
    process->InterruptProcess();
    EXPECT_EQ(anim->state("strike")->weight, 0.0f);
    EXPECT_FALSE(anim->is_playing("strike"));
    // Raises the blend-out signal by hand while the process object still exists, which shows that
    // the interrupt ended its subscription. The 200 frames that follow run past the clip's own end
    // as well.
    combat->CallStartBlendingOut();
    sim->steps(200, kFrame);
    EXPECT_EQ(reports, 0);

    // A dropped process leaves nothing subscribed behind.
    StateProcessPtr again = p->Construct(context);
    again->StartProcess(nullptr, counter(reports));
    // Exactly one subscriber: the new process. The interrupted one is still alive in this test but
    // no longer counted.
    EXPECT_EQ(combat->StartBlendingOut.count(), 1u);
    // Dropped without an interrupt, as happens when a machine is destroyed, so the destructor has
    // to unsubscribe too.
    again.reset();
    EXPECT_EQ(combat->StartBlendingOut.count(), 0u);
}

// The object context is of an acceptable kind but its object has no CombatAnimation. That is
// logged and the process does nothing, whereas a context of the wrong kind makes Construct()
// throw.
TEST_F(PlayAnimationTest, AContextWithoutACombatAnimationLogsOnceAndDoesNothing) {
    eng::Object* bare = sim->world().create_object("Bare");
    auto ctx = std::make_shared<qs::EnemyControllerContext>(bare);
    auto* p = eng::make_asset<qs::StateProcess_PlayAnimationParameters>();
    p->AnimClip = eng::AssetRef<eng::AnimationClip>(clip("strike", 1));
    sim->expect_error("Play Animation: no combat animation");
    StateProcessPtr process = p->Construct(ctx);
    int reports = 0;
    process->StartProcess(nullptr, counter(reports));
    process->InterruptProcess();
    EXPECT_EQ(reports, 0);
}

// ---- special moves

class MovementTest : public ProcessTest {
protected:
    // Builds the process directly from its parameters, without a machine, so each test controls
    // start, interrupt and lifetime itself. A null clip is allowed.
    StateProcessPtr special(eng::AnimationClip* c) {
        auto* p = eng::make_asset<qs::StateProcess_PlayMovementAnimationParameters>();
        p->AnimClip = eng::AssetRef<eng::AnimationClip>(c);
        p->BlendTime = 0.1f;
        return p->Construct(context);
    }
};

TEST_F(MovementTest, AnInterruptedMoveNeverReportsAndHandsMovementBack) {
    StateProcessPtr process = special(clip("leap", 1));
    int reports = 0;
    process->StartProcess(nullptr, counter(reports));
    // Disabled is a count and not a flag. The move raises it to 1 and has to bring it back to 0 on
    // either way out, or normal movement stays off.
    EXPECT_EQ(movement->Disabled, 1);
    EXPECT_EQ(anim->state("leap")->layer, qs::MovementController::kMoveLayer);
    // Half of the one-second clip. The 64 frames after the interrupt reach 1.5 seconds in total,
    // past the natural end, so a late report would be counted.
    sim->steps(32, kFrame);
    process->InterruptProcess();
    sim->steps(64, kFrame);
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(movement->Disabled, 0);
    // Checked fatally because the next lines follow the pointer. Handing back means the idle clip
    // plays again on the movement layer.
    ASSERT_NE(anim->state("idle"), nullptr);
    EXPECT_TRUE(anim->is_playing("idle"));
    EXPECT_EQ(anim->state("idle")->layer, qs::MovementController::kMoveLayer);
}

TEST_F(MovementTest, AtTheNaturalEndItReportsOnceOnly) {
    StateProcessPtr process = special(clip("leap", 1));
    int reports = 0;
    process->StartProcess(nullptr, counter(reports));
    // The clip lasts 64 frames: 63 must bring no report, and the next one brings the single
    // report.
    sim->steps(63, kFrame);
    EXPECT_EQ(reports, 0);
    sim->step(kFrame);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(movement->Disabled, 0);
    // Calls the end handler a second time to show that a finished move ignores it. The cast is
    // valid because these parameters construct exactly this type.
    static_cast<qs::StateProcess_PlayMovementAnimation*>(process.get())->OnSpecialMoveEnded();
    EXPECT_EQ(reports, 1);

    // Gone, it leaves the controller no callback of its own.
    process.reset();
    EXPECT_TRUE(movement->SpecialMoveEndedCallback.empty());
}

// Without a clip the process must not disable movement, because no end would come to enable it
// again. It also never reports, so a state using it needs another way out.
TEST_F(MovementTest, WithoutAClipNothingHappens) {
    StateProcessPtr process = special(nullptr);
    int reports = 0;
    process->StartProcess(nullptr, counter(reports));
    sim->steps(200, kFrame);
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(movement->Disabled, 0);
}

// The report comes from the movement controller's end-of-move callback, and the machine drops the
// process during that call. Movement must be enabled again even though the process is being left.
TEST_F(MovementTest, AReportThatLeavesTheStateDropsTheMoveSafely) {
    auto* p = eng::make_asset<qs::StateProcess_PlayMovementAnimationParameters>();
    p->AnimClip = eng::AssetRef<eng::AnimationClip>(clip("leap", 0.5f));
    auto* move = named<qs::StateParameters>("states/move");
    move->Process = eng::AssetRef<eng::Asset>(p);
    qs::StateParameters* next = state("Next");
    transition(move, event(EventType::Finished), next);
    auto& m = make_machine(move);
    m.Start();
    // 32 frames are exactly the clip's half second, so the change has to happen on the last of
    // them.
    sim->steps(32, kFrame);
    EXPECT_EQ(m.CurrentState(), next);
    EXPECT_EQ(movement->Disabled, 0);
}

// ---- ranged movement

class RangedTest : public ProcessTest {
protected:
    // The launcher stands at x 10 with a range of 3 to 6. A target nearer than 3 makes it back
    // away, one beyond 6 makes it advance, and anything between makes it hold.
    RangedTest() {
        params = eng::make_asset<qs::StateProcess_RangedMovementParameters>();
        forward = clip("forward", 1, eng::AnimWrap::Loop);
        backward = clip("backward", 1, eng::AnimWrap::Loop);
        hold = clip("hold", 1, eng::AnimWrap::Loop);
        params->MoveForwardAnimation = eng::AssetRef<eng::AnimationClip>(forward);
        params->MoveBackwardAnimation = eng::AssetRef<eng::AnimationClip>(backward);
        params->IdleAnimation = eng::AssetRef<eng::AnimationClip>(hold);
        params->MinimumRange = 3;
        params->MaximumRange = 6;
        launcher_object->set_position({10, 0, 0});
    }
    qs::CombatAnimation* launcher_combat() { return launcher->CombatAnimation(); }

    qs::StateProcess_RangedMovementParameters* params = nullptr;
    eng::AnimationClip* forward = nullptr;
    eng::AnimationClip* backward = nullptr;
    eng::AnimationClip* hold = nullptr;
};

// Both limits belong to the holding band: x 16 and x 4 are 6 away and x 7 is 3 away, all holding.
// x 12.5 is 2.5 away and backs off, while 3.99 and 16.01 are 6.01 away and advance. The side of
// the target makes no difference.
TEST_F(RangedTest, TheDistanceAlongXPicksTheClip) {
    struct Case {
        float target_x;
        const char* expect;
    } cases[] = {{16, "hold"}, {7, "hold"}, {12.5f, "backward"}, {4, "hold"}, {3.99f, "forward"}, {16.01f, "forward"}};
    EXPECT_FLOAT_EQ(params->ChangeDelay, 0.5f);
    for (const Case& c : cases) {
        target->position = {c.target_x, 5, -3};  // only x counts
        // A new process for each case, because a move chosen for one case would be held for the
        // change delay and hide the next choice.
        StateProcessPtr process = params->Construct(launcher);
        process->UpdateProcess(kFrame);
        eng::AnimationState* last = launcher_combat()->LastRequestedAnimation();
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->name(), c.expect) << "target at x " << c.target_x;
    }
}

// The first update picks forward and starts a delay of 0.5 seconds, or 32 frames. The target then
// moves to 4.5 away, but updates 1 to 31 keep the move and the 32nd switches to hold.
TEST_F(RangedTest, AMoveIsHeldForTheChangeDelayWhileIdleIsReconsideredEveryFrame) {
    target->position = {16.01f, 0, 0};
    StateProcessPtr process = params->Construct(launcher);
    process->UpdateProcess(kFrame);
    EXPECT_TRUE(launcher_combat()->IsAnimationPlaying(forward));
    target->position = {14.5f, 0, 0};
    for (int i = 1; i <= 31; ++i) {
        process->UpdateProcess(kFrame);
        ASSERT_TRUE(launcher_combat()->IsAnimationPlaying(forward)) << "update " << i;
    }
    process->UpdateProcess(kFrame);
    EXPECT_TRUE(launcher_combat()->IsAnimationPlaying(hold));
    // Now 8 away. The very next update starts moving, so a delay follows the choice of a move and
    // not the choice of idle.
    target->position = {18, 0, 0};
    process->UpdateProcess(kFrame);  // idle set no delay
    EXPECT_TRUE(launcher_combat()->IsAnimationPlaying(forward));
}

TEST_F(RangedTest, WithoutATargetItIdlesEveryFrame) {
    launcher->Target = nullptr;
    StateProcessPtr process = params->Construct(launcher);
    for (int i = 0; i < 3; ++i) {
        // Another clip is put in by hand on every turn, so the test fails if the process requests
        // idle once and then assumes it is still playing.
        launcher_combat()->PlayCombatAnimation(forward);
        process->UpdateProcess(kFrame);
        EXPECT_TRUE(launcher_combat()->IsAnimationPlaying(hold));
    }
}

// ---- facing the target

TEST_F(ProcessTest, FacingTheTargetTurnsAlongXAndWithoutATargetLeavesTheLauncher) {
    // The launcher stands at x 2. A target at 1.5 turns it to minus x and one at 9 to plus x; at
    // exactly 2 there is no direction along x and it faces plus x. The target's z of 4 has no
    // influence.
    auto* p = eng::make_asset<qs::StateProcess_FaceProjectileTargetParameters>();
    launcher_object->set_position({2, 0, 0});
    StateProcessPtr process = p->Construct(launcher);
    struct Case {
        float target_x;
        float facing_x;
    } cases[] = {{2, 1}, {1.5f, -1}, {9, 1}};
    for (const Case& c : cases) {
        target->position = {c.target_x, 0, 4};
        process->UpdateProcess(kFrame);
        const eng::Vec3 f = launcher_object->forward();
        EXPECT_NEAR(f.x, c.facing_x, 1e-5) << "target at x " << c.target_x;
        EXPECT_NEAR(f.z, 0, 1e-5);
    }
    // Turned along z first, a direction this process does not choose by itself, so an unwanted
    // turn without a target would be visible.
    launcher_object->set_rotation(eng::Quat::look_rotation({0, 0, 1}));
    launcher->Target = nullptr;
    sim->expect_error("Face Projectile Target: no target");
    process->UpdateProcess(kFrame);
    process->UpdateProcess(kFrame);
    EXPECT_NEAR(launcher_object->forward().z, 1, 1e-5);
}

// ---- action lists

TEST_F(ProcessTest, GameActionsStartInsideTheChangeOfStateAndAreInterruptedWhenItIsLeft) {
    // Two entries with delays of 0 and 1 second. The first has to run before ProcessEvent returns,
    // and the second is still waiting when the state is left.
    auto* act = named<NoteObjectAction>("actions/now");
    auto* later = named<NoteObjectAction>("actions/later");
    later->label = "later";
    auto* p = eng::make_asset<qs::StateProcess_GameActionsParameters>();
    p->Actions.push_back({0, {}, eng::AssetRef<eng::Asset>(act)});
    p->Actions.push_back({1, {}, eng::AssetRef<eng::Asset>(later)});
    auto* acting = named<qs::StateParameters>("states/acting");
    acting->Process = eng::AssetRef<eng::Asset>(p);
    qs::StateParameters* idle_state = state("Idle");
    auto* go = event(EventType::Custom);
    auto* leave = event(EventType::Custom);
    transition(idle_state, go, acting);
    transition(acting, leave, idle_state);
    auto& m = make_machine(idle_state);
    m.Start();
    take_journal();

    EXPECT_TRUE(m.ProcessEvent(*go));
    // The old process is interrupted before the new state's action runs. Just one action is listed
    // as running, since the delayed one has not started.
    EXPECT_THAT(take_journal(), ElementsAre("Idle:interrupt", "obj:run on Enemy"));
    EXPECT_EQ(controller->RunningActions().size(), 1u);
    EXPECT_TRUE(m.ProcessEvent(*leave));
    // Leaving the state resumes the parked action with its interrupted flag set and also calls
    // Finish with true, once each.
    EXPECT_THAT(act->woke_interrupted, ElementsAre(true));
    EXPECT_THAT(act->finishes, ElementsAre(true));
    // 128 frames are 2 seconds, twice the second entry's delay, so a timer that survived the
    // interrupt would have fired by now.
    sim->steps(128, kFrame);
    EXPECT_THAT(later->finishes, IsEmpty());  // still in its delay when the state was left
    EXPECT_THAT(take_journal(), ElementsAre("Idle:start custom"));
}

// Covers both list processes, the one for game objects and the one for launchers. Without a
// controller there is nothing to run actions on, so starting and interrupting must do no work and
// leave the journal empty.
TEST_F(ProcessTest, ActionListsWithoutAnActionControllerLogOnceAndScheduleNothing) {
    auto* act = named<NoteObjectAction>("actions/now");
    auto* game = eng::make_asset<qs::StateProcess_GameActionsParameters>();
    game->Actions.push_back({0, {}, eng::AssetRef<eng::Asset>(act)});
    eng::Object* bare = sim->world().create_object("Bare");
    sim->expect_error("Game Actions: no action controller");
    StateProcessPtr process = game->Construct(std::make_shared<qs::EnemyControllerContext>(bare));
    process->StartProcess(nullptr, {});
    process->InterruptProcess();

    auto* projectile = eng::make_asset<qs::StateProcess_ProjectileActionsParameters>();
    launcher->ActionController = {};
    sim->expect_error("Projectile Actions: no action controller");
    StateProcessPtr other = projectile->Construct(launcher);
    other->StartProcess(nullptr, {});
    other->InterruptProcess();
    EXPECT_THAT(take_journal(), IsEmpty());
    // One error for each of the two processes. Starting and interrupting them adds no further
    // lines.
    size_t errors = 0;
    for (const eng::LogRecord& r : sim->log())
        if (r.level == eng::LogLevel::Error) ++errors;
    EXPECT_EQ(errors, 2u);
}

// ---- contexts

TEST_F(ProcessTest, EachProcessRefusesAContextItCannotWorkWith) {
    // The typed pointers are converted to the common base so that all cases fit one table. The
    // conversion shares ownership with the fixture's pointers.
    auto enemy_context = std::static_pointer_cast<qs::RVStateMachine::StateContext>(context);
    auto launcher_context = std::static_pointer_cast<qs::RVStateMachine::StateContext>(launcher);
    // The fixture's enemy has a MovementController, so a second object without one is needed to
    // reach that error.
    eng::Object* still = sim->world().create_object("Still");
    StateContextPtr unmoving = std::make_shared<qs::EnemyControllerContext>(still);
    StateContextPtr plain = std::make_shared<qs::RVStateMachine::StateContext>();
    struct Case {
        eng::Asset* params;
        StateContextPtr ctx;
        const char* error;
    } cases[] = {
        {eng::make_asset<qs::StateProcess_GameActionsParameters>(), launcher_context,
         "Game object actions only works with game object."},
        {eng::make_asset<qs::StateProcess_FaceProjectileTargetParameters>(), enemy_context,
         "Projectile actions only works with projectile launchers."},
        {eng::make_asset<qs::StateProcess_ProjectileActionsParameters>(), enemy_context,
         "Projectile actions only works with projectile launchers."},
        {eng::make_asset<qs::StateProcess_RangedMovementParameters>(), enemy_context,
         "Projectile process only works with projectile launchers."},
        {eng::make_asset<qs::StateProcess_PlayMovementAnimationParameters>(), unmoving,
         "Play Movement Animation requires movement controller."},
        {eng::make_asset<qs::StateProcess_PlayMovementAnimationParameters>(), launcher_context,
         "Play Movement Animation requires game object context."},
        {eng::make_asset<qs::StateProcess_PlayAnimationParameters>(), plain,
         "Play Animation only works with things that have a combat animation component."},
    };
    // Play Movement Animation appears twice because it checks two things, the kind of context and
    // the component on its object, and each has its own message.
    for (const Case& c : cases) {
        // The table stores plain assets, and the construction interface is a separate base class,
        // so a cross-cast through dynamic_cast is needed. It gives null for an asset that cannot
        // build processes.
        auto* construct = dynamic_cast<qs::RVStateMachine::StateProcessConstructionInterface*>(c.params);
        ASSERT_NE(construct, nullptr);
        try {
            construct->Construct(c.ctx);
            // Does not end the test, so one missing error does not hide the results of the cases
            // after it.
            ADD_FAILURE() << "no error for " << c.error;
        } catch (const StateMachineError& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
    // The ones that fit.
    EXPECT_NE(eng::make_asset<qs::StateProcess_PlayAnimationParameters>()->Construct(launcher_context), nullptr);
    // The none process has no requirements and accepts even the plain base context that Play
    // Animation refuses above.
    EXPECT_NE(eng::make_asset<qs::StateProcess_NoneParameters>()->Construct(plain), nullptr);
}

}  // namespace
}  // namespace sm_test
