// The shipped main menu's value-pack screen: its entries show the shipped packs' prices and star
// locks, and hide the purchase button of a pack that is sold or star-locked.
#include <gtest/gtest.h>

#include <string>

#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/widgets.hpp"
#include "profile/customisation_player.hpp"

namespace {

// Runs the real content folder rather than a made-up catalogue, so the expected prices in the
// tests change with the shipped data. A constructor cannot use ASSERT macros, so each test checks
// loaded and profile itself before going on.
struct ShippedPackScreen {
    // The comma expression registers the game types before sim is constructed from its options.
    ShippedPackScreen()
        : sim((register_game_types(), eng::SimOptions{.content = std::string(QS_SOURCE_DIR) + "/content"})) {
        sim.start();
        loaded = sim.load_scene_now("MainMenu");
        sim.steps(3);
        profile = qs::CustomisationPlayer::GetPersistentInstance();
    }
    // Opens the page by clicking the menu's own button, then gives it 30 frames to appear. A
    // failed ASSERT here leaves this function but not the calling test.
    void open() {
        eng::Object* button = sim.world().find("Button_JumpToValuePacks");
        ASSERT_NE(button, nullptr);
        sim.world().send_message(button, "OnClick");
        sim.steps(30);
        ASSERT_NE(sim.world().find("ValuePackPage"), nullptr);
    }
    // A missing object and a missing label both give "(no label)", so a wrong path shows up as a
    // readable mismatch instead of a null access.
    std::string shown(const std::string& path) {
        eng::Object* o = sim.world().find("ValuePackPage/" + path, true);
        eng::ui::Label* label = o ? o->get<eng::ui::Label>() : nullptr;
        return label ? label->visible_text() : "(no label)";
    }
    // False can mean inactive or not found.
    bool active(const std::string& path) {
        eng::Object* o = sim.world().find("ValuePackPage/" + path, true);
        return o && o->active_self();
    }
    eng::Sim sim;
    bool loaded = false;
    qs::CustomisationPlayer* profile = nullptr;
};

TEST(ShippedValuePackScreen, ShowsThePacksAndSellsTheStarterPackOnce) {
    ShippedPackScreen s;
    ASSERT_TRUE(s.loaded);
    ASSERT_NE(s.profile, nullptr);
    // Enough for the starter pack's price of 99.
    s.profile->currentGold = 120;
    s.open();
    EXPECT_EQ(s.shown("Pack_0/Label_PRICE"), "^99");
    EXPECT_EQ(s.shown("Pack_1/Label_PRICE"), "{1,500");
    EXPECT_EQ(s.shown("Pack_2/Label_STARS"), "}6");
    EXPECT_TRUE(s.active("Pack_0/AButton"));
    EXPECT_FALSE(s.active("Pack_2/AButton")) << "star-locked";

    // The same button was checked as active above, so its absence afterwards comes from the sale.
    s.sim.world().send_message(s.sim.world().find("ValuePackPage/Pack_0/AButton"), "OnClick");
    s.sim.steps(30);
    EXPECT_TRUE(s.active("Pack_0/Label_PURCHASED"));
    EXPECT_FALSE(s.active("Pack_0/AButton"));
    // The price of 99 is taken and the pack itself gives 20 gold, which leaves 41.
    EXPECT_EQ(s.profile->GetCurrentGold(), 120 - 99 + 20);
    EXPECT_TRUE(s.profile->GetValuePackBought(0));
}

TEST(ShippedValuePackScreen, APackBoughtBeforeTheScreenOpensHasNoButton) {
    ShippedPackScreen s;
    ASSERT_TRUE(s.loaded);
    ASSERT_NE(s.profile, nullptr);
    // Set before the page opens, so the hidden button must follow from the profile and not from a
    // purchase made on the screen.
    s.profile->SetValuePackBought(0, true);
    s.open();
    EXPECT_FALSE(s.active("Pack_0/AButton"));
    EXPECT_TRUE(s.active("Pack_1/AButton")) << "the top-up may be bought again";
}

}  // namespace
