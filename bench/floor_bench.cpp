// A frame of the first floor in play, against a budget of 1 % of a 60 Hz frame: eight thugs on
// screen fighting a tapping player, with the HUD, camera, audio timekeeping, score and challenges
// all running. Within the budget, the floor simulates at least a thousand times faster than real
// time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/ratio.hpp"
#include "tests/levels/eight_thug_floor.hpp"

namespace {

void BM_FloorFrame8Enemies(benchmark::State& state) {
    eight_thug_floor::EightThugFloor floor;
    const std::string error = floor.SetUp();
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) floor.Frame();
    if (floor.LiveEnemies() != eight_thug_floor::EightThugFloor::kEnemies)
        state.SkipWithError("the fight lost an enemy: the frames measured were not all of eight");
}

// 167 µs of steady-clock time spent on the processor, 1 % of a 16.7 ms frame.
void BM_FrameBudgetOnePercent(benchmark::State& state) {
    for (auto _ : state) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(167);
        while (std::chrono::steady_clock::now() < until) benchmark::ClobberMemory();
    }
}

}  // namespace

// Half a minute of play past the warm-up: the raised health outlasts it.
BENCHMARK(BM_FloorFrame8Enemies)->Iterations(1800);
BENCHMARK(BM_FrameBudgetOnePercent);
QS_BENCH_RATIO(BM_FloorFrame8Enemies, BM_FrameBudgetOnePercent, 1.0);
