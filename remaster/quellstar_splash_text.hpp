#pragma once
// A credit line and the build's version, centred low on the screen with a drop shadow, fading
// in and out over the first seconds after start-up.
#include <string>
#include <string_view>

#include "engine/core/maths.hpp"
#include "engine/ui/gui.hpp"

namespace qs {

class QuellstarSplashText : public eng::ui::GuiBehaviour {
public:
    std::string credit = "Rebuilt by the Quellstar team";
    std::string version = "AlphaV1.0";
    float showSeconds = 7;
    float fade = 1;
    eng::ui::GuiStyle big, small;
    bool stylesBuilt = false;
    float t0 = 0;  // real time since start-up at wake

    void on_create() override;
    void on_gui() override;

    static void DrawShadowed(eng::Rect r, std::string_view text, const eng::ui::GuiStyle& style, float alpha);

    static void describe(eng::TypeBuilder<QuellstarSplashText>& b);
};

}  // namespace qs
