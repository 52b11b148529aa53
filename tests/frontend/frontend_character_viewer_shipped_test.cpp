// The shipped character screen's viewer: the turntable makes the front-end hero, the equipper
// finds it and its hands, and the screenshot button writes its picture under the data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/register_types.hpp"
#include "enemies/weapon_attachment.hpp"
#include "engine/content/content.hpp"
#include "engine/testkit/sim.hpp"
#include "frontend/frontend_character_weapon_equipper.hpp"
#include "frontend/frontend_screenshot.hpp"

namespace {

TEST(ShippedCharacterViewer, TheHeroIsMadeForTheEquipperAndTheButtonSavesAPicture) {
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    ASSERT_TRUE(sim.load_scene_now("MainMenu"));
    const eng::Template* source = sim.content()->find_template("frontend/CharacterPanel");
    ASSERT_NE(source, nullptr);
    eng::Object* panel = eng::instantiate(sim.world(), *source);
    sim.steps(2);

    eng::Object* revolver = panel->find_child("CharacterViewer")->find_child("Revolver");
    ASSERT_NE(revolver, nullptr);
    auto* equipper = revolver->get<qs::FrontendCharacterWeaponEquipper>();
    ASSERT_NE(equipper, nullptr);
    ASSERT_NE(equipper->targetHero.get(), nullptr);
    EXPECT_EQ(equipper->targetHero->name(), "sk_HeavyHero_frontend(Clone)");
    EXPECT_NE(equipper->targetHeroAttachment.get(), nullptr);

    eng::Object* button = panel->find_child("CharacterViewer")->find_child("Button_Screenshot");
    ASSERT_NE(button, nullptr);
    sim.world().send_message(button, "OnClick");
    sim.step();
    const auto* capture =
        panel->find_child("CharacterViewer")->find_child("ViewerCamera")->get<qs::FrontendCameraCaptureScreenshot>();
    ASSERT_NE(capture, nullptr);
    const std::filesystem::path path = capture->GetLastTakenScreenshotPath();
    EXPECT_EQ(path.parent_path(), sim.data_dir() / "screenshots");
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(panel->find_child("CharacterViewer")->find_child("ScreenshotPreview")->active_self());
}

}  // namespace
