// The campaign progress is read once when the level manager wakes and written whole on every
// save. With every floor of 10 districts of 10 towers of 26 floors completed, reading must cost
// about what splitting the text at its separators costs, writing about what appending its tokens
// to a reserved string costs, and four times the floors about four times the time.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "bench/ratio.hpp"
#include "levels/level_progression_data.hpp"

namespace {

using LPD = qs::LevelProgressionData;

constexpr int kTowers = 10;
constexpr int kFloors = 26;

std::string CompletedCampaignText(int districts) {
    LPD::World world;
    for (int d = 0; d < districts; ++d)
        for (int t = 0; t < kTowers; ++t)
            for (int f = 0; f < kFloors; ++f) LPD::Unlock(world, 0, d, t, f);
    int n = 0;
    for (auto& city : world.children)
        for (auto& district : city.children)
            for (auto& tower : district.children)
                for (auto& floor : tower.children) {
                    ++n;
                    floor.FloorData = LPD::FloorCompletionData(30000 + n * 17, 1000 + n, n % 2 == 0, n % 3 == 0, n % 6);
                }
    return LPD::GetProgressionDataToSave(world);
}

std::vector<std::string_view> SplitAtBars(std::string_view text) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (;;) {
        const size_t bar = text.find('|', start);
        if (bar == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
}

void BM_ProgressRead(benchmark::State& state) {
    const std::string text = CompletedCampaignText(int(state.range(0)));
    for (auto _ : state) {
        LPD::World world = LPD::StaticLoad(text);
        benchmark::DoNotOptimize(world.children.data());
    }
    if (LPD::GetProgressionDataToSave(LPD::StaticLoad(text)) != text)
        state.SkipWithError("the text did not round-trip");
}

void BM_SplitProgressText(benchmark::State& state) {
    const std::string text = CompletedCampaignText(int(state.range(0)));
    for (auto _ : state) {
        std::vector<std::string_view> pieces = SplitAtBars(text);
        benchmark::DoNotOptimize(pieces.data());
    }
}

void BM_ProgressWrite(benchmark::State& state) {
    const LPD::World world = LPD::StaticLoad(CompletedCampaignText(int(state.range(0))));
    for (auto _ : state) {
        std::string text = LPD::GetProgressionDataToSave(world);
        benchmark::DoNotOptimize(text.data());
    }
}

void BM_AppendProgressTokens(benchmark::State& state) {
    const std::string text = CompletedCampaignText(int(state.range(0)));
    std::vector<std::string_view> tokens = SplitAtBars(text);
    tokens.erase(tokens.begin());  // the text starts with a separator
    for (auto _ : state) {
        std::string out;
        out.reserve(text.size());
        for (std::string_view token : tokens) {
            out += '|';
            out += token;
        }
        benchmark::DoNotOptimize(out.data());
    }
}

}  // namespace

BENCHMARK(BM_ProgressRead)->Arg(10)->Arg(40);
BENCHMARK(BM_SplitProgressText)->Arg(10);
BENCHMARK(BM_ProgressWrite)->Arg(10)->Arg(40);
BENCHMARK(BM_AppendProgressTokens)->Arg(10);
QS_BENCH_RATIO(BM_ProgressRead / 10, BM_SplitProgressText / 10, 10.0);
QS_BENCH_RATIO(BM_ProgressWrite / 10, BM_AppendProgressTokens / 10, 5.0);
QS_BENCH_RATIO(BM_ProgressRead / 40, BM_ProgressRead / 10, 5.0);
QS_BENCH_RATIO(BM_ProgressWrite / 40, BM_ProgressWrite / 10, 5.0);
