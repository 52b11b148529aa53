// Every recorded visit of a message node re-encodes the whole node map and stores it, every
// frame for an every-frame save node. On a map of 200 nodes a visit must stay within twice the
// cost of building the map's JSON text once with nlohmann::json and storing it.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/register_types.hpp"
#include "bench/ratio.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/types/engine_types.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "messaging/nodes/igm_save_data.hpp"

namespace {

using qs::IGMSaveData;

constexpr int kNodes = 200;

struct NodeStateBenchWorld {
    eng::LogCapture quiet;
    eng::Engine engine;
    eng::MemoryPrefs prefs;
    IGMSaveData* saveData = nullptr;

    NodeStateBenchWorld() {
        eng::register_engine_types();
        register_game_types();
        engine.set_prefs(&prefs);
        prefs.set_string(IGMSaveData::UpgradedSaveDataKey, "True");
        saveData = engine.world().create_object("IGM_Graph")->add<IGMSaveData>();
        for (int i = 0; i < kNodes; ++i) saveData->VisitIGMNode("StoryNode" + std::to_string(i), i % 7 + 1);
    }
};

void BM_IGMVisitNode(benchmark::State& state) {
    NodeStateBenchWorld w;
    for (auto _ : state) {
        w.saveData->VisitIGMNode("StoryNode100", 1);
        benchmark::DoNotOptimize(w.prefs.get_string_view(IGMSaveData::SaveDataKey).size());
    }
}

void BM_IGMNodeMapJsonStoredOnce(benchmark::State& state) {
    NodeStateBenchWorld w;
    const IGMSaveData::NodeMap& nodes = w.saveData->nodeFrequencies();
    for (auto _ : state) {
        nlohmann::json text = nlohmann::json::object();
        for (const auto& [id, count] : nodes) text[id] = count;
        w.prefs.set_string(IGMSaveData::SaveDataKey, text.dump());
        benchmark::DoNotOptimize(w.prefs.get_string_view(IGMSaveData::SaveDataKey).size());
    }
}

}  // namespace

BENCHMARK(BM_IGMVisitNode);
BENCHMARK(BM_IGMNodeMapJsonStoredOnce);
QS_BENCH_RATIO(BM_IGMVisitNode, BM_IGMNodeMapJsonStoredOnce, 2.0);
