// The shipped main menu's kit: its options button opens the options panel after its delay, its
// failure panels open on their events, and its yes/no dialog answers through its buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/tween.hpp"
#include "frontend/frontend_delay_buttons.hpp"
#include "frontend/frontend_dialog.hpp"
#include "frontend/frontend_failure_panels.hpp"
#include "frontend/frontend_gold_failure_panel.hpp"

namespace {

// Loads the real main menu and drives three of its parts in turn, checking the state before and
// after each trigger so that a panel already open cannot pass. Clicks go through send_message by
// name, as a handler bound in the scene would receive them, while the failure panels are opened
// through their static Display calls.
TEST(ShippedFrontendKit, TheMainMenusOptionsPanelsAndDialogWork) {
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    ASSERT_TRUE(sim.load_scene_now("MainMenu"));
    sim.step();
    eng::World& w = sim.world();
    eng::Object* button = w.find("UI Root/Options/Button_Options");
    eng::Object* options = w.find("UI Root/Options/Panel_Options", true);
    ASSERT_TRUE(button && options);
    ASSERT_NE(options->find_child("Panel_Debug"), nullptr);
    auto* opener = button->get<qs::FrontendPanelEnabling>();
    ASSERT_NE(opener, nullptr);
    EXPECT_EQ(opener->action, qs::FrontendPanelEnabling::Action::Toggle);
    EXPECT_FALSE(options->active_self());
    w.send_message(button, "OnClick");
    // With 64 steps to the second, twelve steps still lie inside the opener's delay and the
    // thirteenth, at about 0.203 s, ends it. Changing the delay in the scene moves this boundary.
    sim.steps(12);  // 0.1875 s
    EXPECT_FALSE(options->active_self());
    sim.step();
    EXPECT_TRUE(options->active_self());

    for (const char* panel : {"Panel_CoinFailure", "Panel_GoldFailure"}) {
        SCOPED_TRACE(panel);
        eng::Object* window = w.find(std::string("UI Root/FailurePanels/") + panel + "/Window", true);
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(window->active_self());
        // The std::string makes this compare the text; two plain char pointers would compare
        // addresses.
        if (std::string(panel) == "Panel_CoinFailure")
            qs::FrontendCoinFailurePanel::Display();
        else
            qs::FrontendGoldFailurePanel::Display();
        EXPECT_TRUE(window->active_self());
    }

    eng::Object* dialog = w.find("UI Root/YesNoDialog");
    ASSERT_NE(dialog, nullptr);
    auto* modal = dialog->get<qs::FrontendOverrideWarningModal>();
    ASSERT_NE(modal, nullptr);
    std::vector<bool> answers;
    // The callback holds answers by reference, so the vector has to outlive both button presses
    // below.
    modal->TriggerModalDialogue("Overwrite?", [&](bool r) { answers.push_back(r); });
    sim.steps(32);
    EXPECT_EQ(dialog->local_scale().x, 1.0f) << "the dialog's tween has shown it";
    // One dialogue is answered twice: NO reports false, then YES still reports true through the
    // same callback.
    w.send_message(dialog->find_child("Button_NO"), "OnClick");
    w.send_message(dialog->find_child("Button_YES"), "OnClick");
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

}  // namespace
