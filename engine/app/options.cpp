/*
 * Turns the argument list into an AppOptions and keeps the table of flags the game adds.
 * parse_options walks the arguments once and stops at the first one it refuses, returning the
 * reason as text; `out` may then be partly filled, so a caller should drop it. Game flags must be
 * registered before that walk, because a name absent from the table is an unknown option. Parsing
 * records those flags by name, and find_game_option later gives the handler to run. A --social
 * file is read and checked during parsing, so its mistakes are reported like those of any other
 * option.
 */
#include "engine/app/options.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

namespace eng {
namespace {

// from_chars stops at the first character it cannot use, so the pointer test is what refuses
// "1.5s". It also reads "inf" and "nan", and the finite test must stay: a nan compares false with
// everything and would pass a range check such as `s <= 0 || s > 1`.
bool to_double(const std::string& s, double& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// Takes plain decimal digits and nothing else: an empty text, a sign, a blank, trailing text or a
// number past 64 bits all give false.
bool to_u64(const std::string& s, uint64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Splits at the first 'x' and needs a whole number on both sides, so "x720", "1280x" and
// "1280x720x2" all fail. Each side must lie in 1 to 16384, which also makes the casts to int
// exact. `w` and `h` are written last, so a refused size leaves them as they were.
bool to_screen(const std::string& s, int& w, int& h) {
    size_t x = s.find('x');
    if (x == std::string::npos) return false;
    uint64_t a = 0, b = 0;
    if (!to_u64(s.substr(0, x), a) || !to_u64(s.substr(x + 1), b)) return false;
    if (a == 0 || b == 0 || a > 16384 || b > 16384) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// The file's reason for refusal, or empty when `out` took it.
std::string read_social_script(const std::string& path, AppOptions::SocialScript& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "--social cannot read " + path;
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed JSON gives a discarded value. That is not an object,
    // so the check below reports it too.
    const nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, false);
    const std::string bad = "--social " + path + ": ";
    if (!root.is_object()) return bad + "not a JSON object";
    // True when the key is absent, leaving the field at its default; false only when the key is
    // there with a value that is not text. A required field therefore needs its own test for
    // emptiness afterwards.
    auto text_of = [](const nlohmann::json& object, const char* key, std::string& field) {
        auto it = object.find(key);
        if (it == object.end()) return true;
        if (!it->is_string()) return false;
        field = it->get<std::string>();
        return true;
    };
    auto account = root.find("account");
    if (account == root.end() || !account->is_object()) return bad + "\"account\" must be an object";
    // Pairs each key with the address of the field it fills, so one loop checks all four and the
    // message can name the key at fault.
    for (auto [key, field] : {std::pair{"id", &out.account.id}, std::pair{"token", &out.account.token},
                              std::pair{"name", &out.account.name}, std::pair{"gender", &out.account.gender}})
        if (!text_of(*account, key, *field)) return bad + "account \"" + key + "\" must be text";
    if (out.account.id.empty()) return bad + "the account needs an \"id\"";
    if (auto logged = root.find("logged_in"); logged != root.end()) {
        if (!logged->is_boolean()) return bad + "\"logged_in\" must be true or false";
        out.logged_in = logged->get<bool>();
    }
    // The list is appended to as it is checked, so a bad entry can leave `out` half filled.
    // parse_options passes a fresh script and keeps it only when no reason comes back.
    if (auto refuse = root.find("refuse"); refuse != root.end()) {
        if (!refuse->is_array()) return bad + "\"refuse\" must be a list of permissions";
        for (const nlohmann::json& p : *refuse) {
            if (!p.is_string()) return bad + "\"refuse\" must be a list of permissions";
            out.refuse.push_back(p.get<std::string>());
        }
    }
    if (auto friends = root.find("friends"); friends != root.end()) {
        if (!friends->is_array()) return bad + "\"friends\" must be a list";
        for (const nlohmann::json& f : *friends) {
            FakeSocialAccount::Friend one;
            // A missing "id" gets through text_of, so the empty test catches it together with an
            // "id" of "". A missing "name" is accepted and stays at its default.
            if (!f.is_object() || !text_of(f, "id", one.id) || !text_of(f, "name", one.name) || one.id.empty())
                return bad + "each friend needs an \"id\" and a text \"name\"";
            if (auto installed = f.find("installed"); installed != f.end()) {
                if (!installed->is_boolean()) return bad + "a friend's \"installed\" must be true or false";
                one.installed = installed->get<bool>();
            }
            out.account.friends.push_back(std::move(one));
        }
    }
    return {};
}

struct GameOption {
    std::string help;
    GameOptionHandler on_given;
};
// The table is built on the first call, so registration works even from another file's static
// initialisers. std::less<> lets a string_view be looked up without making a string.
std::map<std::string, GameOption, std::less<>>& game_options() {
    static std::map<std::string, GameOption, std::less<>> options;
    return options;
}

}  // namespace

void register_game_option(std::string name, std::string help, GameOptionHandler on_given) {
    game_options()[std::move(name)] = GameOption{std::move(help), std::move(on_given)};
}

// The pointer stays valid as more options are registered, since a map does not move its entries.
// Registering the same name again assigns into the same entry, so a pointer already held then
// leads to the new handler.
const GameOptionHandler* find_game_option(std::string_view name) {
    auto it = game_options().find(name);
    return it == game_options().end() ? nullptr : &it->second.on_given;
}

std::string usage_text() {
    std::string text =
        "usage: quellstar [options]\n"
        "  --content DIR     designer content (default: the source tree's content/)\n"
        "  --resources DIR   text resources over the content's (default: the ones the build wrote)\n"
        "  --data DIR        saved data folder (default: $XDG_DATA_HOME/quellstar or ~/.local/share/quellstar)\n"
        "  --fixed-step S    advance S seconds a frame (default: the real clock at 60 frames/s)\n"
        "  --frames N        stop after N frames\n"
        "  --seconds S       stop after S seconds of frames (unscaled)\n"
        "  --script FILE     replay touches, clicks and keys from FILE\n"
        "  --seed N          random seed\n"
        "  --prefs-wait S    wait up to S seconds for a preferences file another process holds (default 5)\n"
        "  --screen WxH      screen size in pixels (default 1280x720)\n"
        "  --store-offer ID=TEXT  list product ID at price TEXT in the store (repeatable; without\n"
        "                    any, purchases fail as on a device offline)\n"
        "  --social FILE     the fake social network's account, login state and refused permissions\n"
        "                    (JSON; without it every login is cancelled)\n"
        "  --strict          exit 5 when an error line was logged\n"
        "  --dump-schema     print every type's description as JSON and exit\n"
        "  --help            this text\n";
    // The map is sorted, so the game's flags are listed by name and not in the order they were
    // registered.
    for (const auto& [name, option] : game_options()) {
        text += "  " + name;
        // The help column of the engine's lines, or one blank after a longer name.
        text += std::string(name.size() < 16 ? 16 - name.size() : 0, ' ') + "  " + option.help + "\n";
    }
    return text;
}

std::string parse_options(const std::vector<std::string>& args, AppOptions& out) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves `i` past it, so the loop does not read the value as an
        // option. The argument is taken as it stands, even when it begins with dashes.
        auto value = [&](std::string& v) -> bool {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--strict") {
            out.strict = true;
        } else if (a == "--dump-schema") {
            out.dump_schema = true;
        } else if (a == "--content") {
            if (!value(out.content_dir) || out.content_dir.empty()) return "--content needs a folder";
        } else if (a == "--resources") {
            if (!value(out.resources_dir) || out.resources_dir.empty()) return "--resources needs a folder";
        } else if (a == "--data") {
            if (!value(out.data_dir) || out.data_dir.empty()) return "--data needs a folder";
        } else if (a == "--script") {
            if (!value(out.script) || out.script.empty()) return "--script needs a file";
        } else if (a == "--fixed-step") {
            double s = 0;
            if (!value(v) || !to_double(v, s) || s <= 0 || s > 1) return "--fixed-step needs seconds in (0, 1]";
            out.fixed_step = s;
        } else if (a == "--frames") {
            // Zero is allowed: the run then ends before its first frame.
            uint64_t n = 0;
            if (!value(v) || !to_u64(v, n)) return "--frames needs a whole number";
            out.frames = n;
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(v) || !to_double(v, s) || s < 0) return "--seconds needs a non-negative number";
            out.seconds = s;
        } else if (a == "--prefs-wait") {
            double s = 0;
            // The upper bound also keeps the later conversion to milliseconds small: 3600 s
            // becomes 3600000, well inside an int.
            if (!value(v) || !to_double(v, s) || s < 0 || s > 3600) return "--prefs-wait needs seconds in [0, 3600]";
            out.prefs_wait = s;
        } else if (a == "--seed") {
            if (!value(v) || !to_u64(v, out.seed)) return "--seed needs a whole number";
        } else if (a == "--store-offer") {
            // A missing value and a value without '=' both end up as npos and share one message.
            // The split is at the first '=', so "gem=a=b" lists product "gem" at price "a=b", and
            // "gem=" gives an empty price.
            const size_t eq = value(v) ? v.find('=') : std::string::npos;
            if (eq == std::string::npos || eq == 0) return "--store-offer needs PRODUCT=PRICE TEXT";
            out.store_offers.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (a == "--social") {
            if (!value(v) || v.empty()) return "--social needs a file";
            // Filled apart from `out` and moved in whole, so a second --social replaces the first
            // account and does not add to it.
            AppOptions::SocialScript script;
            if (std::string why = read_social_script(v, script); !why.empty()) return why;
            out.social = std::move(script);
        } else if (a == "--screen") {
            if (!value(v) || !to_screen(v, out.screen_w, out.screen_h)) return "--screen needs WIDTHxHEIGHT";
        } else if (game_options().count(a) != 0) {
            if (std::find(out.game_options.begin(), out.game_options.end(), a) == out.game_options.end())
                out.game_options.push_back(a);
        } else {
            return "unknown option '" + a + "'";
        }
    }
    return {};
}

// A variable that is set but empty counts as unset. With neither variable usable the folder is
// relative, so it depends on where the game was started.
std::string resolve_data_dir(const AppOptions& options) {
    if (!options.data_dir.empty()) return options.data_dir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/quellstar";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/quellstar";
    return "./quellstar-data";
}

}  // namespace eng
