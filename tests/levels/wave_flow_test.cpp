// Wave steps against the enemy controller's arena: spawning under the floor's limit, counting
// defeats, the cinematic hold between waves, boss announcements, cancelling and dropping.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "combat/combat_health.hpp"
#include "combat/player_controller.hpp"
#include "enemies/enemy_controller.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "levels/cinematic_mode.hpp"
#include "levels/enemy_wave_containers.hpp"
#include "levels/flow_runner.hpp"
#include "levels/level_flow_boss_wave.hpp"
#include "levels/level_flow_factory.hpp"
#include "levels/level_flow_linear_wave.hpp"
#include "levels/level_manager.hpp"
#include "levels/spawn_parameters.hpp"
#include "levels/wave_flow_parameters.hpp"
#include "tests/enemies/controller_fixture.hpp"
#include "tests/levels/flow_test_kinds.hpp"

namespace {

using Journal = std::vector<std::string>;
using Side = qs::SpawnParameters::SpawnSide;

// Drives wave flows by hand, one Update at a time, and checks what they spawn, count and announce.
// WaveArena builds the arena, a level manager and a journal; handlers for cinematic start,
// completion and boss events append to that journal, so one comparison checks both which events
// fired and their order. Tests call Start before Update, and step the arena when the world itself
// has to move on, as when destroyed enemies must be gone. The logger here keeps error texts and
// drops the rest, so a test can tell whether a death was reported.
class RecordingWaveLogger : public qs::Logger {
public:
    std::vector<std::string> errors;
    void Log(const eng::Value&) override {}
    void Warning(const eng::Value&) override {}
    void Error(const eng::Value& message) override { errors.push_back(message.as_string()); }
};

// The arena with a level manager on the floor, whose address holds the between-waves token.
struct WaveArena {
    // Crate is given CombatHealth but no EnemyController, which is what the test of a copy that
    // cannot fight needs.
    WaveArena()
        : arena(std::map<std::string, std::string>{
              {"templates/Crate.json", R"({"name":"Crate","tag":"Enemy","components":[
                     {"type":"combat.CombatHealth"}]})"}}) {
        level = arena.sim->world().create_object("Level")->add<qs::LevelManager>();
        arena.Step();
        settings = qs::SpawnParameters::Instance();
        // With both sides allowed, spawns can come from the right or the left; the places expected
        // in the first test, x 5 and then x -5, depend on it.
        settings->ValidSpawnSides = Side::SpawnBoth;
        // A floor in play: the timer runs until a cinematic stands it still.
        level->LevelTime().SetPauseTimeinLevel(false);
        // The handler captures this, so a WaveArena has to stay where it was built: a copy or a
        // move would leave the handler writing to the old journal.
        mode().StartCinematicMode().add([this] { journal.push_back("cinematic on"); });
    }

    static qs::CinematicMode& mode() { return qs::Singleton<qs::CinematicMode>::Instance(); }
    // The constructor adds only Crate, so the default Grunt has to come from the arena's own
    // content.
    eng::TemplateRef Enemy(const std::string& name = "Grunt") const {
        return eng::TemplateRef(arena.sim->content()->find_template(name));
    }
    // The n entries refer to one and the same template. A negative n would turn into a huge
    // size_t.
    std::vector<eng::TemplateRef> Grunts(int n) const { return std::vector<eng::TemplateRef>(size_t(n), Enemy()); }
    // A linear wave over the list, as its parameters build it, journalling its completion.
    std::shared_ptr<qs::EnemyWaveFlow> Linear(std::vector<eng::TemplateRef> enemies, int max) {
        // Every call reuses the one linear member, so a second call overwrites the list and the
        // limit. A test that needs two sets of parameters side by side makes its own, as
        // otherParameters does.
        linear.Enemies = std::move(enemies);
        linear.MaxEnemiesOnscreen = max;
        // The cast is unchecked; it holds because linear parameters build a flow derived from
        // EnemyWaveFlow.
        return std::static_pointer_cast<qs::EnemyWaveFlow>(linear.CreateFlow(Done()));
    }
    // The mode is read when the wave completes, not when the callback is made, so "completed,
    // held" shows that the hold was already on by the time the callback ran.
    qs::FlowParameters::CompletedCallback Done() {
        return [this] { journal.push_back(mode().IsActive() ? "completed, held" : "completed"); };
    }
    // The index runs over the enemies now in the pool, not over the spawn order. Once an enemy
    // leaves, index 0 is another one, which lets a test work through a wave by killing index 0
    // again and again. It has to be below Enemies.Count().
    static qs::EnemyController* Pooled(const qs::EnemyWaveFlow& wave, int i) {
        return wave.Enemies.Enemies[size_t(i)].get();
    }
    // Killing through CombatHealth raises Died, the event the wave listens to, so defeats are
    // counted by the same path as any other death. The enemy must have a CombatHealth.
    static void Kill(qs::EnemyController* enemy) { enemy->object().get<qs::CombatHealth>()->Kill(); }

    // Declared first and so destroyed last: level and the template references held in linear
    // depend on its sim.
    controller_test::Arena arena;
    qs::LevelManager* level = nullptr;
    qs::SpawnParameters* settings = nullptr;
    qs::FlowToLinearWaveParameters linear;
    Journal journal;
};

TEST(WaveFlow, ALinearWaveSpawnsUpToTheLimitThenOnePerDeathAndHoldsTheFightAtItsEnd) {
    WaveArena w;
    // Begins in the held state, as after an earlier wave, so that Start can be seen to lift it.
    // The clear that follows drops the "cinematic on" this call journals.
    w.mode().SetCinematicMode(true, w.level);
    w.journal.clear();
    auto wave = w.Linear(w.Grunts(5), 2);
    auto logger = std::make_shared<RecordingWaveLogger>();
    wave->SetLogger(logger);
    int started = 0;
    wave->Started.add([&] { ++started; });
    // The index is that of the last enemy spawned, so -1 means none yet and index + 1 is the
    // number spawned.
    EXPECT_EQ(wave->GetSpawnedEnemyIndex(), -1);
    EXPECT_EQ(wave->EnemiesInWave(), std::vector<std::string>(5, "Grunt"));

    wave->Start();
    // A linear wave writes its own limit into the shared settings when it starts; a boss wave,
    // tested further down, does not.
    EXPECT_EQ(w.settings->MaxEnemiesOnscreen, 2);
    EXPECT_FALSE(w.mode().IsActive());
    EXPECT_FALSE(w.level->PauseTimeinLevel());
    EXPECT_EQ(started, 1);

    // Right on lane 0, then from the emptier left on lane -0.5; then the limit holds.
    struct Place {
        float x, z;
    };
    for (Place p : {Place{5, 0}, Place{-5, -0.5f}}) {
        wave->Update(0.25f);
        // While nobody has died the index is one less than the pool's count: 0 and 1 after the
        // first update, 1 and 2 after the second. The assertion below also guards the Pooled reads
        // after it.
        const int i = wave->GetSpawnedEnemyIndex();
        SCOPED_TRACE(i);
        ASSERT_EQ(wave->Enemies.Count(), i + 1);
        EXPECT_NEAR(w.Pooled(*wave, i)->object().position().x, p.x, 1e-4f);
        EXPECT_NEAR(w.Pooled(*wave, i)->object().position().z, p.z, 1e-4f);
    }
    w.arena.Step();
    wave->Update(0.25f);
    EXPECT_EQ(wave->Enemies.Count(), 2);
    EXPECT_EQ(wave->GetSpawnedEnemyIndex(), 1);

    // A death raised twice counts once; the next update brings one more.
    qs::EnemyController* first = w.Pooled(*wave, 0);
    // Held directly because the first death takes the enemy out of the pool, so Pooled could no
    // longer reach it for the second raise.
    auto* health = first->object().get<qs::CombatHealth>();
    health->Kill();
    // If the wave were still subscribed, this second raise would make it look for an enemy no
    // longer in its pool and log an error. The count going from 5 to 4, not 3, shows the same
    // thing.
    health->Died.raise(health);
    EXPECT_EQ(wave->NumberOfEnemiesLeftToKill(), 4);
    EXPECT_EQ(wave->Enemies.Count(), 1);
    EXPECT_TRUE(logger->errors.empty()) << "the handler left with the first death";
    wave->Update(0.25f);
    EXPECT_EQ(wave->GetSpawnedEnemyIndex(), 2);
    // Two are alive again, which is the limit, so this update must add nobody although two of the
    // five have yet to spawn.
    wave->Update(0.25f);
    EXPECT_EQ(wave->GetSpawnedEnemyIndex(), 2);

    // Three have spawned and one is dead, so two are alive and four are left to kill. The kills at
    // 4 and 3 make room for indexes 3 and 4; the kills at 2 and 1 find nothing more to spawn. The
    // journal is checked before each kill, so completing before the last death would be caught.
    for (int left = 4; left > 0; --left) {
        SCOPED_TRACE(left);
        EXPECT_TRUE(w.journal.empty());
        w.Kill(w.Pooled(*wave, 0));
        EXPECT_EQ(wave->NumberOfEnemiesLeftToKill(), left - 1);
        w.arena.Step();
        wave->Update(0.25f);
    }
    EXPECT_EQ(wave->GetSpawnedEnemyIndex(), 4);
    // The order matters: the hold goes on before the completion callback runs, so whatever follows
    // the wave starts with the fight already stopped.
    EXPECT_EQ(w.journal, (Journal{"cinematic on", "completed, held"}));
    EXPECT_TRUE(w.level->PauseTimeinLevel());
    EXPECT_EQ(started, 1);
}

TEST(WaveFlow, TheLimitIsReadAtEachUpdateAndCountsOnlyTheWavesOwnEnemies) {
    WaveArena w;
    auto wave = w.Linear(w.Grunts(4), 2);
    wave->Start();
    // One update brings at most one enemy, and a zero time step is enough for it, so two calls
    // fill the limit of 2.
    wave->Update(0);
    wave->Update(0);
    // Another wave's two on the floor do not count against it, nor its against the other.
    qs::FlowToLinearWaveParameters otherParameters;
    otherParameters.Enemies = w.Grunts(2);
    // The same limit as the first wave's, since Start writes it into the shared settings that both
    // waves read. A different number here would change the first wave's limit too.
    otherParameters.MaxEnemiesOnscreen = 2;
    std::shared_ptr<qs::LevelFlow> other = otherParameters.CreateFlow({});
    other->Start();
    other->Update(0);
    other->Update(0);
    // Four enemies are now on the floor, yet the second wave got both of its own under a limit of
    // 2, so the first wave's two were not counted.
    EXPECT_EQ(static_cast<qs::EnemyWaveFlow&>(*other).Enemies.Count(), 2);
    wave->Update(0);
    EXPECT_EQ(wave->Enemies.Count(), 2);

    // Raised from 2 to 3 in mid-wave. The next update brings a third enemy, and the one after adds
    // none although a fourth is still on the list.
    w.settings->MaxEnemiesOnscreen = 3;
    wave->Update(0);
    EXPECT_EQ(wave->Enemies.Count(), 3);
    wave->Update(0);
    EXPECT_EQ(wave->Enemies.Count(), 3);
}

TEST(WaveFlow, AnEnemyOutOfThePoolIsReportedAndACopyThatCannotFightCountsAsDefeated) {
    WaveArena w;
    auto logger = std::make_shared<RecordingWaveLogger>();
    // With a limit of 1 the three entries come one at a time: a grunt, the crate, then a grunt.
    auto wave = w.Linear({w.Enemy(), w.Enemy("Crate"), w.Enemy()}, 1);
    wave->SetLogger(logger);
    wave->Start();
    wave->Update(0);
    qs::EnemyController* taken = w.Pooled(*wave, 0);
    // Taken out behind the wave's back, while the wave is still subscribed to its death. The kill
    // therefore reaches a handler that cannot find the enemy in the pool: it logs an error and
    // counts nothing.
    ASSERT_TRUE(wave->Enemies.RemoveEnemy(taken));
    w.Kill(taken);
    EXPECT_EQ(logger->errors, (std::vector<std::string>{"ENEMY " + taken->object().name() +
                                                        " (EnemyController) Failed to remove from enemies pool"}));
    EXPECT_EQ(wave->TotalEnemiesDefeated(), 0);

    // The crate has health but no controller: reported by its template, destroyed, counted.
    w.arena.sim->expect_error("Wave enemy Crate");
    wave->Update(0);
    EXPECT_EQ(wave->TotalEnemiesDefeated(), 1);
    EXPECT_EQ(wave->Enemies.Count(), 0);
    // The destroyed copy leaves the world at a step, so the lookup by name has to come after it.
    w.arena.Step();
    EXPECT_EQ(w.arena.sim->world().find("Crate(Clone)"), nullptr);
    wave->Update(0);
    w.Kill(w.Pooled(*wave, 0));
    EXPECT_EQ(wave->TotalEnemiesDefeated(), 2);
    EXPECT_TRUE(w.journal.empty()) << "the enemy out of the pool never counts";
    EXPECT_EQ(logger->errors.size(), 1u);
}

TEST(WaveFlow, CancelDestroysTheWavesEnemiesAndNoLaterDeathOrDroppedWaveMovesAnything) {
    // Cancel has to leave the cinematic mode as it finds it, so both starting states are tried.
    for (bool held : {false, true}) {
        SCOPED_TRACE(held ? "held" : "free");
        WaveArena w;
        // Three enemies under a limit of 2 keep one waiting at the moment of cancelling, which
        // gives the later check that nothing more spawns something to catch.
        auto wave = w.Linear(w.Grunts(3), 2);
        wave->Start();
        wave->Update(0);
        wave->Update(0);
        // A Ref can still be asked whether its object lives after that object is gone; a plain
        // pointer would dangle after the step below.
        const eng::Ref<eng::Object> spawned = w.Pooled(*wave, 0)->object().ref();
        // Set after Start, because Start itself lifts the hold.
        w.mode().SetCinematicMode(held, w.level);
        wave->Cancel();
        // Cancelling marks the enemies for destruction but does not remove them on the spot: they
        // are alive here and gone after one step. The wave's own pool is already empty by then.
        EXPECT_TRUE(spawned.alive());
        w.arena.Step();
        EXPECT_FALSE(spawned.alive());
        EXPECT_EQ(wave->Enemies.Count(), 0);
        // Cancelling also drops the completion subscribers, so a cancelled wave has nobody left to
        // tell that it ended.
        EXPECT_EQ(wave->Completed.count(), 0u);
        wave->Update(0);
        EXPECT_EQ(wave->GetSpawnedEnemyIndex(), 1) << "a cancelled wave spawns no more";
        EXPECT_EQ(w.mode().IsActive(), held);
    }

    // Dropped while its enemies live: they are left alone, and their deaths reach nothing.
    WaveArena w;
    auto wave = w.Linear(w.Grunts(1), 1);
    wave->Start();
    wave->Update(0);
    qs::EnemyController* enemy = w.Pooled(*wave, 0);
    auto* health = enemy->object().get<qs::CombatHealth>();
    // Compared as a difference, since others besides the wave may listen to the same death.
    // Dropping the wave must take away exactly one handler.
    const size_t withWave = health->Died.count();
    wave.reset();
    EXPECT_EQ(health->Died.count(), withWave - 1);
    // This was the wave's only enemy, so with a handler still in place its death would complete
    // the wave and put "cinematic on" in the journal.
    health->Kill();
    EXPECT_TRUE(w.journal.empty());
    EXPECT_FALSE(w.mode().IsActive());

    // One kept past its engine has nothing left to leave.
    auto kept = w.Linear(w.Grunts(1), 1);
    kept->Start();
    kept->Update(0);
    // The order is the point: the enemies go first, with the sim, and only then the wave that
    // listened to them. Nothing is asserted; dropping the wave must simply not touch what is gone.
    w.arena.sim.reset();
    kept.reset();
}

TEST(WaveFlow, ABossWaveSpawnsItsBossesAloneAndAnnouncesItsStartAndEnd) {
    WaveArena w;
    // Listened to so that it would show up in the journal: a boss wave must not raise the level's
    // own wave event.
    w.level->WaveStarted.add([&] { w.journal.push_back("level wave started"); });
    // The boss events belong to the class rather than to one flow, so these handlers hear every
    // boss wave in this test, including the cancelled one at its end.
    qs::LevelFlowBossWave::FlowStarted().add([&] { w.journal.push_back("boss started"); });
    qs::LevelFlowBossWave::FlowStopped().add([&] { w.journal.push_back("boss stopped"); });
    qs::FlowBossWaveParameters parameters;
    parameters.Bosses = w.Grunts(2);
    parameters.Enemies = w.Grunts(3);
    // The total adds both lists, 2 bosses and 3 enemies, although the flow will spawn only the
    // bosses.
    EXPECT_EQ(parameters.GetEnemyTotal(), 5);
    EXPECT_TRUE(parameters.IsWave());
    w.settings->MaxEnemiesOnscreen = 4;
    w.mode().SetCinematicMode(true, w.level);
    w.journal.clear();

    // Built through the level's own factory, so that level events would be wired up if this kind
    // of wave used them.
    std::shared_ptr<qs::LevelFlow> flow = w.level->FlowFactory()->ConstructLevelFlow(&parameters, w.Done());
    auto& boss = dynamic_cast<qs::LevelFlowBossWave&>(*flow);
    EXPECT_EQ(dynamic_cast<qs::LevelFlowLinearWave*>(flow.get()), nullptr);
    boss.Start();
    EXPECT_FALSE(w.mode().IsActive());
    EXPECT_EQ(w.settings->MaxEnemiesOnscreen, 4) << "a boss wave keeps its limit to itself";
    boss.Update(0);
    EXPECT_TRUE(w.journal.empty());
    // The start is announced with the last boss, not at Start: one boss is out after the first
    // update and the journal is still empty, and the second brings "boss started".
    boss.Update(0);
    EXPECT_EQ(w.journal, (Journal{"boss started"}));
    // A further update adds none of the three ordinary enemies, although two bosses are below the
    // limit of 4.
    boss.Update(0);
    EXPECT_EQ(boss.Enemies.Count(), 2);
    EXPECT_EQ(boss.GetSpawnedEnemyIndex(), 1);

    w.journal.clear();
    w.Kill(w.Pooled(boss, 0));
    EXPECT_TRUE(w.journal.empty());
    // The last death ends the wave within the call: first the stop is announced, then the hold
    // goes on, then the completion callback runs.
    w.Kill(w.Pooled(boss, 0));
    EXPECT_EQ(w.journal, (Journal{"boss stopped", "cinematic on", "completed, held"}));
    boss.Cancel();
    EXPECT_EQ(w.journal.size(), 3u) << "an ended boss wave stops once";

    w.journal.clear();
    std::shared_ptr<qs::LevelFlow> cancelled = parameters.CreateFlow({});
    cancelled->Start();
    // Only one of the two bosses is out, so "boss started" never comes. Cancelling still announces
    // the stop, and cancelling again adds nothing.
    cancelled->Update(0);
    cancelled->Cancel();
    cancelled->Cancel();
    EXPECT_EQ(w.journal, (Journal{"boss stopped"}));
}

TEST(WaveFlow, EachWaveKindIsBuiltAnnouncedAndCountedItsWay) {
    WaveArena w;
    int waveStarted = 0, waveCompleted = 0;
    // The two delegates are the factory's wave start and wave completion, counted here to see
    // which kinds of wave use them.
    qs::LevelFlowFactory factory([&] { ++waveStarted; }, [&] { ++waveCompleted; });
    std::vector<qs::LevelFlow*> announced;
    factory.FlowConstructed.add([&](qs::LevelFlow* flow) { announced.push_back(flow); });
    qs::FlowToLinearWaveParameters linear;
    qs::WaveTemplate older;
    qs::FlowBossWaveParameters boss;  // empty lists, so each completes at its first update
    // The last three columns are separate questions: whether the flow is a LevelFlowLinearWave,
    // whether the factory's two delegates run, and whether the runner's wave number goes up. A
    // template says yes to the first alone; a boss wave only counts as a wave.
    struct Row {
        const char* name;
        qs::FlowParameters* parameters;
        bool linearWave, waveEvents, countsAsWave;
    };
    for (Row row : {Row{"linear", &linear, true, true, true}, Row{"template", &older, true, false, false},
                    Row{"boss", &boss, false, false, true}}) {
        SCOPED_TRACE(row.name);
        waveStarted = waveCompleted = 0;
        announced.clear();
        std::shared_ptr<qs::FlowRunner> runner = qs::FlowRunner::Create({row.parameters}, &factory);
        int ended = 0;
        runner->SetCompletedDelegate([&] { ++ended; });
        runner->Start();
        ASSERT_EQ(announced.size(), 1u);
        EXPECT_EQ(dynamic_cast<qs::LevelFlowLinearWave*>(announced[0]) != nullptr, row.linearWave);
        EXPECT_EQ(runner->WaveNum(), row.countsAsWave ? 1 : 0);
        // With an empty list one update completes the flow, and as it is the runner's only step
        // the runner ends too.
        runner->Update(0.1f);
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(waveStarted, row.waveEvents ? 1 : 0);
        EXPECT_EQ(waveCompleted, row.waveEvents ? 1 : 0);
    }
}

TEST(WaveFlow, TheHoldLastsThroughTheStepsBetweenWavesUntilTheNextWaveStarts) {
    WaveArena w;
    Journal steps;
    // Stands in for any step between two waves: it stays current until the test calls Complete on
    // it.
    flow_test::RecordingKind between("between", &steps);
    qs::FlowToLinearWaveParameters first, second;
    first.Enemies = second.Enemies = w.Grunts(1);
    std::shared_ptr<qs::FlowRunner> runner =
        qs::FlowRunner::Create({&first, &between, &second}, w.level->FlowFactory());
    runner->Start();
    runner->Update(0);
    EXPECT_FALSE(w.mode().IsActive());
    // The only enemy's death completes the first wave, and the runner has moved to index 1 before
    // Kill returns, without waiting for an update. The unchecked cast relies on the current flow
    // still being that first wave.
    w.Kill(w.Pooled(static_cast<qs::EnemyWaveFlow&>(*runner->CurrentFlow), 0));
    EXPECT_EQ(runner->CurrentFlowIndex, 1);
    for (int frame = 0; frame < 3; ++frame) {
        w.arena.Step();
        runner->Update(0.1f);
        EXPECT_TRUE(w.mode().IsActive());
        EXPECT_TRUE(w.level->PauseTimeinLevel());
    }
    // Read while the level clock stands still, as the mark to measure against once the second wave
    // runs.
    const float stood = w.level->LevelTime().ActiveTimer()->GetElapsedTime();
    // Completing this step starts the second wave straight away, and it is that Start which lifts
    // the hold.
    between.Step().Complete();
    EXPECT_FALSE(w.mode().IsActive());
    EXPECT_FALSE(w.level->PauseTimeinLevel());
    w.arena.Step(8);
    EXPECT_GT(w.level->LevelTime().ActiveTimer()->GetElapsedTime(), stood);
}

TEST(WaveFlow, AnEmptyWaveCompletesAtItsFirstUpdateAndAWaveWithoutAPlayerWaitsForOne) {
    WaveArena w;
    qs::LevelFlowBossWave::FlowStopped().add([&] { w.journal.push_back("boss stopped"); });
    auto empty = w.Linear({}, 6);
    empty->Start();
    // Even with nobody to spawn, Start does not complete the wave; that waits for the first
    // update. The second update below shows it completes once.
    EXPECT_TRUE(w.journal.empty());
    empty->Update(0);
    empty->Update(0);
    EXPECT_EQ(w.journal, (Journal{"cinematic on", "completed, held"}));

    w.journal.clear();
    // The empty wave left the hold on, so it is lifted to start the boss case from the free state.
    w.mode().SetCinematicMode(false, w.level);
    qs::FlowBossWaveParameters noBosses;
    std::shared_ptr<qs::LevelFlow> boss = noBosses.CreateFlow(w.Done());
    boss->Start();
    boss->Update(0);
    EXPECT_EQ(w.journal, (Journal{"boss stopped", "cinematic on", "completed, held"}));

    // Removed at once, without a step, so that the new wave finds no player from its first update
    // on.
    w.arena.sim->world().destroy_now(w.arena.player);
    auto wave = w.Linear(w.Grunts(1), 1);
    wave->Start();
    // Three updates pass without a spawn, and the waiting wave keeps its enemy for later rather
    // than dropping it.
    for (int frame = 0; frame < 3; ++frame) wave->Update(0);
    EXPECT_EQ(wave->GetSpawnedEnemyIndex(), -1);
    eng::Object* player = w.arena.sim->world().create_object("Player");
    // Away from the origin, so the check below shows that the distance is measured from the
    // player: x 6 and x -4 are both 5 away from 1.
    player->set_position({1, 0, 0});
    player->add<qs::PlayerController>();
    wave->Update(0);
    ASSERT_EQ(wave->Enemies.Count(), 1);
    EXPECT_NEAR(std::abs(w.Pooled(*wave, 0)->object().position().x - 1), 5, 1e-4f);
}

TEST(WaveFlow, AnUpdateWithNothingToSpawnAllocatesNothing) {
    WaveArena w;
    // One of the two stays waiting behind the limit of 1, so the measured updates still have an
    // enemy on the list to decide about.
    auto wave = w.Linear(w.Grunts(2), 1);
    wave->Start();
    wave->Update(0);
    // Start, the first spawn and a few frames come before the counter is created, so what they
    // allocate is not counted.
    w.arena.Step(4);
    eng::AllocationCounter counter;
    for (int frame = 0; frame < 16; ++frame) wave->Update(1.0f / 64);
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_EQ(wave->Enemies.Count(), 1);
}

TEST(WaveFlow, ContentCarriesTheDesignersWaveLayout) {
    // The type names in the JSON below are looked up among the registered types, so registration
    // has to come before the Sim is built.
    register_game_types();
    eng::Sim sim({.files = {
                      {"project.json", R"({"first_scene":"Floor","tags":["Enemy"]})"},
                      {"templates/Grunt.json", R"({"name":"Grunt","tag":"Enemy"})"},
                      {"assets/waves/General.json", R"({"type":"levels.GeneralEnemyWaveParameters","fields":{
                          "SpawnSideData":[{"AreaPercentageFromLeft":25,"SpawnFromRightPercentage":60}],
                          "SpawnLaneCount":2}})"},
                      {"assets/waves/Opening.json", R"({"type":"levels.WaveTemplate","fields":{
                          "Timings":[1,2],"Enemies":[{"$template":"Grunt"}]}})"},
                      {"assets/waves/Timings.json", R"({"type":"levels.WaveTimings","fields":{"Speeds":[0.5]}})"},
                      {"assets/waves/Attacks.json", R"({"type":"levels.WaveAttackTimings","fields":{"Timings":[3]}})"},
                      {"scenes/Floor.json", R"({"roots":[
                          {"name":"Start"},
                          {"name":"Waves","components":[
                            {"type":"levels.EnemyWave"},
                            {"type":"levels.EnemyWaveManager","fields":{
                              "EnemyWaveParameters":{"$asset":"waves/General"},
                              "EnemyCombatAreaWaves":[{"FloorStartWave":{"$obj":"Start"},"FloorName":"Roof",
                                                       "Waves":[{"$asset":"waves/Opening"}]}]}}]}]})"},
                  }});
    ASSERT_NE(sim.content(), nullptr);
    sim.start();
    const auto* general = sim.content()->asset<qs::GeneralEnemyWaveParameters>("waves/General");
    ASSERT_NE(general, nullptr);
    ASSERT_EQ(general->SpawnSideData.size(), 1u);
    EXPECT_FLOAT_EQ(general->SpawnSideData[0].SpawnFromRightPercentage, 60);
    EXPECT_EQ(general->SpawnLaneCount, 2);
    // Not set in the JSON above, so this is the default; WaveStartDelay further down is checked
    // the same way.
    EXPECT_FLOAT_EQ(general->SpawnDistanceFromPlayer, 5);
    auto* manager = sim.world().find_first<qs::EnemyWaveManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->EnemyCombatAreaWaves.size(), 1u);
    const qs::EnemyCombatAreaWave& area = manager->EnemyCombatAreaWaves[0];
    // The $obj reference must resolve to the very object in the scene, hence the comparison of
    // pointers.
    EXPECT_EQ(area.FloorStartWave.get(), sim.world().find("Start"));
    EXPECT_FLOAT_EQ(area.WaveStartDelay, 4);
    ASSERT_EQ(area.Waves.size(), 1u);
    EXPECT_EQ(area.Waves[0]->GetEnemyTotal(), 1);
    // A template wave has enemies to total up but is not counted as a wave, as in the factory test
    // above.
    EXPECT_FALSE(area.Waves[0]->IsWave());
}

}  // namespace
