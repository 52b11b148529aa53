#pragma once
// The engine: one per thread. Owns the world, clocks, input and handle table, drives the
// frame, loads scenes and holds the per-engine state of game code (engine_local).
//
// Frame order (Engine::frame):
//   1 clocks            8 animation
//   2 input snapshot    9 late hooks
//   3 starts           10 render and GUI (data only, headless)
//   4 fixed steps      11 end-of-frame waits
//     (fixed hooks, trigger contacts, fixed-step waits)
//   5 updates          12 deferred destruction
//   6 named timers     13 scene work
//   7 routines
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/core/ref.hpp"
#include "engine/input/input.hpp"
#include "engine/sched/routine.hpp"
#include "engine/time/clock.hpp"
#include "engine/time/wall_clock.hpp"
#include "engine/world/world.hpp"

namespace eng {

class Prefs;  // engine/prefs/prefs.hpp

struct EngineOptions {
    int screen_w = 1280, screen_h = 720;
    uint64_t seed = 0;
    int async_frames = 1;  // frames between an asynchronous scene request and its build
};

namespace detail {
struct LocalSlot {
    void* ptr = nullptr;
    void (*destroy)(void*) = nullptr;
};
size_t next_local_index();
}  // namespace detail

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this thread; current() throws std::logic_error when there is none.
    static Engine& current();
    static Engine* current_or_null();

    World& world() { return *world_; }
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Input& input() { return input_; }
    Random& random() { return random_; }  // seeded with options.seed
    HandleTable& handles() { return handles_; }
    WallClock& wall() { return wall_; }
    void set_wall_clock(WallClock w) { wall_ = w; }
    const EngineOptions& options() const { return options_; }

    // Not owned; must outlive the engine's use of it.
    void set_scene_source(SceneSource* source) { source_ = source; }
    SceneSource* scene_source() const { return source_; }
    void set_prefs(Prefs* prefs) { prefs_ = prefs; }
    Prefs& prefs();  // throws std::logic_error when none was set
    Prefs* prefs_or_null() const { return prefs_; }

    // Start-up: the before-first-scene callbacks, the first scene loaded now, then the
    // after-first-scene callbacks. Each list runs once.
    void start(std::string_view first_scene);
    void on_before_first_scene(std::function<void()> fn) { before_first_.push_back(std::move(fn)); }
    void on_after_first_scene(std::function<void()> fn) { after_first_.push_back(std::move(fn)); }
    bool started() const { return started_; }

    void frame(double dt);
    uint64_t frame_count() const { return frame_count_; }

    // Scenes. load_scene applies at this frame's scene step (one asked during the scene step, at
    // the next); load_scene_async is built `async_frames` frames later. Unknown names log an
    // error, destroy nothing and fail the op.
    void load_scene(std::string_view name);
    AsyncOp& load_scene_async(std::string_view name, bool additive = false);
    // Loads at once, outside the frame (start-up, tests). False for an unknown scene.
    bool load_scene_now(std::string_view name, LoadMode mode = LoadMode::Single);
    std::string active_scene() const;

    // After-load notice: (scene name, mode), after the scene's creation and enabled hooks.
    using SceneLoaded = std::function<void(const std::string&, LoadMode)>;
    int add_scene_loaded(SceneLoaded fn);
    void remove_scene_loaded(int id);

    // Work polled once a frame, just before the routine phase (for example web requests),
    // so routines waiting on it resume in the same frame.
    int add_frame_pump(std::function<void()> fn);
    void remove_frame_pump(int id);

    // Application state.
    void pause(bool paused);
    void focus(bool focused);
    bool paused() const { return paused_; }
    bool focused() const { return focused_; }
    // Quit: quit hooks, then every object destroyed, then preferences saved. Runs once.
    void quit();
    bool quitting() const { return quitting_; }
    // Game code asks to quit; the application loop calls quit() when it sees this.
    void request_quit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }

    // engine_local's storage.
    template <class T>
    T& local();

private:
    struct SceneRequest {
        std::string name;
        LoadMode mode;
        uint64_t due_frame;
        AsyncOp* op;
    };
    template <class F>
    struct CallbackList {
        struct Entry {
            int id;
            F fn;
        };
        std::vector<Entry> entries;
        int next_id = 1;
    };

    bool perform_load(const std::string& name, LoadMode mode, AsyncOp* op);
    void run_scene_requests();
    void* make_local(size_t index, void* (*create)(), void (*destroy)(void*));

    EngineOptions options_;
    HandleTable handles_;
    HandleTable* previous_handles_ = nullptr;
    Clock clock_;
    WallClock wall_;
    Input input_;
    Random random_;
    std::unique_ptr<World> world_;
    SceneSource* source_ = nullptr;
    Prefs* prefs_ = nullptr;

    std::vector<std::function<void()>> before_first_, after_first_;
    CallbackList<SceneLoaded> scene_loaded_;
    CallbackList<std::function<void()>> pumps_;
    std::vector<SceneRequest> scene_requests_;
    std::deque<std::unique_ptr<AsyncOp>> ops_;  // scene ops live as long as the engine

    uint64_t frame_count_ = 0;
    bool in_frame_ = false;
    bool in_scene_step_ = false;
    bool pumps_running_ = false;
    bool started_ = false;
    bool paused_ = false;
    bool focused_ = true;
    bool quitting_ = false;
    bool quit_requested_ = false;

    std::vector<detail::LocalSlot> locals_;
    std::vector<size_t> local_order_;  // creation order, for destruction in reverse
};

template <class T>
T& Engine::local() {
    static const size_t index = detail::next_local_index();
    if (index < locals_.size() && locals_[index].ptr) return *static_cast<T*>(locals_[index].ptr);
    return *static_cast<T*>(make_local(
        index, []() -> void* { return new T(); }, [](void* p) { delete static_cast<T*>(p); }));
}

// Class-wide state of game code (singleton slots, quit flags, listener lists, counters): one T
// per Engine, made on first use and destroyed with the Engine, so two engines in sequence share
// nothing. Access is an index into the engine's slots, assigned per type on first use.
template <class T>
T& engine_local() {
    return Engine::current().local<T>();
}

}  // namespace eng
