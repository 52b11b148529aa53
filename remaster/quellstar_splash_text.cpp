/*
 * Draws two centred lines of text for showSeconds of real time after the component is created.
 * on_create takes the starting time, on_gui works out the opacity from the time passed and the
 * font sizes from the screen height, and DrawShadowed puts each line down twice. The two styles
 * are kept between calls and rebuilt when the large size changes.
 */
#include "remaster/quellstar_splash_text.hpp"

#include <algorithm>

#include "engine/platform/screen_ext.hpp"
#include "engine/world/engine.hpp"
#include "engine/world/world.hpp"

namespace qs {

void QuellstarSplashText::on_create() { t0 = world().engine().clock().real_time_since_startup(); }

void QuellstarSplashText::DrawShadowed(eng::Rect r, std::string_view text, const eng::ui::GuiStyle& style,
                                       float alpha) {
    // The dark copy goes first, 2 units right and down, so the white text lies on top of it.
    eng::ui::Gui::set_color({0, 0, 0, 0.85f * alpha});
    eng::ui::Gui::label(eng::Rect{r.x + 2, r.y + 2, r.w, r.h}, text, style);
    eng::ui::Gui::set_color({1, 1, 1, alpha});
    eng::ui::Gui::label(r, text, style);
}

void QuellstarSplashText::on_gui() {
    eng::Engine& e = world().engine();
    const float elapsed = e.clock().real_time_since_startup() - t0;
    if (elapsed > showSeconds) return;
    // The smallest of fade-in, fade-out and 1. With the defaults of 7 and 1, a time of 0.5 gives
    // 0.5, 3 gives 1 and 6.75 gives 0.25.
    const float alpha = std::min({elapsed / fade, (showSeconds - elapsed) / fade, 1.0f});
    if (alpha <= 0) return;

    const int H = e.input().screen_height();
    // A height of 1080 gives sizes 67 and 31; small screens stop at 18 and 12.
    const int large = std::max(H / 16, 18);
    const int smallSize = std::max(H / 34, 12);
    // Both styles follow the large size alone.
    if (!stylesBuilt || big.font_size != large) {
        big = eng::ui::Gui::label_style();
        big.alignment = eng::ui::TextAnchor::MiddleCenter;
        big.bold = true;
        big.font_size = large;
        small = big;
        small.font_size = smallSize;
        stylesBuilt = true;
    }

    const eng::Rect safe = eng::ScreenExt::safe_area();
    // 600 is half the width of the 1200-wide rectangles below.
    const float x = safe.x + safe.w / 2 - 600;
    const float y = 0.8f * float(H);
    // The GUI colour is shared, so it is put back once both lines are drawn.
    const eng::Color before = eng::ui::Gui::color();
    DrawShadowed(eng::Rect{x, y, 1200, 1.4f * float(big.font_size)}, credit, big, alpha);
    DrawShadowed(eng::Rect{x, y + 1.3f * float(big.font_size), 1200, 1.6f * float(small.font_size)}, version, small,
                 alpha);
    eng::ui::Gui::set_color(before);
}

void QuellstarSplashText::describe(eng::TypeBuilder<QuellstarSplashText>& b) {
    b.base<eng::ui::GuiBehaviour>()
        .field("credit", &QuellstarSplashText::credit)
        .field("version", &QuellstarSplashText::version)
        .field("showSeconds", &QuellstarSplashText::showSeconds)
        .field("fade", &QuellstarSplashText::fade);
}

}  // namespace qs
