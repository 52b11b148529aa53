// The shipped gun and protection read-outs inside the HUD's template: their references reach
// the objects and clips they name, and with a gun in the profile the gun button shows, ready.
#include <gtest/gtest.h>

#include <string>

#include "app/register_types.hpp"
#include "engine/content/content.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/button_feedback.hpp"
#include "hud/hud_shield.hpp"
#include "hud/hud_weapon_overlays.hpp"
#include "levels/start_smart_bomb.hpp"
#include "profile/customisation_player.hpp"

namespace {

// Works on the template as shipped, so it fails when a part is renamed or moved in the content
// even though the code still compiles.
TEST(ShippedWeaponOverlays, TheHudsGunButtonAndReadOutsAreWiredToTheirParts) {
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    eng::World& w = sim.world();
    auto* profile = w.create_object(std::string(qs::CustomisationPlayer::ObjectName))->add<qs::CustomisationPlayer>();
    // The gun has to be in the profile before the HUD is made, since the button decides from it
    // whether to show.
    ASSERT_TRUE(profile->AcceptWeaponLevel("Pistol", 0, "", 4, true));
    const eng::Template* hud = sim.content()->find_template("hud/UI Root");
    ASSERT_NE(hud, nullptr);
    eng::Object* root = eng::instantiate(w, *hud);
    sim.steps(2);

    eng::Object* gun = root->find_child("Panel_HUD_Widgets/WeaponOverlays/Button_Gun");
    ASSERT_NE(gun, nullptr);
    EXPECT_NE(gun->get<qs::StartSmartBomb>(), nullptr);
    auto* visibility = gun->get<qs::HUDWeaponVisibility>();
    ASSERT_NE(visibility, nullptr);
    // Compared with the components on this very button and not just with null, so a reference to
    // another button's scale or sound would fail.
    EXPECT_EQ(visibility->buttonScale.get(), gun->get<eng::ui::ButtonScale>());
    EXPECT_EQ(visibility->buttonSound.get(), gun->get<eng::ui::ButtonSound>());
    EXPECT_TRUE(gun->active_self());
    EXPECT_TRUE(visibility->reference_CanWeaponBeUsed());
    EXPECT_NE(gun->get<eng::ui::ButtonSound>()->audio_clip.get(), nullptr);

    const auto* cooldown = gun->find_child("Label_Cooldown")->get<qs::HUDWeaponCooldownLeft>();
    ASSERT_NE(cooldown, nullptr);
    // The size is checked apart from the loop, because a loop over an empty list would pass
    // without looking at a clip.
    EXPECT_EQ(cooldown->weaponCountdownSounds.size(), 3u);
    for (const auto& clip : cooldown->weaponCountdownSounds) EXPECT_NE(clip.get(), nullptr);

    eng::Object* vestBar = root->find_child("Panel_HUD_Widgets/WeaponOverlays/Bar_Vest");
    ASSERT_NE(vestBar, nullptr);
    const auto* vest = vestBar->get<qs::HUDShieldNotifier>();
    ASSERT_NE(vest, nullptr);
    // Both sizes are asserted, which ends the test on a mismatch, as the loop below indexes the
    // two lists without looking at their length.
    ASSERT_EQ(vest->damageTakenClips.size(), 3u);
    ASSERT_EQ(vest->pfxAnchors.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NE(vest->damageTakenClips[i].get(), nullptr);
        // The order counts too: entry i has to be Anchor_i, so swapped anchors fail.
        EXPECT_EQ(vest->pfxAnchors[i].get(), vestBar->find_child("Anchor_" + std::to_string(i)));
    }
    EXPECT_TRUE(vest->pfxPrefab);
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace
