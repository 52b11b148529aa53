// On the shipped main menu the weapons page's pedestal carries the customiser's preview while the
// page is open.
#include <gtest/gtest.h>

#include "app/register_types.hpp"
#include "assets/custom_object_manager.hpp"
#include "engine/testkit/sim.hpp"
#include "profile/customisation_player.hpp"
#include "shops/frontend_weapons_mediator.hpp"

namespace {

TEST(ShippedWeaponsPreview, AChosenPatternStandsOnThePedestalUntilThePageCloses) {
    // The comma operator runs register_game_types() first, so the game's types are registered
    // before the Sim constructor runs.
    eng::Sim sim((register_game_types(), eng::SimOptions{.content = std::string(QS_SOURCE_DIR) + "/content"}));
    sim.start();
    ASSERT_TRUE(sim.load_scene_now("MainMenu"));
    // The title screen's element manager, which this run skips.
    sim.world().create_object("ElementManagers")->add<qs::CustomWeaponManager>();
    sim.steps(3);
    qs::FrontendWeaponsMediator* shop = qs::FrontendWeaponsMediator::GetFromCustomisationCentral();
    qs::CustomisationPlayer* profile = qs::CustomisationPlayer::GetPersistentInstance();
    ASSERT_TRUE(shop && profile);
    // The shotgun is equipped with SHOTGUN_BLACK, so the page opens on that weapon and the
    // SHOTGUN_RUST chosen below is not the pattern already worn.
    ASSERT_TRUE(profile->AcceptWeaponLevel("SHOTGUN", 0, "SHOTGUN_BLACK", 3, true));

    eng::Object* jump = sim.world().find("Button_JumpToWeapons");
    ASSERT_NE(jump, nullptr);
    sim.world().send_message(jump, "OnClick");
    sim.steps(120);  // the type ribbon springs from the first type to the equipped one
    ASSERT_TRUE(shop->isMenuActive);
    ASSERT_EQ(shop->activeItem.weaponName, "SHOTGUN");
    ASSERT_EQ(shop->currentSelectedItemIndex, 0);

    shop->SetOptionPatternsActive(true);
    shop->SetSelectedWeaponPattern("SHOTGUN_RUST");
    sim.steps(2);
    eng::Object* preview = shop->pedastalObject.get();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->name(), "FE_Shotgun");
    ASSERT_NE(preview->parent(), nullptr);
    EXPECT_EQ(preview->parent()->name(), "weaponPedastal");
    EXPECT_EQ(preview->local_position(), (eng::Vec3{0, 0, 0.3f}));
    EXPECT_EQ(preview->local_scale(), (eng::Vec3{1.1f, 1.1f, 1.1f}));
    // The padlock is switched on by hand, so finding it off later proves that closing the page did
    // it.
    eng::Object* padlock = preview->parent()->find_child("PADLOCK");
    ASSERT_NE(padlock, nullptr);
    padlock->set_active(true);

    // A Ref taken while the preview lives can still be asked after the object is gone, which the
    // raw pointer cannot. Closing the page empties pedastalObject at once, but the object itself
    // is checked only after a step, because its destruction need not be finished before then.
    const eng::Ref<eng::Object> shown = preview->ref();
    eng::Object* page = sim.world().find("WeaponsPage");
    ASSERT_NE(page, nullptr);
    page->set_active(false);
    EXPECT_FALSE(shop->isMenuActive);
    EXPECT_EQ(shop->pedastalObject.get(), nullptr);
    EXPECT_FALSE(padlock->active_self());
    sim.steps(1);
    EXPECT_EQ(shown.get(), nullptr);
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace
