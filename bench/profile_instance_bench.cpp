// The profile accessor that many per-frame callers use, against scene size and a plain handle.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/register_types.hpp"
#include "bench/ratio.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "profile/customisation_player.hpp"

namespace {

constexpr int kCalls = 10000;

// A world of `objects` scene objects, the profile object made last so a name search would have
// to walk past all of them.
struct ProfileWorld {
    eng::LogCapture quiet;  // no catalogue or preferences here; their notices are not the point
    eng::Engine engine;
    qs::CustomisationPlayer* profile = nullptr;

    explicit ProfileWorld(int objects) {
        eng::register_engine_types();
        register_game_types();
        for (int i = 0; i < objects; ++i) engine.world().create_object("Prop" + std::to_string(i));
        eng::Object* o = engine.world().create_object(std::string(qs::CustomisationPlayer::ObjectName));
        profile = o->add<qs::CustomisationPlayer>();
    }
};

void run_accessor(benchmark::State& state, int objects) {
    ProfileWorld w(objects);
    if (qs::CustomisationPlayer::GetPersistentInstance() != w.profile) state.SkipWithError("the profile is not found");
    for (auto _ : state) {
        for (int i = 0; i < kCalls; ++i) benchmark::DoNotOptimize(qs::CustomisationPlayer::GetPersistentInstance());
    }
}

void BM_ProfileInstance20(benchmark::State& state) { run_accessor(state, 20); }
void BM_ProfileInstance2000(benchmark::State& state) { run_accessor(state, 2000); }

void BM_ProfileRefGet(benchmark::State& state) {
    ProfileWorld w(20);
    eng::Ref<qs::CustomisationPlayer> ref(w.profile);
    for (auto _ : state) {
        for (int i = 0; i < kCalls; ++i) {
            benchmark::DoNotOptimize(ref);
            benchmark::DoNotOptimize(ref.get());
        }
    }
}

}  // namespace

BENCHMARK(BM_ProfileInstance20);
BENCHMARK(BM_ProfileInstance2000);
BENCHMARK(BM_ProfileRefGet);
QS_BENCH_RATIO(BM_ProfileInstance2000, BM_ProfileInstance20, 1.2);
QS_BENCH_RATIO(BM_ProfileInstance20, BM_ProfileRefGet, 10.0);
