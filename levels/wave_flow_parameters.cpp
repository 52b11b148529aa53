/*
 * Turns authored wave entries into running steps. The CreateFlow methods differ in the step type
 * and the template list they hand to WaveEnemies, and all pass through BuildWaveStep, which
 * attaches the caller's callback before the step is returned.
 */
#include "levels/wave_flow_parameters.hpp"

#include "engine/types/types.hpp"
#include "levels/level_flow_boss_wave.hpp"
#include "levels/level_flow_linear_wave.hpp"

namespace qs {

namespace {
std::shared_ptr<LevelFlow> BuildWaveStep(std::shared_ptr<LevelFlow> step, FlowParameters::CompletedCallback done) {
    // Attached before anyone else holds the step, so its completion cannot be missed. The callback
    // is moved, leaving the caller's copy spent.
    step->Completed.add(std::move(done));
    return step;
}
}  // namespace

// Each call makes a new step and a new WaveEnemies over this asset's own list, so a repeated entry
// does not reuse an earlier step.
std::shared_ptr<LevelFlow> FlowToLinearWaveParameters::CreateFlow(CompletedCallback CompletedDelegate) {
    return BuildWaveStep(std::make_shared<LevelFlowLinearWave>(WaveEnemies(&Enemies), MaxEnemiesOnscreen),
                         std::move(CompletedDelegate));
}

void FlowToLinearWaveParameters::describe(eng::TypeBuilder<FlowToLinearWaveParameters>& b) {
    b.base<FlowParameters>()
        .field("Enemies", &FlowToLinearWaveParameters::Enemies)
        .field("MaxEnemiesOnscreen", &FlowToLinearWaveParameters::MaxEnemiesOnscreen);
}

std::shared_ptr<LevelFlow> WaveTemplate::CreateFlow(CompletedCallback CompletedDelegate) {
    // The same step type as FlowToLinearWaveParameters builds, so a change to LevelFlowLinearWave
    // affects both.
    return BuildWaveStep(std::make_shared<LevelFlowLinearWave>(WaveEnemies(&Enemies), MaxEnemiesOnscreen),
                         std::move(CompletedDelegate));
}

void WaveTemplate::describe(eng::TypeBuilder<WaveTemplate>& b) {
    b.base<FlowParameters>()
        .field("Timings", &WaveTemplate::Timings)
        .field("Speeds", &WaveTemplate::Speeds)
        .field("MaxEnemiesOnscreen", &WaveTemplate::MaxEnemiesOnscreen)
        .field("Enemies", &WaveTemplate::Enemies);
}

std::shared_ptr<LevelFlow> FlowBossWaveParameters::CreateFlow(CompletedCallback CompletedDelegate) {
    // MaxEnemiesOnscreen defaults to 1 here, against 6 for the linear forms.
    return BuildWaveStep(std::make_shared<LevelFlowBossWave>(WaveEnemies(&Bosses), MaxEnemiesOnscreen),
                         std::move(CompletedDelegate));
}

void FlowBossWaveParameters::describe(eng::TypeBuilder<FlowBossWaveParameters>& b) {
    b.base<FlowParameters>()
        .field("Bosses", &FlowBossWaveParameters::Bosses)
        .field("Enemies", &FlowBossWaveParameters::Enemies)
        .field("MaxEnemiesOnscreen", &FlowBossWaveParameters::MaxEnemiesOnscreen);
}

}  // namespace qs
