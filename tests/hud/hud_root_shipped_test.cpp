// The shipped HUD on the first floor (0, 0, 0): the hub is wired to its read-outs, hides the
// widgets in cinematic mode and tells its machine once when the floor's time runs out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/singleton.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/tween.hpp"
#include "engine/ui/widgets.hpp"
#include "hud/hud_time_display_modifier.hpp"
#include "hud/hud_updates.hpp"
#include "levels/cinematic_mode.hpp"
#include "levels/level_manager.hpp"
#include "tests/hud/shipped_floor.hpp"

namespace {

// Enters the floor as a player would, checks the hub's references, then drives cinematic mode and
// the floor timer by hand and watches how the HUD reacts.
TEST(ShippedHudRoot, TheFirstFloorsHudReadsTheScoreAndTimeHidesInCinematicModeAndFailsOnTimeOut) {
    eng::Sim sim(hud_test::ShippedContent());
    ASSERT_TRUE(hud_test::EnterShippedFloor(sim, 0, 0, 0, "Lighthouse_Floor1"));
    qs::LevelManager* level = qs::LevelManager::Instance();
    qs::HUDUpdates* hud = nullptr;
    // The condition looks the hub up again on each step and keeps the pointer, since the HUD may
    // not exist yet. It must also have started before its labels are read.
    ASSERT_TRUE(sim.step_until([&] { return (hud = sim.world().find_first<qs::HUDUpdates>()) && hud->started(); }, 8));
    ASSERT_EQ(hud, sim.world().find("UI Root(Clone)")->get<qs::HUDUpdates>());
    ASSERT_NE(hud->ScoreLabel.get(), nullptr);
    ASSERT_NE(hud->TimeLbl.get(), nullptr);
    ASSERT_NE(hud->NextSectionButton.get(), nullptr);
    ASSERT_NE(hud->AttemptReviveObject.get(), nullptr);
    // The warning component sits on the time label's own object, so it is reached through the
    // label.
    const auto* warning = hud->TimeLbl->object().get<qs::HUDTimeDisplayModifier>();
    ASSERT_NE(warning, nullptr);
    ASSERT_EQ(warning->tweeners.size(), 1u);
    EXPECT_NE(warning->tweeners[0].get(), nullptr) << "the label's pulse";
    EXPECT_NE(warning->timeRunningOutSound.get(), nullptr);
    eng::fsm::Fsm* machine = hud->fsm.get();
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(hud->ScoreLabel->text(), "0");
    ASSERT_TRUE(sim.step_until([&] { return hud->TimeObject->active_self(); }, 4 * 64));
    // The label shows whole seconds rounded down: 89.7 remaining reads 89.
    EXPECT_EQ(hud->TimeLbl->text(), std::to_string(int(level->LevelTime().ActiveTimer()->GetTimeRemaining())));

    eng::Object* widgets = sim.world().find("UI Root(Clone)/Panel_HUD_Widgets", true);
    ASSERT_NE(widgets, nullptr);
    qs::CinematicMode& mode = qs::Singleton<qs::CinematicMode>::Instance();
    // The floor opens in cinematic mode, which hides the widgets. Waiting for it to end gives a
    // known state before the test switches the mode itself.
    ASSERT_TRUE(sim.step_until([&] { return !mode.IsActive(); }, 10 * 64)) << "the floor comes into play";
    sim.step();
    EXPECT_TRUE(widgets->active_self());
    mode.SetCinematicMode(true, &sim);
    sim.step();
    EXPECT_FALSE(widgets->active_self());
    mode.SetCinematicMode(false, &sim);
    sim.step();
    EXPECT_TRUE(widgets->active_self());

    // The floor's time runs out in play; the failure then leaves the floor, HUD and all.
    level->LevelTime().ActiveTimer()->SetExpiryTime(0.5f);
    // The timer was just cut to half a second. It must also be unpaused, or it would not run out.
    level->LevelTime().SetPauseTimeinLevel(false);
    // The raw machine pointer may outlive its object once the floor is left. This handle is
    // checked for null before the pointer is read again.
    eng::Ref<eng::fsm::Fsm> kept(machine);
    ASSERT_TRUE(sim.step_until([&] { return level->FailedByTimeOut(); }, 2 * 64))
        << "the HUD's machine fails the floor";
    ASSERT_NE(kept.get(), nullptr);
    const std::vector<std::string>& history = machine->history();
    // Expired time stays expired on later frames, so the count of 1 shows that the hub sends the
    // event once and does not repeat it.
    EXPECT_EQ(std::count(history.begin(), history.end(), "event:FailTimeout"), 1);
    EXPECT_EQ(machine->current_state(), "TimedOut");
    // The failure puts the game back into cinematic mode, which the test had switched off above.
    EXPECT_TRUE(mode.IsActive());
}

}  // namespace
