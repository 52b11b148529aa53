// The frame, scene loading, application state and per-engine state.
#include "engine/world/engine.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "engine/anim/animation.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/physics.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/camera.hpp"
#include "engine/sched/scheduler.hpp"
#include "engine/ui/gui.hpp"
#include "engine/world/startup_hooks.hpp"
#include "engine/world/world_impl.hpp"

namespace eng {

namespace {
// Set by the constructor and cleared by the destructor, which is what limits a thread to one live
// Engine. Engine::current() and engine_local read it.
thread_local Engine* t_current = nullptr;

// Whatever f throws is reported and goes no further, so one failing callback neither stops the
// rest of its list nor skips the flag resets that follow in frame().
template <class F>
void guarded_callback(const char* what, F&& f) {
    try {
        f();
    } catch (...) {
        report_exception(nullptr, what, nullptr, std::current_exception());
    }
}
}  // namespace

// One counter serves the whole process, and Engine::local keeps the result in a static per type. A
// type therefore has the same index in every engine, and an engine's locals_ can hold empty slots
// for types it never used.
size_t detail::next_local_index() {
    static std::atomic<size_t> next{0};
    return next.fetch_add(1);
}

Engine::Engine(EngineOptions options) : options_(options), random_(options.seed) {
    // Checked before anything is changed, so a refused second engine leaves the first one current.
    if (t_current) throw std::logic_error("an Engine already exists on this thread");
    t_current = this;
    previous_handles_ = HandleTable::current();
    HandleTable::current() = &handles_;
    // The value is later cast to uint64_t: -1 asked for in frame 10 would wrap round to a due
    // frame of 9.
    if (options_.async_frames < 0) options_.async_frames = 0;
    input_.set_screen(options_.screen_w, options_.screen_h);
    wall_ = WallClock::system();
    // Made last, so that the current engine and its handle table are in place while the World is
    // built.
    world_ = std::make_unique<World>(*this);
}

Engine::~Engine() {
    // Objects go first (their hooks may still use engine state), then per-engine state in
    // reverse order of creation, then the handle table that Refs read.
    world_->destroy_everything();
    world_->collect();
    while (!local_order_.empty()) {
        size_t index = local_order_.back();
        local_order_.pop_back();
        // The slot is copied and emptied before its destructor runs. If that destructor reaches an
        // engine_local already gone, a new one is made and appended to local_order_, and this loop
        // destroys it too.
        detail::LocalSlot slot = locals_[index];
        locals_[index] = {};
        if (slot.ptr) slot.destroy(slot.ptr);
    }
    world_.reset();
    ops_.clear();
    HandleTable::current() = previous_handles_;
    t_current = nullptr;
}

Engine& Engine::current() {
    if (!t_current) throw std::logic_error("no Engine on this thread");
    return *t_current;
}

Engine* Engine::current_or_null() { return t_current; }

Prefs& Engine::prefs() {
    if (!prefs_) throw std::logic_error("Engine::prefs: no preferences set");
    return *prefs_;
}

void* Engine::make_local(size_t index, void* (*create)(), void (*destroy)(void*)) {
    if (index >= locals_.size()) locals_.resize(index + 1);
    // The constructor may reach other engine_local slots; store only once it is done.
    void* p = create();
    if (index >= locals_.size()) locals_.resize(index + 1);
    locals_[index] = detail::LocalSlot{p, destroy};
    // Recorded after create() returns, so a slot that the constructor itself needed is listed
    // earlier and destroyed later. If A's constructor uses B, the order is B, A, and A goes first.
    local_order_.push_back(index);
    return p;
}

// ---- start-up and frame

namespace {
struct StartupHooks {
    std::vector<void (*)()> before, after;
};
StartupHooks& startup_hooks() {
    // Built on the first call, so hooks can be registered during static initialisation of any
    // source file.
    static StartupHooks hooks;
    return hooks;
}
}  // namespace

void register_startup_hook(StartupPhase phase, void (*hook)()) {
    if (!hook) return;
    std::vector<void (*)()>& list =
        phase == StartupPhase::BeforeFirstScene ? startup_hooks().before : startup_hooks().after;
    if (std::find(list.begin(), list.end(), hook) == list.end()) list.push_back(hook);
}

void Engine::start(std::string_view first_scene) {
    if (started_) {
        Log::error("Engine::start called twice");
        return;
    }
    // Set before the callbacks run, so a callback that calls start() again is turned away.
    started_ = true;
    // Moved out so that a callback may register others without disturbing this walk. One added to
    // the same list meanwhile is not run, but a before-callback can still add after-callbacks.
    auto before = std::move(before_first_);
    before_first_.clear();
    for (auto& fn : before) guarded_callback("before-first-scene callback", fn);
    // A copy: a hook that registers another must not invalidate the walk.
    const std::vector<void (*)()> before_hooks = startup_hooks().before;
    for (void (*hook)() : before_hooks) guarded_callback("before-first-scene hook", hook);
    // The result is not checked: the after-first-scene callbacks and hooks run even when the scene
    // is unknown.
    load_scene_now(first_scene, LoadMode::Single);
    auto after = std::move(after_first_);
    after_first_.clear();
    for (auto& fn : after) guarded_callback("after-first-scene callback", fn);
    const std::vector<void (*)()> after_hooks = startup_hooks().after;
    for (void (*hook)() : after_hooks) guarded_callback("after-first-scene hook", hook);
}

void Engine::frame(double dt) {
    if (in_frame_) {
        Log::error("Engine::frame called from inside a frame; ignored");
        return;
    }
    World& w = *world_;
    Scheduler& s = w.scheduler();
    DispatchScope scope(w);
    in_frame_ = true;
    // Counted before any phase, so the first frame is number 1 and requests made during a frame
    // see that frame's own number.
    ++frame_count_;

    clock_.begin_frame(dt);             // 1
    input_.snapshot();                  // 2
    w.run_starts();                     // 3
    // Can run several times in one frame or not at all. The fixed flag covers the hooks, the
    // physics step and the waits alike.
    while (clock_.take_fixed_step()) {  // 4
        clock_.set_in_fixed(true);
        w.run_fixed_updates();
        physics::fixed_step(w);
        s.run_fixed_waits();
        clock_.set_in_fixed(false);
    }
    w.run_updates();  // 5
    s.run_timers();   // 6
    if (!pumps_.entries.empty()) {
        pumps_running_ = true;
        for (size_t i = 0; i < pumps_.entries.size(); ++i)
            if (pumps_.entries[i].id != 0) guarded_callback("frame pump", pumps_.entries[i].fn);
        pumps_running_ = false;
        // Ids start at 1, which leaves 0 free to mark pumps removed while the loop above was
        // running.
        std::erase_if(pumps_.entries, [](const auto& e) { return e.id == 0; });
    }
    s.run_routines();                   // 7
    anim::step_all(w, clock_.delta());  // 8
    w.run_late_updates();               // 9
    render::render_pass(w);             // 10
    ui::gui_pass(w);
    s.run_end_of_frame();   // 11
    w.run_destruction();    // 12
    in_scene_step_ = true;  // 13
    run_scene_requests();
    in_scene_step_ = false;
    in_frame_ = false;
}

// ---- scenes

void Engine::load_scene(std::string_view name) {
    // During the scene step a request waits for the next one; otherwise it joins this frame's
    // (between frames: the next frame's).
    uint64_t due = in_scene_step_ || !in_frame_ ? frame_count_ + 1 : frame_count_;
    // With frame_count_ at 7, a call from an update hook is due in frame 7 and loads at its end; a
    // call from the scene step or between frames is due in frame 8.
    scene_requests_.push_back(SceneRequest{std::string(name), LoadMode::Single, due, nullptr});
}

AsyncOp& Engine::load_scene_async(std::string_view name, bool additive) {
    // Held by pointer, so the returned reference stays valid as more ops are added, until the
    // engine is destroyed.
    ops_.push_back(std::make_unique<AsyncOp>());
    AsyncOp* op = ops_.back().get();
    uint64_t due = frame_count_ + uint64_t(options_.async_frames);
    // Without the extra frame, a request made by a loading scene would be due at once and be
    // picked up by the same run_scene_requests loop.
    if (in_scene_step_ && options_.async_frames == 0) due = frame_count_ + 1;
    scene_requests_.push_back(
        SceneRequest{std::string(name), additive ? LoadMode::Additive : LoadMode::Single, due, op});
    return *op;
}

bool Engine::load_scene_now(std::string_view name, LoadMode mode) {
    return perform_load(std::string(name), mode, nullptr);
}

std::string Engine::active_scene() const { return world_->active_scene(); }

void Engine::run_scene_requests() {
    if (scene_requests_.empty()) return;
    // Requests are handled in order; ones made meanwhile are due later by construction.
    for (size_t i = 0; i < scene_requests_.size();) {
        if (scene_requests_[i].due_frame > frame_count_) {
            ++i;
            continue;
        }
        // Taken out of the list before loading, because the load may append requests and
        // reallocate the vector. After the erase, i already points at the next request, so it is
        // not advanced.
        SceneRequest r = std::move(scene_requests_[i]);
        scene_requests_.erase(scene_requests_.begin() + long(i));
        perform_load(r.name, r.mode, r.op);
    }
}

bool Engine::perform_load(const std::string& name, LoadMode mode, AsyncOp* op) {
    World& w = *world_;
    // Tested before anything is unloaded, so an unknown name leaves the current scene as it was.
    if (!source_ || !source_->has_scene(name)) {
        std::string why = fmt::format("scene \"{}\" not found", name);
        Log::error(why);
        if (op) op->fail(why);
        return false;
    }
    DispatchScope scope(w);
    if (mode == LoadMode::Single) w.unload_scene_objects();
    w.begin_scene(name, mode);
    Object* holder = mode == LoadMode::Additive ? w.create_object(name) : nullptr;
    std::vector<Object*> roots;
    try {
        roots = source_->build_scene(w, name);
    } catch (...) {
        // After a throw, roots is still empty and the load carries on: listeners are told, the op
        // completes and the result is true.
        report_exception(nullptr, fmt::format("build_scene(\"{}\")", name), nullptr, std::current_exception());
    }
    w.end_scene_build();
    if (holder) {
        // Only parentless roots move under the holder; null entries and objects that already have
        // a parent are passed over.
        for (Object* r : roots)
            if (r && r != holder && !r->parent()) r->set_parent(holder, false);
        w.awaken(holder);
    } else {
        for (Object* r : roots) w.awaken(r);
    }
    Log::info(fmt::format("scene \"{}\" loaded ({})", name, mode == LoadMode::Single ? "single" : "additive"));
    // The notice first, then the op: a routine waiting on it resumes at the next routine phase.
    auto snapshot = scene_loaded_.entries;
    for (auto& e : snapshot) guarded_callback("scene-loaded callback", [&] { e.fn(name, mode); });
    if (op) op->complete();
    return true;
}

int Engine::add_scene_loaded(SceneLoaded fn) {
    // Ids count up and are not handed out again, so removing with an old id matches nothing.
    int id = scene_loaded_.next_id++;
    scene_loaded_.entries.push_back({id, std::move(fn)});
    return id;
}

void Engine::remove_scene_loaded(int id) {
    std::erase_if(scene_loaded_.entries, [id](const auto& e) { return e.id == id; });
}

int Engine::add_frame_pump(std::function<void()> fn) {
    int id = pumps_.next_id++;
    pumps_.entries.push_back({id, std::move(fn)});
    return id;
}

void Engine::remove_frame_pump(int id) {
    if (pumps_running_) {
        // Erasing here would shift the entries under frame()'s index loop and make it skip a pump.
        for (auto& e : pumps_.entries)
            if (e.id == id) e.id = 0;  // erased once the pumps are through
        return;
    }
    std::erase_if(pumps_.entries, [id](const auto& e) { return e.id == id; });
}

// ---- application

void Engine::pause(bool paused) {
    // Stored first, so code reached through send_pause already reads the new value from paused().
    paused_ = paused;
    world_->send_pause(paused);
}

void Engine::focus(bool focused) {
    focused_ = focused;
    world_->send_focus(focused);
}

void Engine::quit() {
    if (quitting_) return;
    // Set before the quit hooks, so a hook that calls quit() returns at once.
    quitting_ = true;
    quit_requested_ = true;
    world_->send_quit();
    world_->destroy_everything();
    world_->collect();
    // Saved last, so preferences written by quit or destruction hooks are included.
    if (prefs_) prefs_->save();
}

}  // namespace eng
