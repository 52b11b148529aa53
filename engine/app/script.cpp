/*
 * Turns replay script text into a checked list of commands and holds the table of extra commands
 * the game adds. parse_script takes the text line by line, cuts off the verb, checks the arguments
 * that verb wants, and appends a command; the first bad line ends the parse. Game verbs are looked
 * up in the one table that register_script_command fills, so they must be registered before a
 * script that uses them is parsed. A parsed game command carries its name and arguments, and
 * find_script_command gives the handler for that name.
 */
#include "engine/app/script.hpp"

#include <charconv>
#include <cmath>
#include <map>
#include <stdexcept>

namespace eng {
namespace {

// `kinds` fixes both the number and the order of the arguments: parse_script reads one word for
// each entry and refuses anything left over.
struct GameCommand {
    std::vector<ScriptArgKind> kinds;
    ScriptHandler handler;
};
// Built on first use, so registering from another file's static initialiser works whatever the
// initialisation order. The transparent std::less<> lets find() take a string_view without
// building a std::string. There is no lock around the table.
std::map<std::string, GameCommand, std::less<>>& game_commands() {
    static std::map<std::string, GameCommand, std::less<>> commands;
    return commands;
}

// The verbs parse_script reads itself: a game command may not take one of these names.
bool is_builtin(std::string_view name) {
    // Keep this list in step with the verbs in parse_script. The built-in branches are tested
    // first there, so a game command under a built-in name would register but never be reached.
    for (std::string_view b : {"wait", "touch", "click", "press", "release", "key", "expect-log", "expect-active",
                               "expect-inactive", "expect-text", "wait-active", "quit"})
        if (name == b) return true;
    return false;
}

std::string_view trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r");
    // An all-blank line ends here; without this, substr would get npos as its start and throw.
    // '\r' counts as blank so that files with CRLF line ends parse the same.
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Splits off the first whitespace-separated word; `rest` keeps the remainder, trimmed.
std::string_view next_word(std::string_view& rest) {
    rest = trim(rest);
    // With no blank left, `end` is npos and substr(0, npos) takes everything. "down 0 10 20" gives
    // "down" and leaves "0 10 20"; an empty `rest` gives an empty word, which the callers treat as
    // a missing argument.
    size_t end = rest.find_first_of(" \t");
    std::string_view word = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : trim(rest.substr(end));
    return word;
}

bool parse_number(std::string_view word, double& out) {
    if (word.empty()) return false;
    const char* first = word.data();
    const char* last = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(first, last, out);
    // The whole word must be consumed, so "1.5s" is refused. from_chars also reads "inf" and
    // "nan", which the isfinite test turns away.
    return ec == std::errc() && ptr == last && std::isfinite(out);
}

// Accepts 0 to 9. "-1" and "10" parse as integers but fail the range test.
bool parse_finger(std::string_view word, int& out) {
    if (word.empty()) return false;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && ptr == word.data() + word.size() && out >= 0 && out < 10;
}

bool parse_integer(std::string_view word, int& out) {
    if (word.empty()) return false;
    // One sign at most: "+-5" is not a number.
    if (word.front() == '+') {
        // from_chars takes a minus but no plus, so the plus is removed here: "+5" is read as "5".
        word.remove_prefix(1);
        if (!word.empty() && word.front() == '-') return false;
    }
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    // A lone "+" is empty by now and fails. A value outside int, such as 2147483648, sets `ec` and
    // is refused rather than wrapped.
    return !word.empty() && ec == std::errc() && ptr == word.data() + word.size();
}

}  // namespace

void register_script_command(std::string name, std::vector<ScriptArgKind> kinds, ScriptHandler handler) {
    // A name with a blank could never match, because next_word ends the verb at a blank, and a
    // line starting with '#' is skipped as a comment.
    if (name.empty() || name.find_first_of(" \t#") != std::string::npos || is_builtin(name))
        throw std::invalid_argument("a script command cannot be named '" + name + "'");
    game_commands()[std::move(name)] = GameCommand{std::move(kinds), std::move(handler)};
}

// The pointer aims into the map's own node. Registering other names leaves it valid; registering
// the same name again changes the handler behind it.
const ScriptHandler* find_script_command(std::string_view name) {
    auto it = game_commands().find(name);
    return it == game_commands().end() ? nullptr : &it->second.handler;
}

// Single keys are lower case: "a" is known, "A" is not.
bool is_known_key(std::string_view name) {
    if (name == "escape" || name == "menu" || name == "return" || name == "space") return true;
    if (name.size() != 1) return false;
    char c = name[0];
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// On failure `out` still holds the commands read before the bad line, so callers must go by the
// return value. `error` is written only on failure.
bool parse_script(std::string_view text, Script& out, ScriptError& error) {
    out.commands.clear();
    int line_no = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        // Going one past the end stops the loop after a last line without a newline: "quit" has
        // size 4, so pos becomes 5. Text that ends in a newline gives one more empty line, which
        // is skipped.
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++line_no;

        std::string_view rest = trim(line);
        // '#' starts a comment only as the first non-blank character. Later in a line it belongs
        // to the arguments, so "quit # done" is refused.
        if (rest.empty() || rest.front() == '#') continue;
        auto fail = [&](std::string reason) {
            error.line = line_no;
            error.reason = std::move(reason);
            return false;
        };

        ScriptCommand cmd;
        cmd.line = line_no;
        std::string_view verb = next_word(rest);
        if (verb == "wait") {
            cmd.kind = ScriptCommand::Kind::Wait;
            // The order of these tests matters: next_word shortens `rest`, so the last test sees
            // what follows the number, and "wait 1 2" fails.
            if (!parse_number(next_word(rest), cmd.seconds) || cmd.seconds < 0 || !rest.empty())
                return fail("wait needs one non-negative number of seconds");
        } else if (verb == "touch") {
            std::string_view phase = next_word(rest);
            std::string_view finger = next_word(rest);
            // The finger is checked before the phase, so "touch tap" is reported as a missing
            // finger.
            if (!parse_finger(finger, cmd.finger)) return fail("touch needs a finger number 0-9");
            if (phase == "down" || phase == "move") {
                double x = 0, y = 0;
                if (!parse_number(next_word(rest), x) || !parse_number(next_word(rest), y) || !rest.empty())
                    return fail("touch " + std::string(phase) + " needs a finger, X and Y");
                cmd.kind = phase == "down" ? ScriptCommand::Kind::TouchDown : ScriptCommand::Kind::TouchMove;
                cmd.x = static_cast<float>(x);
                cmd.y = static_cast<float>(y);
            } else if (phase == "up") {
                if (!rest.empty()) return fail("touch up needs only a finger");
                cmd.kind = ScriptCommand::Kind::TouchUp;
            } else {
                return fail("touch needs down, move or up");
            }
        } else if (verb == "click" || verb == "press" || verb == "release" || verb == "expect-active" ||
                   verb == "expect-inactive") {
            // The path is the whole remainder of the line, so object names may contain spaces.
            if (rest.empty()) return fail(std::string(verb) + " needs an object path");
            cmd.kind = verb == "click"           ? ScriptCommand::Kind::Click
                       : verb == "press"         ? ScriptCommand::Kind::Press
                       : verb == "release"       ? ScriptCommand::Kind::Release
                       : verb == "expect-active" ? ScriptCommand::Kind::ExpectActive
                                                 : ScriptCommand::Kind::ExpectInactive;
            cmd.text = std::string(rest);
        } else if (verb == "expect-text") {
            // The line is trimmed, so an empty expected text leaves " =" at the end.
            size_t eq = rest.find(" = ");
            size_t skip = 3;
            // For "A/B =" the size is 5, so eq becomes 3 and skip 2; the text then starts at 5,
            // the end of the line, and is empty. For "A = b = c" the first " = " splits, giving
            // path "A" and text "b = c".
            if (eq == std::string_view::npos && rest.size() > 2 && rest.substr(rest.size() - 2) == " =") {
                eq = rest.size() - 2;
                skip = 2;
            }
            std::string_view path = eq == std::string_view::npos ? std::string_view{} : trim(rest.substr(0, eq));
            // This also catches a line with no separator, so `eq` is a real position when it is
            // used below.
            if (path.empty()) return fail("expect-text needs an object path, \" = \" and a text");
            cmd.kind = ScriptCommand::Kind::ExpectText;
            cmd.text = std::string(path);
            cmd.expected = std::string(rest.substr(eq + skip));
        } else if (verb == "wait-active") {
            cmd.kind = ScriptCommand::Kind::WaitActive;
            // Unlike "wait", something must remain after the number: the path.
            if (!parse_number(next_word(rest), cmd.seconds) || cmd.seconds < 0 || rest.empty())
                return fail("wait-active needs a non-negative number of seconds and an object path");
            cmd.text = std::string(rest);
        } else if (verb == "key") {
            std::string_view name = next_word(rest);
            if (!is_known_key(name) || !rest.empty()) return fail("unknown key '" + std::string(name) + "'");
            cmd.kind = ScriptCommand::Kind::Key;
            cmd.text = std::string(name);
        } else if (verb == "expect-log") {
            if (rest.empty()) return fail("expect-log needs a text");
            cmd.kind = ScriptCommand::Kind::ExpectLog;
            cmd.text = std::string(rest);
        } else if (verb == "quit") {
            if (!rest.empty()) return fail("quit takes nothing");
            cmd.kind = ScriptCommand::Kind::Quit;
        } else if (auto it = game_commands().find(verb); it != game_commands().end()) {
            cmd.kind = ScriptCommand::Kind::Game;
            cmd.text = std::string(verb);
            for (ScriptArgKind kind : it->second.kinds) {
                std::string_view word = next_word(rest);
                ScriptArg arg;
                // A missing argument arrives as an empty word and fails for both kinds, so too few
                // arguments are caught here and too many after the loop.
                if (kind == ScriptArgKind::Integer ? !parse_integer(word, arg.integer) : word.empty())
                    return fail(std::string(verb) + " needs " + std::to_string(it->second.kinds.size()) +
                                " arguments; '" + std::string(word) + "' is not " +
                                (kind == ScriptArgKind::Integer ? "an integer" : "a word"));
                // The spelling is kept for integers too: "+5" gives integer 5 and word "+5".
                arg.word = std::string(word);
                cmd.args.push_back(std::move(arg));
            }
            if (!rest.empty())
                return fail(std::string(verb) + " takes " + std::to_string(it->second.kinds.size()) + " arguments");
        } else {
            return fail("unknown command '" + std::string(verb) + "'");
        }
        out.commands.push_back(std::move(cmd));
    }
    return true;
}

}  // namespace eng
