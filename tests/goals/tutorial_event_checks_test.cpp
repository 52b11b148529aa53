// The intro-distance check over the enemy controller's arena enemies (the player at x 0), and the
// flow step that starts a check in the AI coordinator's monitor.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <vector>

#include "combat/combat_health.hpp"
#include "core/event_distributor.hpp"
#include "enemies/ai_coordinator.hpp"
#include "engine/content/make_asset.hpp"
#include "goals/tutorial_event_checks.hpp"
#include "levels/level_flow_factory.hpp"
#include "tests/enemies/controller_fixture.hpp"

namespace {

using CheckEventType = qs::GameplayEvent::Type;

struct CheckArena {
    CheckArena() {
        arena.Step();
        bus = qs::EventDistributor::Instance();
        bus->RegisterDelegate(qs::EventDistributor::OnEventRecieveDel([this](qs::GameplayEventPtr e) {
            const auto* info = std::any_cast<eng::Ref<eng::Object>>(&e->additionalInfo);
            sent.push_back({e->type, info ? info->get() : nullptr});
        }));
    }

    qs::EnemyController* Enemy(float x) {
        qs::EnemyController* e = arena.Spawn("Grunt", x);
        enemies.push_back(eng::Ref<qs::EnemyController>(e));
        return e;
    }
    static controller_test::RecordingBehaviour& Behaviour(qs::EnemyController* e) {
        return *e->object().get<controller_test::TestBehaviourComponent>()->behaviour;
    }
    // One pass of the check, then the frame that delivers what it sent; its answer.
    bool Pass(qs::TutorialEventCheck& check) {
        const bool done = check.Update();
        arena.Step();
        return done;
    }
    std::vector<eng::Object*> TakeSent() {
        std::vector<eng::Object*> objects;
        for (const auto& [type, object] : sent) {
            EXPECT_EQ(type, CheckEventType::EnemyInIntroDistance);
            objects.push_back(object);
        }
        sent.clear();
        return objects;
    }

    controller_test::Arena arena;
    qs::EventDistributor* bus = nullptr;
    qs::TutorialEventCheck::EnemyList enemies;
    std::vector<std::pair<CheckEventType, eng::Object*>> sent;
};

TEST(TutorialEventCheckIntroDistance, ItTellsOfAnEnemyCloserThanItsDistanceOnEitherSide) {
    struct Row {
        float x;
        bool sends;
    };
    const Row rows[] = {{2.9f, true}, {-2.9f, true}, {0.5f, true}, {3, false}, {-3, false}, {0, false}, {7, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.x);
        CheckArena a;
        qs::TutorialEventCheck_IntroDistance check(&a.enemies, a.arena.player->ref());
        EXPECT_FLOAT_EQ(check.maxDistance, 3);
        qs::EnemyController* e = a.Enemy(row.x);
        a.arena.Step();
        EXPECT_FALSE(a.Pass(check));
        EXPECT_EQ(a.TakeSent(), row.sends ? std::vector<eng::Object*>{&e->object()} : std::vector<eng::Object*>{});
    }
}

TEST(TutorialEventCheckIntroDistance, AfterAnEventItWaitsUntilThatEnemyMayAttackAgainOrDies) {
    CheckArena a;
    qs::TutorialEventCheck_IntroDistance check(&a.enemies, a.arena.player->ref());
    EXPECT_FALSE(a.Pass(check)) << "no wave yet";
    EXPECT_FALSE(check.waveStarted);

    qs::EnemyController* first = a.Enemy(2);
    qs::EnemyController* second = a.Enemy(-1);
    a.arena.Step();
    CheckArena::Behaviour(first).canAttack = false;
    CheckArena::Behaviour(second).canAttack = false;
    EXPECT_FALSE(a.Pass(check));
    EXPECT_EQ(a.TakeSent(), std::vector<eng::Object*>{&first->object()}) << "one event a pass, for the first in range";
    EXPECT_EQ(check.lastEnemy.get(), first);
    EXPECT_FALSE(a.Pass(check));
    EXPECT_TRUE(a.TakeSent().empty()) << "silent while the enemy told of may not attack";

    // The enemy told of may attack again: the enemies after it in that pass are tested.
    CheckArena::Behaviour(first).canAttack = true;
    EXPECT_FALSE(a.Pass(check));
    EXPECT_EQ(a.TakeSent(), std::vector<eng::Object*>{&second->object()});

    // The last one told of dies: the check re-arms and passes over the dead.
    second->object().get<qs::CombatHealth>()->Kill();
    CheckArena::Behaviour(first).canAttack = false;
    EXPECT_FALSE(a.Pass(check));
    EXPECT_EQ(a.TakeSent(), std::vector<eng::Object*>{&first->object()});

    // Once the list that held enemies is empty, the check is done.
    a.enemies.clear();
    EXPECT_TRUE(a.Pass(check));
    EXPECT_EQ(check.lastEnemy.get(), nullptr);
    EXPECT_TRUE(a.TakeSent().empty());
}

TEST(TutorialEventCheckIntroDistance, WithoutAPlayerItIsDoneAtOnceOnceAWaveStarted) {
    CheckArena a;
    qs::TutorialEventCheck_IntroDistance check(&a.enemies, eng::Ref<eng::Object>());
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
    const size_t before = coordinator->TutorialMonitor().Checkers().size();
    flow->Start();
    const auto& checks = coordinator->TutorialMonitor().Checkers();
    ASSERT_EQ(checks.size(), before + 1);
    auto* made = dynamic_cast<qs::TutorialEventCheck_IntroDistance*>(checks.back().get());
    ASSERT_NE(made, nullptr);
    EXPECT_FLOAT_EQ(made->maxDistance, 4);
    EXPECT_EQ(completed, 0);
    flow->Update(0.1f);
    EXPECT_EQ(completed, 1);
    flow->Cancel();
    EXPECT_EQ(checks.size(), before + 1) << "the check runs on in the monitor";
}

}  // namespace
