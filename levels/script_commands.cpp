// The levels' commands for replay scripts.
#include <fmt/format.h>

#include "engine/app/script.hpp"
#include "engine/types/types.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_progression_data.hpp"
#include "levels/level_types.hpp"
#include "levels/register.hpp"

namespace qs {

// The handlers capture nothing and look the manager up on each run, so registering before a
// manager exists is fine. Where one returns false it has filled in reason first. The argument
// kinds in each list decide whether a handler reads integer or word, so a list and its indexes
// must change together.
void register_levels_script_commands() {
    using eng::ScriptArgKind;
    eng::register_script_command("load-level", {ScriptArgKind::Integer, ScriptArgKind::Integer, ScriptArgKind::Integer},
                                 [](const std::vector<eng::ScriptArg>& args, std::string& reason) {
                                     LevelManager* manager = LevelManager::Instance();
                                     if (!manager) {
                                         reason = "there is no level manager";
                                         return false;
                                     }
                                     // The return value says only that the manager was asked;
                                     // nothing here checks how the load went, unlike load-floor
                                     // below.
                                     manager->LoadLevel(args[0].integer, args[1].integer, args[2].integer, false);
                                     return true;
                                 });
    // The endless run, as the endless menu starts it.
    eng::register_script_command("load-endless", {}, [](const std::vector<eng::ScriptArg>&, std::string& reason) {
        LevelManager* manager = LevelManager::Instance();
        if (!manager) {
            reason = "there is no level manager";
            return false;
        }
        // The final true is what separates this call from load-level's, which passes false with
        // real floor numbers.
        manager->LoadLevel(0, 0, 0, true);
        return true;
    });
    // As the tower's fight button starts a floor: a floor the campaign rules refuse is not played.
    eng::register_script_command("load-floor", {ScriptArgKind::Word, ScriptArgKind::Integer},
                                 [](const std::vector<eng::ScriptArg>& args, std::string& reason) {
                                     LevelManager* manager = LevelManager::Instance();
                                     if (!manager) {
                                         reason = "there is no level manager";
                                         return false;
                                     }
                                     const std::string& tower = args[0].word;
                                     const int floor = args[1].integer;
                                     // The policy is assigned before both index calls, so neither
                                     // is asked under one left from an earlier run. A refusal
                                     // below does not put the old policy back.
                                     manager->AssignLevelPolicy(LevelType::Normal);
                                     // Asking first keeps two outcomes apart in the script's
                                     // report: a floor the rules refuse, and a permitted floor
                                     // that then fails to load.
                                     if (!manager->IsLoadLevelByIndexPossible(tower, floor)) {
                                         reason = fmt::format("floor {} of {} cannot be played", floor, tower);
                                         return false;
                                     }
                                     if (!manager->LoadLevelByIndex(tower, floor)) {
                                         reason = fmt::format("floor {} of {} did not load", floor, tower);
                                         return false;
                                     }
                                     return true;
                                 });
    eng::register_script_command(
        "expect-floor", {ScriptArgKind::Integer, ScriptArgKind::Integer, ScriptArgKind::Integer, ScriptArgKind::Word},
        [](const std::vector<eng::ScriptArg>& args, std::string& reason) {
            const std::string& expected = args[3].word;
            // The word is checked before any progress is read, so a misspelling such as "open"
            // gets its own message rather than passing for a floor in the wrong state.
            if (expected != "locked" && expected != "unlocked" && expected != "completed") {
                reason = "expect-floor wants locked, unlocked or completed, not \"" + expected + "\"";
                return false;
            }
            // The manager reads the saved progress when it wakes.
            if (!LevelManager::Instance()) {
                reason = "there is no level manager";
                return false;
            }
            const int d = args[0].integer, t = args[1].integer, f = args[2].integer;
            // Completion is tested first: were the unlock test first, a finished floor would be
            // reported as merely unlocked.
            const char* actual = LevelProgressionData::IsFloorCompleted(0, d, t, f) ? "completed"
                                 : LevelProgressionData::IsUnlock(0, d, t, f)       ? "unlocked"
                                                                                    : "locked";
            // A completed floor is unlocked as well.
            const bool holds =
                expected == actual || (expected == "unlocked" && std::string_view(actual) == "completed");
            // Expecting "completed" of floor 1 2 3 when it is only unlocked gives "floor 1 2 3 is
            // unlocked, not completed"; the allowance above works in one direction only.
            if (!holds) reason = fmt::format("floor {} {} {} is {}, not {}", d, t, f, actual, expected);
            return holds;
        });
}

}  // namespace qs
