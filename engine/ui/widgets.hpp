#pragma once
// Screen widgets: labels, sprites, textures, panels, roots, sprite animations and toggles.
// Nothing is drawn; every widget keeps the state a renderer would read, and a changed mark
// that any visible change sets, so tests and the GUI pass can see what moved.
//
// Content fields are snake_case ("sprite_name"); the members that scene code reads by name are
// also properties under the names it uses ("spriteName", "color", "depth", "alpha", "text",
// "material", "clipping", "depthPass").
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/delegate.hpp"
#include "engine/render/material.hpp"
#include "engine/render/texture.hpp"
#include "engine/types/types.hpp"

namespace eng::ui {

class Panel;

enum class Pivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// ---------------------------------------------------------------------------------------------
// Assets a widget draws with.

class Font : public Asset {
public:
    std::string name;
    AssetRef<Material> material;
    int size = 16;  // the size the glyphs were made at

    static void describe(TypeBuilder<Font>& b) {
        b.field("name", &Font::name).field("material", &Font::material).field("size", &Font::size);
    }
};

struct AtlasSprite {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;  // pixels in the atlas texture
    Vec4 border{};                            // left, bottom, right, top, for sliced sprites

    static void describe(TypeBuilder<AtlasSprite>& b) {
        b.field("name", &AtlasSprite::name)
            .field("x", &AtlasSprite::x)
            .field("y", &AtlasSprite::y)
            .field("width", &AtlasSprite::width)
            .field("height", &AtlasSprite::height)
            .field("border", &AtlasSprite::border);
    }
};

// Named sprites cut from one texture.
class Atlas : public Asset {
public:
    std::string name;
    AssetRef<Material> material;
    std::vector<AtlasSprite> sprites;

    const AtlasSprite* find(std::string_view sprite) const;
    // Names starting with prefix, sorted (sprite animations play them in that order).
    std::vector<std::string> names_with_prefix(std::string_view prefix) const;

    static void describe(TypeBuilder<Atlas>& b) {
        b.field("name", &Atlas::name).field("material", &Atlas::material).field("sprites", &Atlas::sprites);
    }
};

// ---------------------------------------------------------------------------------------------
class Widget : public Behaviour {
public:
    Color color() const { return color_; }
    void set_color(Color c);
    float alpha() const { return color_.a; }
    void set_alpha(float a);
    int depth() const { return depth_; }
    void set_depth(int d);
    int width() const { return width_; }
    int height() const { return height_; }
    void set_width(int w);
    void set_height(int h);
    Pivot pivot() const { return pivot_; }
    void set_pivot(Pivot p);
    Material* material() const { return material_.get(); }
    void set_material(Material* m);

    // Alpha as drawn: its own, times that of every panel above it.
    float final_alpha() const;
    // The nearest panel on its object or above.
    Panel* panel() const;

    // Local rectangle (before the object's transform) from size and pivot.
    Rect local_rect() const;
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    void world_corners(Vec3 out[4]) const;

    bool is_changed() const { return changed_; }
    void mark_as_changed() { changed_ = true; }
    void clear_changed() { changed_ = false; }

    static void describe(TypeBuilder<Widget>& b);

protected:
    Color color_ = Color::white();
    int depth_ = 0;
    int width_ = 100, height_ = 100;
    Pivot pivot_ = Pivot::Center;
    AssetRef<Material> material_;
    bool changed_ = true;  // a new widget has never been drawn
};

// ---------------------------------------------------------------------------------------------
enum class Overflow { ShrinkContent, ClampContent, ResizeFreely, ResizeHeight };

// Text with colour markup: "[RRGGBB]" starts a colour and "[-]" ends the latest; anything else in
// brackets, and a tag that is not exactly one of those, stays as text.
class Label : public Widget {
public:
    const std::string& text() const { return text_; }
    void set_text(std::string text);
    // The text without its colour tags.
    std::string visible_text() const { return strip_markup(text_); }

    Font* font() const { return font_.get(); }
    void set_font(Font* f);
    int font_size() const { return font_size_; }
    void set_font_size(int s);
    Overflow overflow() const { return overflow_; }
    void set_overflow(Overflow o);
    // The colour of the text's outline or shadow, for labels drawn with an effect.
    Color effect_color() const { return effect_color_; }
    void set_effect_color(Color c);

    static std::string strip_markup(std::string_view text);
    static void describe(TypeBuilder<Label>& b);

private:
    std::string text_;
    AssetRef<Font> font_;
    int font_size_ = 16;
    Overflow overflow_ = Overflow::ShrinkContent;
    Color effect_color_ = Color::black();
};

// ---------------------------------------------------------------------------------------------
enum class SpriteKind { Simple, Sliced, Tiled, Filled };
enum class FillDirection { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Sprite : public Widget {
public:
    Atlas* atlas() const { return atlas_.get(); }
    void set_atlas(Atlas* a);
    const std::string& sprite_name() const { return sprite_name_; }
    void set_sprite_name(std::string name);
    // The atlas entry it shows; none without an atlas or for a name the atlas lacks.
    const AtlasSprite* sprite() const;

    SpriteKind kind() const { return kind_; }
    void set_kind(SpriteKind k);
    float fill_amount() const { return fill_amount_; }
    void set_fill_amount(float f);  // clamped to 0-1
    FillDirection fill_direction() const { return fill_direction_; }
    void set_fill_direction(FillDirection d);
    bool invert_fill() const { return invert_fill_; }
    void set_invert_fill(bool on);

    // Width and height become the sprite's own pixels.
    void make_pixel_perfect();

    static void describe(TypeBuilder<Sprite>& b);

private:
    AssetRef<Atlas> atlas_;
    std::string sprite_name_;
    SpriteKind kind_ = SpriteKind::Simple;
    float fill_amount_ = 1;
    FillDirection fill_direction_ = FillDirection::Radial360;
    bool invert_fill_ = false;
};

// A texture drawn whole, or the part of it in uv_rect (x, y, width, height in 0-1).
class Image : public Widget {
public:
    Texture* texture() const { return texture_.get(); }
    void set_texture(Texture* t);
    Vec4 uv_rect() const { return uv_rect_; }
    void set_uv_rect(Vec4 r);

    static void describe(TypeBuilder<Image>& b);

private:
    AssetRef<Texture> texture_;
    Vec4 uv_rect_{0, 0, 1, 1};
};

// ---------------------------------------------------------------------------------------------
enum class Clipping { None, SoftClip };

// Groups the widgets below it: their alpha multiplies with its own, and with SoftClip only the
// part inside clip_range (centre x, y, size x, y in the panel's local units) shows.
class Panel : public Behaviour {
public:
    float alpha = 1;
    int depth = 0;
    int sorting_order = 0;
    Clipping clipping = Clipping::None;
    Vec4 clip_range{0, 0, 300, 200};
    Vec2 clip_softness{4, 4};
    bool depth_pass = false;

    // Alpha times that of the panels above it.
    float final_alpha() const;
    // The clip rectangle in local units (the whole plane when not clipping).
    Rect clip_rect() const;
    // Whether a world point falls inside the clip rectangle.
    bool is_visible(Vec3 world) const;

    static void describe(TypeBuilder<Panel>& b);
};

// The top of a screen's widget tree. manual_height is the virtual screen height its widgets
// are laid out for.
class Root : public Behaviour {
public:
    int manual_height = 720;
    int minimum_height = 320;
    int maximum_height = 1536;

    // Live roots on active objects, in creation order.
    static std::vector<Root*> all();
    // Units per screen pixel for this root's layout.
    float pixel_size_adjustment(int screen_height) const;

    static void describe(TypeBuilder<Root>& b);
};

// ---------------------------------------------------------------------------------------------
// Steps a sprite on its object through the atlas sprites whose names start with name_prefix,
// frame_rate frames a second of scaled time.
class SpriteAnimation : public Behaviour {
public:
    int frame_rate = 30;
    std::string name_prefix;
    bool loop = true;

    void play();
    void pause();
    // Back to the first frame, which is shown; playing goes on if it was.
    void reset();
    bool is_playing() const { return playing_; }
    int frame() const { return frame_; }
    int frame_count() const { return int(names_.size()); }

    void on_start() override;
    void on_update() override;

    static void describe(TypeBuilder<SpriteAnimation>& b);

private:
    void rebuild();
    std::vector<std::string> names_;
    bool playing_ = true;
    float elapsed_ = 0;
    int frame_ = 0;
};

// ---------------------------------------------------------------------------------------------
// An on/off switch. Toggles sharing a non-zero group act as radio buttons: switching one on
// switches the others off. A click ("OnClick") flips it (a grouped one only turns on).
class Toggle : public Behaviour {
public:
    int group = 0;
    bool starts_active = false;
    Event<bool> changed;

    bool value() const { return value_; }
    void set_value(bool on);

    void on_create() override;
    void on_click();

    static void describe(TypeBuilder<Toggle>& b);

private:
    bool value_ = false;
    bool initialised_ = false;
};

// Switches an object on together with every object below it; switching off touches only the
// object itself, so its children keep their own flags for the next time it shows.
void set_active(Object* object, bool on);

}  // namespace eng::ui
