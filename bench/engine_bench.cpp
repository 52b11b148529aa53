// The runtime's per-frame paths against the plain C++ they stand for.
#include <benchmark/benchmark.h>

#include <memory>
#include <queue>
#include <vector>

#include "bench/ratio.hpp"
#include "engine/core/log.hpp"
#include "engine/sched/routine.hpp"
#include "engine/sched/scheduler.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace {

using namespace eng;

// Four engine paths are timed over ten thousand components: update dispatch, reference checks,
// timers called by method name and routine resumes. Each benchmark builds a fresh Scene, which
// registers the component type, creates the objects and runs one frame before timing begins. The
// ratio lines then pair each engine path with a plain loop or queue that does the same amount of
// work.
constexpr int kCount = 10'000;

class Spinner : public Behaviour {
public:
    int count = 0;
    void on_update() override { benchmark::DoNotOptimize(++count); }
    void tick() { benchmark::DoNotOptimize(++count); }
    // Both timer benchmarks find the method by the text "Tick", so this name and theirs must
    // match.
    static void describe(TypeBuilder<Spinner>& b) { b.method("Tick", &Spinner::tick); }
};

// One engine with kCount spinners, each on its own object.
struct Scene {
    LogCapture quiet;
    Engine engine;
    std::vector<Spinner*> spinners;
    Scene() {
        register_type<Spinner>("bench.Spinner");
        spinners.reserve(kCount);
        for (int i = 0; i < kCount; ++i) spinners.push_back(engine.world().create_object("S")->add<Spinner>());
        engine.frame(1.0 / 64);  // starts them
    }
};

// ---- update dispatch

void BM_UpdateDispatch(benchmark::State& state) {
    Scene s;
    for (auto _ : state) s.engine.world().run_updates();
}

// The baseline calls the same components' hook in a hand-written loop, so both sides touch the
// same memory and the ratio measures the engine's dispatch alone.
void BM_PlainVirtualLoop(benchmark::State& state) {
    Scene s;
    std::vector<Behaviour*> raw(s.spinners.begin(), s.spinners.end());
    for (auto _ : state)
        for (Behaviour* b : raw) b->on_update();
}

// ---- Ref checks

void BM_RefChecks(benchmark::State& state) {
    Scene s;
    std::vector<Ref<Component>> refs;
    for (Spinner* sp : s.spinners) refs.push_back(sp->ref());
    for (auto _ : state) {
        int live = 0;
        for (const Ref<Component>& r : refs) live += r.get() != nullptr;
        benchmark::DoNotOptimize(live);
    }
}

void BM_RawPointerChecks(benchmark::State& state) {
    Scene s;
    std::vector<Component*> ptrs(s.spinners.begin(), s.spinners.end());
    for (auto _ : state) {
        int live = 0;
        for (Component* p : ptrs) {
            // Makes the compiler treat the pointer as unknown, so the null test is not folded
            // away.
            benchmark::DoNotOptimize(p);
            live += p != nullptr;
        }
        benchmark::DoNotOptimize(live);
    }
}

// ---- named timers

void BM_NamedTimers(benchmark::State& state) {
    Scene s;
    Scheduler& sched = s.engine.world().scheduler();
    for (auto _ : state) {
        // Delays cycle through 97 values from 0 to 0.096, so many timers share a due time.
        for (int i = 0; i < kCount; ++i) sched.call(*s.spinners[size_t(i)], "Tick", (i % 97) * 0.001, 0, false);
        // A step of 1.0 is longer than the longest delay of 0.096, so each iteration's calls come
        // due together.
        s.engine.clock().begin_frame(1.0);
        sched.run_timers();
    }
}

void BM_PriorityQueueTimers(benchmark::State& state) {
    Scene s;
    const MethodInfo* tick = type_of<Spinner>()->find_method("Tick");
    struct Item {
        double due;
        uint64_t seq;
        Component* target;
        const MethodInfo* method;
        // std::priority_queue keeps its greatest item on top, so the comparison is reversed: the
        // earliest due time wins, then the lowest seq. Items 3 and 100 both wait 0.003, and item 3
        // runs first.
        bool operator<(const Item& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    std::priority_queue<Item> queue;
    uint64_t seq = 0;
    double now = 0;
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) queue.push(Item{now + (i % 97) * 0.001, seq++, s.spinners[size_t(i)], tick});
        now += 1.0;
        while (!queue.empty() && queue.top().due <= now) {
            // Copied before the pop, which would leave a reference to the top item dangling.
            Item it = queue.top();
            queue.pop();
            it.method->invoke(it.target, Value{});
        }
    }
}

// ---- routine resumes

Routine spin(Spinner* s) {
    // The routine never finishes, so the same ten thousand can be resumed in each iteration; every
    // resume adds one and suspends again.
    for (;;) {
        ++s->count;
        co_await next_frame();
    }
}

void BM_RoutineResumes(benchmark::State& state) {
    Scene s;
    for (Spinner* sp : s.spinners) start_routine(*sp, spin(sp));
    Scheduler& sched = s.engine.world().scheduler();
    for (auto _ : state) sched.run_routines();
}

}  // namespace

BENCHMARK(BM_UpdateDispatch);
BENCHMARK(BM_PlainVirtualLoop);
QS_BENCH_RATIO(BM_UpdateDispatch, BM_PlainVirtualLoop, 1.5);

BENCHMARK(BM_RefChecks);
BENCHMARK(BM_RawPointerChecks);
QS_BENCH_RATIO(BM_RefChecks, BM_RawPointerChecks, 3.0);

BENCHMARK(BM_NamedTimers);
BENCHMARK(BM_PriorityQueueTimers);
QS_BENCH_RATIO(BM_NamedTimers, BM_PriorityQueueTimers, 2.0);

BENCHMARK(BM_RoutineResumes);
// Shares the virtual call loop as its baseline, since that loop also does one increment for each
// spinner.
QS_BENCH_RATIO(BM_RoutineResumes, BM_PlainVirtualLoop, 4.0);
