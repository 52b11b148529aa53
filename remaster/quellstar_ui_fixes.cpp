/*
 * Mends two parts of the UI on a repeating timer: it adds red boxes to the button sprites of two
 * title panels, and continues the HUD's bar sprites to the sides of the view. on_update runs
 * FixTitleBoxes and ExtendBars under separate exception guards, so a failure in one does not hold
 * up the other. The quad, texture and material of the boxes are made on first use and shared
 * through UiFixesShared. The lists `boxed` and `extended` remember what has been handled, which
 * keeps repeated passes from adding the same things again.
 */
#include "remaster/quellstar_ui_fixes.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/engine.hpp"
#include "engine/world/world.hpp"
#include "fmt/format.h"
#include "remaster/quellstar_remaster.hpp"

namespace qs {
namespace {

// BuildBoxTexture has the halves of these sizes, 256 and 64, written into its distance formula, so
// they must change together.
constexpr int kBoxWidth = 512;
constexpr int kBoxHeight = 128;
// Must stay above kBoxQueue, since a higher queue is drawn later and the text has to come after
// its box.
constexpr int kFontQueue = 3050;
constexpr int kBoxQueue = 3000;
constexpr float kBoxInFront = -0.009f;
// Narrower bars are passed over: steps of almost no width would use up the copies without covering
// any ground.
constexpr float kNarrowestPiece = 0.01f;
// Edges this close count as the same edge, and the wider piece is then taken.
constexpr float kEdgeTolerance = 0.001f;
// A strip is continued until it ends at least this far beyond the view, or until its copies run
// out.
constexpr float kFillSlack = 0.02f;
constexpr int kMostCopiesASide = 8;
// Ends the name of each copy, by which CollectBars knows not to take a copy for a source.
constexpr std::string_view kCopySuffix = "(QSExt)";

// Held once per engine and reached through UiFixesState. The pointers stay null until the first
// box needs them.
struct UiFixesShared {
    bool drawTitleBoxesInEditor = false;
    bool extendHud = true;
    eng::Mesh* quad = nullptr;
    eng::Texture2D* boxTex = nullptr;
    eng::Material* boxMat = nullptr;
};

UiFixesShared& UiFixesState() { return eng::engine_local<UiFixesShared>(); }

// A font material is known by its main texture; a content texture without a name of its own
// goes by the last part of its id.
std::string_view UiTextureName(const eng::Texture& t) {
    if (!t.name.empty()) return t.name;
    std::string_view path = std::string_view(t.path()).substr(0, t.path().find('#'));
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Raises but does not lower: a queue of 3000 becomes 3050, one of 3100 stays, and a repeated call
// changes nothing. Null and materials with other textures are left alone.
void UiRaiseFontQueue(eng::Material* m) {
    if (!m) return;
    const eng::Texture* main = m->main_texture();
    if (!main || !UiTextureName(*main).starts_with("Krovan_Fonts")) return;
    if (m->render_queue() < kFontQueue) m->set_render_queue(kFontQueue);
}

// Rejects null, and anything hidden, inactive or being destroyed. The component is tested before
// it is asked for its object.
bool UiInLoadedScene(const eng::Component* c) {
    if (!c || c->destroying()) return false;
    const eng::Object& o = c->object();
    return !o.hidden() && !o.destroying() && o.active_in_hierarchy();
}

template <class T>
bool UiHolds(const std::vector<eng::Ref<T>>& list, const eng::Ref<T>& r) {
    return std::find(list.begin(), list.end(), r) != list.end();
}

// Identities of things that went can never match again; dropping them keeps the list short.
template <class T>
void UiAddIdentity(std::vector<eng::Ref<T>>& list, eng::Ref<T> r) {
    // There is no check for duplicates here; the callers ask UiHolds first.
    std::erase_if(list, [](const eng::Ref<T>& e) { return !e.alive(); });
    list.push_back(r);
}

float UiClamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

bool& QuellstarUiFixes::DrawTitleBoxesInEditor() { return UiFixesState().drawTitleBoxesInEditor; }
// The reference lets a caller both read and set the switch. It is read on each pass, so turning it
// off stops new copies but leaves the ones already made.
bool& QuellstarUiFixes::ExtendHud() { return UiFixesState().extendHud; }

eng::Value QuellstarUiFixes::Get(const eng::Component* o, std::string_view name) {
    return QuellstarRemaster::Get(o, name);
}

bool QuellstarUiFixes::IsUnder(const eng::Object& t, std::string_view name) {
    return QuellstarRemaster::IsUnder(t, name);
}

void QuellstarUiFixes::on_update() {
    const float now = world().engine().clock().unscaled_time();
    if (now < next) return;
    // Set before the work starts, so a pass that throws is still followed by a full wait.
    next = now + kPassInterval;
    try {
        FixTitleBoxes();
    } catch (const std::exception& e) {
        eng::Log::info(fmt::format("[QS-UI] title boxes: {}", e.what()));
    }
    if (!ExtendHud()) return;
    try {
        ExtendBars();
    } catch (const std::exception& e) {
        eng::Log::info(fmt::format("[QS-UI] hud: {}", e.what()));
    }
}

void QuellstarUiFixes::FixTitleBoxes() {
    eng::World& w = world();
    if (w.active_scene() != "TitleScreen") return;

    // The title text shares the transparent queue with the boxes; drawn after them it stays on top.
    if (const eng::TypeInfo* rt = eng::type_of<eng::Renderer>())
        for (eng::Component* c : w.live_of(*rt)) {
            if (!UiInLoadedScene(c)) continue;
            // The queue is changed on the shared material itself, so it holds for whatever else
            // uses that material.
            for (const eng::AssetRef<eng::Material>& m : static_cast<eng::Renderer*>(c)->shared_materials())
                UiRaiseFontQueue(m.get());
        }
    // Font materials are also reached through the labels, as a font's material need not be listed
    // by any renderer.
    if (const eng::TypeInfo* lt = eng::type_of<eng::ui::Label>())
        for (eng::Component* c : w.live_of(*lt)) {
            if (!UiInLoadedScene(c)) continue;
            if (const eng::ui::Font* f = static_cast<eng::ui::Label*>(c)->font()) UiRaiseFontQueue(f->material.get());
        }

    const eng::TypeInfo* st = eng::type_of<eng::ui::Sprite>();
    if (!st) return;
    const std::vector<eng::Component*>& sprites = w.live_of(*st);
    // MakeBox creates objects and components while the live list is held by reference, so the loop
    // goes by index and reads the size afresh each turn.
    for (size_t i = 0; i < sprites.size(); ++i) {
        auto* sp = static_cast<eng::ui::Sprite*>(sprites[i]);
        if (!UiInLoadedScene(sp) || sp->kind() != eng::ui::SpriteKind::Simple) continue;
        eng::Object& o = sp->object();
        if (o.name() != "SPRITE_BUTTON") continue;
        if (!IsUnder(o, "Panel_1_StoryMode") && !IsUnder(o, "Panel_2_ArcadeMode")) continue;
        const eng::Ref<eng::Component> id = sp->ref();
        if (UiHolds(boxed, id)) continue;
        // Recorded before the box is made, so a sprite whose box failed is not tried again.
        UiAddIdentity(boxed, id);
        MakeBox(o);
    }
}

void QuellstarUiFixes::MakeBox(eng::Object& sprite) {
    UiFixesShared& shared = UiFixesState();
    // The first box builds the material and later ones share it. If the shader is not found,
    // boxMat stays null and the next sprite looks for it again.
    if (!shared.boxMat) {
        eng::Shader* shader = eng::Shader::find("Unlit/RV Transparent Colored");
        if (!shader) return;
        auto* mat = eng::make_asset<eng::Material>(shader);
        mat->name = "QuellstarRedBox";
        mat->set_main_texture(BuildBoxTexture());
        mat->set_render_queue(kBoxQueue);
        shared.boxMat = mat;
    }
    // May be null, in which case the box stays one unit in size. A widget of 300 by 80 gives a
    // local scale of (300, 80, 1), and the sprite's own scale applies on top of that.
    auto* widget = sprite.get<eng::ui::Widget>();
    eng::Object* box = world().create_object("QuellstarRedBox", &sprite);
    box->set_layer(sprite.layer());
    box->set_local_rotation(eng::Quat::identity());
    // The unit quad takes the sprite's size.
    box->set_local_scale(widget ? eng::Vec3{float(widget->width()), float(widget->height()), 1} : eng::Vec3{1, 1, 1});
    // Set as a world position, so the small step in z is not multiplied by the sprite's scale.
    box->set_position(sprite.position() + eng::Vec3{0, 0, kBoxInFront});
    box->add<eng::MeshFilter>()->mesh = QuadMesh();
    auto* renderer = box->add<eng::MeshRenderer>();
    renderer->set_shared_material(shared.boxMat);
    renderer->cast_shadows = false;
    renderer->receive_shadows = false;
    eng::Log::info(fmt::format("[QS-UI] red box added at {} scale {}",
                               QuellstarRemaster::Text(eng::Value(box->position())),
                               QuellstarRemaster::Text(eng::Value(box->lossy_scale()))));
}

// Colours each pixel by its distance to the edge of a rounded rectangle: a striped fill inside, a
// bright rim, a glow outside it and nothing beyond. The texture is made once and then handed out
// again.
eng::Texture2D* QuellstarUiFixes::BuildBoxTexture() {
    UiFixesShared& shared = UiFixesState();
    if (shared.boxTex) return shared.boxTex;
    auto* tex = eng::make_asset<eng::Texture2D>(kBoxWidth, kBoxHeight, eng::TextureFormat::RGBA32, false);
    tex->name = "QuellstarRedBox";
    tex->wrap = eng::TextureWrap::Clamp;
    tex->filter = eng::FilterMode::Bilinear;
    // Four bytes a pixel in the order r, g, b, a; a row takes 512 * 4 = 2048 bytes.
    std::vector<uint8_t> bytes(size_t(kBoxWidth) * kBoxHeight * 4);
    for (int y = 0; y < kBoxHeight; ++y) {
        const float v = float(y) / float(kBoxHeight - 1);
        // Each runs from 0 to 1 over its own half of the rows. Red climbs from 0.22 to about 0.40
        // at the middle, jumps to about 0.62 and ends at 0.88.
        const float top = UiClamp01((v - 0.5f) * 2);
        const float bottom = UiClamp01(2 * v);
        eng::Color fill = v > 0.5f ? eng::Color{0.62f + 0.26f * top, 0.02f * top, 0.02f * top, 1}
                                   : eng::Color{0.22f + 0.18f * bottom, 0, 0, 1};
        // Dims rows 0 and 1, 4 and 5, 8 and 9 and so on, which gives stripes two rows high.
        if ((y & 2) == 0) {
            fill.r *= 0.82f;
            fill.g *= 0.82f;
            fill.b *= 0.82f;
        }
        // 52 is half the height of the rectangle and 24 its corner radius; 244 below is half its
        // width. That leaves a margin of 12 pixels on every side for the glow. Adding 0.5 measures
        // from the pixel's centre.
        const float qy = std::fabs(float(y) + 0.5f - 64) - 52 + 24;
        for (int x = 0; x < kBoxWidth; ++x) {
            const float qx = std::fabs(float(x) + 0.5f - 256) - 244 + 24;
            const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
            // Negative inside, 0 on the edge, positive outside. Pixel (256, 64) has qx -219.5 and
            // qy -27.5, so d is -27.5 - 24 = -51.5 and it is filled. Pixel (256, 0) has qy 35.5,
            // so d is 11.5, at the faint end of the glow.
            const float d = std::min(std::max(qx, qy), 0.0f) + std::sqrt(ox * ox + oy * oy) - 24;
            eng::Color c;
            if (d < -5) {
                c = fill;
            } else if (d < 0) {
                c = {1, 0.16f, 0.16f, 1};
            } else if (d < 12) {
                // The glow fades with the square of the distance: alpha is 0.75 at the edge,
                // 0.1875 at 6 pixels and 0 at 12, where the margin ends.
                const float k = 1 - d / 12;
                c = {1, 0, 0, 0.75f * k * k};
            } else {
                c = eng::Color::clear();
            }
            const eng::Color32 p = c.to_color32();
            uint8_t* out = bytes.data() + (size_t(y) * kBoxWidth + size_t(x)) * 4;
            out[0] = p.r;
            out[1] = p.g;
            out[2] = p.b;
            out[3] = p.a;
        }
    }
    tex->load_raw_data(bytes);
    tex->apply(false, false);
    // Stored last, so an exception on the way leaves nothing half-made in the cache.
    shared.boxTex = tex;
    return tex;
}

eng::Mesh* QuellstarUiFixes::QuadMesh() {
    UiFixesShared& shared = UiFixesState();
    if (shared.quad) return shared.quad;
    auto* mesh = eng::make_asset<eng::Mesh>();
    mesh->name = "QuellstarQuad";
    // One unit wide and high around the origin, so the scale of the object that uses it is also
    // its size before parent scales.
    mesh->set_vertices({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}});
    mesh->set_uv({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    mesh->set_colors({eng::Color::white(), eng::Color::white(), eng::Color::white(), eng::Color::white()});
    mesh->set_submesh_count(1);
    // The two triangles share the diagonal from corner 0 to corner 2 and run the same way round,
    // so both face the same side.
    mesh->set_triangles({0, 2, 1, 0, 3, 2}, 0);
    // Flat, but with a little depth so that culling never drops it edge-on.
    mesh->set_bounds(eng::Bounds({0, 0, 0}, {1, 1, 0.01f}));
    shared.quad = mesh;
    return mesh;
}

// Appends to bars_, so the caller empties it first. An inactive object is left out together with
// all that lies below it.
void QuellstarUiFixes::CollectBars(eng::Object& o) {
    if (!o.active_in_hierarchy()) return;
    for (eng::Component* c : o.components()) {
        auto* sp = dynamic_cast<eng::ui::Sprite*>(c);
        if (!sp || sp->destroying() || sp->kind() != eng::ui::SpriteKind::Simple) continue;
        if (!IsUnder(o, "Panel_Bars") && !IsUnder(o, "SharedBars")) continue;
        if (o.name().ends_with(kCopySuffix)) continue;
        const eng::Value name = Get(sp, "spriteName");
        const std::string* text = name.get_if<std::string>();
        if (!text || !(text->starts_with("gui_InGameTopBarLoz") || text->starts_with("gui_InGameLowBarLoz"))) continue;
        const eng::Vec3 p = o.position();
        Bar bar;
        bar.sp = sp;
        // The width in world units. A mirrored sprite has a negative scale, hence the absolute
        // value: a width of 400 at x scale -0.0025 is 1 unit.
        bar.w = float(sp->width()) * std::fabs(o.lossy_scale().x);
        // The object's position is taken as the middle of the sprite: x 2 with width 1 gives edges
        // at 1.5 and 2.5.
        bar.left = p.x - bar.w / 2;
        bar.right = p.x + bar.w / 2;
        // The sign of the world y decides the strip; a bar at exactly 0 belongs to the lower one.
        bar.top = p.y > 0;
        bars_.push_back(bar);
    }
    for (eng::Object* child : o.children()) CollectBars(*child);
}

void QuellstarUiFixes::ExtendBars() {
    eng::World& w = world();
    eng::Object* panel = w.find("Panel_Bars");
    // Checked by identity and not by name, so a new panel of the same name is extended again.
    if (!panel || UiHolds(extended, panel->ref())) return;
    bars_.clear();
    // Starts at the root because bars under "SharedBars" need not lie below this panel.
    CollectBars(*panel->root());
    if (bars_.empty()) return;

    // The first bar's layer stands for all of them. Layer 5 gives the bit 0x20, and the mask of 31
    // keeps the shift within 32 bits.
    const uint32_t layerBit = 1u << uint32_t(bars_.front().sp->object().layer() & 31);
    eng::Camera* camera = nullptr;
    for (eng::Camera* c : eng::Camera::all_enabled())
        if (c->orthographic && (uint32_t(c->culling_mask) & layerBit) != 0) {
            camera = c;
            break;
        }
    if (!camera) return;

    // Recorded after the returns above, so a panel whose bars or camera are not there yet is tried
    // again, and before the copying, so a failure halfway does not lead to a second set of copies.
    UiAddIdentity(extended, panel->ref());
    // Half the height of the view times its aspect: a size of 1 at 16:9 gives about 1.78.
    const float h = camera->orthographic_size * camera->aspect();
    const size_t found = bars_.size();
    const int made = FillStrip(true, h) + FillStrip(false, h);
    eng::Log::info(fmt::format("[QS-UI] hud bars extended: {} pieces, half width {}, bars found {}", made,
                               QuellstarRemaster::Text(eng::Value(h)), found));
}

// Continues one strip outwards from its two outermost pieces and returns the number of copies. The
// view is taken to reach from -h to h around world x 0. A strip without a usable piece gives 0.
int QuellstarUiFixes::FillStrip(bool top, float h) {
    const Bar* leftmost = nullptr;
    const Bar* rightmost = nullptr;
    for (const Bar& b : bars_) {
        if (b.top != top || b.w < kNarrowestPiece) continue;
        if (!leftmost) {
            leftmost = rightmost = &b;
            continue;
        }
        // A piece further left wins; at an equal edge the wider one does, since it covers the gap
        // in fewer copies.
        if (b.left < leftmost->left - kEdgeTolerance ||
            (std::fabs(b.left - leftmost->left) <= kEdgeTolerance && b.w > leftmost->w))
            leftmost = &b;
        if (b.right > rightmost->right + kEdgeTolerance ||
            (std::fabs(b.right - rightmost->right) <= kEdgeTolerance && b.w > rightmost->w))
            rightmost = &b;
    }
    if (!leftmost) return 0;
    // Copies join the same parent; the picks are copied now, before the list could be touched.
    const Bar l = *leftmost, r = *rightmost;
    int made = 0;
    float x = l.left;
    // x is the left end of the strip so far. With left -1, width 0.5 and h 1.78 the limit is -1.8:
    // copies bring x to -1.5 and then -2, and the loop stops after two.
    for (int i = 0; i < kMostCopiesASide && x > -h - kFillSlack; ++i) {
        x -= l.w;
        // Clone wants a shift and not a place, so the new centre is taken relative to the piece's
        // own: from -0.75 to -1.25 is -0.5.
        made += Clone(*l.sp, x + l.w / 2 - l.sp->object().position().x);
    }
    x = r.right;
    // The same towards the right, where x is the right end of the strip.
    for (int i = 0; i < kMostCopiesASide && x < h + kFillSlack; ++i) {
        x += r.w;
        made += Clone(*r.sp, x - r.w / 2 - r.sp->object().position().x);
    }
    return made;
}

// Copies the whole object under the same parent, so anything attached to the source comes along.
// The result of 1 lets FillStrip add up the pieces.
int QuellstarUiFixes::Clone(eng::ui::Sprite& sp, float dx) {
    eng::Object& source = sp.object();
    eng::Object* copy = eng::instantiate(world(), source, source.parent());
    copy->set_name(source.name() + std::string(kCopySuffix));
    copy->set_local_scale(source.local_scale());
    // dx is a difference of world positions, so it is added to the world position and not to the
    // local one.
    copy->set_position(source.position() + eng::Vec3{dx, 0, 0});
    return 1;
}

}  // namespace qs
