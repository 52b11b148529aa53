// The HUD's value updater is the score manager's way to the HUD while it is enabled, and lets go
// when destroyed, unless another has taken its place.
#include <gtest/gtest.h>

#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"
#include "goals/score_manager.hpp"
#include "hud/hud_values_updater.hpp"

namespace {

TEST(HudValuesUpdater, TheLastEnabledUpdaterIsRegisteredUntilItIsDestroyed) {
    register_game_types();
    eng::Sim sim;
    qs::ScoreManager* scores = sim.world().create_object("Score")->add<qs::ScoreManager>();
    auto* first = sim.world().create_object("HUD A")->add<qs::HUDValuesUpdater>();
    EXPECT_EQ(scores->hudUpdater.get(), first);
    auto* second = sim.world().create_object("HUD B")->add<qs::HUDValuesUpdater>();
    EXPECT_EQ(scores->hudUpdater.get(), second);

    sim.world().destroy_now(&first->object());
    EXPECT_EQ(scores->hudUpdater.get(), second) << "a replaced updater cleared its successor";
    sim.world().destroy_now(&second->object());
    EXPECT_EQ(scores->hudUpdater.get(), nullptr);

    // Gone before the updater: destroying it makes no score manager.
    auto* last = sim.world().create_object("HUD C")->add<qs::HUDValuesUpdater>();
    sim.world().destroy_now(&scores->object());
    sim.world().destroy_now(&last->object());
    EXPECT_EQ(sim.world().find_first<qs::ScoreManager>(true), nullptr);
}

}  // namespace
