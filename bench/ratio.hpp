#pragma once
// Ratio checks for the benchmark suite.
//
// A benchmark here is judged against a baseline measured in the same run, never against an
// absolute time, so results stay comparable across machines. A file registers a rule next to its
// benchmarks:
//
//   BENCHMARK(BM_UpdateDispatch);
//   BENCHMARK(BM_PlainVirtualLoop);
//   QS_BENCH_RATIO(BM_UpdateDispatch, BM_PlainVirtualLoop, 1.5);
//
// After all benchmarks ran, bench_main compares the CPU time per iteration of each pair (the real
// time, for a benchmark that asked for it with UseRealTime) and exits non-zero when a measured
// ratio exceeds its limit. Names are matched against the full run name
// ("BM_X/10000") first, then against the registered function name ("BM_X").
#include <string>
#include <vector>

namespace qs_bench {

struct RatioRule {
    std::string name;
    std::string baseline;
    double max_ratio = 1.0;
};

void add_ratio(std::string name, std::string baseline, double max_ratio);
const std::vector<RatioRule>& ratio_rules();

struct RatioRegistrar {
    RatioRegistrar(const char* name, const char* baseline, double max_ratio) { add_ratio(name, baseline, max_ratio); }
};

}  // namespace qs_bench

#define QS_BENCH_CONCAT_INNER(a, b) a##b
#define QS_BENCH_CONCAT(a, b) QS_BENCH_CONCAT_INNER(a, b)
#define QS_BENCH_RATIO(name, baseline, max_ratio) \
    static const ::qs_bench::RatioRegistrar QS_BENCH_CONCAT(qs_bench_ratio_, __LINE__) { #name, #baseline, max_ratio }
