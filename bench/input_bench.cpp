// One touch through the dispatcher, the facade and its listeners against calling the same
// handlers directly; the monitor's enemy pass against the same pass over a prepared list.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/ratio.hpp"
#include "combat/character_position_monitor.hpp"
#include "combat/circle_detector.hpp"
#include "combat/hold_detector.hpp"
#include "combat/input_facade.hpp"
#include "combat/player_controller.hpp"
#include "combat/register.hpp"
#include "combat/rv_input.hpp"
#include "combat/swipe_detector.hpp"
#include "combat/tap_detector.hpp"
#include "core/register.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "levels/level_manager.hpp"
#include "levels/register.hpp"

namespace {

// Two rigs are built here, one for touch delivery and one for the pass that pushes enemies back,
// and each is timed against a hand-written loop over the same objects. A touch goes from the
// static listener list through the facade to seven touch listeners, while the baseline calls those
// seven straight from a vector. The monitor rig hides thirty tagged enemies among two thousand
// objects, and its baseline walks a vector of just the thirty. Both rigs need the singleton host
// object and one engine frame before they are used.
struct CountingListener : eng::Behaviour, qs::TouchInputListener {
    int seen = 0;
    void OnTouchBegan(eng::Vec2) override { ++seen; }
    void OnTouchMoved(eng::Vec2) override { ++seen; }
    void OnTouchEnded(eng::Vec2) override { ++seen; }
};

// Runs for each rig, so the same types are registered several times in one process.
void register_all() {
    eng::register_engine_types();
    qs::register_core_types();
    qs::register_combat_types();
    qs::register_levels_types();
    eng::register_type<CountingListener>("bench.CountingListener");
}

// An engine with a hand-made host, the facade, the four detectors and three more listeners.
struct InputRig {
    eng::Engine engine;
    // Holds the four detectors and three counting listeners in the order they were added; the
    // engine's object owns them, so the pointers are good only as long as the rig.
    std::vector<qs::TouchInputListener*> direct;
    InputRig() {
        register_all();
        eng::World& w = engine.world();
        w.create_object("SingletonBehaviourManager")->add<qs::SingletonBehaviourManager>();
        eng::Object* o = w.create_object("Input");
        auto* facade = o->add<qs::InputFacade>();
        direct.push_back(o->add<qs::SwipeDetector>());
        direct.push_back(o->add<qs::TapDetector>());
        direct.push_back(o->add<qs::HoldDetector>());
        auto* circle = o->add<qs::CircleGestureDetector>();
        direct.push_back(circle);
        for (int i = 0; i < 3; ++i) {
            auto* l = o->add<CountingListener>();
            // Only the counting listeners are registered by hand here; together with the four
            // detectors they make up the seven the benchmark checks for.
            qs::InputFacade::RegisterListener(l);
            direct.push_back(l);
        }
        engine.frame(1.0 / 64);  // the facade and the circle detector start and register
        (void)facade;
    }
};

// The position is the same on each call, so repeated moves cover no distance, and callers that
// need another phase change only that field.
eng::Touch still_touch() {
    eng::Touch t;
    t.phase = eng::TouchPhase::Moved;
    t.position = {300, 300};
    return t;
}

// The list pointer is used without a null test, so a rig must be built first.
bool offer(const eng::Touch& touch) {
    return qs::RVInput::listeners()->until_taken([&](qs::InputListener& l) { return l.HandleTouch(touch); });
}

// Once the buffers and timers have grown, a whole touch (down, move, up) costs no heap
// allocation in the dispatcher, the facade or any detector. Asked of a rig of its own, so the
// timed walk below starts from untouched detectors.
bool WholeTouchAllocates() {
    InputRig rig;
    eng::Touch down = still_touch(), move = still_touch(), up = still_touch();
    down.phase = eng::TouchPhase::Began;
    up.phase = eng::TouchPhase::Ended;
    auto whole_touch = [&] {
        offer(down);
        offer(move);
        offer(up);
    };
    // Two full touches let the buffers reach their size; only the third falls under the counter.
    whole_touch();
    whole_touch();
    eng::AllocationCounter count;
    whole_touch();
    return count.count() != 0;
}

void BM_TouchThroughDispatcher(benchmark::State& state) {
    // The rig used for this check is destroyed before the one below is built, so two never share
    // the static listener list and facade.
    if (WholeTouchAllocates()) {
        state.SkipWithError("a touch allocated");
        return;
    }
    InputRig rig;
    qs::ListenerList<qs::InputListener>* list = qs::RVInput::listeners();
    // There is no return here because a benchmark marked as skipped runs its timing loop zero
    // times, so a null list is not followed.
    if (!list || qs::InputFacade::Instance()->Listeners().count() != 7) state.SkipWithError("rig not wired");
    const eng::Touch t = still_touch();
    for (auto _ : state) {
        bool taken = list->until_taken([&](qs::InputListener& l) { return l.HandleTouch(t); });
        benchmark::DoNotOptimize(taken);
    }
}

void BM_TouchHandlersDirect(benchmark::State& state) {
    InputRig rig;
    const eng::Touch t = still_touch();
    for (auto _ : state) {
        for (qs::TouchInputListener* l : rig.direct) {
            // Hides the pointer from the optimiser so that the virtual call stays a real one.
            benchmark::DoNotOptimize(l);
            l->OnTouchMoved(t.position);
        }
    }
}

// 2,000 objects, 30 of them enemies standing just outside the push distance.
struct MonitorRig {
    eng::Engine engine;
    qs::CharacterPositionMonitor* monitor = nullptr;
    std::vector<eng::Object*> enemies;
    eng::Object* player = nullptr;
    MonitorRig() {
        register_all();
        eng::World& w = engine.world();
        w.declare_tag("Enemy");  // as the project declares it
        w.create_object("SingletonBehaviourManager")->add<qs::SingletonBehaviourManager>();
        // Asked for only after the host object exists.
        monitor = qs::CharacterPositionMonitor::Instance();
        player = w.create_object("Player");
        player->add<qs::PlayerController>();
        for (int i = 0; i < 2000; ++i) {
            eng::Object* o = w.create_object("Prop");
            // Lays the props out in rows of 50: object 123 stands at x = 23, z = 2.
            o->set_position({float(i % 50), 0, float(i / 50)});
            // Multiples of 66 below 2000 number 31, from 0 to 1980, so the size test drops the
            // last and leaves thirty enemies spread through the creation order.
            if (i % 66 == 0 && enemies.size() < 30) {
                o->set_tag("Enemy");
                o->add<qs::CharacterTagsComponent>();
                o->set_position({i % 2 ? 1.0f : -1.0f, 0, 0});
                enemies.push_back(o);
            }
        }
        // Raised by hand in place of a real level start; the benchmark later checks that the
        // monitor has its player.
        qs::LevelManager::Instance()->LevelStarted.raise();
        engine.frame(1.0 / 64);
    }
};

void BM_MonitorEnemyPass(benchmark::State& state) {
    MonitorRig rig;
    if (rig.enemies.size() != 30 || rig.engine.world().tagged("Enemy").size() != 30 || !rig.monitor->Player())
        state.SkipWithError("rig not wired");
    for (auto _ : state) rig.monitor->PushEnemiesBack();
}

// The same work over the prepared list: liveness, tag, ignore list, direction and distance tests.
void BM_EnemyPassOverPreparedList(benchmark::State& state) {
    MonitorRig rig;
    qs::CharacterPositionMonitor& m = *rig.monitor;
    for (auto _ : state) {
        const eng::Vec3 centre = rig.player->position();
        eng::Vec3 velocity{};
        for (eng::Object* e : rig.enemies) {
            if (e->hidden() || !e->active_in_hierarchy() || !e->compare_tag("Enemy") || m.IsIgnored(e)) continue;
            const eng::Vec3 pos = e->position();
            eng::Vec3 dir = pos - centre;
            dir.y = dir.z = 0;
            // Flattening leaves only the x part, so (-2, 1, 3) becomes (-2, 0, 0) and then (-1, 0,
            // 0). An offset too short to divide by becomes the zero vector.
            dir = dir.length() > 0.00001f ? dir * (1.0f / dir.length()) : eng::Vec3{};
            // Squared lengths are compared to save a square root, and the full offset is used
            // here, not the flattened one.
            const float s = (pos - centre).sqr_length();
            // The enemies stand beyond the minimum distance, so the move is normally not taken and
            // the tests are what is timed. Its step of 0.015625 is 1/64, the same as the rig's
            // frame.
            if (s <= m.EnemyPlayerMonitorDistance * m.EnemyPlayerMonitorDistance &&
                s < m.EnemyPlayerMinDistance * m.EnemyPlayerMinDistance)
                e->set_position(qs::CriticallyDampedStep(pos, centre + dir * m.EnemyPlayerMinDistance, velocity,
                                                         m.EnemyPlayerPosDampTime, 0.015625f));
            // Keeps the direction work alive even when no enemy is moved.
            benchmark::DoNotOptimize(dir);
        }
    }
}

}  // namespace

BENCHMARK(BM_TouchThroughDispatcher);
BENCHMARK(BM_TouchHandlersDirect);
QS_BENCH_RATIO(BM_TouchThroughDispatcher, BM_TouchHandlersDirect, 3.0);
BENCHMARK(BM_MonitorEnemyPass);
BENCHMARK(BM_EnemyPassOverPreparedList);
QS_BENCH_RATIO(BM_MonitorEnemyPass, BM_EnemyPassOverPreparedList, 2.0);
