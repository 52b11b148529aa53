#pragma once
// A camera's screen wipe: each rendered frame goes through the wipe material, whose transition
// value and target image the scene drives (by animation or authored values).
#include "engine/content/asset.hpp"
#include "engine/core/maths.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/texture.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class ScreenWipeEffect_Base : public eng::PostEffect {
public:
    float transition = 0;
    eng::AssetRef<eng::Material> screenWipeMaterial;
    eng::AssetRef<eng::RenderTexture> targetCameraRT;
    // The sizes of the latest frame's images.
    int sourceWidth = 0;
    int sourceHeight = 0;
    int destWidth = 0;
    int destHeight = 0;

    // Without a material the image is copied unchanged.
    void on_post_process(eng::RenderTexture& src, eng::RenderTexture& dst) override;
    // Hands transition and the target image to the material.
    virtual void SetMaterialParameters();

    static void describe(eng::TypeBuilder<ScreenWipeEffect_Base>& b);
};

// The vertical wipe; the material's "intensity" is scaled by the image's shape, so its edge looks
// the same on any screen.
class ScreenWipeEffect_Vertical : public ScreenWipeEffect_Base {
public:
    eng::Vec4 intensityValue{};

    void SetMaterialParameters() override;

    static void describe(eng::TypeBuilder<ScreenWipeEffect_Vertical>& b);
};

}  // namespace qs
