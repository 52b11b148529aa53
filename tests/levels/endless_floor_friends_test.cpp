// The shipped endless run with a friend in the hub: completing the street that was the friend's
// best this week brings up the passed-friend panel with their first name and picture.
#include <gtest/gtest.h>

#include <memory>

#include "engine/content/make_asset.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/world.hpp"
#include "levels/level_manager.hpp"
#include "social/friends/friend_tracker_proxy.hpp"
#include "tests/levels/boss_floor_fixture.hpp"

namespace endless_friends_test {

// Fights a real first wave with one friend planted in the hub, then compares what the panel shows
// with that friend's data.
TEST(EndlessFloorFriends, CompletingStreetOneWithAFriendWhoseWeeklyBestIsOneShowsThePassedFriendPanel) {
    boss_floor_test::BossFloorRun run;
    ASSERT_TRUE(run.BootToTitle());
    eng::Sim& sim = run.sim();
    qs::LevelManager* level = qs::LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    // The last argument asks for the endless run, so the scene awaited next is Endless_Floor.
    level->LoadLevel(0, 0, 0, true);
    ASSERT_TRUE(sim.step_until([&] { return sim.logged("scene \"Endless_Floor\" loaded"); }, 64 * 10));
    ASSERT_TRUE(sim.step_until([&] { return sim.logged("scene \"Scenery_Docks\" loaded"); }, 64 * 2));
    sim.steps(2);

    qs::FriendTrackerProxy* hub = qs::FriendTrackerProxy::Instance();
    ASSERT_NE(hub, nullptr);
    auto rival = std::make_shared<qs::FriendProgressItem>("777", "fb", "Ann Lee");
    // The two bests differ on purpose: a panel that comes up after street 1 must have gone by the
    // weekly value, not by the 4.
    rival->weeklyEndless = 1;
    rival->maxEndless = 4;
    rival->ProfileImage = eng::make_asset<eng::Texture2D>(8, 8);
    // Replaces the whole list, so no other friend can be the one shown, and does so before the
    // first wave ends.
    hub->friendList = {rival};

    eng::Object* panel = sim.world().find("Panel_PassedFriend", true);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->active_in_hierarchy()) << "hidden while running";
    // Holds -1 until a wave completes. Only the first completion is stored, so a later one cannot
    // hide which street brought up the panel.
    int completedStreet = -1;
    level->WaveCompleted.add([&] {
        if (completedStreet < 0) completedStreet = level->GetWaveNumberFromBinder();
    });

    ASSERT_TRUE(run.FightUntil([&] { return panel->active_in_hierarchy(); }, 40));
    EXPECT_EQ(completedStreet, 1) << "shown as street 1 completed";
    eng::Object* name = panel->find_child("Label_FriendName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->get<eng::ui::Label>()->text(), "Ann");
    eng::Object* picture = panel->find_child("IMG_FRIEND");
    ASSERT_NE(picture, nullptr);
    // Compares pointers: the panel must show the very texture the friend holds, not one that looks
    // like it.
    EXPECT_EQ(picture->get<eng::ui::Image>()->texture(), rival->ProfileImage.get());
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace endless_friends_test
