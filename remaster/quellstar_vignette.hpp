#pragma once
// The remaster's look on a camera: every image it renders passes through "Hidden/QuellstarVignette"
// with nine values shared by every camera of the engine, written each frame by the converted
// scene in play (QuellstarLegacyLightmaps) and kept after it is gone.
#include <memory>
#include <string_view>

#include "engine/render/camera.hpp"

namespace eng {
class Material;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace qs {

class QuellstarVignette : public eng::PostEffect {
public:
    static constexpr std::string_view ShaderName = "Hidden/QuellstarVignette";

    // One set per engine.
    struct Look {
        float Strength = 0;
        float Top = 0;
        float Saturation = 1.25f;
        float Contrast = 1.12f;
        float Brightness = 1.0f;
        float Warmth = 0.06f;
        float Bloom = 0.35f;
        float BloomThreshold = 0.65f;
        float Sharpen = 0;
    };
    static Look& Values();

    QuellstarVignette();
    ~QuellstarVignette() override;

    void on_post_process(eng::RenderTexture& src, eng::RenderTexture& dst) override;

    // Made on the first image the device can run the shader for; none before.
    const eng::Material* material() const { return mat_.get(); }

    static void describe(eng::TypeBuilder<QuellstarVignette>& b);

private:
    std::unique_ptr<eng::Material> mat_;  // this camera's own, never saved with scene data
};

}  // namespace qs
