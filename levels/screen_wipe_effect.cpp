/*
 * Runs the camera's frame through the wipe material on its way from source to destination.
 * on_post_process records both image sizes, lets the virtual SetMaterialParameters load the
 * material, then blits with it. The vertical variant adds its own vector to what the base sets,
 * working from the sizes just recorded.
 */
#include "levels/screen_wipe_effect.hpp"

#include "engine/render/camera.hpp"
#include "engine/types/types.hpp"

namespace qs {

void ScreenWipeEffect_Base::on_post_process(eng::RenderTexture& src, eng::RenderTexture& dst) {
    eng::Material* material = screenWipeMaterial.get();
    if (!material) {
        eng::blit(src, dst);
        return;
    }
    // The sizes are stored before SetMaterialParameters runs because the vertical override reads
    // them; the other order would scale its edge by the previous frame's shape.
    sourceWidth = src.width();
    sourceHeight = src.height();
    destWidth = dst.width();
    destHeight = dst.height();
    SetMaterialParameters();
    eng::blit(src, dst, material);
}

void ScreenWipeEffect_Base::SetMaterialParameters() {
    eng::Material* material = screenWipeMaterial.get();
    if (!material) return;
    material->set_float("transitionValue", transition);
    material->set_texture("_TargetCameraTex", targetCameraRT.get());
}

void ScreenWipeEffect_Base::describe(eng::TypeBuilder<ScreenWipeEffect_Base>& b) {
    b.base<eng::PostEffect>()
        .field("transition", &ScreenWipeEffect_Base::transition)
        .field("screenWipeMaterial", &ScreenWipeEffect_Base::screenWipeMaterial)
        .field("targetCameraRT", &ScreenWipeEffect_Base::targetCameraRT);
}

void ScreenWipeEffect_Vertical::SetMaterialParameters() {
    ScreenWipeEffect_Base::SetMaterialParameters();
    constexpr float kEdge = 0.15625f;
    // An image without height has no shape to keep: its edge is left at nothing rather than
    // handing the material a division by zero.
    const float across = sourceHeight > 0 ? kEdge * float(sourceWidth) / float(sourceHeight) : 0.0f;
    // For a 1920 by 1080 source, across is 0.15625 * 1920 / 1080, about 0.278, beside 0.15625 for
    // the other axis.
    intensityValue = eng::Vec4{across, kEdge, across, kEdge};
    if (eng::Material* material = screenWipeMaterial.get()) material->set_vector("intensity", intensityValue);
}

void ScreenWipeEffect_Vertical::describe(eng::TypeBuilder<ScreenWipeEffect_Vertical>& b) {
    b.base<ScreenWipeEffect_Base>().field("intensityValue", &ScreenWipeEffect_Vertical::intensityValue);
}

}  // namespace qs
