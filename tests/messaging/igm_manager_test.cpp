// The in-game messaging manager's look-up and its scheduled floor-complete message.
#include <gtest/gtest.h>

#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"
#include "messaging/igm_manager.hpp"

namespace {

TEST(IGMManager, TheFloorCompleteMessageIsScheduledByKindAfterItsDelay) {
    register_game_types();
    eng::SimOptions o;
    o.files = {{"project.json", R"({"first_scene": "Menu", "tags": [], "layers": ["Default"]})"},
               {"scenes/Menu.json", R"({"roots": [{"name": "InGameMessaging", "components": [
                   {"type": "messaging.IGMManager"}]}]})"},
               {"scenes/Empty.json", R"({"roots": [{"name": "Nothing"}]})"}};
    eng::Sim sim(std::move(o));
    sim.start();
    sim.step();
    qs::IGMManager* messaging = qs::IGMManager::GetFromInGameMessaging();
    ASSERT_NE(messaging, nullptr);
    for (const bool endless : {false, true}) {
        SCOPED_TRACE(endless ? "endless" : "floor");
        messaging->RequestFloorCompleteIGM(0.5f, endless);
        EXPECT_EQ(messaging->is_invoking("OnEndlessComplete"), endless);
        EXPECT_EQ(messaging->is_invoking("OnFloorComplete"), !endless);
        sim.steps(31);
        EXPECT_TRUE(messaging->is_invoking(endless ? "OnEndlessComplete" : "OnFloorComplete"));
        sim.steps(2);
        EXPECT_FALSE(messaging->is_invoking("OnEndlessComplete") || messaging->is_invoking("OnFloorComplete"));
    }
    EXPECT_TRUE(sim.unclaimed_errors().empty());
    ASSERT_TRUE(sim.load_scene_now("Empty"));
    EXPECT_EQ(qs::IGMManager::GetFromInGameMessaging(), nullptr);
}

}  // namespace
