// The shipped character screen's viewer: the turntable makes the front-end hero, the equipper
// finds it and its hands, and the screenshot button writes its picture under the data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/register_types.hpp"
#include "enemies/weapon_attachment.hpp"
#include "engine/content/content.hpp"
#include "engine/files/png.hpp"
#include "engine/render/camera.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "engine/testkit/sim.hpp"
#include "frontend/frontend_character_weapon_equipper.hpp"
#include "frontend/frontend_screenshot.hpp"
#include "profile/customisation_player.hpp"
#include "tests/remaster/remaster_reports.hpp"

namespace {

// Loads the shipped content and uses the character screen as a player would, checking the hero,
// his weapon, the turntable and the saved picture. The first test creates the panel from its
// template, while the other two go from the title screen through Play to the panel in the menu
// scene. Buttons are pressed by sending OnClick, and frames are then stepped before the outcome is
// read. The last test repeats a drag after a warm-up and counts its heap allocations.
TEST(ShippedCharacterViewer, TheHeroIsMadeForTheEquipperAndTheButtonSavesAPicture) {
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    ASSERT_TRUE(sim.load_scene_now("MainMenu"));
    const eng::Template* source = sim.content()->find_template("frontend/CharacterPanel");
    ASSERT_NE(source, nullptr);
    eng::Object* panel = eng::instantiate(sim.world(), *source);
    sim.steps(2);

    // Looked up below CharacterViewer, not from the panel, so an object of the same name elsewhere
    // in the panel cannot be picked up by mistake.
    eng::Object* revolver = panel->find_child("CharacterViewer")->find_child("Revolver");
    ASSERT_NE(revolver, nullptr);
    auto* equipper = revolver->get<qs::FrontendCharacterWeaponEquipper>();
    ASSERT_NE(equipper, nullptr);
    ASSERT_NE(equipper->targetHero.get(), nullptr);
    // The expected name carries the suffix of a spawned copy: the hero is created at run time, not
    // placed in the panel.
    EXPECT_EQ(equipper->targetHero->name(), "sk_HeavyHero_frontend(Clone)");
    EXPECT_NE(equipper->targetHeroAttachment.get(), nullptr);

    eng::Object* button = panel->find_child("CharacterViewer")->find_child("Button_Screenshot");
    ASSERT_NE(button, nullptr);
    sim.world().send_message(button, "OnClick");
    // The path, the file and the preview are all checked after this single frame, so the capture
    // has to be complete within it.
    sim.step();
    const auto* capture =
        panel->find_child("CharacterViewer")->find_child("ViewerCamera")->get<qs::FrontendCameraCaptureScreenshot>();
    ASSERT_NE(capture, nullptr);
    const std::filesystem::path path = capture->GetLastTakenScreenshotPath();
    EXPECT_EQ(path.parent_path(), sim.data_dir() / "screenshots");
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(panel->find_child("CharacterViewer")->find_child("ScreenshotPreview")->active_self());
}

TEST(ShippedCharacterViewer, TheJumpShowsTheHeroArmedADragTurnsHimAndTheButtonSavesAPicture) {
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    // From the title screen's Play, as the player comes, so that the profile has its story gear,
    // with the pistol owned.
    sim.start();
    // Waits for the log line instead of a fixed number of frames. The limit of 640 steps, 10 s of
    // game time, turns a load that never ends into a failure.
    ASSERT_TRUE(sim.step_until([&] { return sim.logged("scene \"TitleScreen\" loaded"); }, 64 * 10));
    qs::CustomisationPlayer* profile = qs::CustomisationPlayer::GetPersistentInstance();
    ASSERT_NE(profile, nullptr);
    // Granted before the menu scene loads, so the character screen already finds the pistol owned
    // when it is first built.
    ASSERT_TRUE(profile->AcceptWeaponLevel("PISTOL", 0, "PISTOL_STEEL", true));
    sim.steps(64);
    sim.world().send_message(sim.world().find("Button_Play"), "OnClick");
    ASSERT_TRUE(sim.step_until([&] { return sim.logged("scene \"MainMenu\" loaded"); }, 64 * 5));
    sim.steps(2);
    eng::Object* screens = sim.world().find("UI Root/MenuScreens");
    ASSERT_NE(screens, nullptr);
    sim.world().send_message(screens->find_child("Button_JumpToCharacter"), "OnClick");
    // Almost a second for the jump to bring the character panel up. The viewer must be active in
    // the hierarchy before the equipper and the touches are tried.
    sim.steps(60);
    eng::Object* viewer = screens->find_child("Panel_Character/CharacterViewer");
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(viewer->active_in_hierarchy());

    // The owned pistol, built from its front-end elements, in the right hand alone.
    auto* equipper = viewer->find_child("Revolver")->get<qs::FrontendCharacterWeaponEquipper>();
    ASSERT_NE(equipper, nullptr);
    qs::WeaponAttachment* hands = equipper->targetHeroAttachment.get();
    ASSERT_NE(hands, nullptr);
    // Exactly one entry, so the checks on the first one cover all that the hero holds.
    ASSERT_EQ(hands->assembledWeapons.size(), 1u);
    const qs::WeaponSocket& held = hands->assembledWeapons[0];
    EXPECT_EQ(held.Socket.get(), hands->RightHand.get());
    ASSERT_NE(held.Weapon.get(), nullptr);
    EXPECT_EQ(held.Weapon->name(), "FE_Pistol");
    EXPECT_TRUE(held.Weapon->active_in_hierarchy());
    EXPECT_FALSE(held.Weapon->children().empty());  // its parts arrived
    // Searches the log of the whole run, so a complaint about a missing bone fails the test
    // whichever step wrote it.
    for (const eng::LogRecord& r : sim.log()) EXPECT_EQ(r.text.find("no bone"), std::string::npos) << r.text;

    // A drag begun on the hero turns the turntable.
    const auto* camera = viewer->find_child("ViewerCamera")->get<eng::Camera>();
    // The touch point is worked out from the hero's place in the world, so it follows the camera
    // and the layout and needs no fixed pixels.
    const eng::Vec3 hero = camera->world_to_screen(viewer->find_child("HeroPick")->position());
    eng::Object* revolver = viewer->find_child("Revolver");
    const eng::Quat before = revolver->local_rotation();
    sim.touch_down(0, hero.x, hero.y);
    // Press and move get a frame each, so the input sees a touch begin on the hero first and then
    // travel 200 pixels.
    sim.step();
    sim.touch_move(0, hero.x + 200, hero.y);
    sim.step();
    sim.touch_up(0);
    sim.steps(2);
    EXPECT_NE(revolver->local_rotation(), before);

    sim.world().send_message(viewer->find_child("Button_Screenshot"), "OnClick");
    sim.step();
    const auto* capture = camera->object().get<qs::FrontendCameraCaptureScreenshot>();
    ASSERT_NE(capture, nullptr);
    const std::filesystem::path path = capture->GetLastTakenScreenshotPath();
    EXPECT_EQ(path.parent_path(), sim.data_dir() / "screenshots");
    // Reading the file back shows that it decodes as a PNG, which its mere existence would not.
    const std::optional<eng::Image> image = eng::read_png(path);
    ASSERT_TRUE(image.has_value());
}

TEST(ShippedCharacterViewer, DragAndSpinOnTheCharacterScreenAllocateNothing) {
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    sim.start();
    ASSERT_TRUE(sim.step_until([&] { return sim.logged("scene \"TitleScreen\" loaded"); }, 64 * 10));
    sim.steps(64);
    sim.world().send_message(sim.world().find("Button_Play"), "OnClick");
    ASSERT_TRUE(sim.step_until([&] { return sim.logged("scene \"MainMenu\" loaded"); }, 64 * 5));
    sim.steps(64);
    eng::Object* viewer = sim.world().find("UI Root/MenuScreens/Panel_Character/CharacterViewer");
    ASSERT_NE(viewer, nullptr);
    const auto* camera = viewer->find_child("ViewerCamera")->get<eng::Camera>();
    const eng::Vec3 hero = camera->world_to_screen(viewer->find_child("HeroPick")->position());
    // Kept apart from the drag so that the second press can be made before the counting starts.
    auto press = [&] {
        sim.touch_down(0, hero.x, hero.y);
        sim.step();
    };
    auto drag = [&](int frames) {
        // Counts from 1, so the first frame already moves the finger. At 6 pixels a frame, 40
        // frames cover 240 pixels and 60 cover 360. The release gets no step here, so the caller
        // has to step for it to be handled.
        for (int frame = 1; frame <= frames; ++frame) {
            sim.touch_move(0, hero.x + float(frame) * 6, hero.y);
            sim.step();
        }
        sim.touch_up(0);
    };
    press();
    drag(40);  // the menus' first slide and the input's buffers
    // A second for the turntable to run on after the release, so that the spin's code is warmed up
    // as well as the drag's.
    sim.steps(64);

    // The press itself is left out: the toolkit looks up the widget under a new touch then.
    press();
    eng::Object* revolver = viewer->find_child("Revolver");
    const eng::Quat before = revolver->local_rotation();
    // Called before the counter exists, so whatever this call allocates is not counted.
    remaster_test::MarkSceneReportsWritten(sim.world());
    // Declared outside the block so that the count outlives the counter. The expectations come
    // after the counter is gone and cannot add to the total.
    size_t allocations = 0;
    {
        eng::AllocationCounter counter;
        drag(60);
        // The frames after the release are counted too, so the spin has to do without the heap as
        // well as the drag.
        sim.steps(60);
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    // Guards against an empty pass: a drag that missed the hero would allocate nothing either.
    EXPECT_NE(revolver->local_rotation(), before);
}

}  // namespace
