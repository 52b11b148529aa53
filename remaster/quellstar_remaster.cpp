/*
 * Sets up the objects that live for the whole run, then works from a per-frame tick. Boot raises
 * the quality settings, adds every row of kFixRows to one object and makes a camera that shows
 * plain black. on_update watches the active scene's name, arms two diagnostic passes when it
 * changes, and runs the dialog check and the camera pass at their own intervals, all in unscaled
 * time. The static helpers serve the log: Get reads a component's member into a Value, Text prints
 * that Value, and the sprite lines of Diagnose are built from the two.
 */
#include "remaster/quellstar_remaster.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <system_error>

#include "engine/content/asset.hpp"
#include "engine/core/log.hpp"
#include "engine/core/maths.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/screen_ext.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/engine.hpp"
#include "engine/world/world.hpp"
#include "fmt/format.h"
#include "remaster/quellstar_bundle_probe.hpp"
#include "remaster/quellstar_enemy_shadows.hpp"
#include "remaster/quellstar_fist_labels.hpp"
#include "remaster/quellstar_fist_order.hpp"
#include "remaster/quellstar_health_probe.hpp"
#include "remaster/quellstar_intro_movie.hpp"
#include "remaster/quellstar_level_up_fix.hpp"
#include "remaster/quellstar_music_fix.hpp"
#include "remaster/quellstar_splash_text.hpp"
#include "remaster/quellstar_tattoo_probe.hpp"
#include "remaster/quellstar_ui_fixes.hpp"
#include "remaster/quellstar_vignette.hpp"

namespace qs {
namespace {

// A Value keeps floats as doubles; one that came from a float is printed as that float, so
// -0.009f reads "-0.009" and not its double expansion.
std::string RemasterNumberText(double d) {
    // A double that survives the trip through float is printed as a float: 0.1f, held as
    // 0.10000000149, reads "0.1". Other values, NaN among them because it equals nothing, are
    // printed as doubles. The shortest form of either type fits well within 64 characters.
    char buffer[64];
    const float f = static_cast<float>(d);
    const std::to_chars_result r = static_cast<double>(f) == d ? std::to_chars(buffer, buffer + sizeof buffer, f)
                                                               : std::to_chars(buffer, buffer + sizeof buffer, d);
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string();
}

// The opening bracket makes the size 1, so a larger size means a part has been written and a
// separator is due: {0, -0.5f} gives "(0, -0.5)".
std::string RemasterTupleText(std::initializer_list<float> parts) {
    std::string out = "(";
    for (const float p : parts) {
        if (out.size() > 1) out += ", ";
        out += RemasterNumberText(p);
    }
    return out + ")";
}

// An asset is named by the last part of its content id; an inline asset takes its file's.
std::string RemasterAssetName(const eng::Asset& a) {
    // The '#' part is cut before the slash is looked for, so a slash behind the '#' does not
    // count: "ui/box.mat#in/1" gives "box.mat". An id without '#' is kept whole.
    const std::string_view path = std::string_view(a.path()).substr(0, a.path().find('#'));
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The fix object's components, added in this order: one row each.
template <class T>
eng::Component* AddFix(eng::Object& o) {
    // Gives each component type the same plain signature, which lets one array of function
    // pointers hold them all.
    return o.add<T>();
}
constexpr eng::Component* (*kFixRows[])(eng::Object&) = {
    AddFix<QuellstarRemaster>,      // 1
    AddFix<QuellstarEnemyShadows>,  // 2
    AddFix<QuellstarUiFixes>,       // 3
    AddFix<QuellstarMusicFix>,      // 4
    AddFix<QuellstarFistLabels>,    // 5
    AddFix<QuellstarSplashText>,    // 6
    AddFix<QuellstarHealthProbe>,   // 7
    AddFix<QuellstarLevelUpFix>,    // 8
    AddFix<QuellstarBundleProbe>,   // 9
    AddFix<QuellstarFistOrder>,     // 10
    AddFix<QuellstarIntroMovie>,    // 11
    AddFix<QuellstarTattooProbe>,   // 12
};

// Both delays count from the frame in which on_update notices a new scene name.
constexpr float kFirstPassDelay = 5;
constexpr float kSecondPassDelay = 14;
constexpr float kDialogInterval = 0.2f;
constexpr float kCameraInterval = 0.5f;
// Two dialogs that appear closer together than this count as shown at once.
constexpr float kDialogTie = 0.5f;
// Sprites that match beyond this number are left out of the pass.
constexpr int kSpriteLinesPerPass = 13;

constexpr const char* kProbedShaders[] = {
    "Unlit/RV Transparent Colored",     "Unlit/RV Transparent Colored (SoftClip)",
    "Unlit/Transparent Colored",        "Unlit/Transparent Colored (SoftClip)",
    "Mobile/Unlit (Supports Lightmap)", "Transparent/Diffuse",
    "Hidden/QuellstarVignette",         "Projector/Multiply",
};
// Looked for anywhere in a sprite's full path, so an entry covers all that lies below such an
// object, and longer names that contain it as well.
constexpr std::string_view kProbedPaths[] = {"Panel_1_StoryMode", "Panel_2_ArcadeMode", "Button_OK"};

// Members are read by name through Get, so one that the sprite's type lacks leaves a blank after
// its label and the rest of the line is still written.
std::string RemasterSpriteLine(const eng::ui::Sprite& sprite) {
    using R = QuellstarRemaster;
    const eng::Object& o = sprite.object();
    std::string line = fmt::format("[QS-DIAG-SPRITE] {} [{}] active={} enabled={}", R::PathOf(o), sprite.type().name,
                                   o.active_in_hierarchy() ? "True" : "False", sprite.enabled() ? "True" : "False");
    line += fmt::format(" sprite={} color={} depth={} pos={} scale={}", R::Text(R::Get(&sprite, "spriteName")),
                        R::Text(R::Get(&sprite, "color")), R::Text(R::Get(&sprite, "depth")),
                        R::Text(eng::Value(o.position())), R::Text(eng::Value(o.lossy_scale())));
    if (const auto* mat = dynamic_cast<const eng::Material*>(R::Get(&sprite, "material").as_asset())) {
        const eng::Shader* shader = mat->shader();
        // A material without a name goes by its content id, and one without a shader object still
        // shows the text of its shader_name.
        line += fmt::format(" mat={} shader={} queue={} tex=", mat->name.empty() ? RemasterAssetName(*mat) : mat->name,
                            shader ? shader->name() : mat->shader_name, mat->render_queue());
        if (const eng::Texture* tex = mat->main_texture())
            line += fmt::format("{} {}x{}", tex->name, tex->width(), tex->height());
        else
            line += "none";
    }
    // Climbs from the sprite's own object to the root, so nested panels are listed innermost
    // first.
    for (const eng::Object* p = &o; p; p = p->parent()) {
        const eng::ui::Panel* panel = p->get<eng::ui::Panel>();
        if (!panel) continue;
        line += fmt::format(" | panel {} alpha={} clip={} depthPass={}", p->name(), R::Text(R::Get(panel, "alpha")),
                            R::Text(R::Get(panel, "clipping")), R::Text(R::Get(panel, "depthPass")));
    }
    return line;
}

}  // namespace

void QuellstarRemaster::Boot() {
    eng::Engine& engine = eng::Engine::current();
    eng::Quality& quality = eng::platform().quality;
    // Only level 0 is raised, and only when there is a higher one: with 6 levels it becomes min(5,
    // 2) = 2, with 2 levels it becomes 1. Any other level is kept.
    if (quality.level() == 0 && quality.count() > 1) quality.set_level(std::min(quality.count() - 1, 2), true);
    quality.set_anti_aliasing(4);
    quality.set_anisotropic_filtering(eng::AnisotropicFiltering::ForceEnable);
    quality.set_anisotropic_limits(16, 16);
    quality.set_master_texture_limit(0);
    eng::ScreenExt::set_full_screen(true);

    eng::World& world = engine.world();
    eng::Object* fixes = world.create_object(std::string(ObjectName));
    // The fixes have to outlast scene changes: on_update compares the scene name with the one it
    // remembers in diagScene.
    world.mark_persistent(fixes);
    for (auto add : kFixRows) add(*fixes);

    eng::Object* backdrop = world.create_object(std::string(BackdropName));
    world.mark_persistent(backdrop);
    auto* cam = backdrop->add<eng::Camera>();
    cam->clear_flags = eng::CameraClear::SolidColor;
    cam->background = eng::Color{0, 0, 0, 1};
    // With an empty mask no object is drawn, which leaves just the black clear. The zero mask and
    // the orthographic flag each also keep AddLookToWorldCameras from adding the vignette here.
    cam->culling_mask = 0;
    cam->depth = -100;
    cam->orthographic = true;
    cam->viewport = eng::Rect{0, 0, 1, 1};
    cam->allow_msaa = false;
    cam->allow_hdr = false;
}

void QuellstarRemaster::on_update() {
    eng::Engine& engine = eng::Engine::current();
    const float now = engine.clock().unscaled_time();
    const std::string& scene = engine.world().active_scene();
    // The first frame counts as a change, whatever the scene is called.
    if (scene != diagScene || !sawScene_) {
        sawScene_ = true;
        diagScene = scene;
        // A change overwrites both times, done or not. A scene entered at 100 is due at 105 and
        // 114; if another follows at 110, the second pass at 114 is dropped and the new ones are
        // due at 115 and 124. Loading a scene of the same name does not restart the times.
        diagAt1 = now + kFirstPassDelay;
        diagAt2 = now + kSecondPassDelay;
    }
    if (diagAt1 > 0 && now >= diagAt1) {
        // Cleared before the pass runs, so a pass that throws is not repeated in the next frame.
        diagAt1 = -1;
        Diagnose(1);
    }
    if (diagAt2 > 0 && now >= diagAt2) {
        diagAt2 = -1;
        Diagnose(2);
    }
    if (now >= nextDialog) {
        // Counted from now and not from the time that was due, so a long frame leads to one run
        // and not to a burst of them.
        nextDialog = now + kDialogInterval;
        FixDialogs();
    }
    if (now >= next) {
        next = now + kCameraInterval;
        AddLookToWorldCameras();
    }
}

// Notes when each dialog was first found and hides one of them when both are there. The times are
// as coarse as kDialogInterval, since nothing looks in between.
void QuellstarRemaster::FixDialogs() {
    const eng::World& world = eng::Engine::current().world();
    const float now = eng::Engine::current().clock().unscaled_time();
    eng::Object* ok = world.find(OkDialog);
    eng::Object* chain = world.find(ChainDialog);
    // A dialog that stays keeps the time it was first found; one that is gone goes back to -1.
    if (!ok)
        okSince = -1;
    else if (okSince < 0)
        okSince = now;
    if (!chain)
        chainSince = -1;
    else if (chainSince < 0)
        chainSince = now;
    // Both times are set from here on. With the plain dialog found at 10.0 and the chain one at
    // 11.0, the plain one is hidden; with the chain one at 10.2 the gap of 0.2 is a tie and the
    // chain one is hidden.
    if (!ok || !chain) return;
    // The one that appeared first goes; a tie keeps the plain dialog.
    if (chainSince < okSince || std::abs(chainSince - okSince) < kDialogTie) {
        chain->set_active(false);
        // Forgotten at once, so that its next appearance is timed afresh.
        chainSince = -1;
    } else {
        ok->set_active(false);
        okSince = -1;
    }
}

void QuellstarRemaster::AddLookToWorldCameras() {
    eng::Camera::all_enabled(cameras_);
    for (eng::Camera* cam : cameras_) {
        // What passes is a perspective camera with a non-empty mask and no target of its own.
        if (cam->target || cam->culling_mask == 0 || cam->orthographic) continue;
        // A camera that clears only depth, or nothing, draws over an image that is already there
        // instead of starting its own.
        if (cam->clear_flags == eng::CameraClear::Depth || cam->clear_flags == eng::CameraClear::Nothing) continue;
        // The pass repeats to catch cameras made later, so without this test a camera would gain
        // another vignette every half second.
        if (cam->object().get<QuellstarVignette>()) continue;
        cam->object().add<QuellstarVignette>();
    }
}

// Logs one line on the graphics device, one on the probed shaders and then the matching sprites.
// `pass` only labels the output and changes nothing in what is gathered.
void QuellstarRemaster::Diagnose(int pass) {
    eng::Engine& engine = eng::Engine::current();
    const eng::Platform& platform = eng::platform();
    const eng::GraphicsFacts& gfx = platform.device.graphics();
    eng::Log::info(fmt::format("[QS-DIAG-GFX] pass={} scene={} api={} {} screen={}x{} safe={} AA={}", pass, diagScene,
                               gfx.api, gfx.api_version, engine.input().screen_width(), engine.input().screen_height(),
                               Text(eng::ScreenExt::safe_area()), platform.quality.anti_aliasing()));

    std::string shaders = "[QS-DIAG-SHADERS] ";
    for (const char* name : kProbedShaders) {
        const eng::Shader* s = eng::Shader::find(name);
        shaders += fmt::format("{}={} | ", name, !s ? "MISSING" : s->is_supported() ? "ok" : "UNSUPPORTED");
    }
    eng::Log::info(shaders);

    int lines = 0;
    for (eng::Component* c : engine.world().components_in_order(false)) {
        const auto* sprite = dynamic_cast<const eng::ui::Sprite*>(c);
        if (!sprite) continue;
        const std::string path = PathOf(sprite->object());
        if (std::none_of(std::begin(kProbedPaths), std::end(kProbedPaths),
                         [&](std::string_view p) { return path.find(p) != std::string::npos; }))
            continue;
        // Tested after the path filter, so sprites that do not match use up none of the limit; the
        // fourteenth match ends the loop.
        if (lines == kSpriteLinesPerPass) break;
        ++lines;
        eng::Log::info(RemasterSpriteLine(*sprite));
    }
}

// Whole names are compared, case included, so an object called "Panel_Bars2" does not count as
// "Panel_Bars".
bool QuellstarRemaster::IsUnder(const eng::Object& t, std::string_view name) {
    for (const eng::Object* o = &t; o; o = o->parent())
        if (o->name() == name) return true;
    return false;
}

eng::Value QuellstarRemaster::Get(const eng::Component* o, std::string_view name) {
    // The component and its object carry separate destroying flags, and either one rules the read
    // out before the type is asked.
    if (!o || o->destroying() || o->object().destroying()) return {};
    try {
        eng::Value out;
        if (!o->type().get_value(static_cast<const void*>(o), name, out)) return {};
        // An unset reference reads as nothing, as a missing member does.
        if (const eng::AssetHandle* a = out.get_if<eng::AssetHandle>(); a && !a->ptr) return {};
        if (const eng::Ref<eng::Object>* r = out.get_if<eng::Ref<eng::Object>>(); r && !r->get()) return {};
        if (const eng::Ref<eng::Component>* r = out.get_if<eng::Ref<eng::Component>>(); r && !r->get()) return {};
        // By now an unset reference has become an empty Value, so callers need one test for
        // "nothing" whatever the member's type.
        return out;
    } catch (const std::exception&) {
        // A diagnostic read must not take the caller down with it.
    }
    return {};
}

std::string QuellstarRemaster::PathOf(const eng::Object& t) { return t.path(); }

std::string QuellstarRemaster::Text(const eng::Value& v) {
    using K = eng::Value::Kind;
    // The kind settles which type get_if is asked for, which is why its pointer is dereferenced
    // untested. A kind without a case here ends up as the empty string at the bottom.
    switch (v.kind()) {
        case K::None: return {};
        case K::Bool: return *v.get_if<bool>() ? "True" : "False";
        case K::Int: return fmt::format("{}", *v.get_if<int64_t>());
        case K::Float: return RemasterNumberText(*v.get_if<double>());
        case K::String: return *v.get_if<std::string>();
        case K::Vec2: {
            const eng::Vec2 p = *v.get_if<eng::Vec2>();
            return RemasterTupleText({p.x, p.y});
        }
        case K::Vec3: {
            const eng::Vec3 p = *v.get_if<eng::Vec3>();
            return RemasterTupleText({p.x, p.y, p.z});
        }
        case K::Vec4: {
            const eng::Vec4 p = *v.get_if<eng::Vec4>();
            return RemasterTupleText({p.x, p.y, p.z, p.w});
        }
        case K::Quat: {
            const eng::Quat q = *v.get_if<eng::Quat>();
            return RemasterTupleText({q.x, q.y, q.z, q.w});
        }
        case K::Color: {
            const eng::Color c = *v.get_if<eng::Color>();
            // Opaque red reads "RGBA(1.000, 0.000, 0.000, 1.000)".
            return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", c.r, c.g, c.b, c.a);
        }
        case K::Object: {
            const eng::Object* o = v.get_if<eng::Ref<eng::Object>>()->get();
            return o && !o->destroying() ? o->name() : std::string();
        }
        case K::Component: {
            const eng::Component* c = v.get_if<eng::Ref<eng::Component>>()->get();
            // The text takes its name from the object and its type from the component, so both
            // must still be there.
            if (!c || c->destroying() || c->object().destroying()) return {};
            return fmt::format("{} ({})", c->object().name(), c->type().name);
        }
        case K::Asset: {
            const eng::Asset* a = v.get_if<eng::AssetHandle>()->ptr;
            // Named by content id even if the asset has a name; the material in a sprite line
            // prefers its own name instead.
            return a ? RemasterAssetName(*a) : std::string();
        }
    }
    return {};
}

// The last two numbers are the size and not the far corner.
std::string QuellstarRemaster::Text(const eng::Rect& r) { return RemasterTupleText({r.x, r.y, r.w, r.h}); }

}  // namespace qs
