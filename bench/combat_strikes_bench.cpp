// One frame of strike work with a crowd of fighters against the bare reach tests it stands for:
// 50 fighters, 10 of them with an open strike over 5 targets out of reach. The frame must also
// allocate nothing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "analytics/register.hpp"
#include "bench/ratio.hpp"
#include "combat/combat_controller.hpp"
#include "combat/combat_strikes.hpp"
#include "combat/register.hpp"
#include "core/register.hpp"
#include "enemies/register.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/core/log.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "levels/register.hpp"

namespace {

// Ten of fifty fighters are given a strike that stays open, and one benchmark times a Step over
// all the strike controllers while the other times plain distance comparisons on the same
// attackers and targets. Each benchmark builds its own Crowd, whose constructor sets up the world,
// requests the attacks and runs two engine frames, so timing starts on settled state. The strike
// benchmark first checks that ten processes are open and that a warmed frame does not touch the
// heap.
constexpr int kFighters = 50;
constexpr int kStriking = 10;
constexpr int kTargets = 5;
// The nearest target stands 3 units from its attacker, so a test against 1.3 fails for all five
// and no strike ends by landing.
constexpr float kReach = 1.3f;

class FixedTargets final : public qs::TargetSelector {
public:
    std::vector<eng::Ref<eng::Object>> list;
    void Targets(qs::Facing, std::vector<eng::Ref<eng::Object>>& out) override {
        out.insert(out.end(), list.begin(), list.end());
    }
    // Needs a filled list; the constructor adds the targets before it hands the selector to an
    // attack.
    eng::Ref<eng::Object> PrimaryTarget(qs::Facing) override { return list.front(); }
};

struct Crowd {
    eng::LogCapture quiet;  // no category resource here: its one error line stays out of the report
    eng::Engine engine;
    std::vector<qs::CombatStrikeController*> strikes;
    std::vector<eng::Object*> attackers;
    std::vector<std::vector<eng::Object*>> targets;

    Crowd() {
        eng::register_engine_types();
        qs::register_core_types();
        qs::register_combat_types();
        qs::register_enemies_types();
        qs::register_levels_types();
        qs::register_analytics_types();
        auto* params = eng::make_asset<qs::AttackParameters>();
        qs::StrikeData open;
        open.Time = 0;
        // At 1/64 a step, 1e9 takes 64 billion steps to use up, so the strike outlasts the run.
        open.Duration = 1e9f;
        open.MaxDistance = kReach;
        params->Strikes.push_back(open);
        params->BreakOutTime = 1e9f;

        eng::World& world = engine.world();
        for (int i = 0; i < kFighters; ++i) {
            eng::Object* o = world.create_object("Fighter");
            // Fighters stand 40 apart: fighter 2 is at x = 80 with targets at 83 to 87, well short
            // of fighter 3 at 120.
            o->set_position({float(i) * 40, 0, 0});
            auto* controller = o->add<qs::CombatController>();
            strikes.push_back(o->get<qs::CombatStrikeController>());
            // The other forty get no attack but stay in the strikes list, so the timed frame
            // includes the cost of idle controllers.
            if (i >= kStriking) continue;
            auto selector = std::make_shared<FixedTargets>();
            std::vector<eng::Object*> mine;
            for (int t = 0; t < kTargets; ++t) {
                eng::Object* target = world.create_object("Target");
                target->set_position({float(i) * 40 + 3 + float(t), 0, 0});
                selector->list.push_back(target->ref());
                mine.push_back(target);
            }
            attackers.push_back(o);
            targets.push_back(mine);
            controller->RequestAttack(
                std::make_shared<qs::CombatAttack>(params, o->ref(), mine.front()->ref(), selector));
        }
        engine.frame(1.0 / 64);  // the strikes open
        engine.frame(1.0 / 64);
    }

    void strike_frame() {
        for (qs::CombatStrikeController* s : strikes) s->Step(1.0f / 64);
    }
};

void BM_CombatStrikeFrame(benchmark::State& state) {
    Crowd crowd;
    size_t open = 0;
    for (qs::CombatStrikeController* s : crowd.strikes) open += s->Processes.size();
    if (open != size_t(kStriking)) {
        state.SkipWithError("the strikes did not open");
        return;
    }
    // An uncounted frame first, so that buffers which grow on first use do not fail the allocation
    // check.
    crowd.strike_frame();
    {
        eng::AllocationCounter count;
        crowd.strike_frame();
        if (count.count() != 0) {
            state.SkipWithError("a frame of strike work allocated");
            return;
        }
    }
    for (auto _ : state) crowd.strike_frame();
}

// The same reach tests on the same objects, written out by hand.
void BM_PlainReachLoop(benchmark::State& state) {
    Crowd crowd;
    for (auto _ : state) {
        int in_reach = 0;
        for (size_t i = 0; i < crowd.attackers.size(); ++i) {
            const float x = crowd.attackers[i]->position().x;
            // Comparing x alone is enough, since attackers and targets all have y and z at 0.
            for (eng::Object* t : crowd.targets[i]) in_reach += std::fabs(x - t->position().x) < kReach;
        }
        benchmark::DoNotOptimize(in_reach);
    }
}

}  // namespace

BENCHMARK(BM_CombatStrikeFrame);
BENCHMARK(BM_PlainReachLoop);
QS_BENCH_RATIO(BM_CombatStrikeFrame, BM_PlainReachLoop, 3.0);
