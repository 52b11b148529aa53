#pragma once
// A converted scene's lightmaps and look, published as shader values: the lightmaps and their
// settings as globals and per-renderer property blocks when the scene wakes, the look values and
// the shared vignette values every frame while it is loaded.
#include <vector>

#include "engine/content/asset.hpp"
#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderers.hpp"
#include "engine/render/texture.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class QuellstarLegacyLightmaps : public eng::Behaviour {
public:
    static constexpr int MaxLightmaps = 4;

    std::vector<eng::AssetRef<eng::Texture>> lightmaps;
    std::vector<eng::Ref<eng::Renderer>> renderers;
    std::vector<int> indices;
    std::vector<eng::Vec4> scaleOffsets;  // scale x, scale y, offset x, offset y
    bool rgbm = false;
    float gamma = 1;
    float multiplier = 1;
    float saturation = 1;
    float contrast = 1;
    float midLevel = 0.6f;
    float vignette = 0;
    float vignetteTop = 0;
    bool originalLook = false;
    eng::Color tint{1, 0.89f, 0.62f, 1};
    float brightness = 0.45f;
    float floorBrightness = 1.4f;
    float ceilingBrightness = 0.5f;
    float floorBlendHeight = 0.8f;
    float ceilingStartHeight = 2;
    float ceilingEndHeight = 3.2f;
    float bakedShadingAmount = 0;
    float shadowDetail = 0;
    float detailSize = 0.08f;
    float remasterSaturation = 1.1f;
    float remasterContrast = 1.02f;
    float remasterBrightness = 0.98f;
    float remasterWarmth = -0.02f;
    float remasterGlow = 0.1f;
    float remasterGlowThreshold = 0.8f;
    float remasterSharpen = 0;
    float highlightKnee = 0.7f;
    float highlightSoftness = 3;
    int remasterVersion = 0;
    bool uvsAlreadyInAtlas = true;
    bool flipV = false;
    bool useFirstUV = false;
    bool swapLightmaps = false;
    int settingsVersion = 0;

    float nextCamCheck = 0;  // unscaled time; not scene data

    void on_create() override;
    void on_late_update() override;

    void Apply();
    void SetLookGlobals();

    static void describe(eng::TypeBuilder<QuellstarLegacyLightmaps>& b);

private:
    void UpgradeSettings();

    eng::MaterialPropertyBlock block_;
};

}  // namespace qs
