/*
 * Exercises the shared switch that holds the game in cinematic mode while at least one requester
 * has a token. Requesters are told apart by address, which is why plain local ints can stand for
 * them. The first token turns input off, stops the level timer and halts enemy attacks, and the
 * release of the last one undoes this; start and stop handlers run once for each such change. The
 * tests also cover a world without a level manager or coordinator, a scene load, and a second
 * engine.
 */
#include "levels/cinematic_mode.hpp"

#include <gtest/gtest.h>

#include <array>

#include "app/register_types.hpp"
#include "combat/input_facade.hpp"
#include "enemies/ai_coordinator.hpp"
#include "engine/testkit/sim.hpp"
#include "levels/level_manager.hpp"
#include "tests/levels/level_fixture.hpp"

namespace {

using qs::CinematicMode;
using qs::Singleton;

// The level manager takes two tokens and the cinematic one. One release drops both of the
// manager's, yet the mode holds until the cinematic lets go as well.
TEST(CinematicMode, OffOnlyWhenTheLastRequesterReleases) {
    eng::Sim sim;
    CinematicMode& mode = Singleton<CinematicMode>::Instance();
    int started = 0, stopped = 0;
    mode.StartCinematicMode().add([&] { ++started; });
    mode.StopCinematicMode().add([&] { ++stopped; });
    int cinematic = 0, level_manager = 0;

    mode.SetCinematicMode(true, &level_manager);
    mode.SetCinematicMode(true, &cinematic);
    mode.SetCinematicMode(true, &level_manager);
    EXPECT_TRUE(mode.IsActive());
    EXPECT_EQ(started, 1);

    mode.SetCinematicMode(false, &level_manager);  // both of its tokens
    EXPECT_TRUE(mode.IsActive());
    EXPECT_EQ(stopped, 0);
    mode.SetCinematicMode(false, &cinematic);
    EXPECT_FALSE(mode.IsActive());
    EXPECT_EQ(stopped, 1);
    // Releasing without holding a token must do nothing, so the stop count stays at 1.
    mode.SetCinematicMode(false, &cinematic);
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(started, 1);
}

// Handlers record the state they find when called, which shows the order of the work: input, timer
// and attacks are already switched when a start handler runs, and input and timer are already back
// when a stop handler runs.
TEST(CinematicMode, TheFirstTokenStopsInputTimerAndAttacksBeforeAnyoneHears) {
    auto sim = level_test::start();
    qs::LevelManager* level = qs::LevelManager::Instance();
    qs::InputFacade* input = qs::InputFacade::Instance();
    qs::AICoordinator* coordinator = qs::AICoordinator::Instance();
    ASSERT_TRUE(level && input && coordinator);
    sim->step();
    // The timer has to be running first, or finding it stopped later would not show that the mode
    // stopped it.
    level->LevelTime().SetPauseTimeinLevel(false);  // a floor in play
    int paused = 0;
    level->LevelPaused.add([&] { ++paused; });
    CinematicMode& mode = Singleton<CinematicMode>::Instance();
    // What a later handler sees: input off, timer still, attacks stopped; input and timer back.
    std::vector<std::array<bool, 3>> starts;
    std::vector<std::array<bool, 2>> stops;
    mode.StartCinematicMode().add([&] {
        starts.push_back({input->InputDisabled(), level->PauseTimeinLevel(), coordinator->GlobalAIDisabled()});
    });
    mode.StopCinematicMode().add([&] { stops.push_back({input->InputDisabled(), level->PauseTimeinLevel()}); });

    int cinematic = 0;
    // First round: two tokens and one release by the same requester give a single start and a
    // single stop.
    mode.SetCinematicMode(true, level);
    mode.SetCinematicMode(true, level);
    mode.SetCinematicMode(false, level);  // both of the manager's tokens
    EXPECT_FALSE(mode.IsActive());
    // Second round: the requesters overlap, so the manager's release changes nothing and input
    // stays off until the cinematic's release. With the first round this makes two starts and two
    // stops.
    mode.SetCinematicMode(true, level);
    mode.SetCinematicMode(true, &cinematic);
    mode.SetCinematicMode(false, level);
    EXPECT_TRUE(mode.IsActive());
    EXPECT_TRUE(input->InputDisabled());
    mode.SetCinematicMode(false, &cinematic);
    using Start = std::array<bool, 3>;
    using Stop = std::array<bool, 2>;
    EXPECT_EQ(starts, (std::vector<Start>{{true, true, true}, {true, true, true}}));
    EXPECT_EQ(stops, (std::vector<Stop>{{false, false}, {false, false}}));
    EXPECT_EQ(paused, 0);  // the timer stood still, the level was not paused
    // The timer runs again on scaled time.
    const float before = level->LevelTime().ActiveTimer()->GetElapsedTime();
    sim->steps(4);
    EXPECT_GT(level->LevelTime().ActiveTimer()->GetElapsedTime(), before);
}

// The enemies are deactivated by the coordinator, not by the switch itself, but the last release
// still has to reactivate them and clear the coordinator's mark on each.
TEST(CinematicMode, LettingGoBringsBackTheEnemiesACinematicDeactivated) {
    auto sim = level_test::start();
    qs::AICoordinator* coordinator = qs::AICoordinator::Instance();
    ASSERT_NE(coordinator, nullptr);
    std::vector<qs::EnemyController*> enemies;
    for (const char* name : {"First", "Second"}) {
        enemies.push_back(sim->world().create_object(name)->add<qs::EnemyController>());
        coordinator->RegisterEnemy(enemies.back());
    }
    CinematicMode& mode = Singleton<CinematicMode>::Instance();
    int cinematic = 0;
    mode.SetCinematicMode(true, &cinematic);
    coordinator->DisableAllEnemy();  // as a cinematic shot does when it starts
    // Makes sure the enemies really went inactive; otherwise the checks after the release would
    // pass without anything being restored.
    for (qs::EnemyController* enemy : enemies) ASSERT_FALSE(enemy->object().active_self());

    mode.SetCinematicMode(false, &cinematic);
    EXPECT_FALSE(coordinator->GlobalAIDisabled());
    for (qs::EnemyController* enemy : enemies) {
        SCOPED_TRACE(enemy->object().name());
        EXPECT_TRUE(enemy->object().active_self());
        EXPECT_FALSE(enemy->DisabledByCoordinator());
    }
}

// Switching has to work with input alone, and must not bring a level manager, a coordinator or
// their singleton manager into being on the way.
TEST(CinematicMode, WithoutLevelOrCoordinatorItSwitchesInputAndMakesNeither) {
    register_game_types();
    eng::Sim sim;
    auto* input = sim.world().create_object("Touch")->add<qs::InputFacade>();
    CinematicMode& mode = Singleton<CinematicMode>::Instance();
    int requester = 0;
    mode.SetCinematicMode(true, &requester);
    EXPECT_TRUE(input->InputDisabled());
    mode.SetCinematicMode(false, &requester);
    EXPECT_FALSE(input->InputDisabled());
    // Searches the world itself instead of going through Instance(), so the check asks for objects
    // that exist and not for ones to be supplied.
    EXPECT_EQ(sim.world().find_first<qs::LevelManager>(true), nullptr);
    EXPECT_EQ(sim.world().find_first<qs::AICoordinator>(true), nullptr);
    EXPECT_EQ(sim.world().find_first<qs::SingletonBehaviourManager>(true), nullptr);
}

// A scene load does not release anything: the mode stays on until the requester lets go, so a
// cinematic that starts a load still owes its release.
TEST(CinematicMode, TokensOutliveASceneLoad) {
    auto sim = level_test::start();
    CinematicMode& mode = Singleton<CinematicMode>::Instance();
    int cinematic = 0;
    mode.SetCinematicMode(true, &cinematic);
    ASSERT_TRUE(sim->load_scene_now("LoadingMap"));
    sim->step();
    EXPECT_TRUE(mode.IsActive());
    mode.SetCinematicMode(false, &cinematic);
    EXPECT_FALSE(mode.IsActive());
}

// The inner block ends the first engine with a token still held, so any state that leaked between
// engines would show up in the second.
TEST(CinematicMode, OneInstancePerEngine) {
    int requester = 0;
    CinematicMode* first = nullptr;
    {
        eng::Sim sim;
        // Valid only inside this block. The pointer is not compared with the second instance,
        // since a new object may be given the same address; the checks below look at its state
        // instead.
        first = &Singleton<CinematicMode>::Instance();
        EXPECT_EQ(&Singleton<CinematicMode>::Instance(), first);
        first->SetCinematicMode(true, &requester);
    }
    eng::Sim sim;
    // A fresh engine builds a fresh switch: the token taken above is not held in it.
    EXPECT_FALSE(Singleton<CinematicMode>::Instance().IsActive());
    EXPECT_TRUE(Singleton<CinematicMode>::Instance().tokenManager.Tokens.empty());
}

}  // namespace
