#pragma once
// Renderers, lights, particle systems, trails, lines and projectors: their settings and the
// parts of their behaviour game code can observe (bounds, material copies, play states).
#include <memory>
#include <vector>

#include "engine/core/maths.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/types/types.hpp"

namespace eng {

class Renderer : public Behaviour {
public:
    bool cast_shadows = true;
    bool receive_shadows = true;
    int sorting_order = 0;

    Material* shared_material() const;
    void set_shared_material(Material* m);
    const std::vector<AssetRef<Material>>& shared_materials() const { return shared_; }
    void set_shared_materials(std::vector<AssetRef<Material>> m);

    // This renderer's own materials: the first read copies the shared ones (once), and the
    // copies then are the shared materials of this renderer, so others keep the originals.
    const std::vector<Material*>& materials();
    Material* material();
    bool has_own_materials() const { return own_; }

    void set_property_block(const MaterialPropertyBlock& block) { block_ = block; }
    void get_property_block(MaterialPropertyBlock& out) const { out = block_; }

    // World-space bounds; derived classes know their geometry.
    virtual Bounds bounds() const;

    static void describe(TypeBuilder<Renderer>& b);

protected:
    std::vector<AssetRef<Material>> shared_;

private:
    std::vector<std::unique_ptr<Material>> copies_;
    std::vector<Material*> copy_ptrs_;
    bool own_ = false;
    MaterialPropertyBlock block_;
};

class MeshFilter : public Component {
public:
    AssetRef<Mesh> mesh;
    static void describe(TypeBuilder<MeshFilter>& b) { b.field("mesh", &MeshFilter::mesh); }
};

class MeshRenderer : public Renderer {
public:
    // The mesh filter's mesh bounds through the object's transform; a point at the object without one.
    Bounds bounds() const override;
    static void describe(TypeBuilder<MeshRenderer>& b) { b.base<Renderer>(); }
};

class SkinnedMeshRenderer : public Renderer {
public:
    AssetRef<Mesh> shared_mesh;
    std::vector<Ref<Object>> bones;
    Ref<Object> root_bone;
    bool update_when_offscreen = false;
    Vec3 local_bounds_center{};
    Vec3 local_bounds_extents{0.5f, 0.5f, 0.5f};

    Bounds local_bounds() const;
    void set_local_bounds(const Bounds& b);
    // The local bounds in the frame of the root bone (or this object without one).
    Bounds bounds() const override;

    static void describe(TypeBuilder<SkinnedMeshRenderer>& b);
};

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public Behaviour {
public:
    LightType kind = LightType::Point;
    Color color = Color::white();
    float intensity = 1;
    float range = 10;
    float spot_angle = 30;
    LightShadows shadows = LightShadows::None;
    int32_t culling_mask = -1;

    static void describe(TypeBuilder<Light>& b);
};

// Timekeeping of an emitter on scaled time. A non-looping system plays for its duration,
// then its last particles live one start lifetime more; stop() ends emission the same way,
// clear() removes the particles at once.
class ParticleSystem : public Behaviour {
public:
    float duration = 5;
    bool looping = true;
    float start_lifetime = 5;
    float start_delay = 0;
    float start_speed = 5;
    float start_size = 1;
    Color start_color = Color::white();
    float emission_rate = 10;
    bool play_on_awake = true;
    // How far the renderer stretches each particle along its motion (trails); 1 is unstretched.
    float length_scale = 1;
    // How much faster than the game's scaled time the system's own time runs; it applies to the
    // run in progress as a whole, so change it before playing.
    float playback_speed = 1;

    // Children's systems follow when with_children is set.
    void play(bool with_children = true);
    void stop(bool with_children = true);
    void pause(bool with_children = true);
    void clear(bool with_children = true);
    void simulate(float t);  // jumps to t seconds into playing

    bool is_playing() const;
    bool is_paused() const { return state_ == State::Paused; }
    bool is_stopped() const { return !is_playing() && !is_paused(); }
    bool is_alive() const;
    // Seconds of the system's own time since play, paused time excluded.
    float time() const;

    void on_enable() override;

    static void describe(TypeBuilder<ParticleSystem>& b);

private:
    enum class State { Stopped, Playing, Paused };
    double now() const;
    double elapsed() const;
    template <class F>
    void each(bool with_children, F f);

    State state_ = State::Stopped;
    double accumulated_ = 0;       // elapsed before the current run
    double resumed_at_ = 0;        // scaled time the current run began
    double particles_until_ = -1;  // scaled time the last particle dies after a stop
};

class TrailRenderer : public Renderer {
public:
    float time = 5;
    float start_width = 1;
    float end_width = 0;
    float min_vertex_distance = 0.1f;
    bool autodestruct = false;

    void clear() { ++clears_; }
    int clear_count() const { return clears_; }

    static void describe(TypeBuilder<TrailRenderer>& b);

private:
    int clears_ = 0;
};

class LineRenderer : public Renderer {
public:
    std::vector<Vec3> positions;
    bool use_world_space = true;
    float start_width = 1;
    float end_width = 1;
    Color start_color = Color::white();
    Color end_color = Color::white();

    int position_count() const { return int(positions.size()); }
    void set_position_count(int n) { positions.resize(size_t(n < 0 ? 0 : n)); }
    // Out-of-range indices are refused with an error line.
    void set_position(int index, Vec3 p);
    Vec3 get_position(int index) const;

    static void describe(TypeBuilder<LineRenderer>& b);
};

class Projector : public Behaviour {
public:
    float near_clip = 0.1f;
    float far_clip = 100;
    float field_of_view = 60;
    float aspect_ratio = 1;
    bool orthographic = false;
    float orthographic_size = 10;
    int32_t ignore_layers = 0;
    AssetRef<Material> material;

    static void describe(TypeBuilder<Projector>& b);
};

// Batching of static geometry is a draw-call saving; with nothing drawn it has nothing to do.
struct StaticBatching {
    static void combine(Object* /*root*/) {}
};

void register_render_types();

}  // namespace eng
