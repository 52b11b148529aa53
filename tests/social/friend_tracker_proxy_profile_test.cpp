// The friends hub against the profile and the level manager: the local record copies the game's
// own progress, and the endless save never lowers the lifetime best the service keeps.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "levels/level_manager.hpp"
#include "social/friends/friend_tracker_proxy.hpp"
#include "tests/profile/profile_fixture.hpp"
#include "tests/social/friend_tracker_proxy_recorders.hpp"

namespace {

using qs::FriendProgressItem;
using qs::FriendTrackerProxy;

// Puts a recording saver in the hub's lifetime slot, so a test can read the body of each save
// without a server.
struct FtpProfileRig {
    FtpProfileRig() {
        // The recorder types are registered before one of them is added to the hub's object.
        ftp_test::RegisterRecorders();
        hub = FriendTrackerProxy::Instance();
        if (!hub) return;
        auto* saver = hub->object().add<ftp_test::RecordingSaver>();
        saver->kind = "lifetime";
        // Sets the live instance directly instead of a factory, because this hub comes from the
        // profile's simulation and is already there.
        hub->ProgressSaverInstance = eng::Ref<qs::ProgressSaverInterface>(saver);
        lifetime = saver;
    }

    profile_test::ProfileSim ps;
    FriendTrackerProxy* hub = nullptr;
    ftp_test::RecordingSaver* lifetime = nullptr;
};

// The four expected values, 14, 1, 2 and 3, all differ, so a field filled from the wrong source
// would be noticed.
TEST(FriendTrackerProxyProfile, TheLocalRecordTakesTheProfilesBestStreetAndTheLatestCompletedFloor) {
    FtpProfileRig rig;
    ASSERT_NE(rig.hub, nullptr);
    qs::LevelManager* levels = qs::LevelManager::Instance();
    ASSERT_NE(levels, nullptr);
    rig.ps.profile().SetEndlessHighestLevel(14);
    levels->SetLatestCompletedLevelData(1, 2, 3);
    int raised = 0;
    // The bool adds 1 only when the record raised is the local player's, so the final count of 1
    // means exactly one such notice.
    rig.hub->OnFriendLoaded.add([&](std::shared_ptr<FriendProgressItem> r) { raised += rig.hub->IsLocalPlayer(r); });
    const std::shared_ptr<FriendProgressItem> local = rig.hub->GetLocalUser();
    rig.hub->RefreshLocalProgress(local);
    EXPECT_EQ(local->maxEndless, 14);
    EXPECT_EQ(local->maxDistrict, 1);
    EXPECT_EQ(local->maxTower, 2);
    EXPECT_EQ(local->maxFloor, 3);
    EXPECT_EQ(raised, 1);
}

// With a best of 9, finishing street 5 still posts 9; with a best of 4 it posts 5.
TEST(FriendTrackerProxyProfile, TheEndlessSavePostsTheBetterOfTheStreetAndTheLifetimeBest) {
    struct Row {
        int best, street;
        const char* posted;
    };
    for (const Row& row : {Row{9, 5, R"("MaxEndless":"9")"}, Row{4, 5, R"("MaxEndless":"5")"}}) {
        SCOPED_TRACE(row.posted);
        // A new rig for each row starts with an empty list of bodies, which the size check of 1
        // relies on.
        FtpProfileRig rig;
        ASSERT_NE(rig.hub, nullptr);
        rig.ps.profile().SetEndlessHighestLevel(row.best);
        // The body is read straight after this call with no step between, so the save must reach
        // the saver before the call returns.
        rig.hub->SaveEndlessProgress(row.street);
        ASSERT_EQ(rig.lifetime->bodies.size(), 1u);
        EXPECT_NE(rig.lifetime->bodies[0].find(row.posted), std::string::npos) << rig.lifetime->bodies[0];
    }
}

}  // namespace
