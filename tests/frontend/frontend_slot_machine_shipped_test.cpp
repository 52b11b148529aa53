// The shipped main menu's slot machine: the first opening shows the free attempts, a swipe down
// the handle spins and pays once, and a restart on the same preferences keeps what it left.
#include <gtest/gtest.h>

#include <string>

#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_slot_machine.hpp"
#include "frontend/frontend_slot_reel.hpp"
#include "frontend/slot_machine_state.hpp"
#include "profile/customisation_player.hpp"

namespace {

// Plays the real main menu twice, the second time on the preferences the first one left. Each
// instance owns a simulation, puts the stored string in place, loads the scene and clicks the slot
// machine's button, so making one counts as one opening. The test swipes the handle, waits for the
// result panel, compares the profile's gains with the screen's saved totals, and carries the
// stored string over to the next instance. Constructing with an empty string leaves the preference
// unset, as on a first start.
struct ShippedSlotMenu {
    eng::Sim sim{{.content = std::string(QS_SOURCE_DIR) + "/content"}};
    eng::Object* panel = nullptr;

    explicit ShippedSlotMenu(const std::string& stored) {
        if (!stored.empty()) sim.prefs().set_string("SlotMachineData", stored);
        EXPECT_TRUE(sim.load_scene_now("MainMenu"));
        sim.step();
        sim.world().send_message(sim.world().find("Button_SlotMachine", true), "OnClick");
        sim.steps(2);
        panel = sim.world().find("Panel_SlotMachine", true);
    }
    std::string Attempts() const {
        // A missing label gives a readable text, so the comparison fails with a clear message
        // instead of a crash.
        const eng::Object* label = panel->find_child("Label_SlotAttempts");
        return label ? label->get<eng::ui::Label>()->visible_text() : "(no label)";
    }
    eng::Object* Result() const { return panel->find_child("Panel_SlotResult"); }
    qs::FrontendSlotMachine& Screen() const { return *panel->get<qs::FrontendSlotMachine>(); }
    // A touch down, a move and a lift down the handle's length.
    void SwipeHandle() {
        eng::Object* handle = panel->find_child("SlotMachineHandle");
        const eng::Camera* camera = handle->get<qs::FrontendSlotHandle>()->guiCamera.get();
        ASSERT_NE(camera, nullptr);
        // The ends are given in the handle's own space and turned into screen points by its
        // camera, so the swipe follows the handle wherever the scene puts it.
        const eng::Vec3 top = camera->world_to_screen(handle->transform_point({0, 1.2f, 0}));
        const eng::Vec3 bottom = camera->world_to_screen(handle->transform_point({0, -1.2f, 0}));
        sim.touch_down(0, top.x, top.y);
        // Each touch phase gets a frame of its own, so the input sees a press, a move and a lift
        // one after another.
        sim.step();
        sim.touch_move(0, bottom.x, bottom.y);
        sim.step();
        sim.touch_up(0);
        sim.step();
    }
};

TEST(ShippedSlotMachine, SpinsFromTheHandlePaysOnceAndKeepsItsStateOverARestart) {
    register_game_types();
    // These outlive the block below, whose end destroys the first simulation before the second one
    // starts.
    std::string stored;
    int cashEarned = 0;
    int goldEarned = 0;
    {
        ShippedSlotMenu menu("");
        ASSERT_NE(menu.panel, nullptr);
        ASSERT_TRUE(menu.panel->active_in_hierarchy());
        EXPECT_EQ(menu.Attempts(), "5");
        qs::CustomisationPlayer* profile = qs::CustomisationPlayer::GetPersistentInstance();
        // The balances before the spin are kept because the checks compare gains, not totals.
        const int coins = profile->GetCurrentCoins();
        const int gold = profile->GetCurrentGold();
        menu.SwipeHandle();
        ASSERT_TRUE(menu.sim.step_until([&] { return menu.Result()->active_in_hierarchy(); }, 1000));
        EXPECT_EQ(menu.Attempts(), "4");
        // About three more seconds let the payout finish before the totals are read.
        menu.sim.steps(200);
        const qs::SlotMachineSaveLoadHandler& state = *menu.Screen().saveLoadHandler;
        cashEarned = state.TotalSlotCashEarned;
        goldEarned = state.TotalSlotGoldEarned;
        // Paid once, at the first hand-out's multiplier of 1.
        const qs::SlotWinSet* line = menu.Screen().slotMachine->LastWinSet;
        ASSERT_NE(line, nullptr);
        // The spin is not fixed, so the line may pay coins or gold; the sum holds for either.
        EXPECT_EQ(cashEarned + goldEarned, line->winAmount);
        EXPECT_EQ(profile->GetCurrentCoins() - coins, cashEarned);
        EXPECT_EQ(profile->GetCurrentGold() - gold, goldEarned);
        EXPECT_EQ(state.TotalAmountSlotMachineUsed, 1);
        // The pause comes before the read, so whatever is saved on pausing is in the string.
        menu.sim.pause(true);
        stored = menu.sim.prefs().get_string("SlotMachineData");
    }
    EXPECT_EQ(stored.rfind("Encrypted|", 0), 0u) << stored;
    ShippedSlotMenu again(stored);
    EXPECT_EQ(again.Attempts(), "4");
    const qs::SlotMachineSaveLoadHandler& state = *again.Screen().saveLoadHandler;
    EXPECT_EQ(state.TotalSlotCashEarned, cashEarned);
    EXPECT_EQ(state.TotalSlotGoldEarned, goldEarned);
    EXPECT_EQ(state.TotalAmountSlotMachineUsed, 1);
    // One opening by each instance makes two, while the single spin still counts once.
    EXPECT_EQ(state.OpenedCount, 2);
}

}  // namespace
