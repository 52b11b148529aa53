/*
 * Runs the game from its arguments to an exit code. Options, script, content and data folder are
 * checked in turn, and the first that fails ends the run before any engine exists. Then the engine
 * and its services are built, joined and stepped frame by frame until a signal, a quit, a limit or
 * the script ends the loop. ScriptPlayer works around each frame: before_frame issues commands,
 * and after_frame takes the frame's time off its waits. AppLog receives the log lines through the
 * sink and serves both expect-log and --strict. Declaration order matters throughout, because
 * these objects refer to one another and are destroyed in reverse.
 */
#include "engine/app/runner.hpp"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/app/options.hpp"
#include "engine/app/script.hpp"
#include "engine/bundle/bundle.hpp"
#include "engine/content/content.hpp"
#include "engine/content/outside_resources.hpp"
#include "engine/core/log.hpp"
#include "engine/net/curl_http.hpp"
#include "engine/platform/fakes.hpp"
#include "engine/platform/platform.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/engine.hpp"

namespace eng {
namespace {

// Set by the signal handler and read at the top of the frame loop, so a stop request lets the
// current frame finish and the normal shutdown run.
std::atomic<bool> g_stop{false};

// Does nothing but store the flag, since a signal can arrive in the middle of almost any other
// work, such as an allocation or a print.
extern "C" void on_stop_signal(int) { g_stop.store(true); }

bool read_file(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return bool(in) || in.eof();
}

std::string default_content_dir() { return std::string(QS_SOURCE_DIR) + "/content"; }

// The text resources the build wrote into its folder, when the build names one.
std::string default_resources_dir() {
#ifdef QS_GENERATED_RESOURCES_DIR
    return QS_GENERATED_RESOURCES_DIR;
#else
    return {};
#endif
}

const char* level_word(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    // Reached only for a value outside the three enumerators.
    return "info";
}

// Prints every line to stderr and keeps what a script's expect-log and --strict need.
struct AppLog {
    // Kept for the whole run, so an expect-log can match a line written long before the command.
    std::vector<std::string> lines;
    size_t errors = 0;

    // The context goes into the stored line in brackets, so a script can search for it as well.
    // The "[error]" style prefix is printed but not stored, so a search for it finds nothing.
    void write(const LogRecord& r) {
        if (r.level == LogLevel::Error) ++errors;
        std::string line = r.context.empty() ? r.text : r.text + " (" + r.context + ")";
        std::fprintf(stderr, "[%s] %s\n", level_word(r.level), line.c_str());
        lines.push_back(std::move(line));
    }
    bool contains(const std::string& text) const {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

// Plays a script's commands against the running engine: commands up to a wait share a frame.
class ScriptPlayer {
public:
    // Holds the log by reference, so expect-log sees lines written after the player was made. The
    // script is moved in and its command list is not changed afterwards, which `awaited_` relies
    // on.
    ScriptPlayer(const std::string& file, Script script, const AppLog& log)
        : file_(file), script_(std::move(script)), log_(log) {}

    // Having taken the last command is not enough: a script that ends in a wait goes on until that
    // wait has run out.
    bool finished() const { return next_ >= script_.commands.size() && wait_left_ <= 0 && !awaited_; }
    bool quit() const { return quit_; }
    const std::string& failure() const { return failure_; }

    // Runs the commands due before the next frame; false when one failed.
    bool before_frame(Engine& engine) {
        if (wait_left_ > 0) return true;
        // The object is looked for before the clock is tested, so one that appears in the last
        // frame of the allowance still counts. Once it is found, the commands after the wait run
        // ahead of this same frame.
        if (awaited_) {
            const ScriptCommand& c = *awaited_;
            if (!engine.world().find(c.text)) {
                if (await_left_ > 1e-9) return true;
                return fail(c, "no active object '" + c.text + "' after " + fmt_seconds(c.seconds) + " s");
            }
            awaited_ = nullptr;
        }
        while (next_ < script_.commands.size()) {
            // The index moves on before the command runs, so after a wait returns, the next call
            // starts with the command behind it.
            const ScriptCommand& c = script_.commands[next_++];
            switch (c.kind) {
                case ScriptCommand::Kind::Wait:
                    wait_left_ = c.seconds;
                    // Makes after_frame count the coming frame even for a wait of 0 seconds, where
                    // `wait_left_` alone would look as if no wait were running.
                    waited_frame_ = false;
                    return true;
                case ScriptCommand::Kind::TouchDown: engine.input().inject_touch_down(c.finger, c.x, c.y); break;
                case ScriptCommand::Kind::TouchMove: engine.input().inject_touch_move(c.finger, c.x, c.y); break;
                case ScriptCommand::Kind::TouchUp: engine.input().inject_touch_up(c.finger); break;
                case ScriptCommand::Kind::Key: engine.input().inject_key(c.text); break;
                case ScriptCommand::Kind::Click: {
                    Object* target = engine.world().find(c.text);
                    if (!target) return fail(c, "no active object '" + c.text + "' to click");
                    // Sent straight to the named object, so no touch position or hit test takes
                    // part. To go through the input layer, a script uses the touch commands.
                    engine.world().send_message(target, "OnClick");
                    break;
                }
                case ScriptCommand::Kind::Press:
                case ScriptCommand::Kind::Release: {
                    // A hold without a touch: what the input layer sends when a touch begins
                    // and ends over the object.
                    const bool down = c.kind == ScriptCommand::Kind::Press;
                    Object* target = engine.world().find(c.text);
                    if (!target) return fail(c, "no active object '" + c.text + "' to " + (down ? "press" : "release"));
                    engine.world().send_message(target, "OnPress", Value(down));
                    break;
                }
                case ScriptCommand::Kind::ExpectLog:
                    // Searches what has been logged up to this moment and does not wait; a line
                    // that the next frame will write needs a wait in front of this command.
                    if (!log_.contains(c.text)) return fail(c, "no log line contains '" + c.text + "'");
                    break;
                case ScriptCommand::Kind::ExpectActive:
                    if (!engine.world().find(c.text)) return fail(c, "no active object '" + c.text + "'");
                    break;
                case ScriptCommand::Kind::ExpectInactive:
                    if (engine.world().find(c.text)) return fail(c, "an active object '" + c.text + "'");
                    break;
                case ScriptCommand::Kind::ExpectText: {
                    Object* target = engine.world().find(c.text);
                    if (!target) return fail(c, "no active object '" + c.text + "'");
                    const ui::Label* label = target->get<ui::Label>();
                    if (!label) return fail(c, "'" + c.text + "' has no label");
                    const std::string shown = label->visible_text();
                    // The whole text must match exactly, unlike expect-log, which looks for a part
                    // of a line.
                    if (shown != c.expected)
                        return fail(c, "'" + c.text + "' shows \"" + shown + "\", expected \"" + c.expected + "\"");
                    break;
                }
                case ScriptCommand::Kind::WaitActive:
                    // An object that is already active costs no frame, and the following commands
                    // run at once.
                    if (engine.world().find(c.text)) break;
                    if (c.seconds <= 0) return fail(c, "no active object '" + c.text + "'");
                    // Looked for again before each frame until the time is up.
                    awaited_ = &c;
                    await_left_ = c.seconds;
                    return true;
                // Leaves the remaining commands unrun; the frame loop sees quit() and stops
                // without running another frame.
                case ScriptCommand::Kind::Quit: quit_ = true; return true;
                case ScriptCommand::Kind::Game: {
                    const ScriptHandler* handler = find_script_command(c.text);
                    std::string reason;
                    // A command with no handler fails the same way as a handler that returns
                    // false, only without a reason in the message.
                    if (!handler || !(*handler)(c.args, reason))
                        return fail(c, c.text + " failed" + (reason.empty() ? "" : ": " + reason));
                    break;
                }
            }
        }
        return true;
    }

    // A wait lasts at least one frame, so the commands on either side never share one.
    void after_frame(double dt) {
        if (awaited_) await_left_ -= dt;
        // No wait is running: the time is used up and its one certain frame has passed.
        if (wait_left_ <= 0 && waited_frame_) return;
        wait_left_ -= dt;
        waited_frame_ = true;
        // Repeated subtraction can leave a tiny remainder where zero was meant, and that would
        // cost the script an extra frame. A wait of 0.05 s at steps of 0.02 s takes three frames
        // and also ends at exactly 0, not at -0.01, so the overshoot is not carried into the next
        // wait.
        if (wait_left_ < 1e-9) wait_left_ = 0;
    }

private:
    static std::string fmt_seconds(double s) {
        std::ostringstream out;
        out << s;
        return out.str();
    }

    // Returns false so that a caller can record the reason and leave in one statement. The text
    // starts with file and line, as the parse errors in run_app do.
    bool fail(const ScriptCommand& c, std::string reason) {
        failure_ = file_ + ":" + std::to_string(c.line) + ": " + reason;
        return false;
    }

    std::string file_;
    Script script_;
    const AppLog& log_;
    size_t next_ = 0;
    double wait_left_ = 0;
    bool waited_frame_ = true;
    const ScriptCommand* awaited_ = nullptr;  // a wait-active still looking
    double await_left_ = 0;
    bool quit_ = false;
    std::string failure_;
};

}  // namespace

// With a fixed step the loop never sleeps, so many game seconds could go by while a request has
// had hardly any real time to be answered. This gives it some before each frame, and costs nothing
// while no request is in flight.
void wait_for_web_requests_before_frame(net::CurlHttp& http, bool fixed_step) {
    if (fixed_step && http.in_flight() > 0) http.wait(kFixedStepWebWaitMs);
}

int run_app(const std::vector<std::string>& args, void (*register_types)(), AppRunStats* stats) {
    // Cleared first, so a run that ends before its first frame reports zeros and not what the
    // caller had there.
    if (stats) *stats = {};
    AppOptions options;
    if (std::string reason = parse_options(args, options); !reason.empty()) {
        std::fprintf(stderr, "quellstar: %s\n%s", reason.c_str(), usage_text().c_str());
        return kExitBadOptions;
    }
    if (options.help) {
        std::fputs(usage_text().c_str(), stdout);
        return kExitDone;
    }

    // Both sets of types are registered before the schema is printed, so --dump-schema covers the
    // game's types too, and needs no content or data folder.
    register_engine_types();
    if (register_types) register_types();
    if (options.dump_schema) {
        std::fputs(schema_json().c_str(), stdout);
        std::fputc('\n', stdout);
        return kExitDone;
    }

    // The script is checked whole before anything runs.
    std::unique_ptr<ScriptPlayer> player;
    // Must be declared ahead of the sink guard below: the sink holds a reference to it, and the
    // guard, destroyed first, takes that sink away before the log goes.
    AppLog app_log;
    if (!options.script.empty()) {
        std::string text;
        if (!read_file(options.script, text)) {
            std::fprintf(stderr, "quellstar: %s: cannot read the script\n", options.script.c_str());
            return kExitScriptFailed;
        }
        Script script;
        ScriptError error;
        if (!parse_script(text, script, error)) {
            std::fprintf(stderr, "quellstar: %s:%d: %s\n", options.script.c_str(), error.line, error.reason.c_str());
            return kExitScriptFailed;
        }
        player = std::make_unique<ScriptPlayer>(options.script, std::move(script), app_log);
    }

    Log::Sink previous = Log::set_sink([&app_log](const LogRecord& r) { app_log.write(r); });
    // Puts the earlier sink back on each way out of run_app, the early returns included. Whatever
    // the engine logs while it is destroyed still reaches `app_log`, because the engine lives in
    // the inner try block.
    struct SinkRestore {
        Log::Sink previous;
        ~SinkRestore() { Log::set_sink(std::move(previous)); }
    } restore{std::move(previous)};

    std::string content_dir = options.content_dir.empty() ? default_content_dir() : options.content_dir;
    std::vector<ContentError> errors;
    std::unique_ptr<Content> content = Content::open(content_dir, errors);
    // A single content error refuses the start, even when there is a Content to run with. The
    // second message covers a failed open that listed no errors.
    if (!content || !errors.empty()) {
        for (const ContentError& e : errors) std::fprintf(stderr, "quellstar: %s\n", e.text().c_str());
        if (errors.empty()) std::fprintf(stderr, "quellstar: %s: cannot open the content\n", content_dir.c_str());
        return kExitBadContent;
    }

    // A folder the options name must be there; the build's own is absent when it had no git.
    const std::string resources_dir = options.resources_dir.empty() ? default_resources_dir() : options.resources_dir;
    if (!options.resources_dir.empty() && !std::filesystem::is_directory(resources_dir)) {
        std::fprintf(stderr, "quellstar: %s: no such resources folder\n", resources_dir.c_str());
        return kExitBadOptions;
    }

    std::filesystem::path data_dir = resolve_data_dir(options);
    std::error_code ec;
    // A folder that already exists is not an error here, so this does nothing on later runs.
    std::filesystem::create_directories(data_dir, ec);
    if (ec) {
        std::fprintf(stderr, "quellstar: cannot create the data folder %s: %s\n", data_dir.c_str(),
                     ec.message().c_str());
        return kExitBadOptions;
    }

    // Until here the signals keep their earlier effect, so an interrupt during the checks above
    // does not wait for a frame loop that has not started.
    std::signal(SIGINT, on_stop_signal);
    std::signal(SIGTERM, on_stop_signal);

    int code = kExitDone;
    try {
        EngineOptions eo;
        eo.screen_w = options.screen_w;
        eo.screen_h = options.screen_h;
        eo.seed = options.seed;
        Engine engine(eo);
        if (!resources_dir.empty()) OutsideResources::add_folder(resources_dir);
        SqlitePrefsOptions prefs_options;
        // Adding a half rounds to the nearest millisecond where the cast alone would cut off:
        // 0.0196 s is 19.6 ms and becomes 20, not 19.
        if (options.prefs_wait) prefs_options.busy_wait_ms = static_cast<int>(*options.prefs_wait * 1000.0 + 0.5);
        SqlitePrefs prefs(data_dir, {}, prefs_options);
        if (prefs.held_elsewhere()) {
            // Playing on would leave the player on a blank profile that could never be saved.
            std::fprintf(stderr,
                         "quellstar: cannot start: the preferences file %s is held by another process, most likely "
                         "another instance of the game (%s)\n",
                         prefs.path().c_str(), prefs.open_failure().c_str());
            return kExitInternal;
        }
        engine.set_prefs(&prefs);
        net::CurlHttp http;
        net::HttpFramePump http_pump(engine, http);
        // No phone here: its services are the fakes, which answer as a quiet device would (the
        // movie accepts at once, nothing is logged in, nothing is bought).
        PlatformFakes fakes;
        for (const auto& [product, price] : options.store_offers) fakes.billing.add_product(product, price);
        if (options.social) {
            // The account and its refusals are set before the login, so they are in place when it
            // happens.
            fakes.social.play_account(options.social->account);
            fakes.social.refuse_permissions(options.social->refuse);
            if (options.social->logged_in) fakes.social.log_in_now();
        }
        fakes.attach(engine);
        BundleCache bundles(http, data_dir);
        bundles.attach(engine);
        Platform& platform = eng::platform();
        platform.use_fakes(fakes);
        platform.bundles = &bundles;
        platform.device = Device::from_machine("Linux desktop");
        platform.app = App(AppPaths::standard(content_dir, data_dir));
        engine.set_scene_source(content.get());
        Resources::bind(content.get());
        content->apply_project();
        // Handlers run in the order the flags were given. The second test is for a flag registered
        // with an empty function, which would throw if it were called.
        for (const std::string& name : options.game_options)
            if (const GameOptionHandler* on_given = find_game_option(name); on_given && *on_given) (*on_given)(engine);
        engine.start(content->first_scene());

        using Steady = std::chrono::steady_clock;
        // Taken after the first scene was started, so the time spent on that is not handed to the
        // first frame as one long step.
        auto last = Steady::now();
        uint64_t frames = 0;
        double elapsed = 0;
        while (!g_stop.load() && !engine.quit_requested()) {
            if (options.frames && frames >= *options.frames) break;
            // The margin absorbs rounding: ten steps of 0.1 add up to slightly less than 1, and
            // without it --seconds 1 would run an eleventh frame.
            if (options.seconds && elapsed >= *options.seconds - 1e-9) break;
            if (player) {
                if (!player->before_frame(engine)) {
                    std::fprintf(stderr, "quellstar: %s\n", player->failure().c_str());
                    code = kExitScriptFailed;
                    break;
                }
                // Tested after before_frame, so commands behind the last wait are carried out but
                // no frame follows them.
                if (player->quit() || player->finished()) break;
            }
            wait_for_web_requests_before_frame(http, options.fixed_step.has_value());
            double dt;
            if (options.fixed_step) {
                dt = *options.fixed_step;
            } else {
                // The real clock, paced to the application's target frame rate (game code may
                // change it at any frame, as the quality settings do).
                const double real_step = platform.app.target_frame_seconds();
                auto target =
                    last + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(real_step));
                // The target is counted from the last wake-up, so the frame's own work is part of
                // the interval: at 60 frames a second, 5 ms of work leaves about 11.7 ms of sleep.
                // When the work took longer than the interval, the target is already past and this
                // returns at once.
                std::this_thread::sleep_until(target);
                auto now = Steady::now();
                // Measured after the sleep, so a late wake-up or a slow frame reaches the game as
                // a longer step and game time keeps up with the real clock.
                dt = std::chrono::duration<double>(now - last).count();
                last = now;
            }
            engine.frame(dt);
            ++frames;
            elapsed += dt;
            // Written after each frame, so the caller has the right counts even when a later frame
            // throws or the script fails.
            if (stats) *stats = {frames, elapsed};
            if (player) player->after_frame(dt);
        }
        // Runs however the loop ended, and while the services are still attached. The social calls
        // are printed afterwards, so those made during the quit are listed too.
        engine.quit();
        if (options.social) {
            // What the fake network was asked, for the runs that script it; tokens stay out.
            for (const FakeSocialSdk::Call& call : fakes.social.calls()) {
                std::string detail = call.detail;
                if (size_t at = detail.find("access_token="); at != std::string::npos) {
                    // 13 is the length of "access_token=", and the value runs to the next '&' or
                    // to the end of the text. In "a=1&access_token=abc&b=2" the name is at 4, the
                    // value at 17 to 19, and the result is "a=1&access_token=...&b=2".
                    const size_t from = at + 13, end = detail.find('&', from);
                    detail.replace(from, end == std::string::npos ? std::string::npos : end - from, "...");
                }
                std::fprintf(stderr, "quellstar: social %s %s\n", call.kind.c_str(), detail.c_str());
            }
        }
        // Detached by hand while both sides still exist: the engine was declared first, so it
        // outlives the bundles and the fakes.
        bundles.detach();
        fakes.detach();
        Resources::bind(nullptr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quellstar: internal failure: %s\n", e.what());
        // The content belongs to run_app and is destroyed when it returns, so the global binding
        // has to be cleared on this path as well.
        Resources::bind(nullptr);
        return kExitInternal;
    }
    // Comes after the try block, so errors logged while the engine was being destroyed count too.
    // A failed script keeps its own exit code.
    if (code == kExitDone && options.strict && app_log.errors > 0) {
        std::fprintf(stderr, "quellstar: %zu error line(s) under --strict\n", app_log.errors);
        return kExitStrictErrors;
    }
    return code;
}

}  // namespace eng
