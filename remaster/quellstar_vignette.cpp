/*
 * Filters a camera's images through one material that is made on demand. Until the shader is found
 * and supported, images are copied across unchanged; from then on they are drawn with the values
 * current at that moment.
 */
#include "remaster/quellstar_vignette.hpp"

#include "engine/render/material.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace qs {

QuellstarVignette::Look& QuellstarVignette::Values() { return eng::engine_local<Look>(); }

// Defined here, where Material is a complete type, because the header only forward-declares it and
// unique_ptr needs the full type to delete it.
QuellstarVignette::QuellstarVignette() = default;
QuellstarVignette::~QuellstarVignette() = default;

void QuellstarVignette::on_post_process(eng::RenderTexture& src, eng::RenderTexture& dst) {
    if (!mat_) {
        eng::Shader* shader = eng::Shader::find(ShaderName);
        // Without the shader the image goes through as it is; a later image tries again.
        if (!shader || !shader->is_supported()) {
            eng::blit(src, dst);
            return;
        }
        mat_ = std::make_unique<eng::Material>(shader);
        mat_->name = std::string(ShaderName);
    }
    // Set again for each image: the shared values can change between two images, and the material
    // keeps its own copies.
    const Look& look = Values();
    mat_->set_float("_Strength", look.Strength);
    mat_->set_float("_Top", look.Top);
    mat_->set_float("_Sat", look.Saturation);
    mat_->set_float("_Con", look.Contrast);
    mat_->set_float("_Bri", look.Brightness);
    mat_->set_float("_Warm", look.Warmth);
    mat_->set_float("_Bloom", look.Bloom);
    mat_->set_float("_BloomThr", look.BloomThreshold);
    mat_->set_float("_Sharpen", look.Sharpen);
    eng::blit(src, dst, mat_.get());
}

void QuellstarVignette::describe(eng::TypeBuilder<QuellstarVignette>& b) { b.base<eng::PostEffect>(); }

}  // namespace qs
