// Runs every benchmark, then checks the registered ratio rules against the measured times.
#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "bench/ratio.hpp"

namespace qs_bench {

namespace {
std::vector<RatioRule>& rules_storage() {
    static std::vector<RatioRule> rules;
    return rules;
}

// The macro spells names as the formatter left them ("BM_X / 4"); run names hold no blanks.
std::string without_blanks(std::string text) {
    std::erase_if(text, [](unsigned char c) { return std::isspace(c) != 0; });
    return text;
}
}  // namespace

void add_ratio(std::string name, std::string baseline, double max_ratio) {
    rules_storage().push_back({without_blanks(std::move(name)), without_blanks(std::move(baseline)), max_ratio});
}

const std::vector<RatioRule>& ratio_rules() { return rules_storage(); }

namespace {

// Forwards to the console and keeps the best (lowest) time per iteration of each benchmark, so
// repetitions make the comparison steadier rather than noisier.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            // A benchmark timed in real time spends some of it off the processor (waiting on a
            // socket, say), which its processor time would hide.
            const bool realTime = run.run_name.time_type.starts_with("real_time");
            double seconds = (realTime ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime()) /
                             benchmark::GetTimeUnitMultiplier(run.time_unit);
            keep(run.benchmark_name(), seconds);
            keep(run.run_name.function_name, seconds);
        }
    }

    const double* find(const std::string& name) const {
        auto it = best_.find(name);
        return it == best_.end() ? nullptr : &it->second;
    }

private:
    void keep(const std::string& name, double seconds) {
        auto [it, fresh] = best_.emplace(name, seconds);
        if (!fresh && seconds < it->second) it->second = seconds;
    }

    std::map<std::string, double> best_;
};

bool has_filter(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]).starts_with("--benchmark_filter")) return true;
    }
    return false;
}

}  // namespace
}  // namespace qs_bench

int main(int argc, char** argv) {
    bool filtered = qs_bench::has_filter(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;

    qs_bench::CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    int failures = 0;
    std::printf("\nratio checks:\n");
    for (const auto& rule : qs_bench::ratio_rules()) {
        const double* measured = reporter.find(rule.name);
        const double* baseline = reporter.find(rule.baseline);
        if (!measured || !baseline) {
            // A filtered run legitimately leaves pairs out; an unfiltered one means a rule names
            // a benchmark that does not exist.
            std::printf("  %-40s %s\n", rule.name.c_str(), filtered ? "filtered out" : "MISSING benchmark");
            if (!filtered) ++failures;
            continue;
        }
        double ratio = *baseline > 0 ? *measured / *baseline : std::numeric_limits<double>::infinity();
        bool ok = ratio <= rule.max_ratio;
        std::printf("  %-40s %6.2fx of %-32s (limit %.2fx) %s\n", rule.name.c_str(), ratio, rule.baseline.c_str(),
                    rule.max_ratio, ok ? "ok" : "FAILED");
        if (!ok) ++failures;
    }
    if (failures > 0) {
        std::printf("%d ratio check(s) failed\n", failures);
        return 1;
    }
    return 0;
}
