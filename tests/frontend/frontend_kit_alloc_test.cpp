// A main-menu frame with an armed delay button and an idle tween listener costs no heap
// allocation: both poll every frame on every screen.
#include <gtest/gtest.h>

#include <string>

#include "app/register_types.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "engine/testkit/sim.hpp"
#include "frontend/frontend_delay_buttons.hpp"
#include "frontend/frontend_tweens.hpp"

namespace {

TEST(FrontendKitAllocations, AnArmedDelayButtonAndAnIdleTweenListenerAllocateNothing) {
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    ASSERT_TRUE(sim.load_scene_now("MainMenu"));
    eng::World& w = sim.world();
    eng::Object* button = w.find("UI Root/Options/Button_Options");
    eng::Object* dialog = w.find("UI Root/YesNoDialog");
    ASSERT_TRUE(button && dialog);
    // A new player's story greeting opens first: its save and its panel are no idle frame.
    ASSERT_TRUE(sim.step_until([&] { return w.find("Panel_IGMNode_Story") != nullptr; }, 120));
    auto* listener = dialog->add<qs::FrontendTweenerListener>();
    listener->triggeredOnTweenEnd.push_back({button->ref(), 0.5f});
    sim.steps(8);
    ASSERT_TRUE(listener->tweener) << "it watches the dialog's tween";
    auto* opener = button->get<qs::FrontendPanelEnabling>();
    opener->delay.time = 60;  // stays armed through the counted frames
    w.send_message(button, "OnClick");
    sim.steps(4);
    ASSERT_TRUE(opener->delay.IsSet());

    size_t allocations = 0;
    {
        eng::AllocationCounter counter;
        sim.steps(120);
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_TRUE(opener->delay.IsSet());
    EXPECT_LT(opener->delay.timeToTrigger, 60 - 1.8f) << "it counted down while counted";
}

}  // namespace
