// The live path of a singleton accessor against the handle test it is built on.
#include <benchmark/benchmark.h>

#include "bench/ratio.hpp"
#include "core/singleton.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace {

struct BenchSingleton : qs::SingletonBehaviour<BenchSingleton> {};

// Both benchmarks make this many calls per iteration, so their times compare directly.
constexpr int kCalls = 10000;

struct LiveSlot {
    eng::Engine engine;
    BenchSingleton* instance = nullptr;
    LiveSlot() {
        // The type has to be registered before the world is asked to add it as a component.
        eng::register_engine_types();
        eng::register_type<BenchSingleton>("bench.BenchSingleton");
        instance = engine.world().create_object("Singleton")->add<BenchSingleton>();
    }
};

void BM_SingletonInstance(benchmark::State& state) {
    LiveSlot live;
    // Guards the measurement: unless the accessor returns this very object, the live path is not
    // what gets timed.
    if (BenchSingleton::Instance() != live.instance) state.SkipWithError("the slot is not live");
    for (auto _ : state) {
        for (int i = 0; i < kCalls; ++i) benchmark::DoNotOptimize(BenchSingleton::Instance());
    }
}

void BM_SingletonRefGet(benchmark::State& state) {
    LiveSlot live;
    eng::Ref<BenchSingleton> ref(live.instance);
    for (auto _ : state) {
        for (int i = 0; i < kCalls; ++i) {
            // Makes the compiler assume the handle may have changed, so get() is evaluated on each
            // pass instead of once before the loop.
            benchmark::DoNotOptimize(ref);
            benchmark::DoNotOptimize(ref.get());
        }
    }
}

}  // namespace

BENCHMARK(BM_SingletonInstance);
BENCHMARK(BM_SingletonRefGet);
QS_BENCH_RATIO(BM_SingletonInstance, BM_SingletonRefGet, 1.5);
