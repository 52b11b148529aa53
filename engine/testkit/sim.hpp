#pragma once
// A deterministic engine for tests: memory preferences, a temporary data folder, a fixed seed,
// a simulated wall clock that only step() moves, and a log capture in which every error line
// must be claimed by expect_error() or the test fails.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/net/fake_http.hpp"
#include "engine/net/http.hpp"
#include "engine/platform/device.hpp"
#include "engine/platform/fakes.hpp"
#include "engine/platform/platform.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/time/wall_clock.hpp"
#include "engine/world/engine.hpp"

namespace eng {

class Content;
class BundleCache;

// Pixels of the simulated screen.
struct SimScreen {
    int width = 1280, height = 720;
};

struct SimOptions {
    SimScreen screen;
    // A content folder to open, or in-memory files (relative path -> text); neither means none.
    std::string content;
    std::map<std::string, std::string> files;
    uint64_t seed = 1;
    int async_frames = 1;
    DateTime utc = DateTime::from_ymdhms(2026, 1, 1, 12, 0, 0);
    int utc_offset = 0;  // seconds east of UTC
    // The device: its locale ("de_AT.UTF-8" style; empty for none), model and memory.
    std::string locale = "en_GB.UTF-8";
    DeviceFacts device = {.model = "Sim device", .memory_mb = 2048};
    int quality = -1;  // a quality level; -1 keeps the project's default
};

class Sim {
public:
    explicit Sim(SimOptions options = {});
    ~Sim();
    Sim(const Sim&) = delete;
    Sim& operator=(const Sim&) = delete;

    Engine& engine() { return *engine_; }
    World& world() { return engine_->world(); }
    Clock& clock() { return engine_->clock(); }
    Input& input() { return engine_->input(); }
    MemoryPrefs& prefs() { return *prefs_; }
    Content* content() { return content_.get(); }
    const WallClock& wall() const { return engine_->wall(); }
    const std::filesystem::path& data_dir() const { return data_dir_; }
    // The web client: answers from rules the test sets; an unmatched request fails with 404.
    net::FakeHttp& http() { return *http_; }
    // The phone's services, all fakes, scripted by the test.
    PlatformFakes& fakes() { return *fakes_; }
    Platform& platform() { return eng::platform(); }
    BundleCache& bundles() { return *bundles_; }

    // One frame of dt seconds (tests use binary-exact steps such as 1/64).
    void step(double dt = 1.0 / 64);
    void steps(int count, double dt = 1.0 / 64);
    // Steps until pred() holds after a frame; false when it still fails after max_frames.
    bool step_until(const std::function<bool()>& pred, int max_frames = 1000, double dt = 1.0 / 64);

    // Loads the project's first scene as the app does (start-up callbacks included).
    void start();
    bool load_scene_now(std::string_view name);
    void pause(bool paused) { engine_->pause(paused); }
    void focus(bool focused) { engine_->focus(focused); }
    void quit() { engine_->quit(); }

    // Input injection, applied at the next frame's snapshot.
    void touch_down(int finger, float x, float y) { input().inject_touch_down(finger, x, y); }
    void touch_move(int finger, float x, float y) { input().inject_touch_move(finger, x, y); }
    void touch_up(int finger) { input().inject_touch_up(finger); }
    void key(std::string_view name) { input().inject_key(name); }

    // Claims error lines containing `text`: they no longer fail the test. Checked at destruction,
    // and by claimed(): each expectation must have matched at least one line.
    void expect_error(std::string text);
    const std::vector<LogRecord>& log() const { return capture_->records(); }
    bool logged(std::string_view text) const { return capture_->contains(text); }
    // Error lines no expectation claims.
    std::vector<std::string> unclaimed_errors() const;
    // Forgets every captured line and every claim, for a simulation that serves case after case.
    void clear_log();

private:
    SimOptions options_;
    std::filesystem::path data_dir_;
    std::unique_ptr<LogCapture> capture_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<MemoryPrefs> prefs_;
    std::unique_ptr<Content> content_;
    std::unique_ptr<net::FakeHttp> http_;
    std::unique_ptr<net::HttpFramePump> http_pump_;
    std::unique_ptr<PlatformFakes> fakes_;
    std::unique_ptr<BundleCache> bundles_;
    std::vector<std::string> expected_errors_;
};

}  // namespace eng
