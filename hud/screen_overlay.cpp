/*
 * Passes each frame on as it came and names the overlay's settings for the type system.
 */
#include "hud/screen_overlay.hpp"

#include "engine/types/types.hpp"

namespace qs {

// The copy is what fills dst; an empty body would write nothing there.
void ScreenOverlay::on_post_process(eng::RenderTexture& src, eng::RenderTexture& dst) { eng::blit(src, dst); }

void ScreenOverlay::describe(eng::TypeBuilder<ScreenOverlay>& b) {
    b.base<eng::PostEffect>()
        .field("blendMode", &ScreenOverlay::blendMode)
        .field("intensity", &ScreenOverlay::intensity)
        .field("texture", &ScreenOverlay::texture)
        .field("shader", &ScreenOverlay::shader);
}

}  // namespace qs
