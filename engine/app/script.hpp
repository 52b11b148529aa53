#pragma once
// Replay scripts: one command a line, '#' starts a comment. Commands between two waits
// share a frame. The whole file is checked before anything runs.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct ScriptCommand {
    enum class Kind { Wait, TouchDown, TouchMove, TouchUp, Click, Key, ExpectLog, ExpectActive, Quit };
    Kind kind = Kind::Wait;
    int line = 0;
    double seconds = 0;  // Wait
    int finger = 0;      // Touch*
    float x = 0, y = 0;  // TouchDown, TouchMove
    std::string text;    // Click / ExpectActive path, Key name, ExpectLog text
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
