// The tutorial checks over the enemy controller's arena enemies (the player at x 0), run through
// the monitor, and the flow steps that start a check in the AI coordinator's monitor and wait for
// a time and then for no lesson.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "combat/combat_health.hpp"
#include "combat/input_facade.hpp"
#include "core/event_distributor.hpp"
#include "enemies/ai_coordinator.hpp"
#include "enemies/movement_controller.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "goals/tutorial_event_checks.hpp"
#include "goals/tutorial_manager.hpp"
#include "goals/tutorial_stage.hpp"
#include "levels/level_flow_factory.hpp"
#include "tests/enemies/controller_fixture.hpp"

namespace {

using CheckEventType = qs::GameplayEvent::Type;

// Ties together an arena, the enemy list that the checks are pointed at, and a record of what the
// bus delivered. The checks keep a pointer to `enemies` rather than a copy, so enemies added after
// a check was made are still seen, and a CheckArena must outlive its checks. The tests declare it
// before them, which gives that order of destruction.
struct CheckArena {
    CheckArena() {
        arena.Step();
        // The delegate captures `this`, so a CheckArena has to stay where it was built: after a
        // copy or a move the bus would still be writing into the old object.
        bus = qs::EventDistributor::Instance();
        bus->RegisterDelegate(qs::EventDistributor::OnEventRecieveDel([this](qs::GameplayEventPtr e) {
            // The pointer form of any_cast gives null instead of throwing when the payload is
            // empty or of another type; such an event is still recorded, with a null object.
            const auto* info = std::any_cast<eng::Ref<eng::Object>>(&e->additionalInfo);
            sent.push_back({e->type, info ? info->get() : nullptr});
        }));
    }

    // The enemy goes to the end of the list, so the order of these calls is the order in which a
    // pass meets the enemies. Tests that expect the first one in range depend on it, not on who
    // stands nearest.
    qs::EnemyController* Enemy(float x) {
        qs::EnemyController* e = arena.Spawn("Grunt", x);
        enemies.push_back(eng::Ref<qs::EnemyController>(e));
        return e;
    }
    // Tests flip `canAttack` on the behaviour returned here to decide whether an enemy may attack
    // again, which is what re-arms a check that has told of it.
    static controller_test::RecordingBehaviour& Behaviour(qs::EnemyController* e) {
        return *e->object().get<controller_test::TestBehaviourComponent>()->behaviour;
    }
    // One pass of the check, then the frame that delivers what it sent; its answer.
    bool Pass(qs::TutorialEventCheck& check) {
        // Update is called directly, so a check that answers true is not dropped as the monitor
        // would drop it, and a test can go on asking it.
        const bool done = check.Update();
        arena.Step();
        return done;
    }
    // The enemy now performs an attack on the player.
    void Attack(qs::EnemyController* e) {
        auto attack = std::make_shared<qs::CombatAttack>(controller_test::MakeAttack({0.5f}), e->object().ref(),
                                                         arena.player->ref());
        e->object().get<qs::CombatController>()->PerformAttack(attack);
        // ASSERT_TRUE needs a function that returns void, and a failure leaves just this helper:
        // the calling test goes on.
        ASSERT_TRUE(e->object().get<qs::CombatAttackComponent>()->CurrentAttack());
    }
    // The objects of the events sent since the last call, each of the type `expected`.
    std::vector<eng::Object*> TakeSent(CheckEventType expected = CheckEventType::EnemyInIntroDistance) {
        std::vector<eng::Object*> objects;
        for (const auto& [type, object] : sent) {
            // An event of the wrong type fails the test here but its object is still listed, so
            // the caller's comparison shows it as well.
            EXPECT_EQ(type, expected);
            objects.push_back(object);
        }
        sent.clear();
        return objects;
    }

    controller_test::Arena arena;
    qs::EventDistributor* bus = nullptr;
    qs::TutorialEventCheck::EnemyList enemies;
    // Bare addresses, used for comparison and not followed, so an entry may stay here after its
    // enemy is gone.
    std::vector<std::pair<CheckEventType, eng::Object*>> sent;
};

TEST(TutorialEventCheckIntroDistance, ItTellsOfAnEnemyCloserThanItsDistanceOnEitherSide) {
    struct Row {
        float x;
        bool sends;
    };
    // Both ends are excluded: with the distance of 3, 2.9 and -2.9 send while 3 and -3 do not, and
    // an enemy exactly at the player's x of 0 sends nothing either.
    const Row rows[] = {{2.9f, true}, {-2.9f, true}, {0.5f, true}, {3, false}, {-3, false}, {0, false}, {7, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.x);
        CheckArena a;
        qs::TutorialEventCheck_IntroDistance check(&a.enemies, a.arena.player->ref());
        // The rows above are built around this default, so a change of it has to change them too.
        EXPECT_FLOAT_EQ(check.maxDistance, 3);
        qs::EnemyController* e = a.Enemy(row.x);
        a.arena.Step();
        // False in the rows that send as well: telling of an enemy does not finish this kind of
        // check.
        EXPECT_FALSE(a.Pass(check));
        EXPECT_EQ(a.TakeSent(), row.sends ? std::vector<eng::Object*>{&e->object()} : std::vector<eng::Object*>{});
    }
}

TEST(TutorialEventCheckIntroDistance, AfterAnEventItWaitsUntilThatEnemyMayAttackAgainOrDies) {
    CheckArena a;
    qs::TutorialEventCheck_IntroDistance check(&a.enemies, a.arena.player->ref());
    // An empty list means "wait" until enemies have been seen in it once; after that the same
    // empty list means "done", as the end of this test shows.
    EXPECT_FALSE(a.Pass(check)) << "no wave yet";
    EXPECT_FALSE(check.waveStarted);

    qs::EnemyController* first = a.Enemy(2);
    qs::EnemyController* second = a.Enemy(-1);
    a.arena.Step();
    // Neither enemy may attack, yet the next pass tells of the first one: `canAttack` has no say
    // in who is told of, it just holds the check back afterwards.
    CheckArena::Behaviour(first).canAttack = false;
    CheckArena::Behaviour(second).canAttack = false;
    EXPECT_FALSE(a.Pass(check));
    EXPECT_EQ(a.TakeSent(), std::vector<eng::Object*>{&first->object()}) << "one event a pass, for the first in range";
    EXPECT_EQ(check.lastEnemy.get(), first);
    // The second enemy, at -1, is in range during this pass too; the check stays silent because
    // the one it waits for is the first.
    EXPECT_FALSE(a.Pass(check));
    EXPECT_TRUE(a.TakeSent().empty()) << "silent while the enemy told of may not attack";

    // The enemy told of may attack again: the enemies after it in that pass are tested.
    CheckArena::Behaviour(first).canAttack = true;
    // The pass meets the first enemy, which re-arms the check, and then the second, which is in
    // range and is told of. The first is not told of twice, although it is still within 3.
    EXPECT_FALSE(a.Pass(check));
    EXPECT_EQ(a.TakeSent(), std::vector<eng::Object*>{&second->object()});

    // The last one told of dies: the check re-arms and passes over the dead.
    second->object().get<qs::CombatHealth>()->Kill();
    // The first may not attack from here on, so the re-arming in the next pass can come from the
    // death of the second and from nothing else.
    CheckArena::Behaviour(first).canAttack = false;
    EXPECT_FALSE(a.Pass(check));
    EXPECT_EQ(a.TakeSent(), std::vector<eng::Object*>{&first->object()});

    // Once the list that held enemies is empty, the check is done.
    a.enemies.clear();
    // `waveStarted` is what makes this answer differ from the one at the top of the test, where
    // the list was just as empty.
    EXPECT_TRUE(a.Pass(check));
    EXPECT_EQ(check.lastEnemy.get(), nullptr);
    EXPECT_TRUE(a.TakeSent().empty());
}

TEST(TutorialEventCheckIntroDistance, WithoutAPlayerItIsDoneAtOnceOnceAWaveStarted) {
    CheckArena a;
    qs::TutorialEventCheck_IntroDistance check(&a.enemies, eng::Ref<eng::Object>());
    // The missing player does not end the check by itself: it still waits for the first enemy. The
    // enemy at 1 below would be in range of a player at 0, so the silence comes from the missing
    // player.
    EXPECT_FALSE(a.Pass(check)) << "no wave yet";
    a.Enemy(1);
    a.arena.Step();
    EXPECT_TRUE(a.Pass(check));
    EXPECT_TRUE(a.TakeSent().empty());
}

TEST(FlowTutorialCheck, TheStepStartsItsCheckInTheCoordinatorAndMovesOnAtItsFirstUpdate) {
    CheckArena a;
    auto* parameters = eng::make_asset<qs::FlowTutorialCheckParameters>();
    auto* checkAsset = eng::make_asset<qs::TutorialEventCheck_IntroDistance>();
    // Differs from the default of 3, so the assertion on `made` below can tell a check that took
    // over the asset's fields from one made with its defaults.
    checkAsset->maxDistance = 4;
    parameters->EventChecker = checkAsset;

    qs::LevelFlowFactory factory({}, {});
    int announced = 0, completed = 0;
    factory.FlowConstructed.add([&](qs::LevelFlow*) { ++announced; });
    std::shared_ptr<qs::LevelFlow> flow = factory.ConstructLevelFlow(parameters, [&] { ++completed; });
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(announced, 1);

    qs::AICoordinator* coordinator = qs::AICoordinator::Instance();
    ASSERT_NE(coordinator, nullptr);
    // The test compares with the count from before, so it does not depend on the coordinator's
    // monitor starting out empty.
    const size_t before = coordinator->TutorialMonitor().Checkers().size();
    flow->Start();
    // Held by reference, so the check of the size after Cancel reads the live list and not a
    // snapshot.
    const auto& checks = coordinator->TutorialMonitor().Checkers();
    ASSERT_EQ(checks.size(), before + 1);
    // A new checker is appended, so the one this step started is the last. The monitor owns it;
    // `made` is just a view.
    auto* made = dynamic_cast<qs::TutorialEventCheck_IntroDistance*>(checks.back().get());
    ASSERT_NE(made, nullptr);
    EXPECT_FLOAT_EQ(made->maxDistance, 4);
    // Start hands the check over but does not complete the step; that takes the first Update, and
    // it does not wait for the check to send anything.
    EXPECT_EQ(completed, 0);
    flow->Update(0.1f);
    EXPECT_EQ(completed, 1);
    flow->Cancel();
    EXPECT_EQ(checks.size(), before + 1) << "the check runs on in the monitor";
}

// Follows one check through the ways it can be re-armed. Each stage relies on which enemy was told
// of last in the stage before, so the blocks cannot be reordered or removed on their own.
TEST(TutorialEventCheckDistance, ItFiresOnceAndReArmsWhenItsEnemyMayAttackAgainIsGoneOrTheListEmpties) {
    constexpr CheckEventType kIn = CheckEventType::EnemyInDistance;
    CheckArena a;
    qs::TutorialEventCheck_Distance check(&a.enemies, a.arena.player->ref());
    check.maxDistance = 4;
    qs::EnemyController* first = a.Enemy(3);
    a.arena.Step();
    EXPECT_FALSE(a.Pass(check));
    EXPECT_EQ(a.TakeSent(kIn), std::vector<eng::Object*>{&first->object()});

    // Silent while the enemy told of may not attack, or backs off, whoever else comes in range.
    qs::EnemyController* second = a.Enemy(2);
    a.arena.Step();
    // The second stands nearer, at 2 against 3, but that does not matter while the check waits for
    // the first.
    CheckArena::Behaviour(second).canAttack = false;
    CheckArena::Behaviour(first).canAttack = false;
    EXPECT_FALSE(a.Pass(check));
    EXPECT_TRUE(a.TakeSent(kIn).empty());
    CheckArena::Behaviour(first).canAttack = true;
    // `canAttack` is true again here, so this pass shows that permission alone is not enough: the
    // enemy must also have stopped backing off before the check re-arms.
    first->MovementControl()->backOffToFormation = true;
    EXPECT_FALSE(a.Pass(check));
    EXPECT_TRUE(a.TakeSent(kIn).empty()) << "backing off";

    // May attack again: the enemy after it in that very pass is told of.
    first->MovementControl()->backOffToFormation = false;
    EXPECT_FALSE(a.Pass(check));
    EXPECT_EQ(a.TakeSent(kIn), std::vector<eng::Object*>{&second->object()});
    // The last of the list re-arms it with nobody after it: the first in range, a pass later.
    CheckArena::Behaviour(second).canAttack = true;
    EXPECT_FALSE(a.Pass(check));
    EXPECT_TRUE(a.TakeSent(kIn).empty());
    // The pass before re-armed the check at the end of the list and had nobody left to test. This
    // one starts from the front, where the first enemy at 3 is within 4.
    EXPECT_FALSE(a.Pass(check));
    EXPECT_EQ(a.TakeSent(kIn), std::vector<eng::Object*>{&first->object()});

    // The enemy told of is destroyed: its handle reads as none, which re-arms the check.
    CheckArena::Behaviour(first).canAttack = false;
    a.arena.sim->world().destroy(&first->object());
    a.arena.Step();
    EXPECT_EQ(check.lastEnemy.get(), nullptr);
    // `enemies` still has the entry of the destroyed enemy in front; the pass goes over it and
    // reaches the second.
    EXPECT_FALSE(a.Pass(check));
    EXPECT_EQ(a.TakeSent(kIn), std::vector<eng::Object*>{&second->object()});

    a.enemies.clear();
    EXPECT_TRUE(a.Pass(check));
    EXPECT_TRUE(a.TakeSent(kIn).empty());
}

TEST(TutorialEventCheckDistance, EachSideKindFiresOnlyStrictlyWithinItsDistanceOnItsSide) {
    enum class Kind { Right, Left };
    struct Row {
        Kind kind;
        float x;
        bool sends;
    };
    // The distance is signed and both ends are excluded. With 4 set below, the right kind sends
    // for 0 < x < 4, so 0.1 and 3 but not 0 or 4, and the left kind mirrors it for -4 < x < 0.
    const Row rows[] = {{Kind::Right, 3, true},    {Kind::Right, 0.1f, true}, {Kind::Right, 4, false},
                        {Kind::Right, -3, false},  {Kind::Right, 0, false},   {Kind::Left, -3, true},
                        {Kind::Left, -0.1f, true}, {Kind::Left, -4, false},   {Kind::Left, 3, false},
                        {Kind::Left, 0, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << (row.kind == Kind::Right ? "right" : "left") << " at " << row.x);
        CheckArena a;
        // Held through the base class because both sides share `maxDistance` there.
        std::unique_ptr<qs::TutorialEventCheckDistanceKind> check;
        if (row.kind == Kind::Right)
            check = std::make_unique<qs::TutorialEventCheck_Distance>(&a.enemies, a.arena.player->ref());
        else
            check = std::make_unique<qs::TutorialEventCheck_DistanceLeft>(&a.enemies, a.arena.player->ref());
        check->maxDistance = 4;
        qs::EnemyController* e = a.Enemy(row.x);
        a.arena.Step();
        EXPECT_FALSE(a.Pass(*check));
        // The sides differ in the event type too; TakeSent fails the row if a check sends the type
        // of the other side.
        const CheckEventType type =
            row.kind == Kind::Right ? CheckEventType::EnemyInDistance : CheckEventType::EnemyInDistanceLeft;
        EXPECT_EQ(a.TakeSent(type), row.sends ? std::vector<eng::Object*>{&e->object()} : std::vector<eng::Object*>{});
    }
}

// Every kind, as the coordinator makes them.
std::vector<std::pair<const char*, std::unique_ptr<qs::TutorialEventCheck>>> EveryCheckKind() {
    // The barricade kind is not in this list, as it waits for input and not for enemies; it has
    // its own test. The checks have neither list nor player yet, so callers run Init before the
    // first pass. The allocation test expects the number of kinds made here, seven.
    std::vector<std::pair<const char*, std::unique_ptr<qs::TutorialEventCheck>>> kinds;
    kinds.emplace_back("Distance", std::make_unique<qs::TutorialEventCheck_Distance>());
    kinds.emplace_back("DistanceLeft", std::make_unique<qs::TutorialEventCheck_DistanceLeft>());
    kinds.emplace_back("IntroDistance", std::make_unique<qs::TutorialEventCheck_IntroDistance>());
    kinds.emplace_back("PunchDistance", std::make_unique<qs::TutorialEventCheck_PunchDistance>());
    kinds.emplace_back("PunchDistanceLeft", std::make_unique<qs::TutorialEventCheck_PunchDistanceLeft>());
    kinds.emplace_back("KickDistance", std::make_unique<qs::TutorialEventCheck_KickDistance>());
    kinds.emplace_back("KickDistanceLeft", std::make_unique<qs::TutorialEventCheck_KickDistanceLeft>());
    // Kinds that are not of the distance base give a null cast and keep the reach they were made
    // with.
    for (auto& [name, check] : kinds)
        if (auto* distance = dynamic_cast<qs::TutorialEventCheckDistanceKind*>(check.get())) distance->maxDistance = 4;
    return kinds;
}

TEST(TutorialEventMonitor, WithoutAPlayerEveryKindButTheBarricadeIsDroppedAtItsFirstPassSendingNothing) {
    for (auto& [name, check] : EveryCheckKind()) {
        SCOPED_TRACE(name);
        CheckArena a;
        // An attacking enemy in reach of every kind but for the side: one on each side.
        a.Attack(a.Enemy(1));
        a.Attack(a.Enemy(-1));
        a.arena.Step();
        check->Init(&a.enemies, eng::Ref<eng::Object>());
        qs::TutorialEventMonitor monitor;
        // The check is moved out of the list of kinds, so `check` is empty from here on and the
        // monitor is the one to ask.
        monitor.AddChecker(std::move(check));
        // A single pass is enough: enemies are in the list, so the wave counts as started and the
        // missing player finishes the check at once.
        monitor.Update();
        a.arena.Step();
        EXPECT_TRUE(monitor.Checkers().empty());
        EXPECT_TRUE(a.sent.empty());
    }
}

TEST(TutorialEventMonitor, ADistanceCheckWaitsForItsFirstEnemyInTheMonitor) {
    CheckArena a;
    qs::TutorialEventMonitor monitor;
    auto check = std::make_unique<qs::TutorialEventCheck_Distance>();
    check->maxDistance = 4;
    check->Init(&a.enemies, a.arena.player->ref());
    monitor.AddChecker(std::move(check));
    // A null checker is ignored: the count below stays at 1 and the passes go on without it.
    monitor.AddChecker(nullptr);
    // Repeated passes over an empty list must not drop the check, since the wave may come much
    // later than the step that started it.
    for (int i = 0; i < 3; ++i) monitor.Update();
    ASSERT_EQ(monitor.Checkers().size(), 1u);
    qs::EnemyController* e = a.Enemy(2);
    a.arena.Step();
    monitor.Update();
    a.arena.Step();
    EXPECT_EQ(a.TakeSent(CheckEventType::EnemyInDistance), std::vector<eng::Object*>{&e->object()});
    // Having sent its event, this kind stays in the monitor to be re-armed, whereas the punch and
    // kick kinds are dropped once they have sent.
    EXPECT_EQ(monitor.Checkers().size(), 1u);
}

TEST(TutorialEventMonitor, TheAttackDistanceKindsSendOnceForAnAttackingEnemyOnTheirSideWithinReach) {
    struct Row {
        const char* kind;
        float x;
        bool attacking;
        std::optional<CheckEventType> sends;  // and is then dropped; otherwise it stays
    };
    // The rows vary one condition at a time around a hit: an idle enemy at 1 sends nothing, an
    // attacking one does, and the same attack at -1 is on the wrong side. For the kick, 1.4 is
    // within reach and 1.6 is beyond it.
    const Row rows[] = {
        {"PunchDistance", 1, false, std::nullopt},
        {"PunchDistance", 1, true, CheckEventType::EnemyInPunchDistance},
        {"PunchDistance", -1, true, std::nullopt},
        {"KickDistance", 1.4f, true, CheckEventType::EnemyInKickDistance},
        {"KickDistance", 1.6f, true, std::nullopt},
        {"KickDistanceLeft", -1, true, CheckEventType::EnemyInKickDistanceLeft},
        {"KickDistanceLeft", 1, true, std::nullopt},
        {"PunchDistanceLeft", -1, true, CheckEventType::EnemyInPunchDistanceLeft},
        {"PunchDistanceLeft", 1.6f, true, std::nullopt},
        {"PunchDistanceLeft", -1.6f, true, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.kind << " at " << row.x << (row.attacking ? ", attacking" : ""));
        CheckArena a;
        // An idle enemy stands at the same x and comes first in the list, so a check that ignored
        // the attack would tell of this one instead of `e`.
        qs::EnemyController* idle = a.Enemy(row.x);
        qs::EnemyController* e = a.Enemy(row.x);
        a.arena.Step();
        if (row.attacking) a.Attack(e);
        qs::TutorialEventMonitor monitor;
        for (auto& [name, check] : EveryCheckKind())
            if (std::string_view(name) == row.kind) {
                check->Init(&a.enemies, a.arena.player->ref());
                monitor.AddChecker(std::move(check));
            }
        // Also catches a misspelt name in the rows: no kind would match and the monitor would be
        // empty.
        ASSERT_EQ(monitor.Checkers().size(), 1u);
        monitor.Update();
        // No frame runs between the two passes, so a check that was not dropped after sending
        // would show up as a second event below.
        monitor.Update();
        a.arena.Step();
        if (row.sends) {
            EXPECT_EQ(a.TakeSent(*row.sends), std::vector<eng::Object*>{&e->object()}) << "not the idle one";
            EXPECT_TRUE(monitor.Checkers().empty());
        } else {
            EXPECT_TRUE(a.sent.empty());
            EXPECT_EQ(monitor.Checkers().size(), 1u);
        }
        (void)idle;
    }
}

TEST(TutorialEventMonitor, TheBarricadeKindWaitsForInputAndThenSendsOnce) {
    CheckArena a;
    auto* input = a.arena.sim->world().create_object("Input")->add<qs::InputFacade>();
    input->SetInputDisabled(true);
    qs::TutorialEventMonitor monitor;
    // There is no player and the list is empty, and still the check waits: this kind depends on
    // neither, just on the input being enabled.
    monitor.AddChecker(std::make_unique<qs::TutorialEventCheck_BarricadeAppeared>(&a.enemies, eng::Ref<eng::Object>()));
    monitor.Update();
    a.arena.Step();
    EXPECT_TRUE(a.sent.empty());
    ASSERT_EQ(monitor.Checkers().size(), 1u);
    input->SetInputDisabled(false);
    monitor.Update();
    monitor.Update();
    a.arena.Step();
    ASSERT_EQ(a.sent.size(), 1u);
    EXPECT_EQ(a.sent[0].first, CheckEventType::BarricadeAppeared);
    EXPECT_TRUE(monitor.Checkers().empty());
}

TEST(TutorialEventMonitor, APassOverSixEnemiesThatSendsNothingAllocatesNothing) {
    CheckArena a;
    // Six enemies out of every kind's reach, none attacking.
    for (float x : {5.f, 6.f, 7.f, -5.f, -6.f, -7.f}) a.Enemy(x);
    a.arena.Step();
    qs::TutorialEventMonitor monitor;
    for (auto& [name, check] : EveryCheckKind()) {
        check->Init(&a.enemies, a.arena.player->ref());
        monitor.AddChecker(std::move(check));
    }
    monitor.Update();  // the distance kinds see their wave start
    size_t allocations = 0;
    {
        // The counter lives for this one pass, and its count is copied out before the block ends,
        // so the allocations of the assertions below are not mixed in.
        eng::AllocationCounter counter;
        monitor.Update();
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    // Nothing was dropped either: there is a player and the list holds enemies, so no kind has a
    // reason to finish.
    EXPECT_EQ(monitor.Checkers().size(), 7u);
    a.arena.Step();
    EXPECT_TRUE(a.sent.empty());
}

TEST(FlowTutorialCheck, AnAssetOfAnotherKindAddsNoCheckAndTheStepStillCompletes) {
    CheckArena a;
    auto* parameters = eng::make_asset<qs::FlowTutorialCheckParameters>();
    // The field accepts an asset that is no check at all; the step then starts nothing, and the
    // level flow must not get stuck on it.
    parameters->EventChecker = eng::make_asset<qs::FlowToTutorialDelayParameters>();
    int completed = 0;
    std::shared_ptr<qs::LevelFlow> flow = parameters->CreateFlow([&] { ++completed; });
    const auto& checks = qs::AICoordinator::Instance()->TutorialMonitor().Checkers();
    const size_t before = checks.size();
    flow->Start();
    EXPECT_EQ(checks.size(), before);
    flow->Update(0.1f);
    EXPECT_EQ(completed, 1);
}

TEST(FlowTutorialDelay, ItWaitsItsTimeThenForNoActiveStageAndNeverOnceCancelled) {
    CheckArena a;
    qs::TutorialManager* manager = qs::TutorialManager::Instance();
    ASSERT_NE(manager, nullptr);
    // Serves just as a value that is not null: the delay step looks at whether a stage is active,
    // and this one is never started.
    auto* stage = eng::make_asset<qs::TutorialStage>();
    auto* parameters = eng::make_asset<qs::FlowToTutorialDelayParameters>();
    EXPECT_FLOAT_EQ(parameters->DelayDuration, 4);

    qs::LevelFlowFactory factory({}, {});
    int announced = 0;
    factory.FlowConstructed.add([&](qs::LevelFlow*) { ++announced; });
    struct Row {
        const char* what;
        bool stageUntil5;  // a stage runs until 5 s of flow time
        bool cancelAt2;
        int completesAtFrame;  // frames of 1/64 s; -1: never
    };
    // A delay of 4 s is 4 * 64 = 256 frames. The stage is cleared before the update of frame 321,
    // when 320 frames or 5 s have passed, so that update completes the step. Sums of 1/64 are
    // exact in binary, which is why a frame number can be expected exactly.
    const Row rows[] = {{"no stage", false, false, 256},
                        {"a stage until 5 s", true, false, 321},
                        {"cancelled at 2 s", false, true, -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        int completed = 0, completedAt = -1;
        std::shared_ptr<qs::LevelFlow> flow = factory.ConstructLevelFlow(parameters, [&] { ++completed; });
        ASSERT_NE(flow, nullptr);
        flow->Start();
        manager->activeTutorialStage = row.stageUntil5 ? stage : nullptr;
        // 400 frames are 6.25 s, well past both expected moments, so a second completion or one
        // after the cancel would still be caught.
        for (int frame = 1; frame <= 400; ++frame) {
            if (row.stageUntil5 && frame == 321) manager->activeTutorialStage = nullptr;
            if (row.cancelAt2 && frame == 128) flow->Cancel();
            flow->Update(1.0f / 64);
            // Keeps the first frame at which it completed; `completed` goes on counting, to show a
            // repeat.
            if (completed && completedAt < 0) completedAt = frame;
        }
        EXPECT_EQ(completedAt, row.completesAtFrame);
        EXPECT_LE(completed, 1);
    }
    EXPECT_EQ(announced, 3);
    manager->activeTutorialStage = nullptr;
}

}  // namespace
