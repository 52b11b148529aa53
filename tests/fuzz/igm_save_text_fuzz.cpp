// "IGM_SaveStr" comes from the device and may be anything an older or damaged install left. The
// rules engine's load over a fixed table of fires-once events (every condition class, some extra
// ids and frequencies, two identical events) must never crash, throw or hang; afterwards each
// condition holds its start values or those of a piece it accepts; and the text the engine then
// writes, loaded again, is accepted whole and writes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/register_types.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/types/engine_types.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "messaging/legacy/igm_action.hpp"
#include "messaging/legacy/igm_conditions.hpp"
#include "messaging/legacy/igm_manager.hpp"

namespace {

using qs::IGMManager;

// Builds one manager with a fixed list of events and reuses it for every input, so each run first
// clears the store and resets the conditions. The input is loaded as saved text and the result is
// captured as one State per event, in list order, which lets later steps compare by index. Each
// changed event is then explained by trying the text's pieces on it alone. Last, the state is
// saved, loaded into a reset manager and saved again, and both state and text must come out the
// same.
struct State {
    bool fired;
    int downtime;
    int floors;
    // Compares all three members, and lets whole vectors of State be compared with == too.
    bool operator==(const State&) const = default;
};

// Must match the values Reset passes to Load. If they differed, an event the text never touched
// would look changed and fail the piece search.
constexpr State kStart{false, -1, 0};

struct SaveTextWorld {
    std::unique_ptr<eng::Engine> engine;
    eng::MemoryPrefs prefs;
    IGMManager* manager = nullptr;

    SaveTextWorld() {
        eng::Log::set_sink([](const eng::LogRecord&) {});
        eng::register_engine_types();
        register_game_types();
        engine = std::make_unique<eng::Engine>();
        // The engine is given the address of this member, so the world must stay where it is;
        // save_text_world keeps it in a static.
        engine->set_prefs(&prefs);
        manager = engine->world().create_object("InGameMessaging")->add<IGMManager>();
        struct Src {
            const char* condition;
            const char* trigger;
            int frequency;
            const char* action;
        };
        // Frequencies include 0, positive values and -2. The two identical rows give two events
        // that the same piece can fit.
        const Src table[] = {
            {"ALWAYS_PASS", "GEARS_ENTRY", 0, "INFORM"},
            {"ALWAYS_PASS", "GEARS_ENTRY", 0, "INFORM"},  // identical to the one above
            {"ALWAYS_PASS", "PURCHASED_POWER", -2, "CHAIN"},
            {"CAN_BUY_ATTACHMENTFORCURRENTWEAPON", "WEAPONS_ENTRY", 0, "PROMPT"},
            {"CAN_BUY_DOJO_ATTACK", "FLOOR_COMPLETE", 1, "DISCOUNT"},
            {"CAN_BUY_DOJO_DEFENSE", "FLOOR_COMPLETE", 2, "DISCOUNT"},
            {"CAN_BUY_GEAR", "FLOOR_COMPLETE", 0, "GIFT"},
            {"CAN_BUY_PERK", "FLOOR_COMPLETE", 0, "INFORM"},
            {"CAN_BUY_PISTOL", "FLOOR_COMPLETE", 3, "PROMPT"},
            {"CAN_BUY_SHOTGUN", "FLOOR_COMPLETE", 0, "PROMPT"},
            {"CAN_BUY_TATTOO", "FLOOR_COMPLETE", 0, "START_GAME"},
            {"FAIL_OUT_OF_HEALTH", "FLOOR_COMPLETE", 1, "INFORM"},
            {"FAIL_OUT_OF_TIME", "FLOOR_COMPLETE", 1, "INFORM"},
            {"FLOOR_COMPLETE_D1_T1_F1_SUCCESS", "FLOOR_COMPLETE", 0, "GIFT"},
            {"FLOOR_COMPLETE_D2_T3_F4_FAILURE", "FLOOR_COMPLETE", 0, "INFORM"},
            {"HAS_DISCOUNT_DOJO", "MAINMENU_ENTRY", 0, "INFORM"},
            {"HAS_DISCOUNT_GEAR", "MAINMENU_ENTRY", 0, "INFORM"},
            {"HAS_DISCOUNT_SUPPLIES", "MAINMENU_ENTRY", 0, "INFORM"},
            {"HAS_DISCOUNT_WEAPONS", "MAINMENU_ENTRY", 0, "INFORM"},
            {"NO_GEAR_OWNED", "FLOOR_COMPLETE", 0, "CUSTOM_UI"},
            {"NO_RECENT_UPGRADE_PURCHASE", "FLOOR_COMPLETE", 5, "INFORM"},
            {"NO_RECENT_WEAPON_PURCHASE", "FLOOR_COMPLETE", 5, "INFORM"},
            {"OUT_OF_AMMO", "FLOOR_COMPLETE", 0, "INFORM"},
            {"OUT_OF_STAMINA", "FLOOR_COMPLETE", 0, "INFORM"},
            {"TOWER_ENTRY_D1_T2", "TOWER_ENTRY", 0, "INFORM"},
            {"TOWER_LOCK_D1_T2_HAS_LVL3_ATTACK", "TOWER_ENTRY", 0, "INFORM"},
            {"TOWER_LOCK_D1_T2_HAS_PISTOL", "TOWER_ENTRY", 0, "INFORM"},
            {"UPGRADE_PURCHASED", "MAINMENU_ENTRY", 0, "INFORM"},
            {"WEAPON_NOT_USED", "FLOOR_COMPLETE", 0, "INFORM"},
            {"WEAPON_PURCHASED", "MAINMENU_ENTRY", 0, "INFORM"},
            {"WEAPON_USED", "FLOOR_COMPLETE", 0, "INFORM"},
        };
        for (const Src& src : table) {
            // Only the name, frequency and trigger vary by row; the other arguments are the same
            // for all conditions.
            auto condition = qs::IGMCondition::Factory(src.condition, 1, src.frequency, 0, false, src.trigger);
            auto action = qs::IGMAction::Factory("id", src.action, "mentor", "KEY", "CAP", "GEARS", 0, 0, true);
            // Stops at once if a factory does not know a row's name, rather than testing a shorter
            // list unnoticed.
            if (!condition || !action) std::abort();
            manager->allEvents.push_back({std::move(condition), std::move(action)});
        }
        // No authored name makes this class; stored texts may still name it.
        auto district = std::make_unique<qs::IGMCompleteDistrict1>();
        // Set by hand because this condition is constructed directly and not through the factory.
        district->FiresOnceOnly = true;
        district->MyTriggerPoint = qs::IGMCondition::TriggerPoint::FloorComplete;
        manager->allEvents.push_back(
            {std::move(district), qs::IGMAction::Factory("id", "INFORM", "", "", "", "", 0, 0, true)});
    }

    // Puts start values back into the existing conditions, so the events and their order stay the
    // same between inputs.
    void Reset() {
        for (IGMManager::IGMEvent& event : manager->allEvents) event.daCondition->Load(false, -1, 0);
    }
    std::vector<State> States() const {
        std::vector<State> out;
        for (const IGMManager::IGMEvent& event : manager->allEvents) {
            const qs::IGMCondition& c = *event.daCondition;
            out.push_back({c.HasFired(), c.GetRemainingDowntime(), c.GetFloorsSetTrue()});
        }
        return out;
    }
};

// The world is built on the first call and lives until the process ends.
SaveTextWorld& save_text_world() {
    static SaveTextWorld w;
    return w;
}

void check(bool ok) {
    if (!ok) std::abort();
}

// Splits at each '~' and keeps empty pieces: "a~~b" gives "a", "" and "b", and an empty text gives
// one empty piece. The pieces are views, so the text must outlive them.
std::vector<std::string_view> Pieces(std::string_view text) {
    std::vector<std::string_view> out;
    for (size_t from = 0;;) {
        const size_t tilde = text.find('~', from);
        out.push_back(text.substr(from, tilde == std::string_view::npos ? std::string_view::npos : tilde - from));
        if (tilde == std::string_view::npos) return out;
        from = tilde + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SaveTextWorld& w = save_text_world();
    const std::string text(reinterpret_cast<const char*>(data), size);
    w.prefs.clear();
    w.Reset();
    w.prefs.set_string(IGMManager::SaveKey, text);
    w.manager->Load();
    // A copy taken before the search below, which overwrites the live conditions.
    const std::vector<State> loaded = w.States();

    // Each event holds its start values or those of a piece it accepts on its own.
    const std::vector<std::string_view> pieces = Pieces(text);
    for (size_t i = 0; i < loaded.size(); ++i) {
        // An event at its start values needs no piece to explain it.
        if (loaded[i] == kStart) continue;
        IGMManager::IGMEvent& event = w.manager->allEvents[i];
        bool matched = false;
        // Piece 0 is what stands before the first '~', the place of the version header in written
        // text, so it is not tried. For "Version:4~x~y" the candidates are x and y.
        for (size_t p = 1; p < pieces.size() && !matched; ++p) {
            // Each try begins from the start values, so nothing left by a rejected piece can count
            // towards a match.
            event.daCondition->Load(false, -1, 0);
            // The order matters: IsLoaded applies the piece to the condition, and only then does
            // States read the outcome.
            matched = event.IsLoaded(pieces[p]) && w.States()[i] == loaded[i];
        }
        check(matched);
        // Sets the snapshot again after the trials, because the Save below writes the live
        // conditions.
        event.daCondition->Load(loaded[i].fired, loaded[i].downtime, loaded[i].floors);
    }

    // The written text is a fixed point: read whole into the start state, nothing written back.
    w.manager->Save();
    const std::string written = w.prefs.get_string(IGMManager::SaveKey);
    check(written.starts_with("Version:4"));
    // Also drops anything the first load kept aside, so the UnreadableKey check below concerns the
    // second load only.
    w.prefs.clear();
    w.prefs.set_string(IGMManager::SaveKey, written);
    w.Reset();
    // Counted after the text is stored and just before Load, so any difference comes from a save
    // made by Load itself.
    const int saves = w.prefs.save_count();
    w.manager->Load();
    check(w.prefs.save_count() == saves);
    check(!w.prefs.has(IGMManager::UnreadableKey));
    check(w.States() == loaded);
    // Load was shown to write nothing, so this explicit save is what proves that the same state
    // gives the same text.
    w.manager->Save();
    check(w.prefs.get_string(IGMManager::SaveKey) == written);
    return 0;
}
