#pragma once
// A small project for the remaster fix components: empty scenes by the names the fixes look
// for, the UI layer, and the box shader unless a test leaves it out. Each fix is added to a
// persistent host, as the boot would.
#include <map>
#include <string>

#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/world/world.hpp"
#include "tests/remaster/remaster_sim.hpp"

namespace remaster_fix_test {

constexpr int kUiLayer = 5;

inline std::map<std::string, std::string> FixProject(bool withBoxShader = true) {
    std::string shaders =
        withBoxShader ? R"({"name": "Unlit/RV Transparent Colored", "properties": ["_MainTex"]})" : "";
    return {
        {"project.json",
         R"({"first_scene": "Boot", "layers": ["Default", "", "", "", "", "UI"], "shaders": [)" + shaders + "]}"},
        {"scenes/Boot.json", R"({"roots": []})"},
        {"scenes/TitleScreen.json", R"({"roots": []})"},
        {"scenes/MainMenu.json", R"({"roots": []})"},
        {"scenes/Floor.json", R"({"roots": []})"},
    };
}

inline eng::SimOptions FixOptions(int width = 1280, int height = 720, bool withBoxShader = true) {
    register_game_types();
    eng::SimOptions o;
    o.screen = {width, height};
    o.files = FixProject(withBoxShader);
    return o;
}

template <class Fix>
Fix* AddFix(eng::Sim& sim) {
    eng::Object* host = sim.world().create_object("QuellstarRemaster");
    sim.world().mark_persistent(host);
    return host->add<Fix>();
}

inline eng::Object* Child(eng::Sim& sim, const char* name, eng::Object* parent, eng::Vec3 pos = {}) {
    eng::Object* o = sim.world().create_object(name, parent);
    o->set_local_position(pos);
    return o;
}

inline int CountLines(const eng::Sim& sim, std::string_view text) { return int(remaster_test::CountLines(sim, text)); }

}  // namespace remaster_fix_test
