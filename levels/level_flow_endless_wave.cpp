/*
 * Holds a linear wave back until a runner of setup steps has finished. CreateFlow joins the
 * runner's end to FinishSetup, which clears isInSetup; while that flag stands, Update drives the
 * runner alone, and afterwards the inherited spawning. Start and Cancel reach both the runner and
 * the wave.
 */
#include "levels/level_flow_endless_wave.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/types/types.hpp"
#include "levels/flow_runner.hpp"

namespace qs {

std::shared_ptr<LevelFlow> FlowEndlessLinearWaveParameters::CreateFlow(CompletedCallback) {
    throw std::logic_error("Cannot create endless wave flow without a flow factory");
}

std::shared_ptr<LevelFlow> FlowEndlessLinearWaveParameters::CreateFlow(CompletedCallback CompletedDelegate,
                                                                       LevelFlowFactory& flowFactory) {
    auto step = std::make_shared<LevelFlowEndlessLinearWave>(WaveEnemies(&Enemies), MaxEnemiesOnscreen, setupParameters,
                                                             flowFactory);
    step->Completed.add(std::move(CompletedDelegate));
    // The step owns the runner and the runner keeps this delegate, so a shared pointer here would
    // hold both alive for good.
    const std::weak_ptr<LevelFlow> weak = step;
    step->setupRunner->SetCompletedDelegate([weak] {
        if (const std::shared_ptr<LevelFlow> alive = weak.lock())
            static_cast<LevelFlowEndlessLinearWave&>(*alive).FinishSetup();
    });
    return step;
}

void FlowEndlessLinearWaveParameters::describe(eng::TypeBuilder<FlowEndlessLinearWaveParameters>& b) {
    b.base<FlowToLinearWaveParameters>().field("setupParameters", &FlowEndlessLinearWaveParameters::setupParameters);
}

// The later initialisers read setupWaves because setup has been moved from by then; this relies on
// setupWaves being declared before setupRunner and isInSetup.
LevelFlowEndlessLinearWave::LevelFlowEndlessLinearWave(WaveEnemies enemies, int maxEnemiesOnscreen,
                                                       std::vector<eng::AssetRef<FlowParameters>> setup,
                                                       LevelFlowFactory& factory)
    : LevelFlowLinearWave(std::move(enemies), maxEnemiesOnscreen),
      setupWaves(std::move(setup)),
      setupRunner(FlowRunner::Create(setupWaves, &factory)),
      // A list of empty entries would never report its end.
      isInSetup(std::any_of(setupWaves.begin(), setupWaves.end(),
                            [](const eng::AssetRef<FlowParameters>& entry) { return bool(entry); })) {}

void LevelFlowEndlessLinearWave::Start() {
    setupRunner->Start();
    LevelFlowLinearWave::Start();
}

void LevelFlowEndlessLinearWave::Update(float deltaTime) {
    if (isInSetup) {
        // The last setup step's completion can run inside this call, so the local copy keeps the
        // runner alive until its Update returns.
        const std::shared_ptr<FlowRunner> runner = setupRunner;
        runner->Update(deltaTime);
        // The update that ends the setup spawns nothing; the first enemy can come with the next
        // one.
        return;
    }
    LevelFlowLinearWave::Update(deltaTime);
}

void LevelFlowEndlessLinearWave::Cancel() {
    // The wave goes first, so its Completed is already empty when the runner exits.
    LevelFlowLinearWave::Cancel();
    setupRunner->ExitCleanly();
}

}  // namespace qs
