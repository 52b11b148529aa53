// The levels' commands for replay scripts.
#include "engine/app/script.hpp"
#include "engine/types/types.hpp"
#include "levels/level_manager.hpp"
#include "levels/register.hpp"

namespace qs {

void register_levels_script_commands() {
    using eng::ScriptArgKind;
    eng::register_script_command("load-level", {ScriptArgKind::Integer, ScriptArgKind::Integer, ScriptArgKind::Integer},
                                 [](const std::vector<eng::ScriptArg>& args, std::string& reason) {
                                     LevelManager* manager = LevelManager::Instance();
                                     if (!manager) {
                                         reason = "there is no level manager";
                                         return false;
                                     }
                                     manager->LoadLevel(args[0].integer, args[1].integer, args[2].integer, false);
                                     return true;
                                 });
}

}  // namespace qs
