// The profile's per-frame work allocates nothing once it is running: expiry checks, cooldowns,
// countdowns, the repeating tattoo timer and the stamina refill step with its labels.
#include <gtest/gtest.h>

#include "engine/testkit/alloc_counter.hpp"
#include "engine/ui/widgets.hpp"
#include "levels/level_manager.hpp"
#include "profile/stamina_bridge.hpp"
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

TEST(ProfileFrame, StaminaFramesWithNothingDueAllocateAndStoreNothing) {
    profile_test::ProfileSim ps;
    qs::StaminaBridge& bridge = *qs::StaminaBridge::Instance();
    // Both modes one point short, refilling, an interval far off.
    for (qs::Mode mode : {qs::Mode::Story, qs::Mode::Arcade}) {
        auto& c = bridge.GetStaminaContainerByMode(mode);
        c.staminaRegenerator->timeBetweenRegen = c.staminaRegenerator->TimeBetweenRegen = 3600;
        c.staminaSaveData->ReduceStaminaBy(1);
        c.staminaRegenerator->SetRegenStartTime(ps.sim().wall().utc_now());
    }
    eng::Object* hud = ps.sim().world().create_object("StaminaHud");
    hud->add<eng::ui::Label>();
    hud->add<qs::StaminaLabel>();
    hud->add<qs::StaminaUpdater>();
    eng::Object* timer = ps.sim().world().create_object("StaminaTimer");
    auto* timerText = timer->add<eng::ui::Label>();
    timer->add<qs::StaminaRegenTimeRemainingLabel>();
    ps.sim().steps(8);

    const int saves = ps.sim().prefs().save_count();
    size_t allocations = 0;
    {
        eng::AllocationCounter counter;
        ps.sim().steps(128);
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(ps.sim().prefs().save_count(), saves);
    EXPECT_EQ(bridge.GetCurrentStamina(qs::Mode::Story), 4);
    EXPECT_TRUE(bridge.GetStaminaRegenerator().isRegenerating);
    EXPECT_EQ(timerText->text().substr(0, 3), "59:");  // the label did run
}

}  // namespace
