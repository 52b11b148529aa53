// The viewer camera's picture: an upright portrait PNG named by local time, the camera restored
// afterwards whatever happened, and the asking button's preview.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/register_types.hpp"
#include "engine/core/log.hpp"
#include "engine/files/png.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/texture.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_screenshot.hpp"

namespace {

using qs::FrontendCameraCaptureScreenshot;
using qs::FrontendCharacterScreenshotButton;

struct ShotSim {
    ShotSim() {
        register_game_types();
        eng::SimOptions o;
        o.files = {{"project.json", R"({"first_scene": "Menu", "tags": [], "layers": ["Default"]})"},
                   {"scenes/Menu.json", R"({"roots": []})"}};
        o.utc = eng::DateTime::from_ymdhms(2026, 3, 4, 22, 59, 30);
        o.utc_offset = 2 * 3600;  // local time is already the next day
        sim = std::make_unique<eng::Sim>(std::move(o));
        sim->start();
        eng::World& w = sim->world();
        cameraObject = w.create_object("ViewerCamera");
        // Rolled as the viewer shows portrait holding.
        roll = eng::Quat::from_euler(10, 20, -90);
        cameraObject->set_rotation(roll);
        camera = cameraObject->add<eng::Camera>();
        camera->clear_flags = eng::CameraClear::SolidColor;
        camera->background = eng::Color{1, 0, 0, 1};
        capture = cameraObject->add<FrontendCameraCaptureScreenshot>();

        button = w.create_object("Button_Screenshot")->add<FrontendCharacterScreenshotButton>();
        button->screenshotCamera = cameraObject->ref();
        for (auto [name, slot] :
             {std::pair{"Blocker", &button->buttonBlocker}, std::pair{"SocialPanel", &button->socialPanel},
              std::pair{"Preview", &button->previewTexture}}) {
            eng::Object* o = w.create_object(name);
            o->set_active(false);
            *slot = o->ref();
        }
        preview = button->previewTexture->add<eng::ui::Image>();
        sim->step();
    }
    std::filesystem::path Folder() const { return sim->data_dir() / "screenshots"; }
    std::filesystem::path Expected() const { return Folder() / "screen_2026-03-05_00-59-30.png"; }
    int FilesInFolder() const {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(Folder())) n += e.is_regular_file();
        return n;
    }
    int Errors() const {
        int n = 0;
        for (const auto& r : sim->log()) n += r.level == eng::LogLevel::Error;
        return n;
    }
    void ExpectCameraAsBefore() const {
        EXPECT_EQ(camera->clear_flags, eng::CameraClear::SolidColor);
        const eng::Quat q = cameraObject->rotation();
        EXPECT_NEAR(std::abs(q.x * roll.x + q.y * roll.y + q.z * roll.z + q.w * roll.w), 1.0f, 1e-5f);
    }

    std::unique_ptr<eng::Sim> sim;
    eng::Object* cameraObject = nullptr;
    eng::Camera* camera = nullptr;
    eng::Quat roll;
    FrontendCameraCaptureScreenshot* capture = nullptr;
    FrontendCharacterScreenshotButton* button = nullptr;
    eng::ui::Image* preview = nullptr;
};

TEST(CharacterScreenshot, TheButtonSavesAnUprightPortraitPngAndShowsItsPreview) {
    ShotSim s;
    s.button->OnClick();
    EXPECT_FALSE(std::filesystem::exists(s.Expected()));  // taken late in the frame, not at once
    s.sim->step();

    ASSERT_TRUE(std::filesystem::exists(s.Expected()));
    std::string error;
    auto image = eng::read_png(s.Expected(), &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 720);
    EXPECT_EQ(image->height, 1280);
    // The capture clears depth only, so the camera's red background is not in the picture.
    EXPECT_EQ(image->bytes[0], 0);
    EXPECT_EQ(s.capture->GetLastTakenScreenshotPath(), s.Expected().string());
    EXPECT_FALSE(s.capture->screenshotReqd);
    s.ExpectCameraAsBefore();

    EXPECT_TRUE(s.button->buttonBlocker->active_self());
    EXPECT_TRUE(s.button->socialPanel->active_self());
    EXPECT_TRUE(s.button->previewTexture->active_self());
    ASSERT_NE(s.preview->texture(), nullptr);
    EXPECT_EQ(s.preview->texture(), s.capture->takenScreenshot.get());
    EXPECT_EQ(s.preview->width(), 720);
    EXPECT_EQ(s.preview->height(), 1280);

    // Within the same second the name repeats and the file is written again.
    std::filesystem::remove(s.Expected());
    s.button->previewTexture->set_active(false);
    s.capture->OnClick();  // the camera as its own click target: nobody to show it to
    s.sim->step();
    EXPECT_TRUE(std::filesystem::exists(s.Expected()));
    EXPECT_EQ(s.FilesInFolder(), 1);
    EXPECT_FALSE(s.button->previewTexture->active_self());
}

TEST(CharacterScreenshot, AFolderThatCannotBeMadeRestoresTheCameraAndLogsOnce) {
    ShotSim s;
    std::ofstream(s.Folder()) << "in the way";  // a file where the folder should be
    s.sim->expect_error("screen_2026-03-05_00-59-30.png");
    s.button->OnClick();
    s.sim->step();
    s.sim->step();  // nothing is retried

    EXPECT_EQ(s.Errors(), 1);
    s.ExpectCameraAsBefore();
    EXPECT_FALSE(s.capture->screenshotReqd);
    EXPECT_EQ(s.capture->GetLastTakenScreenshotPath(), "");
    EXPECT_FALSE(s.button->buttonBlocker->active_self());
    EXPECT_FALSE(s.button->previewTexture->active_self());
}

}  // namespace
