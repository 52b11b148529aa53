// The shipped main menu's notification queue: a level-up opens its panel, its done button closes
// it and the next one opens on the following frame; its back button presses again the last
// remembered navigation button.
#include <gtest/gtest.h>

#include <string>

#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"
#include "frontend/frontend_notifications.hpp"
#include "frontend/frontend_selector.hpp"

namespace {

TEST(ShippedNotificationQueue, LevelUpsOpenOneAtATimeAndTheBackButtonRepeatsTheLastPress) {
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    ASSERT_TRUE(sim.load_scene_now("MainMenu"));
    sim.step();
    eng::World& w = sim.world();
    qs::FrontendNotificationQueue* queue = qs::FrontendNotificationQueue::GetFromNotificationQueue();
    ASSERT_NE(queue, nullptr);
    // The experience record finds the button by name alone.
    eng::Object* levelUp = w.find("Button_LevelUp");
    eng::Object* panel = w.find("UI Root/NotificationQueue/Panel_LevelUp", true);
    ASSERT_TRUE(levelUp && panel);
    eng::Object* done = panel->find_child("Button_LevelUpDone");
    ASSERT_NE(done, nullptr);
    EXPECT_FALSE(panel->active_self());

    queue->AddNotificationTriggeredOnClick(levelUp);
    queue->AddNotificationTriggeredOnClick(levelUp);
    EXPECT_TRUE(panel->active_self());
    EXPECT_EQ(queue->OutstandingNotifications(), 1);
    sim.steps(10);
    w.send_message(done, "OnClick");
    ASSERT_TRUE(sim.step_until([&] { return !panel->active_self(); }, 64));
    EXPECT_FALSE(queue->IsNotificationOnScreen());
    sim.step();
    EXPECT_TRUE(panel->active_self()) << "the second level-up opens on the next frame";
    EXPECT_EQ(queue->OutstandingNotifications(), 0);
    w.send_message(done, "OnClick");
    ASSERT_TRUE(sim.step_until([&] { return !panel->active_self(); }, 64));
    sim.steps(5);
    EXPECT_FALSE(panel->active_self());
    EXPECT_FALSE(queue->IsNotificationOnScreen());

    // The character screen's navigation buttons are remembered by the menu's tracker, which the
    // back button presses again.
    auto* tracker = w.find("UI Root/NotificationQueue/BackLocationTracker")->get<qs::FrontendBackLocationTracker>();
    eng::Object* back = w.find("UI Root/NotificationQueue/Button_Back");
    ASSERT_TRUE(tracker && back);
    for (const char* path : {"Panel_Character/Button_Challenges", "Panel_Character/Button_Map"}) {
        SCOPED_TRACE(path);
        eng::Object* nav = w.find(std::string("UI Root/MenuScreens/") + path);
        ASSERT_NE(nav, nullptr);
        nav->get<qs::FrontendBackLocationSave>()->OnClick();
        EXPECT_EQ(tracker->lastPressedButton.get(), nav);
    }
    tracker->lastPressedButton = eng::Ref<eng::Object>(levelUp);
    w.send_message(back, "OnClick");
    sim.steps(6);
    EXPECT_FALSE(panel->active_self());
    ASSERT_TRUE(sim.step_until([&] { return panel->active_self(); }, 64));
    EXPECT_FALSE(queue->IsNotificationOnScreen()) << "a press outside the queue leaves it free";
}

}  // namespace
