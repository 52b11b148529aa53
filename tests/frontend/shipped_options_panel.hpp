#pragma once
// The shipped main menu with its options panel opened by its button, as a player opens it.
#include "engine/testkit/sim.hpp"
#include "engine/world/world.hpp"

namespace qs_frontend_test {

// Loads "MainMenu", clicks "Button_Options" and lets the panel open: the panel, or null when the
// scene or the panel is missing.
inline eng::Object* OpenShippedOptionsPanel(eng::Sim& sim) {
    if (!sim.load_scene_now("MainMenu")) return nullptr;
    sim.step();
    eng::World& w = sim.world();
    w.send_message(w.find("UI Root/Options/Button_Options"), "OnClick");
    sim.steps(16);
    return w.find("UI Root/Options/Panel_Options", true);
}

}  // namespace qs_frontend_test
