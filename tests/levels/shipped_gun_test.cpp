// The gun in the shipped content: every campaign floor has its gun button and hears the end of a
// smart bomb, the player's template holds the gun in its hands, every catalogue gun's in-game
// model is known to the weapon manager, and the story has no fixed player: it plays the weapon the
// profile owns.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "assets/custom_object_manager.hpp"
#include "catalogue/rows.hpp"
#include "core/singleton.hpp"
#include "enemies/notify_ai_of_smart_bomb_complete.hpp"
#include "enemies/smart_bomb_controller.hpp"
#include "enemies/weapon_attachment.hpp"
#include "enemies/weapon_selection_mode.hpp"
#include "engine/content/content.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/input.hpp"
#include "levels/endless_bootstrapper.hpp"
#include "levels/level_object_spawner.hpp"
#include "levels/level_parameters.hpp"
#include "levels/start_smart_bomb.hpp"
#include "profile/character_names.hpp"
#include "profile/customisation_player.hpp"

namespace {

// Takes the content from the source tree by QS_SOURCE_DIR, so the tests do not depend on the
// directory they are run from.
eng::SimOptions ShippedGunContent() { return {.content = std::string(QS_SOURCE_DIR) + "/content"}; }

// The title screen's weapon manager, which lives on across scenes, once it has read its database.
qs::CustomWeaponManager* TitleScreenWeapons(eng::Sim& sim) {
    // A scene that does not load gives null, the same answer as a missing manager, and the callers
    // check for it with one ASSERT.
    if (!sim.load_scene_now("TitleScreen")) return nullptr;
    sim.step();
    return qs::CustomWeaponManager::Instance();
}

// Builds each scene in turn in one world and sorts it by the components on its roots. The HUD is
// looked for in the spawners' lists, and its gun button is then checked once on a single copy of
// the template, because the floors that pass all name that same template.
TEST(ShippedGun, EveryCampaignFloorHasAGunButtonInATopCornerAndResumesTheAIAfterASmartBomb) {
    register_game_types();
    eng::Sim sim(ShippedGunContent());
    ASSERT_NE(sim.content(), nullptr);
    eng::World& w = sim.world();
    int floors = 0;
    for (const std::string& scene : sim.content()->scene_names()) {
        // No step is run in this loop, so the objects are examined as they were built. That is why
        // the HUD is sought in OtherPrefabs and not as an object in the world.
        const std::vector<eng::Object*> roots = sim.content()->build_scene(w, scene);
        const bool floor = std::any_of(roots.begin(), roots.end(),
                                       [](eng::Object* r) { return r->get<qs::LevelParametersHolder>() != nullptr; });
        // The endless floor is no campaign floor.
        const bool endless = std::any_of(roots.begin(), roots.end(),
                                         [](eng::Object* r) { return r->get<qs::EndlessBootstrapper>() != nullptr; });
        if (floor && !endless) {
            SCOPED_TRACE(scene);
            ++floors;
            // Both flags are gathered over all the roots, since the notice and the spawner may sit
            // on different ones.
            bool notice = false;
            bool hud = false;
            for (eng::Object* r : roots) {
                notice = notice || r->get<qs::NotifyAIofSmartBombComplete>() != nullptr;
                if (const auto* spawner = r->get<qs::LevelObjectSpawner>())
                    for (const eng::TemplateRef& extra : spawner->OtherPrefabs)
                        hud = hud || (extra && extra->name() == "hud/UI Root");
            }
            EXPECT_TRUE(notice);
            EXPECT_TRUE(hud) << "the gun button comes with the HUD";
        }
        // Removed at once, because no step runs before the next scene is built into the same
        // world.
        for (eng::Object* r : roots) w.destroy_now(r);
    }
    // Four Lighthouse floors and three Warehouse floors. The exact count also catches a scene that
    // lost its LevelParametersHolder and would otherwise be passed over silently.
    EXPECT_EQ(floors, 7);

    const eng::Template* hud = sim.content()->find_template("hud/UI Root");
    ASSERT_NE(hud, nullptr);
    eng::Object* root = eng::instantiate(w, *hud);
    eng::Object* button = root->find_child("Panel_HUD_Widgets/WeaponOverlays/Button_Gun");
    ASSERT_NE(button, nullptr);
    EXPECT_NE(button->get<eng::ui::Button>(), nullptr);
    const auto* start = button->get<qs::StartSmartBomb>();
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->notReadyAudioClip);
    EXPECT_EQ(button->layer(), w.layer_of("UI"));
    // Off the middle of the screen, where enemies are tapped.
    EXPECT_GT(button->position().y, root->position().y);
    // Either side is accepted: the button only has to be off the centre line and, by the check
    // above, higher than the root.
    EXPECT_NE(button->position().x, root->position().x);
}

// Takes the pistol through its whole path: load the element in the manager, assemble it on the
// player, attach it to the right hand, then hide it. Each stage works on what the one before it
// left.
TEST(ShippedGun, ThePlayerShowsThePistolInItsRightHand) {
    register_game_types();
    eng::Sim sim(ShippedGunContent());
    ASSERT_NE(sim.content(), nullptr);
    qs::CustomWeaponManager* manager = TitleScreenWeapons(sim);
    ASSERT_NE(manager, nullptr);
    manager->ConfigureElementFor("IG_Pistol", "BaseMesh", "pistol_steel_fe");
    bool loaded = false;
    // The callback writes to a local, which is in scope for the whole wait. A load that reports
    // failure leaves `loaded` false, so the wait runs out after 30 steps and the test stops there.
    manager->LoadElementFor("IG_Pistol", [&](const std::string&, bool ok) { loaded = ok; });
    ASSERT_TRUE(sim.step_until([&] { return loaded; }, 30));
    const eng::Template* t = sim.content()->find_template("Player");
    ASSERT_NE(t, nullptr);
    eng::Object* player = eng::instantiate(sim.world(), *t);
    ASSERT_NE(player, nullptr);
    EXPECT_NE(player->get<qs::WeaponSelectionMode>(), nullptr);
    EXPECT_NE(player->get<qs::SmartBombController>(), nullptr);
    auto* weapons = player->get<qs::WeaponAttachment>();
    ASSERT_NE(weapons, nullptr);
    ASSERT_TRUE(weapons->LeftHand);
    ASSERT_TRUE(weapons->RightHand);
    // If both fields held the same object, attaching to the wrong hand could not be told from
    // attaching to the right one.
    EXPECT_NE(weapons->LeftHand.get(), weapons->RightHand.get());

    weapons->AssembleWeapon("IG_Pistol", 1);
    ASSERT_EQ(weapons->assembledWeapons.size(), 1u);
    eng::Object* pistol = weapons->assembledWeapons[0].Weapon.get();
    ASSERT_NE(pistol, nullptr);
    EXPECT_EQ(pistol->layer(), sim.world().layer_of("Character"));
    // Rules out a match between two negative layers, which would satisfy the equality above
    // without the pistol being on a real layer.
    EXPECT_GE(pistol->layer(), 0);
    // The pistol object is there straight after assembly, but its children are looked for only
    // after a step has passed.
    sim.step();
    EXPECT_FALSE(pistol->children().empty());

    // No step follows either message before its result is checked, so the player's components have
    // to act within the call.
    sim.world().send_message(player, "AttachWeaponToRightHand");
    ASSERT_NE(pistol->parent(), nullptr);
    EXPECT_EQ(pistol->parent()->name(), "hand_R");
    EXPECT_TRUE(pistol->active_in_hierarchy());
    sim.world().send_message(player, "HideAllWeapon");
    // `active_self` reads the pistol's own switch, while `active_in_hierarchy` above also needs
    // its parents to be active. Together they show that the weapon itself was hidden, not the
    // hand.
    EXPECT_FALSE(pistol->active_self());
}

TEST(ShippedGun, EveryCatalogueGunsModelIsKnownAndTheStoryPlaysTheProfilesOwnWeapon) {
    register_game_types();
    eng::Sim sim(ShippedGunContent());
    ASSERT_NE(sim.content(), nullptr);
    const qs::CustomWeaponManager* manager = TitleScreenWeapons(sim);
    ASSERT_NE(manager, nullptr);
    // Asserted before `sortedElements` is dereferenced in the loop below.
    ASSERT_TRUE(manager->IsReady());
    const auto* guns = sim.content()->asset<qs::catalogue::WeaponTable>("catalogue/main/weapons");
    ASSERT_NE(guns, nullptr);
    ASSERT_FALSE(guns->rows.empty());
    for (const qs::catalogue::WeaponRow& row : guns->rows) {
        SCOPED_TRACE(row.tag);
        // Looked up by the in-game model name. The row's tag serves only to label a failure.
        EXPECT_TRUE(manager->sortedElements->count(row.inGameModelName));
    }

    const auto* names = sim.content()->asset<qs::CharacterNameContainer>("profile/CharacterNames");
    ASSERT_NE(names, nullptr);
    const qs::CharacterConfiguration* story = names->GetConfigByMode(qs::Mode::Story);
    ASSERT_NE(story, nullptr);
    EXPECT_FALSE(story->hasPlayerConfiguration);

    // A fixed player would be equipped over the bought weapon at the story's mode switch.
    qs::CustomisationPlayer* profile = qs::CustomisationPlayer::GetPersistentInstance();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->GetEquippedWeaponTag(), "") << "a first start owns no weapon";
    ASSERT_TRUE(profile->AcceptWeaponLevel("SHOTGUN", 1, "", true));
    // The equipped tag and level are read only after the set has been rebuilt from what the
    // profile now owns.
    profile->BuildCurrentEquipmentSet();
    EXPECT_EQ(profile->GetEquippedWeaponTag(), "SHOTGUN");
    EXPECT_EQ(profile->GetEquippedWeaponLevel(), 1);
    // Accepting one weapon must not bring another with it.
    EXPECT_FALSE(profile->IsWeaponOwned("PISTOL"));
}

}  // namespace
