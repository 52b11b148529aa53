// The profile's per-frame work allocates nothing once it is running: expiry checks, cooldowns,
// countdowns and the repeating tattoo timer.
#include <gtest/gtest.h>

#include "engine/testkit/alloc_counter.hpp"
#include "levels/level_manager.hpp"
#include "tests/profile/profile_fixture.hpp"

namespace {

using CP = qs::CustomisationPlayer;

TEST(ProfileFrame, SteadyFramesAllocateNothing) {
    profile_test::ProfileSim ps;
    CP& p = ps.profile();
    const eng::DateTime now = ps.sim().wall().utc_now();
    auto lasting = std::make_shared<CP::TimeBasedUpgrade>();
    lasting->expireTime = now.add_seconds(3600);
    p.timeBasedUpgrades = {lasting};
    auto tattoo = std::make_shared<CP::OwnedTattooItem>(2);
    tattoo->ApplyPerk(lasting, 0);
    p.ownedTattoos().push_back(tattoo);
    p.weaponCooldowns() = {std::make_shared<CP::WeaponCooldown>("RPG", 0, 100.0f)};
    auto countdown = std::make_shared<CP::CountdownUpgrade>();
    countdown->secondsRemaining = 100;
    p.temporaryUpgrades = {countdown};
    p.temporaryUpgradeLoadout = {countdown};
    p.Init();
    ps.sim().steps(400);  // past the first timer call, every list at its size

    size_t allocations = 0;
    {
        eng::AllocationCounter counter;
        ps.sim().steps(128);
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_LT(countdown->secondsRemaining, 100.0f);  // the work did run
    EXPECT_LT(p.weaponCooldowns()[0]->cooldownRemaining, 100.0f);
}

}  // namespace
