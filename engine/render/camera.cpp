/*
 * Converts points between world, viewport and screen space, and runs the post effects of the
 * enabled cameras. Conversions meet in viewport space: screen functions go through it using
 * pixel_rect, which also sets the aspect ratio the projections depend on. A render pass collects
 * the cameras sorted by depth, then feeds each one's effects from two images that swap roles. Pass
 * lists, images and blit records live in one per-engine state, so blit calls made by effects can
 * be read back until the next pass starts.
 */
#include "engine/render/camera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/world/engine.hpp"

namespace eng {

namespace {

// Returns a reference, so the fallback for an unregistered camera type has to outlive the call,
// hence the static empty list. Callers skip null entries in the result.
const std::vector<Component*>& live_cameras(World& world) {
    static thread_local std::vector<Component*> none;
    const TypeInfo* t = type_of<Camera>();
    return t ? world.live_of(*t) : none;
}

}  // namespace

void Camera::describe(TypeBuilder<Camera>& b) {
    b.field("depth", &Camera::depth)
        .field("field_of_view", &Camera::field_of_view)
        .field("near_clip", &Camera::near_clip)
        .field("far_clip", &Camera::far_clip)
        .field("orthographic", &Camera::orthographic)
        .field("orthographic_size", &Camera::orthographic_size)
        .field("culling_mask", &Camera::culling_mask)
        .field("clear_flags", &Camera::clear_flags)
        .field("background", &Camera::background)
        .field("allow_msaa", &Camera::allow_msaa)
        .field("allow_hdr", &Camera::allow_hdr)
        .field("target", &Camera::target)
        .property(
            "rect",
            [](const Camera& c) {
                return Vec4{c.viewport.x, c.viewport.y, c.viewport.w, c.viewport.h};
            },
            [](Camera& c, Vec4 v) {
                // The four components carry x, y, width and height, so z is the width and w the
                // height.
                c.viewport = Rect{v.x, v.y, v.z, v.w};
            });
}

Rect Camera::pixel_rect() const {
    float w, h;
    if (RenderTexture* t = target.get()) {
        w = float(t->width());
        h = float(t->height());
    } else if (Engine* e = Engine::current_or_null()) {
        w = float(e->input().screen_width());
        h = float(e->input().screen_height());
    } else {
        w = 1280;
        h = 720;
    }
    // The rectangle is clipped to the target, as a viewport partly off screen draws only its visible part.
    float x0 = clamp01(viewport.x), y0 = clamp01(viewport.y);
    // Clamping both edges, not the size, keeps the visible part in place: x -0.5 with width 1 on a
    // 1280-pixel target gives edges 0 and 0.5, so 640 pixels starting at 0.
    float x1 = clamp01(viewport.x + viewport.w), y1 = clamp01(viewport.y + viewport.h);
    return Rect{x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

float Camera::aspect() const {
    Rect r = pixel_rect();
    // An empty rectangle has no ratio; 1 avoids dividing by zero.
    return r.h > 0 ? r.w / r.h : 1.0f;
}

Mat4 Camera::world_to_camera() const {
    const Object& o = object();
    // Subtracts the position before undoing the rotation, the same transform world_to_viewport
    // applies by hand. The object's scale plays no part.
    return (Mat4::rotate(o.rotation().inverse()) * Mat4::translate(-o.position()));
}

Mat4 Camera::projection() const {
    float a = aspect();
    if (orthographic)
        return Mat4::ortho(-orthographic_size * a, orthographic_size * a, -orthographic_size, orthographic_size,
                           near_clip, far_clip);
    return Mat4::perspective(field_of_view, a, near_clip, far_clip);
}

Vec3 Camera::world_to_viewport(Vec3 world) const {
    const Object& o = object();
    Vec3 v = o.rotation().inverse() * (world - o.position());
    float a = aspect();
    if (orthographic) {
        float hh = orthographic_size != 0 ? orthographic_size : 1e-6f;
        return {0.5f + 0.5f * v.x / (hh * a), 0.5f + 0.5f * v.y / hh, v.z};
    }
    float half = std::tan(field_of_view * 0.5f * kDeg2Rad);
    // Only the divisor is nudged off zero; the returned z stays exact. With a 60 degree view, half
    // is about 0.577, so a point 10 ahead and 5.77 up lands at y = 0.5 + 0.5 * 5.77 / 5.77 = 1,
    // the top edge. A negative z mirrors x and y about the centre.
    float z = v.z != 0 ? v.z : 1e-7f;
    return {0.5f + 0.5f * v.x / (z * half * a), 0.5f + 0.5f * v.y / (z * half), v.z};
}

Vec3 Camera::viewport_to_screen(Vec3 p) const {
    Rect r = pixel_rect();
    return {r.x + p.x * r.w, r.y + p.y * r.h, p.z};
}

Vec3 Camera::screen_to_viewport(Vec3 p) const {
    Rect r = pixel_rect();
    return {r.w != 0 ? (p.x - r.x) / r.w : 0.0f, r.h != 0 ? (p.y - r.y) / r.h : 0.0f, p.z};
}

Vec3 Camera::world_to_screen(Vec3 world) const { return viewport_to_screen(world_to_viewport(world)); }

Vec3 Camera::viewport_to_world(Vec3 p) const {
    const Object& o = object();
    float a = aspect();
    Vec3 v;
    if (orthographic) {
        v = {(2 * p.x - 1) * orthographic_size * a, (2 * p.y - 1) * orthographic_size, p.z};
    } else {
        float half = std::tan(field_of_view * 0.5f * kDeg2Rad);
        // Undoes the perspective divide by scaling with the distance, so at p.z = 0 every viewport
        // point gives the camera's own position.
        v = {(2 * p.x - 1) * half * a * p.z, (2 * p.y - 1) * half * p.z, p.z};
    }
    return o.position() + o.rotation() * v;
}

Vec3 Camera::screen_to_world(Vec3 p) const { return viewport_to_world(screen_to_viewport(p)); }

Ray Camera::viewport_point_to_ray(Vec3 p) const {
    Vec3 start = viewport_to_world(Vec3{p.x, p.y, near_clip});
    // Orthographic rays are parallel: only the start varies with the point.
    if (orthographic) return Ray(start, object().rotation() * Vec3::forward());
    float a = aspect();
    float half = std::tan(field_of_view * 0.5f * kDeg2Rad);
    // The offset at distance 1, so the ray passes through the same viewport point at every depth.
    // The argument's z is ignored.
    Vec3 dir{(2 * p.x - 1) * half * a, (2 * p.y - 1) * half, 1};
    return Ray(start, object().rotation() * dir);
}

Ray Camera::screen_point_to_ray(Vec3 p) const { return viewport_point_to_ray(screen_to_viewport(p)); }

Camera* Camera::main() {
    Engine* e = Engine::current_or_null();
    if (!e) return nullptr;
    for (Component* c : live_cameras(e->world())) {
        if (!c) continue;
        auto* cam = static_cast<Camera*>(c);
        if (cam->is_active_and_enabled() && !cam->object().hidden() && cam->object().compare_tag("MainCamera"))
            return cam;
    }
    return nullptr;
}

void Camera::all_enabled(std::vector<Camera*>& out) {
    out.clear();
    Engine* e = Engine::current_or_null();
    if (!e) return;
    for (Component* c : live_cameras(e->world())) {
        if (!c) continue;
        auto* cam = static_cast<Camera*>(c);
        if (cam->is_active_and_enabled() && !cam->destroying()) out.push_back(cam);
    }
    // Stable by depth. An insertion sort, not std::stable_sort: that takes a scratch buffer from
    // the heap on every call, and this runs every frame over a handful of cameras.
    for (size_t i = 1; i < out.size(); ++i) {
        Camera* cam = out[i];
        size_t j = i;
        // The strict comparison stops at an equal depth, which keeps creation order: depths A=1,
        // B=0, C=0 become B, C, A.
        for (; j > 0 && cam->depth < out[j - 1]->depth; --j) out[j] = out[j - 1];
        out[j] = cam;
    }
}

// ---- render pass

namespace {

// Reused from pass to pass so the lists keep their capacity. Effects are held as handles because
// one effect may destroy another before its turn.
struct PassState {
    std::vector<Camera*> cameras;
    std::vector<Ref<Component>> effects;
    RenderTexture a, b;
    std::vector<BlitRecord> blits;
};

}  // namespace

void render_pass_impl(World& world) {
    PassState& st = engine_local<PassState>();
    (void)world;
    st.blits.clear();
    Camera::all_enabled(st.cameras);
    for (Camera* cam : st.cameras) {
        // An effect may disable or destroy things, this camera included: hold handles.
        Ref<Component> cam_ref = cam->ref();
        st.effects.clear();
        // The effects are gathered before any runs, so one that adds or removes components does
        // not disturb this walk.
        for (Component* c : cam->object().components())
            if (auto* fx = dynamic_cast<PostEffect*>(c)) st.effects.push_back(fx->ref());
        Rect r = cam->pixel_rect();
        st.a.set_size(int(r.w), int(r.h));
        st.b.set_size(int(r.w), int(r.h));
        RenderTexture* src = &st.a;
        RenderTexture* dst = &st.b;
        for (const Ref<Component>& ref : st.effects) {
            auto* fx = static_cast<PostEffect*>(ref.get());
            // Checked at its turn, since an earlier effect may have disabled it. Skipping also
            // skips the swap, so the next effect still reads the last output written.
            if (!fx || !fx->is_active_and_enabled()) continue;
            fx->on_post_process(*src, *dst);
            std::swap(src, dst);
        }
        // Looked up again through the handle because the effects may have destroyed the camera. A
        // camera without effects is counted too.
        if (auto* c = static_cast<Camera*>(cam_ref.get())) ++c->rendered_;
    }
}

namespace render {
void render_pass(World& world) { render_pass_impl(world); }
const std::vector<BlitRecord>& blits() { return engine_local<PassState>().blits; }
}  // namespace render

void blit(const RenderTexture& src, RenderTexture& dst, const Material* material) {
    // Sizes are copied because the pass resizes its two images for each camera, so the pointers
    // alone would not tell the size at the time of the blit.
    engine_local<PassState>().blits.push_back(
        BlitRecord{&src, &dst, material, src.width(), src.height(), dst.width(), dst.height()});
}

Image render_to_image(const Camera& camera, int width, int height) {
    Image img = Image::blank(std::max(0, width), std::max(0, height), Image::Format::RGB24);
    if (camera.clear_flags == CameraClear::SolidColor) {
        Color32 c = camera.background.to_color32();
        // Adding 2 to the index, not subtracting it from the unsigned size, keeps an empty image
        // from wrapping round to a huge bound.
        for (size_t i = 0; i + 2 < img.bytes.size(); i += 3) {
            img.bytes[i] = c.r;
            img.bytes[i + 1] = c.g;
            img.bytes[i + 2] = c.b;
        }
    }
    return img;
}

}  // namespace eng
