#pragma once
// Replay scripts: one command a line, '#' starts a comment. Commands between two waits
// share a frame. The whole file is checked before anything runs.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Commands the game adds, registered before a script is read: each argument is an integer
// (32-bit, optional sign) or a word. A handler runs where the command stands in the script
// and answers false, with a reason, to fail the run.
enum class ScriptArgKind { Integer, Word };
struct ScriptArg {
    int integer = 0;
    std::string word;
};
using ScriptHandler = std::function<bool(const std::vector<ScriptArg>& args, std::string& reason)>;
// Throws std::invalid_argument for a name that is empty, holds a blank or '#', or is one of the
// built-in commands. A second registration of a name replaces the first.
void register_script_command(std::string name, std::vector<ScriptArgKind> kinds, ScriptHandler handler);
// The handler of a registered command, or null.
const ScriptHandler* find_script_command(std::string_view name);

struct ScriptCommand {
    enum class Kind {
        Wait,
        TouchDown,
        TouchMove,
        TouchUp,
        Click,
        Press,
        Release,
        Key,
        ExpectLog,
        ExpectActive,
        ExpectInactive,
        ExpectText,
        WaitActive,
        Quit,
        Game
    };
    Kind kind = Kind::Wait;
    int line = 0;
    double seconds = 0;  // Wait, WaitActive
    int finger = 0;      // Touch*
    float x = 0, y = 0;  // TouchDown, TouchMove
    // Click / Press / Release / ExpectActive / ExpectInactive / ExpectText / WaitActive path, Key name, ExpectLog text,
    // Game command name
    std::string text;
    std::string expected;         // ExpectText: the visible text, after the first " = "
    std::vector<ScriptArg> args;  // Game
};

struct ScriptError {
    int line = 0;
    std::string reason;
};

struct Script {
    std::vector<ScriptCommand> commands;
};

// Parses a whole script; on failure returns false and fills `error` with the first bad line.
bool parse_script(std::string_view text, Script& out, ScriptError& error);

// Key names the input layer knows: escape, menu, return, space, a-z, 0-9.
bool is_known_key(std::string_view name);

}  // namespace eng
