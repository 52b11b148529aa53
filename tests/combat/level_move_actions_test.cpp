// Authored actions that end or revive the level, move characters by their clips, report to a
// projectile launcher, open skill-evade windows, and the spawning component.
#include <gmock/gmock.h>

#include <memory>

#include "analytics/collectors/add_analytics_counter.hpp"
#include "combat/evade_controller.hpp"
#include "combat/player_controller.hpp"
#include "core/action_assets.hpp"
#include "enemies/ai_coordinator.hpp"
#include "enemies/projectile_launcher_context.hpp"
#include "engine/anim/animation.hpp"
#include "frontend/register.hpp"
#include "goals/register.hpp"
#include "levels/campaign_assets.hpp"
#include "levels/cinematic_mode.hpp"
#include "levels/level_manager.hpp"
#include "profile/register.hpp"
#include "tests/combat/combat_fixture.hpp"

namespace combat_test {

// Schedules authored actions on one ActionController in a simulated world and checks what they do
// to the level, the enemies, animations, a launcher's callbacks and a player's evade. The fixture
// builds and starts the simulation and then creates the runner; a test hands an action and a
// context to the runner with no delay. Effects that come at once are read straight after the call,
// while moves need stepped frames and nudged positions before they end. A derived fixture adds one
// template and drives the spawning component directly, without the runner.
eng::AnimationClip* make_clip(float length, bool loop);

namespace {

using qs::GameObjectContext;

// The fixture owns the simulation, so the raw pointers a test takes from its world are valid only
// as long as sim is.
class LevelMoveActions : public ::testing::Test {
protected:
    // The files go to make_sim, so a derived fixture can add resources before the simulation
    // starts. The runner is created last, in a world that has already started.
    explicit LevelMoveActions(std::map<std::string, std::string> files = {}) {
        sim = make_sim(std::move(files));
        qs::register_profile_types();
        qs::register_goals_types();
        qs::register_frontend_types();
        sim->start();
        runner = sim->world().create_object("Runner")->add<qs::ActionController>();
    }
    // A delay of 0 starts the action inside this call: tests read the outcome on the next line
    // without stepping a frame.
    void run(qs::GameObjectActionInterface* action, eng::Object* on) {
        runner->ScheduleAction<GameObjectContext>(0, action, on->ref());
    }
    // Tells a move still under way from one that has ended. An action that finishes inside run()
    // is not counted afterwards.
    size_t running() const { return runner->RunningActions().size(); }
    void step(int frames = 1) { sim->steps(frames, kFrame); }

    std::unique_ptr<eng::Sim> sim;
    qs::ActionController* runner = nullptr;
};

TEST_F(LevelMoveActions, FailuresRecordTheCauseAndStopTheEnemies) {
    auto* level = sim->world().create_object("Level")->add<qs::LevelManager>();
    auto* ai = sim->world().create_object("AI")->add<qs::AICoordinator>();
    // A floor in play, so that the failure is heard.
    level->CurrentContainer()->currentDistrictParams = eng::make_asset<qs::DistrictParameters>();
    level->CurrentContainer()->currentTowerParams = eng::make_asset<qs::TowerParameters>();
    // One list for both events, so the test also fixes their order: the failure is announced
    // before the exit.
    std::vector<std::string> heard;
    level->LevelFail.add([&] { heard.push_back("fail"); });
    level->LevelExit.add([&] { heard.push_back("exit"); });
    // Due in 5 s, and the test steps no frames. If the call is no longer pending below, the action
    // has cancelled it; it can't have fired.
    ai->invoke("GiveAttackPermission", 5);

    // The context is just the runner's own object, so the action has to find the level and the
    // enemy coordinator itself.
    run(eng::make_asset<qs::ActionLevelFailTimeOut>(), runner->object().ref().get());
    EXPECT_EQ(level->LevelOutcome(), qs::LevelManager::Outcome::Failed);
    EXPECT_TRUE(level->FailedByTimeOut());
    EXPECT_THAT(heard, ::testing::ElementsAre("fail", "exit"));
    EXPECT_TRUE(ai->GlobalAIDisabled());
    EXPECT_FALSE(ai->is_invoking("GiveAttackPermission"));

    // The floor has ended: the second failure is only recorded as the last outcome.
    run(eng::make_asset<qs::ActionLevelFailDied>(), &runner->object());
    // The cause follows the latest failure, so the time-out flag is cleared, while neither event
    // is raised a second time.
    EXPECT_FALSE(level->FailedByTimeOut());
    EXPECT_THAT(heard, ::testing::ElementsAre("fail", "exit"));
    // A completion also replaces the recorded outcome after the floor has ended.
    run(eng::make_asset<qs::ActionLevelComplete>(), &runner->object());
    EXPECT_EQ(level->LevelOutcome(), qs::LevelManager::Outcome::Complete);
}

TEST_F(LevelMoveActions, AnalyticsCountersCountJumpsAndCrouchesAndTheLongestChainStays) {
    auto* level = sim->world().create_object("Level")->add<qs::LevelManager>();
    auto* jump = eng::make_asset<qs::AddAnalyticsCounter>();
    jump->Analytics = qs::AddAnalyticsCounter::AnalyticsType::Jump;
    auto* crouch = eng::make_asset<qs::AddAnalyticsCounter>();
    crouch->Analytics = qs::AddAnalyticsCounter::AnalyticsType::Crouch;
    run(jump, &runner->object());
    // The same asset runs twice and counts twice: the count belongs to the run, not to the asset.
    run(jump, &runner->object());
    run(crouch, &runner->object());
    // The highest chain is kept: 3, then 5, and the 2 leaves it at 5. Keeping the last value would
    // give 2, and adding them up 10.
    for (int chain : {3, 5, 2}) level->OnHitCountReset(chain);
    level->OnPlayerUsedSmartBomb();
    // A reference, not a copy, so the last check reads the counts as they stand after the reset.
    const qs::LevelAnalytics& counts = level->Analytics();
    EXPECT_EQ(counts.PlayerJumps, 2);
    EXPECT_EQ(counts.PlayerCrouches, 1);
    EXPECT_EQ(counts.HighestCombo, 5);
    EXPECT_EQ(counts.PlayerSmartBombs, 1);
    level->Analytics().ResetTierOneLevelAnalytics();
    // The four counts were 2, 1, 5 and 1 before the reset, so a sum of 0 shows that none of them
    // was left over.
    EXPECT_EQ(counts.PlayerJumps + counts.PlayerCrouches + counts.HighestCombo + counts.PlayerSmartBombs, 0);
}

TEST_F(LevelMoveActions, ReviveReleasesTheCinematicTokenAndStopsEnemiesEvenWithoutAPlayer) {
    auto* level = sim->world().create_object("Level")->add<qs::LevelManager>();
    auto* ai = sim->world().create_object("AI")->add<qs::AICoordinator>();
    auto* revive = eng::make_asset<qs::ActionLevelAttemptRevive>();

    // Stopping the enemies must not depend on finding a player to revive.
    run(revive, &runner->object());  // no player
    EXPECT_TRUE(ai->GlobalAIDisabled());

    // The first run left this true. It is cleared so that the second run has to set it again.
    ai->aiDisabled = false;
    Fighter player = make_fighter(sim->world(), "Player", {.player = true});
    auto* controller = player.object->get<qs::PlayerController>();
    int revived = 0;
    controller->PlayerRevived.add([&](qs::PlayerController*) { ++revived; });
    // The level manager is the token that holds cinematic mode. The mode goes inactive below only
    // if the action releases it for this same token.
    qs::CinematicMode::Instance().SetCinematicMode(true, level);
    run(revive, &runner->object());
    EXPECT_EQ(revived, 1);
    EXPECT_FALSE(qs::CinematicMode::Instance().IsActive());
    EXPECT_TRUE(ai->GlobalAIDisabled());
}

TEST_F(LevelMoveActions, MoveToLocationPicksItsClipAndStopsWithinTheMinimum) {
    eng::Object* walker = sim->world().create_object("Walker");
    auto* anim = walker->add<eng::Animation>();
    auto* move = eng::make_asset<qs::ActionMoveToLocation>();
    // The test adds no clip to the walker, so the action brings its own. The names let the checks
    // tell which of the two it picked.
    move->MoveAnim.Anim = make_clip(1, true);
    move->MoveAnim.Anim->name = "walk";
    move->IdleAnim.Anim = make_clip(1, true);
    move->IdleAnim.Anim->name = "idle";
    // The walker stands at the origin, so it starts 10 units away.
    move->Location = {10, 0, 0};

    // With the two limits equal the action plays the idle clip and ends inside the call, although
    // the location is 10 units off.
    move->MinDistanceToMove = move->MaxDistanceToMove = 1;
    run(move, walker);
    EXPECT_TRUE(anim->is_playing("idle"));
    EXPECT_EQ(running(), 0u);

    move->MaxDistanceToMove = 2;  // the start distance is not limited by the maximum
    run(move, walker);
    EXPECT_TRUE(anim->is_playing("walk"));
    // Nothing moves the walker during these frames, so the distance stays 10 and the action must
    // keep running.
    step(10);
    EXPECT_EQ(running(), 1u);
    EXPECT_EQ(walker->position().x, 0);  // the clip moves, not the action
    // Stands in for the movement of the clip: 0.5 units remain, which is below the minimum of 1,
    // so the action ends and goes over to idle.
    walker->set_position({9.5f, 0, 0});
    step(3);
    EXPECT_EQ(running(), 0u);
    EXPECT_TRUE(anim->is_playing("idle"));
}

TEST_F(LevelMoveActions, TwoCharactersOnOneMoveToTargetKeepTheirOwnTargets) {
    auto* move = eng::make_asset<qs::ActionMoveToTarget>();
    move->TargetTag = "Enemy";
    move->MoveAnim.Anim = make_clip(1, true);
    move->MoveAnim.Anim->name = "walk";
    move->IdleAnim.Anim = make_clip(1, true);
    move->IdleAnim.Anim->name = "idle";
    // The limits differ, as in the walking case of the test above, so that both runs keep going
    // instead of ending at once.
    move->MinDistanceToMove = 1;
    move->MaxDistanceToMove = 2;
    eng::Object* target = sim->world().create_object("Target");
    target->set_tag("Enemy");
    target->set_position({10, 0, 0});

    eng::Object* first = sim->world().create_object("First");
    first->add<eng::Animation>();
    run(move, first);
    // The target jumps to the other side between the two runs, so the first should still head for
    // x = 10 and the second for x = -10.
    target->set_position({-10, 0, 0});
    eng::Object* second = sim->world().create_object("Second");
    second->add<eng::Animation>();
    run(move, second);
    EXPECT_EQ(running(), 2u);

    // Each run heads for where the target stood when it began.
    first->set_position({9.5f, 0, 0});
    // At 9.5 the first is 0.5 from its own target but 19.5 from where the target stands now. It
    // ends only if it kept the position from its start.
    step(3);
    EXPECT_EQ(running(), 1u);
    second->set_position({-9.5f, 0, 0});
    step(3);
    EXPECT_EQ(running(), 0u);
    // Both runs share this asset. A target written into it would be overwritten by the second run
    // and would mislead the first.
    EXPECT_EQ(move->Location, eng::Vec3{});  // the asset is untouched
}

TEST_F(LevelMoveActions, LauncherCallbacksAreCalled) {
    auto context = std::make_shared<qs::ProjectileLauncherContext>();
    std::vector<std::string> calls;
    // The recorded words follow the names of the actions, not those of the callbacks, so the list
    // below shows which action reaches which callback.
    context->FinishedProjectileAttack = [&] { calls.push_back("completed"); };
    context->FinishedReloading = [&] { calls.push_back("ready"); };
    context->FinishedReloadFail = [&] { calls.push_back("finished"); };
    context->ReleaseProjectile = [&] { calls.push_back("release"); };
    context->SpawnProjectile = [&] { calls.push_back("spawn"); };
    context->DestroyProjectile = [&] { calls.push_back("destroy"); };
    std::vector<qs::ProjectileLauncherActionInterface*> actions{eng::make_asset<qs::NotifyProjectileCompletedAttack>(),
                                                                eng::make_asset<qs::NotifyProjectileReadyToLaunch>(),
                                                                eng::make_asset<qs::NotifyProjectileLauncherFinished>(),
                                                                eng::make_asset<qs::ReleaseProjectile>(),
                                                                eng::make_asset<qs::SpawnProjectile>(),
                                                                eng::make_asset<qs::DestroyProjectile>()};
    // These actions take the launcher's context instead of a game object, so run() can't schedule
    // them.
    for (auto* a : actions) runner->ScheduleAction<qs::ProjectileLauncherContextPtr>(0, a, context);
    // The exact list also rules out an action that calls a second callback or calls its own twice.
    EXPECT_THAT(calls, ::testing::ElementsAre("completed", "ready", "finished", "release", "spawn", "destroy"));
}

TEST_F(LevelMoveActions, SkillEvadeWindowTurnsAnEvadedMissIntoASkillEvade) {
    Fighter enemy = make_fighter(sim->world(), "Enemy", {.x = 1});
    Fighter player = make_fighter(sim->world(), "Player", {.player = true});
    // The window is opened on the attacker, before the player begins to evade and before the miss
    // is reported.
    run(eng::make_asset<qs::OpenSkillEvadeWindow>(), enemy.object);
    auto* evades = player.object->get<qs::EvadeController>();
    ASSERT_NE(evades, nullptr);
    std::vector<std::string> seen;
    evades->SkillEvadeSuccess.add([&](eng::Ref<eng::Object>) { seen.push_back("skill evade"); });
    evades->OnEvadeStarted();
    auto attack = std::make_shared<qs::CombatAttack>(make_attack(), enemy.ref(), player.ref());
    // The contact is built and marked as missed by hand, so no strike has to be timed. Reporting
    // it through the enemy's strike component then takes the path under test.
    qs::CombatContact& miss = attack->AddContact(player.ref(), nullptr);
    miss.Missed = true;
    enemy.strikes->OnStrikeMissed(attack->Share(miss));
    EXPECT_THAT(seen, ::testing::ElementsAre("skill evade"));
}

class SpawnPrefabTest : public LevelMoveActions {
protected:
    // The template has no components, so a copy does nothing by itself and its position and
    // lifetime come from the spawner.
    SpawnPrefabTest() : LevelMoveActions({{"resources/Spark.json", R"({"name":"Spark","components":[]})"}}) {}
    qs::SpawnPrefab* spawner() {
        auto* s = sim->world().create_object("Spawner")->add<qs::SpawnPrefab>();
        // The template is looked up by its name, without the folder and extension of the file
        // given to the constructor.
        s->spawnPrefab = eng::TemplateRef(eng::Resources::bound()->resource_template("Spark"));
        return s;
    }
};

TEST_F(SpawnPrefabTest, PlacesAndKeepsOrDestroysTheCopy) {
    eng::Object* marker = sim->world().create_object("Marker");
    marker->set_position({1, 2, 3});
    eng::Object* tagged = sim->world().create_object("Tagged");
    tagged->set_tag("Enemy");
    tagged->set_position({4, 0, 0});

    qs::SpawnPrefab* s = spawner();
    // Both places are set. The object wins over the tag: the copy appears at (1, 2, 3) and not at
    // (4, 0, 0).
    s->spawnLocationObject = marker->ref();
    s->spawnLocationObjectTag = "Enemy";
    s->Spawn();
    ASSERT_TRUE(s->spawnedObject.alive());
    EXPECT_EQ(s->spawnedObject->position(), (eng::Vec3{1, 2, 3}));
    s->spawnLocationObject = {};
    s->Spawn();
    EXPECT_EQ(s->spawnedObject->position(), (eng::Vec3{4, 0, 0}));
    // A tag that was never declared is no error here; the copy falls back to the origin.
    s->spawnLocationObjectTag = "Undeclared";
    s->Spawn();
    EXPECT_EQ(s->spawnedObject->position(), (eng::Vec3{}));

    struct Case {
        float time;
        int frames_alive;  // -1: kept
    };
    // A negative time keeps the copy, 0 removes it within the next two frames, and 2 s at 64
    // frames a second is 128 frames.
    for (const Case& c : {Case{-1, -1}, Case{0, 0}, Case{2, 128}}) {
        s->destroySpawnPrefabTime = c.time;
        s->Spawn();
        // Taken as a separate reference, because spawnedObject is replaced by the next Spawn.
        const eng::Ref<eng::Object> copy = s->spawnedObject;
        if (c.frames_alive > 0) {
            // For 2 s this stops at frame 127, where the copy must still exist. The two steps
            // below reach frame 129, where it must be gone.
            step(c.frames_alive - 1);
            EXPECT_TRUE(copy.alive()) << c.time;
        }
        step(2);
        EXPECT_EQ(copy.alive(), c.frames_alive < 0) << c.time;
    }
}

TEST_F(SpawnPrefabTest, ClickSpawnsOnlyWhileEnabled) {
    qs::SpawnPrefab* s = spawner();
    s->spawnOnClick = true;
    s->set_enabled(false);
    // The message reaches the component by name, so this shows that a disabled component does not
    // act on it.
    sim->world().send_message(&s->object(), "OnClick");
    EXPECT_FALSE(s->spawnedObject.alive());
    s->set_enabled(true);
    sim->world().send_message(&s->object(), "OnClick");
    EXPECT_TRUE(s->spawnedObject.alive());
}

}  // namespace
}  // namespace combat_test
