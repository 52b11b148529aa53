#pragma once
// Shared pieces of the runtime tests: an engine with log capture, probe components that record
// their hooks, and a scene source built by hand.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "engine/world/world.hpp"

namespace rt {

using namespace eng;

// Everything the probes did, in order: "label:hook".
inline std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}
inline void note(std::string line) { journal().push_back(std::move(line)); }

inline std::vector<std::string> take_journal() {
    std::vector<std::string> out;
    out.swap(journal());
    return out;
}

// The label the next probe is made with, so hooks that run inside add() are already named.
inline std::string& next_label() {
    static std::string l = "?";
    return l;
}

// Records every hook; `label` names it in the journal.
class Probe : public Behaviour {
public:
    Probe() : label(std::exchange(next_label(), "?")) {}
    std::string label;
    std::function<void(Probe&)> on_update_do;   // extra work inside on_update
    std::function<void(Probe&)> on_destroy_do;  // and inside on_destroy

    void on_create() override { note(label + ":create"); }
    void on_enable() override { note(label + ":enable"); }
    void on_start() override { note(label + ":start"); }
    void on_update() override {
        note(label + ":update");
        if (on_update_do) on_update_do(*this);
    }
    void on_late_update() override { note(label + ":late"); }
    void on_disable() override { note(label + ":disable"); }
    void on_destroy() override {
        note(label + ":destroy");
        if (on_destroy_do) on_destroy_do(*this);
    }
    void on_quit() override { note(label + ":quit"); }

    void click() { note(label + ":OnClick"); }
    void ping(const Value& v) { note(label + ":Ping " + v.as_string()); }
    void tick() { note(label + ":Tick"); }
    void boom() { throw std::runtime_error("boom"); }

    static void describe(TypeBuilder<Probe>& b) {
        b.field("label", &Probe::label)
            .method("OnClick", &Probe::click)
            .method("Ping", &Probe::ping)
            .method("Tick", &Probe::tick)
            .method("Boom", &Probe::boom);
        for (int i = 0; i < 5; ++i) {
            b.method("InvokeTrigger_" + std::to_string(i),
                     [i](Probe& p) { note(p.label + ":InvokeTrigger_" + std::to_string(i)); });
        }
    }
};

// Updates first: lower priority runs earlier.
class EarlyProbe : public Probe {
public:
    static void describe(TypeBuilder<EarlyProbe>& b) { b.base<Probe>().priority(-5); }
};

// Probe that also records fixed steps.
class FixedProbe : public Probe {
public:
    void on_fixed_update() override { note(label + ":fixed"); }
    static void describe(TypeBuilder<FixedProbe>& b) { b.base<Probe>(); }
};

// Has no "OnClick".
class Mute : public Behaviour {
public:
    void on_update() override {}
};

// A plain component, no hooks at all.
class Marker : public Component {
public:
    int value = 0;
    static void describe(TypeBuilder<Marker>& b) { b.field("value", &Marker::value); }
};

inline void register_test_types() {
    register_type<Probe>("rt.Probe");
    register_type<EarlyProbe>("rt.EarlyProbe");
    register_type<FixedProbe>("rt.FixedProbe");
    register_type<Mute>("rt.Mute");
    register_type<Marker>("rt.Marker");
}

// Scenes built by hand, the way a content database would: objects and raw components.
class HandScenes : public SceneSource {
public:
    using Builder = std::function<std::vector<Object*>(World&)>;
    std::map<std::string, Builder, std::less<>> scenes;

    bool has_scene(std::string_view name) const override { return scenes.find(name) != scenes.end(); }
    std::vector<Object*> build_scene(World& world, std::string_view name) override {
        return scenes.find(name)->second(world);
    }
};

// A raw probe for scene builders (woken by the world after the build).
inline Probe* raw_probe(Object* o, std::string label, bool enabled = true) {
    auto* p = static_cast<Probe*>(o->add_component_raw(*type_of<Probe>(), enabled));
    p->label = std::move(label);
    return p;
}

template <class T = Probe>
T* add_probe(Object* o, std::string label) {
    next_label() = std::move(label);
    return o->add<T>();
}

class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        register_test_types();
        journal().clear();
    }
    ~EngineTest() override {
        engine.reset();
        journal().clear();
    }

    World& world() { return engine->world(); }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->frame(kStep);
    }
    size_t errors() const { return capture.count(LogLevel::Error); }
    bool logged(std::string_view text) const { return capture.contains(text); }

    static constexpr double kStep = 1.0 / 64;
    LogCapture capture;
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
};

}  // namespace rt
