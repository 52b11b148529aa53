/*
 * Builds a ready-to-step simulation and turns the callbacks of touch and gesture code into text
 * that tests can compare. make_sim registers the types, fills the in-memory files and loads an
 * empty scene; make_recorder then adds a Recorder to that world. A test hooks the recorder to the
 * dispatcher, the facade or a detector, injects input and steps the sim. Each callback passes
 * through note, which stamps it with the clock of the current engine, so a recorder can only be
 * used while a sim is alive.
 */
#pragma once
// Simulations for touch input, gestures and the character body: a small in-memory content folder
// with the plain host template, the game's types registered, and recording listeners.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "combat/input_facade.hpp"
#include "combat/input_listeners.hpp"
#include "combat/register.hpp"
#include "combat/rv_input.hpp"
#include "core/register.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/types/types.hpp"
#include "levels/register.hpp"

namespace input_test {

// Served below as a resource file, so the singleton host can be created without content on disk.
inline const char* kHost =
    R"({"name":"SingletonBehaviourManager","components":[{"type":"core.SingletonBehaviourManager"}]})";

struct SimSetup {
    // The shorter side, 800 px, is the unit for gesture distances in the tests: 100 px is 0.125.
    int w = 1000, h = 800;
    std::map<std::string, std::string> extra;  // more content files
};

// Declared ahead because make_sim calls it, while the Recorder it registers is defined further
// down.
void register_test_types();

inline std::unique_ptr<eng::Sim> make_sim(SimSetup setup = {}) {
    qs::register_core_types();
    qs::register_combat_types();
    qs::register_levels_types();
    register_test_types();
    eng::SimOptions o;
    o.screen = {setup.w, setup.h};
    o.files = {
        {"project.json", R"({"first_scene":"Empty","tags":["Enemy","Player","MainCamera"],"layers":["Default"]})"},
        {"scenes/Empty.json", R"({"roots":[]})"},
        {"resources/SingletonBehaviourManager.json", kHost},
    };
    // Applied after the built-in files, so an entry with the same path replaces the default one.
    for (auto& [k, v] : setup.extra) o.files[k] = v;
    auto sim = std::make_unique<eng::Sim>(std::move(o));
    sim->load_scene_now("Empty");
    return sim;
}

// Every callback it hears, as text with the scaled time: "swipe-begin Up @0.25".
class Recorder : public eng::Behaviour,
                 public qs::InputListener,
                 public qs::TouchInputListener,
                 public qs::SwipeListener,
                 public qs::TapListener,
                 public qs::HoldListener {
public:
    int priority = 0;
    bool take = false;  // HandleTouch's answer
    // Oldest first, so back() is the latest callback.
    std::vector<std::string> heard;
    std::function<void(Recorder&)> on_hear;  // runs after each callback is recorded

    void note(std::string what) {
        // The %g style drops trailing zeros and keeps six significant digits, enough to write
        // 35/64 s in full as 0.546875.
        heard.push_back(fmt::format("{} @{:g}", what, eng::Engine::current().clock().time()));
        // Runs last, so the entry is already stored when the hook changes listener lists or
        // destroys objects.
        if (on_hear) on_hear(*this);
    }
    // Whole numbers come out without decimals, which lets tests search for text like "(400,400)".
    static std::string pos(eng::Vec2 p) { return fmt::format("({:g},{:g})", p.x, p.y); }

    bool HandleMouse(const qs::MouseInput&) override {
        note("mouse");
        return take;
    }
    bool HandleTouch(const eng::Touch& t) override {
        // The phase is written as its number; a touch-down reads "touch 0".
        note(fmt::format("touch {}", int(t.phase)));
        return take;
    }
    int GetPriority() const override { return priority; }

    void OnTouchBegan(eng::Vec2 p) override { note("began " + pos(p)); }
    void OnTouchMoved(eng::Vec2 p) override { note("moved " + pos(p)); }
    void OnTouchEnded(eng::Vec2 p) override { note("ended " + pos(p)); }
    // The swipe type is also written as a number, not by name.
    void OnSwipeBegin(qs::SwipeType t) override { note(fmt::format("swipe-begin {}", int(t))); }
    void OnSwipeEnd(qs::SwipeType t) override { note(fmt::format("swipe-end {}", int(t))); }
    void OnTapDetected(eng::Vec2 p) override { note("tap " + pos(p)); }
    void OnSingleTapDetected(eng::Vec2 p) override { note("single " + pos(p)); }
    void OnDoubleTapDetected(eng::Vec2 p) override { note("double " + pos(p)); }
    void OnHoldStarted(eng::Vec2 p) override { note("hold-start " + pos(p)); }
    void OnHoldEnded(eng::Vec2 p) override { note("hold-end " + pos(p)); }

    // Just the names, without times and positions.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        // Cuts at the first space, so "tap (400,400) @0.5" becomes "tap"; callback names therefore
        // must not contain spaces.
        for (const std::string& h : heard) out.push_back(h.substr(0, h.find(' ')));
        return out;
    }
    // Forgets only the entries; priority, take and on_hear stay as set.
    void clear() { heard.clear(); }
};

inline void register_test_types() { eng::register_type<Recorder>("test.InputRecorder"); }

// The world keeps the recorder, so the pointer is good until its object is destroyed or the sim
// ends. It hears nothing until the test registers it.
inline Recorder* make_recorder(eng::Sim& sim, const char* name = "Recorder") {
    return sim.world().create_object(name)->add<Recorder>();
}

}  // namespace input_test
