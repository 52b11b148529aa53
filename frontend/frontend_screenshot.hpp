#pragma once
// The character screen's picture of the hero: the viewer's camera renders one frame at a fixed
// portrait size into an image that is saved as a PNG, and the button that asked shows it.
#include <memory>
#include <string>

#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
class Texture2D;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace qs {

class FrontendCharacterScreenshotButton;

class FrontendCameraCaptureScreenshot : public eng::Behaviour {
public:
    std::unique_ptr<eng::Texture2D> takenScreenshot;  // RGB24, the last capture
    int screenshotResolutionX = 720;
    int screenshotResolutionY = 1280;
    bool screenshotReqd = false;
    std::string lastTakenScreenshotPath;
    eng::Ref<FrontendCharacterScreenshotButton> shotRequester;

    FrontendCameraCaptureScreenshot();
    ~FrontendCameraCaptureScreenshot() override;

    // A capture nobody is told about, so the component can be a click target itself.
    void OnClick();
    void RequestScreenshot(FrontendCharacterScreenshotButton* requester);
    const std::string& GetLastTakenScreenshotPath() const { return lastTakenScreenshotPath; }
    // <data>/screenshots/screen_<local yyyy-MM-dd_HH-mm-ss>.png
    std::string ScreenShotName() const;

    void on_late_update() override;

    static void describe(eng::TypeBuilder<FrontendCameraCaptureScreenshot>& b);

private:
    void Capture();
};

class FrontendCharacterScreenshotButton : public eng::Behaviour {
public:
    eng::Ref<eng::Object> screenshotCamera;
    eng::Ref<eng::Object> buttonBlocker;
    eng::Ref<eng::Object> socialPanel;
    eng::Ref<eng::Object> previewTexture;

    void OnClick();
    void notifyCompleteShot(const std::string& path, eng::Texture2D* image);

    static void describe(eng::TypeBuilder<FrontendCharacterScreenshotButton>& b);
};

}  // namespace qs
