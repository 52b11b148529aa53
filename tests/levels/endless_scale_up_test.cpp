// The endless run's enemies grow stronger every few waves, times the player's strength perk.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "enemies/enemy_scale_up_manager.hpp"
#include "engine/testkit/sim.hpp"
#include "levels/endless_enemy_scale_up_monitor.hpp"
#include "levels/structural_flow_parameters.hpp"
#include "levels/wave_flow_parameters.hpp"
#include "profile/customisation_player.hpp"
#include "tests/levels/level_fixture.hpp"

namespace {

using CP = qs::CustomisationPlayer;

// Health and damage both follow perk × (1 + step × completed groups of five waves). With a health
// step of 0.1 and a perk of 1.5, five waves give 1.5 × 1.1 = 1.65. The checks at 4 and 9 waves pin
// down that nothing changes between two multiples of five.
TEST(EndlessEnemyScaleUp, EveryFifthWaveStrengthensTheEnemiesTimesThePerk) {
    struct Case {
        float perk;
        std::vector<std::pair<int, float>> healthAfterWaves;  // (waves, health sent)
    } cases[] = {{0, {{0, 1.0f}, {4, 1.0f}, {5, 1.1f}, {9, 1.1f}, {10, 1.2f}}}, {1.5f, {{0, 1.5f}, {5, 1.65f}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.perk);
        level_test::LevelSetup setup;
        setup.files["scenes/MainMenu.json"] = R"({"roots": [{"name": "CustomisationPlayerState", "components": [
            {"type": "profile.CustomisationPlayer"}]}]})";
        auto sim = level_test::start(setup);
        sim->step();
        // A perk of 0 means that no upgrade is held at all, in which case the base multiplier is
        // 1, not 0.
        if (c.perk > 0) {
            auto strength = std::make_shared<CP::MultiplierUpgrade>();
            strength->toWhat = qs::profile::MultiplierToWhat::ThugPower;
            strength->multiplier = c.perk;
            auto held = std::make_shared<CP::TemporaryUpgrade>();
            held->upgrade = strength;
            held->numOfLimit = held->originalLimit = 1;
            CP::GetPersistentInstance()->temporaryUpgradeLoadout = {held};
        }
        auto* monitor = sim->world().create_object("Scale")->add<qs::EndlessEnemyScaleUpMonitor>();
        monitor->SetHealthStep(0.1f);
        monitor->SetDamageStep(0.2f);
        monitor->SetWaveStep(5);
        sim->step();
        qs::EnemyScaleUpManager* manager = qs::EnemyScaleUpManager::Instance();
        ASSERT_NE(manager, nullptr);
        qs::FlowToLinearWaveParameters wave;
        qs::FlowToDelayParameters delay;
        // Carries over from one check to the next, so the wave counts of a case must ascend: going
        // from 5 to 9 plays four more.
        int played = 0;
        for (const auto& [waves, health] : c.healthAfterWaves) {
            for (; played < waves; ++played) {
                monitor->OnEndlessWaveComplete(&delay);  // steps other than waves never count
                monitor->OnEndlessWaveComplete(&wave);
            }
            SCOPED_TRACE(waves);
            EXPECT_NEAR(manager->CurrentScaleUp().healthMultiplier, health, 1e-5f);
        }
        const float m = c.perk > 0 ? c.perk : 1;
        // The integer division drops an unfinished group of five. The first case ends on 10 waves,
        // so damage is 1 × (1 + 0.2 × 2) = 1.4; the second ends on 5, giving 1.5 × 1.2 = 1.8.
        const float steps = float(played / 5);
        EXPECT_NEAR(manager->CurrentScaleUp().damageMultiplier, m * (1 + 0.2f * steps), 1e-5f);
    }
}

}  // namespace
