#pragma once
// Single-purpose components of the front-end scenes: a full-screen colour fade, a billboard that
// turns with its camera, the music and sound checkboxes with their click sound, a button held
// disabled early in the tutorial and an object dropped from gold-master builds.
#include <memory>

#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/button_feedback.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

// Darkens (or, with fadeUp, clears) the screen over fadeTime real seconds after a press, with
// input off and the floor timer paused meanwhile.
class FrontendCameraFade : public eng::ui::GuiBehaviour {
public:
    bool fadeUp = false;
    float fadeTime = 0;
    eng::Color fadeToColor{0, 0, 0, 1};
    eng::Color fadeFromColor{0, 0, 0, 0};
    float fadeStarted = -1;  // real seconds; -1 = never
    bool isFading = false;
    float fadeStep = 0;
    std::unique_ptr<eng::Texture2D> fadeTexture;
    eng::Color currentColour{0, 0, 0, 0};
    bool resetOnComplete = true;

    void Reset();
    void StartFade();
    void OnClick();
    bool IsFadeTextureTransparent() const;

    void on_start() override;
    void on_gui() override;
    void on_disable() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<FrontendCameraFade>& b);

private:
    // Gives input and the floor timer back and leaves the fade.
    void EndFade();
};

// Keeps its object upright, facing the way the camera that draws its layer is turned.
class FrontendBillboard : public eng::Behaviour {
public:
    eng::Ref<eng::Camera> mCamera;

    void on_start() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendBillboard>& b);
};

// Makes its object the receiver of touches that no widget takes.
class FrontendFallthrough : public eng::Behaviour {
public:
    void on_start() override;

    static void describe(eng::TypeBuilder<FrontendFallthrough>& b);
};

// Binds the checkbox on its object to the audio manager's music or sound switch.
class FrontendAudioToggler : public eng::Behaviour {
public:
    enum class Which { Music = 0, SFX = 1 };

    Which type = Which::Music;
    eng::Ref<eng::ui::Toggle> cbox;

    // Rewrites the checkbox from the switch; an ordinary operation, called by the scene.
    void onEnable();

    void on_start() override;

    static void describe(eng::TypeBuilder<FrontendAudioToggler>& b);

private:
    void Changed(bool on);
    bool SwitchOn() const;
};

// The toolkit's click sound, with one clip for a checkbox turned on and one for off.
class FrontendUICheckboxToggleSound : public eng::ui::ButtonSound {
public:
    eng::AssetRef<eng::AudioClip> toggleOnSound;
    eng::AssetRef<eng::AudioClip> toggleOffSound;

    void OnClick();

    static void describe(eng::TypeBuilder<FrontendUICheckboxToggleSound>& b);
};

// Disables the button on its object while the profile has not finished the first twenty minutes
// and the floor just played lies early in the campaign.
class FrontendDisableButtonForTutorial : public eng::Behaviour {
public:
    void on_start() override;

    static void describe(eng::TypeBuilder<FrontendDisableButtonForTutorial>& b);
};

class FrontendDestroyObjectInBuild : public eng::Behaviour {
public:
    bool DestroyInRVGoldMaster = false;
    bool DestroyInNonGoldMaster = false;  // not read

    void on_start() override;

    static void describe(eng::TypeBuilder<FrontendDestroyObjectInBuild>& b);
};

}  // namespace qs
