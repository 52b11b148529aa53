#pragma once
// A full-screen image laid over a camera's frame: its texture blended in by the blend mode at
// the given intensity, through the named shader. Nothing is drawn here, so the frame passes
// through unchanged; the settings stay readable for what a renderer would do.
#include <string>

#include "engine/content/asset.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/texture.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

enum class OverlayBlendMode { Additive = 0, ScreenBlend = 1, Multiply = 2, Overlay = 3, AlphaBlend = 4 };

class ScreenOverlay : public eng::PostEffect {
public:
    OverlayBlendMode blendMode = OverlayBlendMode::Overlay;
    float intensity = 1;
    eng::AssetRef<eng::Texture> texture;
    std::string shader;  // the shader's name in the project's list

    void on_post_process(eng::RenderTexture& src, eng::RenderTexture& dst) override;

    static void describe(eng::TypeBuilder<ScreenOverlay>& b);
};

}  // namespace qs
