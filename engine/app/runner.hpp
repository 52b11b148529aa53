#pragma once
// The game executable's loop: options, content, preferences, the boot scene, an optional
// replay script, and the exit codes below.
#include <string>
#include <vector>

namespace eng {

enum ExitCode : int {
    kExitDone = 0,
    kExitInternal = 1,
    kExitBadOptions = 2,
    kExitBadContent = 3,
    kExitScriptFailed = 4,
    kExitStrictErrors = 5,
};

// `register_types` registers the game's types after the engine's own.
int run_app(const std::vector<std::string>& args, void (*register_types)());

}  // namespace eng
