// Weapon lookups fold letter case without allocating: a search over 200 weapons against a loop of
// exact compares over the same tags.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/ratio.hpp"
#include "catalogue/customisation_mgr.hpp"

namespace {

constexpr int kWeapons = 200;

std::string tag_of(int i) { return "WEAPON_TAG_" + std::to_string(i); }

void BM_FindWeaponType(benchmark::State& state) {
    auto mgr = std::make_unique<qs::CustomisationMgr>();
    for (int i = 0; i < kWeapons; ++i) mgr->AddWeapon({.tag = tag_of(i)});
    // Tags run from 0 to kWeapons - 1, so this literal has to change with kWeapons.
    const std::string wanted = "weapon_tag_199";  // the last one, in the other case
    std::shared_ptr<qs::catalogue::WeaponType> found;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mgr->FindWeaponType(wanted, found));
        benchmark::DoNotOptimize(found.get());
    }
    // The result outlives the timed loop, so a lookup that misses ends as an error instead of a
    // flattering time.
    if (!found) state.SkipWithError("not found");
}

void BM_ExactTagLoop(benchmark::State& state) {
    std::vector<std::shared_ptr<std::string>> tags;
    // Each tag sits behind its own shared_ptr, so the baseline also follows a pointer per entry.
    for (int i = 0; i < kWeapons; ++i) tags.push_back(std::make_shared<std::string>(tag_of(i)));
    const std::string wanted = tag_of(kWeapons - 1);
    for (auto _ : state) {
        const std::string* hit = nullptr;
        std::string_view w = wanted;
        for (const auto& t : tags) {
            if (std::string_view(*t) == w) {
                hit = t.get();
                break;
            }
        }
        // Keeps the compiler from dropping a search whose result is otherwise unused.
        benchmark::DoNotOptimize(hit);
    }
}

}  // namespace

BENCHMARK(BM_FindWeaponType);
BENCHMARK(BM_ExactTagLoop);
// Fails the run when the case-folding search's best time is more than three times the exact
// loop's.
QS_BENCH_RATIO(BM_FindWeaponType, BM_ExactTagLoop, 3.0);
