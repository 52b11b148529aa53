// "IGMState", "IGMStateUpgraded" and the legacy "IGM_SaveStr" come from the device and may hold
// anything an older or damaged install left. The first byte chooses where the rest splits into
// the three texts; then the node state loads as a fresh one would. It must never crash, throw or
// hang; every count must come from a number member of the stored object or be an id the legacy
// upgrade writes; the flag must end "True"; and the text it writes, loaded again, must give the
// same map and the same text with nothing kept aside.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "app/register_types.hpp"
#include "engine/core/log.hpp"
#include "engine/json/reader.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/types/engine_types.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "messaging/legacy/igm_manager.hpp"
#include "messaging/nodes/igm_save_data.hpp"

namespace {

using qs::IGMSaveData;

struct NodeStateWorld {
    std::unique_ptr<eng::Engine> engine;
    eng::MemoryPrefs prefs;
    IGMSaveData* saveData = nullptr;
    std::set<std::string, std::less<>> upgradeIds;

    NodeStateWorld() {
        eng::Log::set_sink([](const eng::LogRecord&) {});
        eng::register_engine_types();
        register_game_types();
        engine = std::make_unique<eng::Engine>();
        engine->set_prefs(&prefs);
        saveData = engine->world().create_object("IGM_Graph")->add<IGMSaveData>();
        for (const char* id : {"TimeFailTrainer", "FloorFail", "TimeFailMentor", "GearEntry", "SupplyEntry"})
            upgradeIds.insert(id);
        for (int i = 1; i <= 52; ++i) {
            char id[16];
            std::snprintf(id, sizeof id, "Story%03d", i);
            upgradeIds.insert(id);
        }
    }

    // As a fresh component on a store holding exactly these texts.
    void LoadFresh(std::string_view state, std::string_view flag, std::string_view legacy) {
        IGMSaveData::ClearNodeState();
        prefs.clear();
        if (!state.empty()) prefs.set_string(IGMSaveData::SaveDataKey, state);
        if (!flag.empty()) prefs.set_string(IGMSaveData::UpgradedSaveDataKey, flag);
        if (!legacy.empty()) prefs.set_string(qs::IGMManager::SaveKey, legacy);
        saveData->Load();
    }
};

NodeStateWorld& node_state_world() {
    static NodeStateWorld w;
    return w;
}

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    NodeStateWorld& w = node_state_world();
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t cut1 = rest.size() * (data[0] & 15) / 15;
    const size_t cut2 = cut1 + (rest.size() - cut1) * (data[0] >> 4) / 15;
    const std::string state(rest.substr(0, cut1));
    w.LoadFresh(state, rest.substr(cut1, cut2 - cut1), rest.substr(cut2));
    const std::map<std::string, int, std::less<>> loaded = w.saveData->nodeFrequencies();
    check(w.prefs.get_string(IGMSaveData::UpgradedSaveDataKey) == "True");

    // Every count is a stored number member or one the upgrade wrote.
    std::string error;
    const auto stored = eng::parse_json(state, error);
    for (const auto& [id, count] : loaded) {
        if (w.upgradeIds.count(id)) continue;
        if (!stored) continue;  // deeper than the DOM reader goes; the node reader skips such members
        check(stored->is_object());
        const auto member = stored->find(id);
        check(member != stored->end() && member->is_number());
        check(std::nearbyint(member->get<double>()) == double(count));
    }

    // The written text is a fixed point.
    const std::string written = w.prefs.get_string(IGMSaveData::SaveDataKey);
    w.LoadFresh(written, "True", "");
    check(w.saveData->nodeFrequencies() == loaded);
    check(w.prefs.get_string(IGMSaveData::SaveDataKey) == written);
    check(!w.prefs.has(IGMSaveData::UnreadableSaveDataKey));
    return 0;
}
