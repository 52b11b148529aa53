#pragma once
// Command-line options of the game executable.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/fakes.hpp"

namespace eng {

class Engine;

struct AppOptions {
    std::string content_dir;  // empty: the source tree's content/
    // Text resources written outside the content (the build's number, say); empty: the build
    // folder's generated ones.
    std::string resources_dir;
    std::string data_dir;  // empty: $XDG_DATA_HOME/quellstar, else ~/.local/share/quellstar
    std::optional<double> fixed_step;
    std::optional<uint64_t> frames;
    std::optional<double> seconds;
    std::string script;
    std::optional<double> prefs_wait;  // seconds; empty: the preferences store's own default
    // Products the fake store lists (id, price text), in the order given.
    std::vector<std::pair<std::string, std::string>> store_offers;
    // The fake social network's account (--social FILE); none: every login is cancelled.
    struct SocialScript {
        FakeSocialAccount account;
        bool logged_in = false;
        std::vector<std::string> refuse;  // permissions a login asks for but never gets
    };
    std::optional<SocialScript> social;
    uint64_t seed = 0;
    int screen_w = 1280;
    int screen_h = 720;
    bool strict = false;
    bool dump_schema = false;
    bool help = false;
    // The game's registered options that were given, each once, in the order first given.
    std::vector<std::string> game_options;
};

// Returns an empty text on success, else the reason (the caller prints usage and exits 2).
std::string parse_options(const std::vector<std::string>& args, AppOptions& out);
std::string usage_text();

// The data folder the options name, or the platform default.
std::string resolve_data_dir(const AppOptions& options);

// Options the game adds, registered before the command line is parsed: a flag without a value
// ("--name") and its help line, listed by --help after the engine's own. When the flag is given,
// `on_given` runs once the engine has its preferences and platform, before the first scene
// loads. A second registration of a name replaces the first.
using GameOptionHandler = std::function<void(Engine&)>;
void register_game_option(std::string name, std::string help, GameOptionHandler on_given);
// The handler of a registered option, or null.
const GameOptionHandler* find_game_option(std::string_view name);

}  // namespace eng
