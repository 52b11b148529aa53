/*
 * Drives a flow list by real time and passes its end on to the owner. Start, Stop and Update go to
 * the runner and do nothing without one; the runner's completed delegate leads back to
 * LastFlowComplete.
 */
#include "levels/level.hpp"

#include <fmt/format.h>

#include "engine/core/log.hpp"
#include "engine/world/engine.hpp"
#include "levels/flow_runner.hpp"

namespace qs {

namespace {
float RealTime() {
    eng::Engine* engine = eng::Engine::current_or_null();
    return engine ? engine->clock().real_time_since_startup() : 0.0f;
}
}  // namespace

Level::Level(std::function<void()> levelComplete, std::shared_ptr<FlowRunner> runner)
    : flowRunner(std::move(runner)), LevelComplete(std::move(levelComplete)), TimeOfLastUpdate(RealTime()) {
    if (flowRunner) flowRunner->SetCompletedDelegate([this] { LastFlowComplete(); });
}

int Level::WaveNum() const { return flowRunner ? flowRunner->WaveNum() : 0; }

void Level::Start() {
    if (flowRunner) flowRunner->Start();
}

void Level::Stop() {
    if (flowRunner) flowRunner->ExitCleanly();
}

void Level::Update() {
    // The floor may end inside the runner's update and take this level with it: nothing of the
    // level is touched after the call.
    const float now = RealTime();
    const float elapsed = now - TimeOfLastUpdate;
    TimeOfLastUpdate = now;
    // The local copy keeps the runner alive through its own update, even if the level and its
    // member go meanwhile.
    if (std::shared_ptr<FlowRunner> runner = flowRunner) runner->Update(elapsed);
}

void Level::LastFlowComplete() {
    eng::Engine* engine = eng::Engine::current_or_null();
    eng::Log::info(fmt::format("[QS-DIAG-LVL] Level.LastFlowComplete called (all flows finished) at t={}",
                               engine ? engine->clock().time() : 0.0f));
    if (!LevelComplete) return;
    // Moved out and cleared before the call, because the callback may destroy the level; a
    // repeated call finds nothing to run.
    std::function<void()> done = std::move(LevelComplete);
    LevelComplete = nullptr;
    done();
}

}  // namespace qs
