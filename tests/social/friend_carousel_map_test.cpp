// The shipped map with the hub's records set: the tower the map opens on shows the friends of its
// floor beside it, and the scroll button's floor change brings that floor's friends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/render/texture.hpp"
#include "engine/testkit/sim.hpp"
#include "frontend/frontend_wireframe_tower.hpp"
#include "frontend/frontend_world_map.hpp"
#include "levels/level_progression_data.hpp"
#include "social/friends/friend_progress_button.hpp"
#include "social/friends/friend_tracker_proxy.hpp"

namespace friend_carousel_map_test {

// Makes a record in district 0 whose name is the same as its id. Tower and floor count from zero,
// and together with the district they decide beside which floor the friend appears.
std::shared_ptr<qs::FriendProgressItem> MapFriend(const std::string& id, int tower, int floor) {
    auto record = std::make_shared<qs::FriendProgressItem>(id, "fb", id);
    record->maxDistrict = 0;
    record->maxTower = tower;
    record->maxFloor = floor;
    record->ProfileImage = eng::make_asset<eng::Texture2D>(16, 16);
    return record;
}

// Reads the ids in child order. A missing carousel or an entry without a record yields a
// placeholder text, so the comparison fails with a readable list and no null pointer is followed.
std::vector<std::string> MapCarouselShows(eng::Sim& sim) {
    std::vector<std::string> ids;
    const eng::Object* carousel = sim.world().find("TowerView/Panel_FriendProgress/Scroll/Carousel", true);
    if (!carousel) return {"<no carousel>"};
    for (const eng::Object* entry : carousel->children()) {
        const qs::FriendProgressButton* button = entry->get<qs::FriendProgressButton>();
        ids.push_back(button && button->item ? button->item->playerID : "<no record>");
    }
    return ids;
}

// Goes through the shipped scene in the player's order: open the map, scroll up one floor, then
// pick another tower. Each step must replace the friends shown, not add to them.
TEST(FriendCarouselMap, TheOpenedTowerShowsItsFloorsFriendsAndAScrolledFloorItsOwn) {
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    qs::LevelProgressionData::Unlock(0, 0, 0, 0);
    qs::FriendTrackerProxy* hub = qs::FriendTrackerProxy::Instance();
    ASSERT_NE(hub, nullptr);
    // Set before the scene loads, so the records are there when the tower view first fills. Di and
    // Ed stand between Bo and Cy on purpose: the result "Bo", "Cy" shows both the filtering and
    // that list order is kept.
    hub->friendList = {MapFriend("Bo", 0, 0), MapFriend("Di", 0, 1), MapFriend("Ed", 1, 0), MapFriend("Cy", 0, 0)};

    ASSERT_TRUE(sim.load_scene_now("MapScreen"));
    sim.steps(4);
    const eng::Object* towerObject = sim.world().find("TowerView/WireframeTower_Lighthouse");
    ASSERT_NE(towerObject, nullptr) << "the map opens on the Lighthouse";
    const auto* tower = towerObject->get<qs::FrontendWireframeTower>();
    ASSERT_EQ(tower->selectedFloor, 0);
    EXPECT_EQ(MapCarouselShows(sim), (std::vector<std::string>{"Bo", "Cy"}));

    eng::Object* up = sim.world().find("TowerView/Panel_Tower/Button_ScrollUp");
    ASSERT_NE(up, nullptr);
    // A press is a pair of messages, true for down and false for up. One frame later the selected
    // floor must have gone from 0 to 1.
    sim.world().send_message(up, "OnPress", eng::Value(true));
    sim.world().send_message(up, "OnPress", eng::Value(false));
    sim.step();
    ASSERT_EQ(tower->selectedFloor, 1);
    EXPECT_EQ(MapCarouselShows(sim), (std::vector<std::string>{"Di"}));

    // Checks again after 60 more frames, so that a late refresh which doubled or dropped Di would
    // be caught.
    sim.steps(60);
    EXPECT_EQ(MapCarouselShows(sim), (std::vector<std::string>{"Di"})) << "settled";

    // Another tower of the district, opened on its first floor.
    const auto* camera = sim.world().find("MapCamera")->get<qs::FrontendMapCameraController>();
    // The click waits until the camera has come to rest, for at most 4 * 64 = 256 frames.
    ASSERT_TRUE(sim.step_until([&] { return camera->IsDoneSlerping(); }, 4 * 64));
    sim.world().send_message(sim.world().find("District_Harbour/Tower_Warehouse"), "OnClick");
    sim.step();
    // Confirms that the click really selected the warehouse. Ed, at tower 1 and floor 0, then
    // shows that the floor went back to the first one along with the change of tower.
    ASSERT_EQ(camera->currentTowerHighlight.get(), sim.world().find("District_Harbour/Tower_Warehouse"));
    EXPECT_EQ(MapCarouselShows(sim), (std::vector<std::string>{"Ed"}));
    // Errors logged along the way would not stop the steps above, so they are checked at the end.
    EXPECT_THAT(sim.unclaimed_errors(), ::testing::IsEmpty());
}

}  // namespace friend_carousel_map_test
