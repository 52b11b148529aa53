// The combat layer's blend-in after all other frame work, for a crowd: 30 fighters, each with 6
// combat-layer states of which one is blending in, against a plain loop summing the same
// weights. The step must also allocate nothing.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "analytics/register.hpp"
#include "bench/ratio.hpp"
#include "combat/combat_animation.hpp"
#include "combat/register.hpp"
#include "core/register.hpp"
#include "enemies/register.hpp"
#include "engine/anim/animation.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "levels/register.hpp"

namespace {

constexpr int kFighters = 30;
constexpr int kStates = 6;

// Each benchmark builds its own crowd, so both start from the same weights. The two lists run in
// step: fighters[i] and players[i] belong to the same object.
struct Crowd {
    eng::Engine engine;
    std::vector<qs::CombatAnimation*> fighters;
    std::vector<eng::Animation*> players;

    Crowd() {
        eng::register_engine_types();
        qs::register_core_types();
        qs::register_combat_types();
        qs::register_enemies_types();
        qs::register_levels_types();
        qs::register_analytics_types();
        std::vector<eng::AnimationClip*> clips;
        for (int c = 0; c < kStates; ++c) {
            auto* clip = eng::make_asset<eng::AnimationClip>();
            clip->name = "Clip" + std::to_string(c);
            clip->length = 1e6f;
            clips.push_back(clip);
        }
        eng::World& world = engine.world();
        for (int i = 0; i < kFighters; ++i) {
            eng::Object* o = world.create_object("Fighter");
            auto* player = o->add<eng::Animation>();
            player->play_automatically = false;
            auto* anim = o->add<qs::CombatAnimation>();
            // The first clip goes in through PlayCombatAnimation and is the one meant to blend in;
            // the other five are added straight to the player below.
            anim->PlayCombatAnimation(clips[0]);
            // The others leave half of a full weight, so the blend never completes.
            for (int c = 1; c < kStates; ++c) {
                player->add_clip(clips[c], clips[c]->name);
                eng::AnimationState* s = player->state(clips[c]->name);
                s->layer = qs::CombatAnimation::kCombatLayer;
                // Five states at 0.1 sum to 0.5, which leaves 0.5 for the one blending in.
                s->weight = 0.1f;
            }
            fighters.push_back(anim);
            players.push_back(player);
        }
    }

    // False as soon as one fighter has no state blending in.
    bool all_blending() const {
        for (const qs::CombatAnimation* a : fighters)
            if (!a->AnimBlendingIn()) return false;
        return true;
    }
};

// Takes one untimed step and checks that the blends survive it, then counts allocations over a
// second step, and only then starts timing. Anything allocated on the first step alone is
// therefore not held against the steady state.
void BM_CombatLayerLateStep(benchmark::State& state) {
    Crowd crowd;
    for (qs::CombatAnimation* a : crowd.fighters) a->LateStep();
    if (!crowd.all_blending()) {
        state.SkipWithError("the blends did not stay open");
        return;
    }
    {
        eng::AllocationCounter count;
        for (qs::CombatAnimation* a : crowd.fighters) a->LateStep();
        if (count.count() != 0) {
            state.SkipWithError("a late step allocated");
            return;
        }
    }
    for (auto _ : state)
        for (qs::CombatAnimation* a : crowd.fighters) a->LateStep();
}

// The same weights summed by hand over the same states, the blending one written back.
void BM_PlainWeightSum(benchmark::State& state) {
    Crowd crowd;
    std::vector<eng::AnimationState*> blending;
    // Looked up once before timing, so the loop below pays only for the summing; entry i goes with
    // players[i].
    for (const qs::CombatAnimation* a : crowd.fighters) blending.push_back(a->AnimBlendingIn());
    for (auto _ : state) {
        for (size_t i = 0; i < crowd.players.size(); ++i) {
            float others = 0;
            for (const auto& s : crowd.players[i]->states())
                if (s->layer == qs::CombatAnimation::kCombatLayer && s.get() != blending[i]) others += s->weight;
            // The blending state is left out of its own sum, so repeated passes give the same
            // result: 1 - 5 * 0.1 = 0.5.
            blending[i]->weight = 1 - others;
        }
        // Makes the compiler treat the written weights as read, so the stores stay in the loop.
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(BM_CombatLayerLateStep);
BENCHMARK(BM_PlainWeightSum);
// An iteration on either side is one pass over the whole crowd, so the two times compare directly.
QS_BENCH_RATIO(BM_CombatLayerLateStep, BM_PlainWeightSum, 2.0);
