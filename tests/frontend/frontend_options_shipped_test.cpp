// The shipped options panel: its audio checkboxes, version label and debug buttons.
#include <gtest/gtest.h>

#include <string>

#include "app/register_types.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_debug_tools.hpp"
#include "frontend/frontend_scene_widgets.hpp"
#include "levels/audio_manager.hpp"
#include "tests/frontend/shipped_options_panel.hpp"

namespace {

TEST(ShippedOptionsPanel, TheMusicCheckboxSavesItsSwitchAndTheLabelShowsTheVersion) {
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    // The helper opens the panel in the simulation it is given and may return null, so the result
    // is checked before use.
    eng::Object* panel = qs_frontend_test::OpenShippedOptionsPanel(sim);
    ASSERT_TRUE(panel && panel->active_self());
    eng::World& w = sim.world();

    eng::Object* music = panel->find_child("Toggle_Music");
    eng::Object* sfx = panel->find_child("Toggle_SFX");
    ASSERT_TRUE(music && sfx);
    ASSERT_NE(music->get<qs::FrontendAudioToggler>(), nullptr);
    // Both checkboxes share one component type, and its type field decides which setting a click
    // changes.
    EXPECT_EQ(sfx->get<qs::FrontendAudioToggler>()->type, qs::FrontendAudioToggler::Which::SFX);
    auto* box = music->get<eng::ui::Toggle>();
    EXPECT_TRUE(box->value());
    w.send_message(music, "OnClick");
    EXPECT_FALSE(box->value());
    // The default of -1 tells a saved "off", which is 0, from a setting that was never written.
    EXPECT_EQ(sim.prefs().get_int("MusicSoundOn", -1), 0);

    eng::Object* version = panel->find_child("Label_Version");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->get<eng::ui::Label>()->visible_text(), "v1.0");

    // The debug buttons are looked up but not pressed, since pressing them would change the saved
    // state. A renamed or removed button fails under its own name.
    eng::Object* debug = panel->find_child("Panel_Debug");
    for (const char* name :
         {"Button_DebugClearAllState", "Button_DebugClearMoney", "Button_DebugCompleteUX", "Button_DebugForceSave",
          "Button_DebugUnlockAllLevels", "Button_DebugResetAllLevels", "Button_DebugThreeStarAllLevels"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(debug->find_child(name), nullptr);
    }
}

}  // namespace
