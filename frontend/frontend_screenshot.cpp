#include "frontend/frontend_screenshot.hpp"

#include <fmt/format.h>

#include <filesystem>
#include <system_error>

#include "engine/core/log.hpp"
#include "engine/files/png.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/texture.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/engine.hpp"

namespace qs {

FrontendCameraCaptureScreenshot::FrontendCameraCaptureScreenshot() = default;
FrontendCameraCaptureScreenshot::~FrontendCameraCaptureScreenshot() = default;

void FrontendCameraCaptureScreenshot::OnClick() {
    shotRequester = {};
    screenshotReqd = true;
}

void FrontendCameraCaptureScreenshot::RequestScreenshot(FrontendCharacterScreenshotButton* requester) {
    shotRequester = eng::Ref<FrontendCharacterScreenshotButton>(requester);
    screenshotReqd = true;
}

std::string FrontendCameraCaptureScreenshot::ScreenShotName() const {
    const eng::DateTime t = world().engine().wall().local_now();
    const std::string file = fmt::format("screen_{:04}-{:02}-{:02}_{:02}-{:02}-{:02}.png", t.year(), t.month(), t.day(),
                                         t.hour(), t.minute(), t.second());
    return (eng::platform().app.data_path() / "screenshots" / file).string();
}

void FrontendCameraCaptureScreenshot::on_late_update() {
    if (screenshotReqd || world().engine().input().key_pressed("k")) Capture();
}

void FrontendCameraCaptureScreenshot::Capture() {
    eng::Camera* camera = object().get<eng::Camera>();
    if (!camera) {
        screenshotReqd = false;
        return;
    }
    // The picture is always upright, whatever roll the viewer is showing.
    const eng::Quat rotation = object().rotation();
    object().set_rotation(eng::Quat::identity());
    const eng::CameraClear clear = camera->clear_flags;
    camera->clear_flags = eng::CameraClear::Depth;

    const int width = screenshotResolutionX, height = screenshotResolutionY;
    eng::RenderTexture target(width, height, 24);
    camera->target = eng::AssetRef<eng::RenderTexture>(&target);
    eng::Image image = eng::render_to_image(*camera, width, height);
    camera->target = {};

    const std::string path = ScreenShotName();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::string error;
    const bool written = eng::write_png(path, image, &error);

    // Restored whatever the write did, so a failure neither leaves the viewer upright nor
    // retries every frame.
    camera->clear_flags = clear;
    object().set_rotation(rotation);
    screenshotReqd = false;
    FrontendCharacterScreenshotButton* requester = shotRequester.get();
    shotRequester = {};
    if (!written) {
        eng::Log::error(fmt::format("FrontendCameraCaptureScreenshot: could not write {}: {}", path, error), &object());
        return;
    }
    std::string reason;
    takenScreenshot =
        eng::Texture2D::from_raw_data(width, height, eng::TextureFormat::RGB24, false, std::move(image.bytes), reason);
    lastTakenScreenshotPath = path;
    if (requester) requester->notifyCompleteShot(path, takenScreenshot.get());
}

void FrontendCharacterScreenshotButton::OnClick() {
    eng::Object* cameraObject = screenshotCamera.get();
    FrontendCameraCaptureScreenshot* capture =
        cameraObject ? cameraObject->get<FrontendCameraCaptureScreenshot>() : nullptr;
    if (capture) capture->RequestScreenshot(this);
}

void FrontendCharacterScreenshotButton::notifyCompleteShot(const std::string&, eng::Texture2D* image) {
    if (eng::Object* blocker = buttonBlocker.get()) blocker->set_active(true);
    if (eng::Object* panel = socialPanel.get()) panel->set_active(true);
    eng::Object* preview = previewTexture.get();
    eng::ui::Image* widget = preview ? preview->get<eng::ui::Image>() : nullptr;
    if (!widget) return;
    widget->set_texture(image);
    if (image) {
        widget->set_width(image->width());
        widget->set_height(image->height());
    }
    preview->set_active(true);
}

void FrontendCameraCaptureScreenshot::describe(eng::TypeBuilder<FrontendCameraCaptureScreenshot>& b) {
    b.field("screenshotResolutionX", &FrontendCameraCaptureScreenshot::screenshotResolutionX)
        .field("screenshotResolutionY", &FrontendCameraCaptureScreenshot::screenshotResolutionY)
        .method("OnClick", &FrontendCameraCaptureScreenshot::OnClick);
}

void FrontendCharacterScreenshotButton::describe(eng::TypeBuilder<FrontendCharacterScreenshotButton>& b) {
    b.field("screenshotCamera", &FrontendCharacterScreenshotButton::screenshotCamera)
        .field("buttonBlocker", &FrontendCharacterScreenshotButton::buttonBlocker)
        .field("socialPanel", &FrontendCharacterScreenshotButton::socialPanel)
        .field("previewTexture", &FrontendCharacterScreenshotButton::previewTexture)
        .method("OnClick", &FrontendCharacterScreenshotButton::OnClick);
}

}  // namespace qs
