// The front end's commands for replay scripts.
#include <fmt/format.h>

#include "engine/app/script.hpp"
#include "engine/world/engine.hpp"
#include "frontend/register.hpp"

namespace qs {

void register_frontend_script_commands() {
    using eng::ScriptArgKind;
    // A single load by name, as a menu's load button asks it.
    eng::register_script_command("load-scene", {ScriptArgKind::Word},
                                 [](const std::vector<eng::ScriptArg>& args, std::string& reason) {
                                     eng::Engine& engine = eng::Engine::current();
                                     const std::string& name = args[0].word;
                                     const eng::SceneSource* scenes = engine.scene_source();
                                     if (!scenes || !scenes->has_scene(name)) {
                                         reason = fmt::format("there is no scene \"{}\"", name);
                                         return false;
                                     }
                                     engine.load_scene(name);
                                     return true;
                                 });
}

}  // namespace qs
