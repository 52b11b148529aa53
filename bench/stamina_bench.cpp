// The stamina refill step runs every frame; with nothing due it must cost about what reading the
// UTC clock costs (one read and one division per mode), allocating nothing.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/register_types.hpp"
#include "bench/ratio.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "levels/level_manager.hpp"
#include "profile/stamina_bridge.hpp"

namespace {

constexpr int kCalls = 1000;

struct StaminaWorld {
    eng::LogCapture quiet;
    eng::Engine engine;
    eng::MemoryPrefs prefs;
    qs::StaminaBridge* bridge = nullptr;

    StaminaWorld() {
        eng::register_engine_types();
        register_game_types();
        engine.set_prefs(&prefs);
        engine.world().create_object("LevelManager")->add<qs::LevelManager>();
        bridge = engine.world().create_object("Stamina")->add<qs::StaminaBridge>();
        // Both modes one point short with a refill just started: regenerating, nothing due.
        for (qs::Mode mode : {qs::Mode::Story, qs::Mode::Arcade}) {
            auto& c = bridge->GetStaminaContainerByMode(mode);
            c.staminaSaveData->ReduceStaminaBy(1);
            c.staminaRegenerator->SetRegenStartTime(engine.wall().utc_now());
        }
    }
};

void BM_StaminaRefillNothingDue(benchmark::State& state) {
    StaminaWorld w;
    for (auto _ : state) {
        for (int i = 0; i < kCalls; ++i) w.bridge->DoUpdate();
    }
    eng::AllocationCounter allocations;
    for (int i = 0; i < kCalls; ++i) w.bridge->DoUpdate();
    if (allocations.count() != 0) state.SkipWithError("the refill step allocated");
    if (w.bridge->GetCurrentStamina(qs::Mode::Story) != 4) state.SkipWithError("a point was credited");
}

void BM_TwoUtcClockReads(benchmark::State& state) {
    StaminaWorld w;
    for (auto _ : state) {
        for (int i = 0; i < kCalls; ++i) {
            benchmark::DoNotOptimize(w.engine.wall().utc_now());
            benchmark::DoNotOptimize(w.engine.wall().utc_now());
        }
    }
}

}  // namespace

BENCHMARK(BM_StaminaRefillNothingDue);
BENCHMARK(BM_TwoUtcClockReads);
QS_BENCH_RATIO(BM_StaminaRefillNothingDue, BM_TwoUtcClockReads, 5.0);
