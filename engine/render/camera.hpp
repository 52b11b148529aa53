#pragma once
// Cameras: projections between world, viewport and screen, the main camera, and the
// per-camera post-process hook. Nothing is drawn; a render pass runs the hooks in depth order.
#include <cstdint>
#include <vector>

#include "engine/core/maths.hpp"
#include "engine/render/texture.hpp"
#include "engine/types/types.hpp"

namespace eng {

class Material;

enum class CameraClear { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
public:
    float depth = 0;
    float field_of_view = 60;  // vertical, degrees
    float near_clip = 0.3f;
    float far_clip = 1000;
    bool orthographic = false;
    float orthographic_size = 5;  // half the view's height in world units
    int32_t culling_mask = -1;    // layer bits; -1 is every layer
    CameraClear clear_flags = CameraClear::Skybox;
    Color background{0.19f, 0.30f, 0.47f, 0};
    Rect viewport{0, 0, 1, 1};  // normalised, from the bottom-left
    bool allow_msaa = true;
    bool allow_hdr = false;
    AssetRef<RenderTexture> target;

    // Pixels of the target (or the screen) this camera covers.
    Rect pixel_rect() const;
    float aspect() const;
    Mat4 world_to_camera() const;  // view space: +z along the view
    Mat4 projection() const;

    // Viewport: x, y from 0 at the bottom-left to 1 at the top-right of the camera's rectangle;
    // z the distance along the view (negative behind the camera).
    Vec3 world_to_viewport(Vec3 world) const;
    // Screen: pixels from the bottom-left of the screen; z as for the viewport.
    Vec3 world_to_screen(Vec3 world) const;
    // z of the argument is the distance in front of the camera.
    Vec3 viewport_to_world(Vec3 viewport) const;
    Vec3 screen_to_world(Vec3 screen) const;
    Vec3 screen_to_viewport(Vec3 screen) const;
    Vec3 viewport_to_screen(Vec3 viewport) const;
    // Rays start on the near plane.
    Ray viewport_point_to_ray(Vec3 viewport) const;
    Ray screen_point_to_ray(Vec3 screen) const;
    Ray screen_point_to_ray(Vec2 screen) const { return screen_point_to_ray(Vec3{screen.x, screen.y, 0}); }

    // The first enabled camera on an active object tagged "MainCamera"; none when there is none.
    static Camera* main();
    // Enabled cameras on active objects, by depth (equal depths in creation order).
    static void all_enabled(std::vector<Camera*>& out);
    static std::vector<Camera*> all_enabled() {
        std::vector<Camera*> out;
        all_enabled(out);
        return out;
    }

    // Render passes this camera took part in.
    uint64_t rendered_frames() const { return rendered_; }

    static void describe(TypeBuilder<Camera>& b);

private:
    friend void render_pass_impl(World&);
    uint64_t rendered_ = 0;
};

// A camera's image processing. Effects on a camera's object run in component order, each
// reading the previous one's output.
class PostEffect : public Behaviour {
public:
    virtual void on_post_process(RenderTexture& src, RenderTexture& dst) = 0;
};

namespace render {

// Frame step 10: every enabled camera by depth hands its image through the enabled post
// effects of its object. Allocates nothing once the cameras' lists have grown.
void render_pass(World& world);

}  // namespace render

// Marks a camera whose image shows lens flares. It holds nothing: flares are not drawn here.
class FlareLayer : public Behaviour {};

// One draw of a post effect, as recorded: its images and material (none for a plain copy).
struct BlitRecord {
    const RenderTexture* src = nullptr;
    const RenderTexture* dst = nullptr;
    const Material* material = nullptr;
    int src_width = 0, src_height = 0;
    int dst_width = 0, dst_height = 0;
};

// Draws src into dst through the material, or copies it unchanged without one. Nothing is drawn:
// the draw is recorded, and the record shows what a renderer would have done.
void blit(const RenderTexture& src, RenderTexture& dst, const Material* material = nullptr);

namespace render {

// The blits since the latest render pass began. The list keeps its room from pass to pass, so a
// steady frame allocates nothing for it.
const std::vector<BlitRecord>& blits();

}  // namespace render

// The camera's image as pixels: RGB24, cleared to its background when it clears to a colour,
// black otherwise (there is nothing else to draw).
Image render_to_image(const Camera& camera, int width, int height);

}  // namespace eng
