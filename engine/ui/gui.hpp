#pragma once
// The immediate-mode GUI pass: at frame step 10 every active GuiBehaviour gets on_gui(), by
// gui_depth (lower first) then creation order. Nothing is drawn; Gui records each call of the
// latest pass so tests can read what a frame showed.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/maths.hpp"
#include "engine/render/texture.hpp"
#include "engine/types/types.hpp"

namespace eng::ui {

class GuiBehaviour : public Behaviour {
public:
    int gui_depth = 0;
    virtual void on_gui() = 0;

    static void describe(TypeBuilder<GuiBehaviour>& b) { b.field("gui_depth", &GuiBehaviour::gui_depth); }
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// How a label's text is set: a font size of 0 is the font's own.
struct GuiStyle {
    int font_size = 0;
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    friend bool operator==(const GuiStyle&, const GuiStyle&) = default;
};

struct GuiCall {
    enum class Kind { Label, Texture };
    Kind kind = Kind::Label;
    Rect rect;
    std::string text;
    const Texture* texture = nullptr;
    Color color = Color::white();
    GuiStyle style;  // labels: the style they were set in
    int depth = 0;   // Gui::depth() when the call was made
    Ref<Component> caller;
};

class Gui {
public:
    static void label(Rect rect, std::string_view text);
    static void label(Rect rect, std::string_view text, const GuiStyle& style);
    // The skin's label style, the one a label without a style of its own is set in.
    static GuiStyle label_style() { return GuiStyle{}; }
    static void draw_texture(Rect rect, const Texture* texture);
    // Tint and depth of the calls that follow, reset at the start of every pass.
    static Color color();
    static void set_color(Color c);
    static int depth();
    static void set_depth(int d);

    // The calls of the latest pass, in the order they were made.
    static std::span<const GuiCall> calls();
    static bool shows(std::string_view text);  // some label of the latest pass has this text
};

// Frame step 10. Allocates nothing once its lists have grown.
void gui_pass(World& world);

}  // namespace eng::ui
