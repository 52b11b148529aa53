/*
 * Holds the state and geometry of the visible UI: widgets, the panels that fade and clip them, the
 * root's scale, frame animation and toggles. Widget setters compare before they store and raise
 * the shared changed_ flag only on a real difference, so repeating a value marks nothing. A sprite
 * finds its picture by name in its atlas, and SpriteAnimation works by feeding it one name after
 * another. Alpha is multiplied upwards, from the widget through the panels above it. Toggles of
 * one group find each other by searching the world.
 */
#include "engine/ui/widgets.hpp"

#include <algorithm>
#include <cmath>

#include "engine/world/engine.hpp"

namespace eng::ui {

namespace {

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

Vec2 pivot_offset(Pivot p) {
    // Where the object's origin sits in the rectangle, 0-1 from the bottom-left.
    switch (p) {
        case Pivot::TopLeft: return {0, 1};
        case Pivot::Top: return {0.5f, 1};
        case Pivot::TopRight: return {1, 1};
        case Pivot::Left: return {0, 0.5f};
        case Pivot::Center: return {0.5f, 0.5f};
        case Pivot::Right: return {1, 0.5f};
        case Pivot::BottomLeft: return {0, 0};
        case Pivot::Bottom: return {0.5f, 0};
        case Pivot::BottomRight: return {1, 0};
    }
    return {0.5f, 0.5f};
}

}  // namespace

// ---- atlas

const AtlasSprite* Atlas::find(std::string_view sprite) const {
    // The first match wins when names repeat. The result points into sprites, so it must not be
    // kept across a change to that list.
    for (const AtlasSprite& s : sprites)
        if (s.name == sprite) return &s;
    return nullptr;
}

// Names are copied and sorted as text, which sets the frame order of SpriteAnimation: run10 comes
// before run2, so numbered frames need leading zeros.
std::vector<std::string> Atlas::names_with_prefix(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const AtlasSprite& s : sprites)
        if (std::string_view(s.name).substr(0, prefix.size()) == prefix) out.push_back(s.name);
    std::sort(out.begin(), out.end());
    return out;
}

// ---- widget

void Widget::set_color(Color c) {
    if (c == color_) return;
    color_ = c;
    changed_ = true;
}

void Widget::set_alpha(float a) { set_color(color_.with_alpha(a)); }

void Widget::set_depth(int d) {
    if (d == depth_) return;
    depth_ = d;
    changed_ = true;
}

void Widget::set_width(int w) {
    // Clamped before the comparison, so asking for 0 twice stores 2 and marks a change at most
    // once.
    w = std::max(w, 2);
    if (w == width_) return;
    width_ = w;
    changed_ = true;
}

void Widget::set_height(int h) {
    h = std::max(h, 2);
    if (h == height_) return;
    height_ = h;
    changed_ = true;
}

void Widget::set_pivot(Pivot p) {
    if (p == pivot_) return;
    pivot_ = p;
    changed_ = true;
}

void Widget::set_material(Material* m) {
    if (material_.get() == m) return;
    material_ = AssetRef<Material>(m);
    changed_ = true;
}

Panel* Widget::panel() const { return object().get_in_parent<Panel>(); }

// A widget at 0.8 under a panel whose final alpha is 0.5 gives 0.4; with no panel its own alpha
// stands.
float Widget::final_alpha() const {
    Panel* p = panel();
    return color_.a * (p ? p->final_alpha() : 1.0f);
}

// The origin lies at the pivot, so the rectangle is moved back by the pivot's share of the size.
// At 100 by 40, TopLeft gives x 0 and y -40, and Center gives x -50 and y -20.
Rect Widget::local_rect() const {
    Vec2 o = pivot_offset(pivot_);
    float w = float(width_), h = float(height_);
    return Rect{-o.x * w, -o.y * h, w, h};
}

// The corners run bottom-left, top-left, top-right, bottom-right in local space, and out must have
// room for all four.
void Widget::world_corners(Vec3 out[4]) const {
    Rect r = local_rect();
    out[0] = object().transform_point({r.x, r.y, 0});
    out[1] = object().transform_point({r.x, r.y + r.h, 0});
    out[2] = object().transform_point({r.x + r.w, r.y + r.h, 0});
    out[3] = object().transform_point({r.x + r.w, r.y, 0});
}

// The field entries bind the members directly, past the setters with their minimum size and
// changed_ flag; the property entries for colour, depth, size and material go through the setters.
void Widget::describe(TypeBuilder<Widget>& b) {
    b.field("color", &Widget::color_)
        .field("depth", &Widget::depth_)
        .field("width", &Widget::width_)
        .field("height", &Widget::height_)
        .field("pivot", &Widget::pivot_)
        .field("material", &Widget::material_)
        .property("color", &Widget::color, &Widget::set_color)
        .property("alpha", &Widget::alpha, &Widget::set_alpha)
        .property("depth", &Widget::depth, &Widget::set_depth)
        .property("width", &Widget::width, &Widget::set_width)
        .property("height", &Widget::height, &Widget::set_height)
        .property(
            "material", [](const Widget& w) { return w.material_; },
            [](Widget& w, AssetRef<Material> m) { w.set_material(m.get()); })
        .property("isChanged", &Widget::is_changed)
        .method("MarkAsChanged", &Widget::mark_as_changed);
}

// ---- label

void Label::set_text(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    changed_ = true;
}

void Label::set_font(Font* f) {
    if (font_.get() == f) return;
    font_ = AssetRef<Font>(f);
    changed_ = true;
}

void Label::set_font_size(int s) {
    if (s == font_size_) return;
    font_size_ = s;
    changed_ = true;
}

void Label::set_overflow(Overflow o) {
    if (o == overflow_) return;
    overflow_ = o;
    changed_ = true;
}

void Label::set_effect_color(Color c) {
    if (c == effect_color_) return;
    effect_color_ = c;
    changed_ = true;
}

// Two kinds of tag are dropped: [-] and six hex digits in brackets. [FF0000]Hi[-]! becomes Hi!,
// while [b] is kept as ordinary text.
std::string Label::strip_markup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '[') {
            if (text.substr(i, 3) == "[-]") {
                i += 3;
                continue;
            }
            // The length test has to come first: it guarantees that the closing bracket at i + 7
            // and the six digits before it exist.
            if (i + 8 <= text.size() && text[i + 7] == ']' &&
                std::all_of(text.begin() + long(i) + 1, text.begin() + long(i) + 7, is_hex)) {
                i += 8;
                continue;
            }
        }
        out.push_back(text[i++]);
    }
    return out;
}

void Label::describe(TypeBuilder<Label>& b) {
    b.base<Widget>()
        .field("text", &Label::text_)
        .field("font", &Label::font_)
        .field("font_size", &Label::font_size_)
        .field("overflow", &Label::overflow_)
        .field("effect_color", &Label::effect_color_)
        .property("text", &Label::text, &Label::set_text)
        .property("visibleText", &Label::visible_text)
        .property("fontSize", &Label::font_size, &Label::set_font_size)
        .property("effectColor", &Label::effect_color, &Label::set_effect_color);
}

// ---- sprite

void Sprite::set_atlas(Atlas* a) {
    if (atlas_.get() == a) return;
    atlas_ = AssetRef<Atlas>(a);
    changed_ = true;
}

void Sprite::set_sprite_name(std::string name) {
    if (name == sprite_name_) return;
    sprite_name_ = std::move(name);
    changed_ = true;
}

// Looked up afresh on each call. Callers must expect nullptr, for an unknown name as well as for a
// missing atlas.
const AtlasSprite* Sprite::sprite() const { return atlas_ ? atlas_->find(sprite_name_) : nullptr; }

void Sprite::set_kind(SpriteKind k) {
    if (k == kind_) return;
    kind_ = k;
    changed_ = true;
}

void Sprite::set_fill_amount(float f) {
    f = clamp01(f);
    if (f == fill_amount_) return;
    fill_amount_ = f;
    changed_ = true;
}

void Sprite::set_fill_direction(FillDirection d) {
    if (d == fill_direction_) return;
    fill_direction_ = d;
    changed_ = true;
}

void Sprite::set_invert_fill(bool on) {
    if (on == invert_fill_) return;
    invert_fill_ = on;
    changed_ = true;
}

// The size goes through the setters, so the minimum of 2 still holds; without an atlas entry it
// stays as it was.
void Sprite::make_pixel_perfect() {
    if (const AtlasSprite* s = sprite()) {
        set_width(s->width);
        set_height(s->height);
    }
}

void Sprite::describe(TypeBuilder<Sprite>& b) {
    b.base<Widget>()
        .field("atlas", &Sprite::atlas_)
        .field("sprite_name", &Sprite::sprite_name_)
        .field("kind", &Sprite::kind_)
        .field("fill_amount", &Sprite::fill_amount_)
        .field("fill_direction", &Sprite::fill_direction_)
        .field("invert_fill", &Sprite::invert_fill_)
        .property("spriteName", &Sprite::sprite_name, &Sprite::set_sprite_name)
        .property("fillAmount", &Sprite::fill_amount, &Sprite::set_fill_amount)
        .method("MakePixelPerfect", &Sprite::make_pixel_perfect);
}

// ---- image

void Image::set_texture(Texture* t) {
    if (texture_.get() == t) return;
    texture_ = AssetRef<Texture>(t);
    changed_ = true;
}

void Image::set_uv_rect(Vec4 r) {
    if (r == uv_rect_) return;
    uv_rect_ = r;
    changed_ = true;
}

void Image::describe(TypeBuilder<Image>& b) {
    b.base<Widget>()
        .field("texture", &Image::texture_)
        .field("uv_rect", &Image::uv_rect_)
        .property(
            "mainTexture", [](const Image& i) { return i.texture_; },
            [](Image& i, AssetRef<Texture> t) { i.set_texture(t.get()); })
        .property("uvRect", &Image::uv_rect, &Image::set_uv_rect);
}

// ---- panel

float Panel::final_alpha() const {
    float a = alpha;
    // The walk begins at the parent and stops at the first panel found, which multiplies in its
    // own ancestors by the same rule. Panels of 0.5 inside 0.5 inside 0.8 give 0.2.
    for (Object* o = object().parent(); o; o = o->parent())
        if (Panel* p = o->get<Panel>()) return a * p->final_alpha();
    return a;
}

Rect Panel::clip_rect() const {
    if (clipping == Clipping::None) return Rect{-INFINITY, -INFINITY, INFINITY, INFINITY};
    // clip_range holds a centre in x and y and a size in z and w: (10, 0, 200, 100) becomes a 200
    // by 100 rectangle starting at -90, -50.
    return Rect{clip_range.x - clip_range.z * 0.5f, clip_range.y - clip_range.w * 0.5f, clip_range.z, clip_range.w};
}

bool Panel::is_visible(Vec3 world) const {
    if (clipping == Clipping::None) return true;
    // clip_range is in the panel's own space, so the point is brought there first. Edges count as
    // inside; clip_softness and the clipping of outer panels play no part.
    Vec3 local = object().inverse_transform_point(world);
    Rect r = clip_rect();
    return local.x >= r.x && local.x <= r.x + r.w && local.y >= r.y && local.y <= r.y + r.h;
}

void Panel::describe(TypeBuilder<Panel>& b) {
    b.field("alpha", &Panel::alpha)
        .field("depth", &Panel::depth)
        .field("sorting_order", &Panel::sorting_order)
        .field("clipping", &Panel::clipping)
        .field("clip_range", &Panel::clip_range)
        .field("clip_softness", &Panel::clip_softness)
        .field("depth_pass", &Panel::depth_pass)
        .property(
            "alpha", [](const Panel& p) { return p.alpha; }, [](Panel& p, float a) { p.alpha = clamp01(a); })
        .property(
            "depth", [](const Panel& p) { return p.depth; }, [](Panel& p, int d) { p.depth = d; })
        .property(
            "clipping", [](const Panel& p) { return p.clipping; }, [](Panel& p, Clipping c) { p.clipping = c; })
        .property(
            "depthPass", [](const Panel& p) { return p.depth_pass; }, [](Panel& p, bool on) { p.depth_pass = on; })
        .property(
            "clipRange", [](const Panel& p) { return p.clip_range; }, [](Panel& p, Vec4 r) { p.clip_range = r; });
}

// ---- root

std::vector<Root*> Root::all() { return Engine::current().world().find_all<Root>(); }

// Gives UI units per screen pixel: a manual_height of 720, within its limits, on a screen 1440
// high gives 0.5. minimum_height must not exceed maximum_height, as std::clamp requires.
float Root::pixel_size_adjustment(int screen_height) const {
    if (screen_height <= 0) return 1;
    int h = std::clamp(manual_height, minimum_height, maximum_height);
    return float(h) / float(screen_height);
}

void Root::describe(TypeBuilder<Root>& b) {
    b.field("manual_height", &Root::manual_height)
        .field("minimum_height", &Root::minimum_height)
        .field("maximum_height", &Root::maximum_height)
        .property(
            "manualHeight", [](const Root& r) { return r.manual_height; }, [](Root& r, int h) { r.manual_height = h; });
}

// ---- sprite animation

void SpriteAnimation::rebuild() {
    // The names are a copy taken at this moment, so a later change of atlas or name_prefix shows
    // only after reset.
    names_.clear();
    if (Sprite* s = object().get<Sprite>(); s && s->atlas()) names_ = s->atlas()->names_with_prefix(name_prefix);
}

void SpriteAnimation::on_start() {
    rebuild();
    frame_ = 0;
    elapsed_ = 0;
}

// Carries on from the current frame. After a run without loop that is the last one, and the next
// step would stop it again, so replaying needs reset first.
void SpriteAnimation::play() { playing_ = true; }
void SpriteAnimation::pause() { playing_ = false; }

void SpriteAnimation::reset() {
    rebuild();
    frame_ = 0;
    elapsed_ = 0;
    if (Sprite* s = object().get<Sprite>(); s && !names_.empty()) s->set_sprite_name(names_[0]);
}

void SpriteAnimation::on_update() {
    if (!playing_ || names_.size() < 2 || frame_rate <= 0) return;
    Sprite* s = object().get<Sprite>();
    if (!s) return;
    // This is scaled time, so the animation stands still at time scale 0, unlike a tween with
    // real_time set.
    elapsed_ += Engine::current().clock().delta();
    float step = 1.0f / float(frame_rate);
    // A long update may cover several frames: at 10 frames a second, 0.25 seconds moves two frames
    // and keeps 0.05 for next time.
    while (elapsed_ >= step) {
        elapsed_ -= step;
        int next = frame_ + 1;
        if (next >= int(names_.size())) {
            if (!loop) {
                playing_ = false;
                return;
            }
            next = 0;
        }
        frame_ = next;
        s->set_sprite_name(names_[size_t(frame_)]);
    }
}

void SpriteAnimation::describe(TypeBuilder<SpriteAnimation>& b) {
    b.field("frame_rate", &SpriteAnimation::frame_rate)
        .field("name_prefix", &SpriteAnimation::name_prefix)
        .field("loop", &SpriteAnimation::loop)
        .property("isPlaying", &SpriteAnimation::is_playing)
        .method("Play", &SpriteAnimation::play)
        .method("Pause", &SpriteAnimation::pause)
        .method("Reset", &SpriteAnimation::reset);
}

// ---- toggle

void Toggle::on_create() {
    // A value set before creation has already raised initialised_ and is kept in place of
    // starts_active.
    if (!initialised_) {
        initialised_ = true;
        value_ = starts_active;
    }
}

void Toggle::set_value(bool on) {
    // Raised even when the value does not change, so that an early set_value(false) still beats
    // starts_active.
    initialised_ = true;
    if (on == value_) return;
    value_ = on;
    // Group 0 means no group. The others are switched off by calls that pass false and so skip
    // this block, and their listeners hear of it before this toggle's do.
    if (on && group != 0) {
        for (Toggle* t : Engine::current().world().find_all<Toggle>(true))
            if (t != this && t->group == group && t->value_) t->set_value(false);
    }
    changed.raise(on);
}

void Toggle::on_click() {
    if (!is_active_and_enabled()) return;
    // A click in a group can only turn a toggle on, so clicking the one already on changes
    // nothing. set_value(false) can still leave a group with none on.
    if (group != 0)
        set_value(true);
    else
        set_value(!value_);
}

void Toggle::describe(TypeBuilder<Toggle>& b) {
    b.field("group", &Toggle::group)
        .field("starts_active", &Toggle::starts_active)
        .property("value", &Toggle::value, &Toggle::set_value)
        .method("OnClick", &Toggle::on_click);
}

// ---- activation

void set_active(Object* object, bool on) {
    if (!object) return;
    // Switching off touches only this object; its children keep their own flags.
    if (!on) {
        object->set_active(false);
        return;
    }
    // Children first, so the whole tree wakes in one pass when the top comes on.
    struct Walk {
        static void run(Object* o) {
            // The deepest objects come before their parents. Every descendant is turned on,
            // including one that had been switched off by itself.
            for (Object* c : o->children()) {
                run(c);
                c->set_active(true);
            }
        }
    };
    Walk::run(object);
    object->set_active(true);
}

}  // namespace eng::ui
