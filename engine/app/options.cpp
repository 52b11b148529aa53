#include "engine/app/options.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>

namespace eng {
namespace {

bool to_double(const std::string& s, double& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

bool to_u64(const std::string& s, uint64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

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

struct GameOption {
    std::string help;
    GameOptionHandler on_given;
};
std::map<std::string, GameOption, std::less<>>& game_options() {
    static std::map<std::string, GameOption, std::less<>> options;
    return options;
}

}  // namespace

void register_game_option(std::string name, std::string help, GameOptionHandler on_given) {
    game_options()[std::move(name)] = GameOption{std::move(help), std::move(on_given)};
}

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
        "  --strict          exit 5 when an error line was logged\n"
        "  --dump-schema     print every type's description as JSON and exit\n"
        "  --help            this text\n";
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
            uint64_t n = 0;
            if (!value(v) || !to_u64(v, n)) return "--frames needs a whole number";
            out.frames = n;
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(v) || !to_double(v, s) || s < 0) return "--seconds needs a non-negative number";
            out.seconds = s;
        } else if (a == "--prefs-wait") {
            double s = 0;
            if (!value(v) || !to_double(v, s) || s < 0 || s > 3600) return "--prefs-wait needs seconds in [0, 3600]";
            out.prefs_wait = s;
        } else if (a == "--seed") {
            if (!value(v) || !to_u64(v, out.seed)) return "--seed needs a whole number";
        } else if (a == "--store-offer") {
            const size_t eq = value(v) ? v.find('=') : std::string::npos;
            if (eq == std::string::npos || eq == 0) return "--store-offer needs PRODUCT=PRICE TEXT";
            out.store_offers.emplace_back(v.substr(0, eq), v.substr(eq + 1));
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

std::string resolve_data_dir(const AppOptions& options) {
    if (!options.data_dir.empty()) return options.data_dir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/quellstar";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/quellstar";
    return "./quellstar-data";
}

}  // namespace eng
