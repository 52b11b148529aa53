// Text lookups of per-frame UI code against finds in a plain hash map of the same texts.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "bench/ratio.hpp"
#include "core/helpers_register.hpp"
#include "core/localization.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/world/engine.hpp"

namespace {

// Ten thousand lookups per iteration go through the localization component in one benchmark and
// through std::unordered_map in the other. Both take their keys from one shared set of generated
// texts, which the component first has to load from file form. Dividing the calls over two
// thousand keys asks for each key five times.
constexpr int kCalls = 10000;
constexpr int kKeys = 2000;

struct Texts {
    std::vector<std::string> keys;
    std::string file;
    Texts() {
        for (int i = 0; i < kKeys; ++i) {
            keys.push_back("Menu.Item" + std::to_string(i) + "Name");
            // Builds lines such as "Menu.Item7Name = The text of item 7 in the menu", one for each
            // key.
            file += keys.back() + " = The text of item " + std::to_string(i) + " in the menu\n";
        }
    }
};

const Texts& texts() {
    // Built on the first call and shared afterwards, so neither timing loop pays for it.
    static const Texts t;
    return t;
}

void BM_LocalizationGet(benchmark::State& state) {
    eng::Engine engine;
    qs::register_helpers_types();
    auto* asset = eng::make_asset<eng::TextAsset>();
    asset->text = texts().file;
    auto* loc = engine.world().create_object("Localization")->add<qs::Localization>();
    loc->Load(*asset);
    // The keys are all different, so any line lost in loading shows up as a smaller table.
    if (loc->table().size() != size_t(kKeys)) state.SkipWithError("the language did not load");
    const std::vector<std::string>& keys = texts().keys;
    for (auto _ : state) {
        for (int i = 0; i < kCalls; ++i) benchmark::DoNotOptimize(&loc->Get(keys[size_t(i % kKeys)]));
    }
}

void BM_PlainMapFind(benchmark::State& state) {
    std::unordered_map<std::string, std::string> map;
    for (int i = 0; i < kKeys; ++i)
        map[texts().keys[size_t(i)]] = "The text of item " + std::to_string(i) + " in the menu";
    const std::vector<std::string>& keys = texts().keys;
    for (auto _ : state) {
        // The result is used without an end test because each key was inserted above.
        for (int i = 0; i < kCalls; ++i) benchmark::DoNotOptimize(&map.find(keys[size_t(i % kKeys)])->second);
    }
}

}  // namespace

BENCHMARK(BM_LocalizationGet);
BENCHMARK(BM_PlainMapFind);
QS_BENCH_RATIO(BM_LocalizationGet, BM_PlainMapFind, 1.5);
