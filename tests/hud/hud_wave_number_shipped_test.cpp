// The shipped first floor's wave number: the HUD's label reads the wave the level
// manager's binder counts, 1 in the first wave and 2 once the second is built.
#include <gtest/gtest.h>

#include <string>

#include "engine/testkit/sim.hpp"
#include "engine/ui/widgets.hpp"
#include "levels/level_manager.hpp"
#include "tests/hud/shipped_floor.hpp"

namespace {

TEST(ShippedWaveNumber, TheFirstFloorsLabelReadsOneInTheFirstWaveAndCountsUp) {
    eng::Sim sim(hud_test::ShippedContent());
    ASSERT_TRUE(hud_test::EnterShippedFloor(sim, 0, 0, 0, "Lighthouse_Floor1"));

    eng::Object* shown = nullptr;
    ASSERT_TRUE(
        sim.step_until([&] { return (shown = sim.world().find("UI Root(Clone)/HUD_WaveNumber")) != nullptr; }, 8));
    const eng::ui::Label* label = shown->get<eng::ui::Label>();
    ASSERT_NE(label, nullptr);
    qs::LevelManager* level = qs::LevelManager::Instance();
    ASSERT_TRUE(sim.step_until([&] { return level->GetWaveNumberFromBinder() == 1; }, 4 * 64));
    sim.step();
    EXPECT_EQ(label->text(), "1");

    // Right taps, as the first floor is won, until the second wave is built.
    int taps = 0;
    while (level->GetWaveNumberFromBinder() < 2 && taps < 40) {
        sim.touch_down(0, 900, 360);
        sim.steps(4);
        sim.touch_up(0);
        sim.steps(30);
        ++taps;
        if (level->GetWaveNumberFromBinder() < 2) {
            ASSERT_EQ(label->text(), "1") << "after " << taps << " taps";
        }
    }
    ASSERT_EQ(level->GetWaveNumberFromBinder(), 2) << "after " << taps << " taps";
    sim.step();
    EXPECT_EQ(label->text(), "2");
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace
