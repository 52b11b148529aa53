/*
 * Builds an engine with its outside services replaced by in-memory or scripted ones, and drives it
 * frame by frame. The constructor wires preferences, web client, fakes, bundles and content into
 * the engine and the global platform; the destructor undoes this in a set order and then judges
 * the captured log. Time advances through step(), steps() and step_until(), which all run
 * Engine::frame. An error line that no expectation claims fails the test, and so does an
 * expectation that no line matched.
 */
#include "engine/testkit/sim.hpp"

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <system_error>

#include "engine/bundle/bundle.hpp"
#include "engine/content/content.hpp"
#include "engine/crypto/crypto.hpp"
#include "engine/types/types.hpp"

namespace eng {
namespace {

// The process id keeps concurrent test processes apart and the counter keeps simulations within
// one process apart.
std::filesystem::path make_temp_dir() {
    static std::atomic<int> counter{0};
    std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::filesystem::path p =
            base / ("quellstar-sim-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::error_code ec;
        // False also when the folder already exists, such as one left by an earlier process with
        // the same id; the next number is then tried.
        if (std::filesystem::create_directory(p, ec)) return p;
    }
    throw std::runtime_error("cannot make a temporary data folder");
}

}  // namespace

Sim::Sim(SimOptions options) : options_(std::move(options)) {
    register_engine_types();
    data_dir_ = make_temp_dir();
    // In place before the engine is built, so error lines from its construction are judged too.
    capture_ = std::make_unique<LogCapture>();

    EngineOptions eo;
    eo.screen_w = options_.screen.width;
    eo.screen_h = options_.screen.height;
    eo.seed = options_.seed;
    eo.async_frames = options_.async_frames;
    engine_ = std::make_unique<Engine>(eo);
    // The wall clock moves only with the engine's unscaled time, which only step() advances.
    engine_->set_wall_clock(WallClock::simulated(options_.utc, options_.utc_offset, engine_->clock()));

    prefs_ = std::make_unique<MemoryPrefs>();
    engine_->set_prefs(prefs_.get());
    http_ = std::make_unique<net::FakeHttp>();
    http_pump_ = std::make_unique<net::HttpFramePump>(*engine_, *http_);
    crypto::seed_random_bytes(options_.seed);

    fakes_ = std::make_unique<PlatformFakes>();
    fakes_->attach(*engine_);
    bundles_ = std::make_unique<BundleCache>(*http_, data_dir_);
    bundles_->attach(*engine_);  // after the web client's pump, so a download lands the same frame
    Platform& p = eng::platform();
    p.use_fakes(*fakes_);
    p.bundles = bundles_.get();
    DeviceFacts facts = options_.device;
    facts.locale = parse_posix_locale(options_.locale);
    p.device = Device(facts);
    p.app = App(AppPaths::standard(options_.content, data_dir_));

    if (!options_.content.empty() || !options_.files.empty()) {
        std::vector<ContentError> errors;
        content_ = options_.content.empty() ? Content::from_files(options_.files, errors)
                                            : Content::open(options_.content, errors);
        // A content error fails the test but does not stop the set-up; content_ may be null
        // afterwards.
        for (const ContentError& e : errors) ADD_FAILURE() << "content: " << e.text();
        if (content_) {
            engine_->set_scene_source(content_.get());
            Resources::bind(content_.get());
            content_->apply_project();
        }
    }
    // After apply_project, so that a level asked for by the test wins over the project's default.
    if (options_.quality >= 0) p.quality.set_level(options_.quality);
}

Sim::~Sim() {
    // Tear the engine down before checking, so destruction-time errors count too.
    // The services stay alive while the engine's objects are destroyed; only their pumps stop first.
    bundles_->detach();
    fakes_->detach();
    http_pump_.reset();
    // Reset by hand because preferences, content and web client are declared after the engine: the
    // implicit order would destroy them first, while the engine still points at them.
    engine_.reset();
    bundles_.reset();
    fakes_.reset();
    http_.reset();
    crypto::unseed_random_bytes();
    // Another simulation may have bound its own content since; that binding is left alone.
    if (content_ && Resources::bound() == content_.get()) Resources::bind(nullptr);
    content_.reset();
    for (const std::string& line : unclaimed_errors()) ADD_FAILURE() << "unexpected error line: " << line;
    for (const std::string& text : expected_errors_) {
        bool matched = false;
        for (const LogRecord& r : capture_->records())
            if (r.level == LogLevel::Error && r.text.find(text) != std::string::npos) matched = true;
        if (!matched) ADD_FAILURE() << "expected an error line containing: " << text;
    }
    capture_.reset();
    std::error_code ec;
    // The error code form keeps a failed clean-up from throwing out of the destructor.
    std::filesystem::remove_all(data_dir_, ec);
}

void Sim::step(double dt) { engine_->frame(dt); }

void Sim::steps(int count, double dt) {
    for (int i = 0; i < count; ++i) engine_->frame(dt);
}

bool Sim::step_until(const std::function<bool()>& pred, int max_frames, double dt) {
    // The predicate is tested after a frame, so at least one frame runs even if it already holds;
    // with max_frames 0 it is not called and the result is false.
    for (int i = 0; i < max_frames; ++i) {
        engine_->frame(dt);
        if (pred()) return true;
    }
    return false;
}

void Sim::start() {
    std::string first = content_ ? content_->first_scene() : std::string();
    engine_->start(first);
}

bool Sim::load_scene_now(std::string_view name) { return engine_->load_scene_now(name); }

void Sim::expect_error(std::string text) { expected_errors_.push_back(std::move(text)); }

void Sim::clear_log() {
    capture_->clear();
    // Claims go with the lines: one whose line was just forgotten would fail at destruction as
    // unmatched.
    expected_errors_.clear();
}

// Matching is by substring, so one expectation can claim several lines.
std::vector<std::string> Sim::unclaimed_errors() const {
    std::vector<std::string> out;
    for (const LogRecord& r : capture_->records()) {
        if (r.level != LogLevel::Error) continue;
        bool claimed = false;
        for (const std::string& text : expected_errors_)
            if (r.text.find(text) != std::string::npos) claimed = true;
        if (!claimed) out.push_back(r.text);
    }
    return out;
}

}  // namespace eng
