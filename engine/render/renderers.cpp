/*
 * Gives renderers their world bounds and per-renderer material copies, runs the play, pause and
 * stop clock of particle systems, and registers the render types and enums by name. Bounds start
 * as a local box, from the filter's mesh or the skinned renderer's own fields, and one shared
 * helper turns them into a world box. Materials are cloned on the first read through materials(),
 * and a flag that the setters clear decides when to clone again. A particle system simulates no
 * particles: it keeps a state and a few time marks, and works out every answer from the engine
 * clock when asked.
 */
#include "engine/render/renderers.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/world/engine.hpp"

namespace eng {

namespace {

// The world box around a local box seen through an object's transform.
Bounds transform_bounds(const Object& o, const Bounds& local) {
    // The centre goes through scale, then rotation, then translation. The extents take no
    // translation, as they are half sizes and not a place.
    Quat q = o.rotation();
    Vec3 s = o.lossy_scale();
    Vec3 c = o.position() + q * scale(s, local.center);
    Vec3 e = scale(s, local.extents);
    // Each half axis is rotated on its own and the absolute parts are summed, which gives the
    // smallest axis-aligned box around the turned one. Extents {1, 2, 3} turned 90 degrees about z
    // give ax = {0, 1, 0}, ay = {-2, 0, 0} and az = {0, 0, 3}, so the result is {2, 1, 3}. The
    // absolute values also keep extents positive under a negative scale.
    Vec3 ax = q * Vec3{e.x, 0, 0}, ay = q * Vec3{0, e.y, 0}, az = q * Vec3{0, 0, e.z};
    Bounds b;
    b.center = c;
    b.extents = {std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
                 std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                 std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
    return b;
}

}  // namespace

// ---- Renderer

void Renderer::describe(TypeBuilder<Renderer>& b) {
    // "materials" is bound to shared_, so once materials() has run this field shows the renderer's
    // own copies and not the originals.
    b.field("materials", &Renderer::shared_)
        .field("cast_shadows", &Renderer::cast_shadows)
        .field("receive_shadows", &Renderer::receive_shadows)
        .field("sorting_order", &Renderer::sorting_order);
}

// Null both for an empty list and for a first slot that holds no material. Unlike material(), this
// makes no copies.
Material* Renderer::shared_material() const { return shared_.empty() ? nullptr : shared_.front().get(); }

// Replaces the first slot only; further slots keep what they hold. Clearing own_ makes the next
// materials() call clone the list again, so the material given here is not edited through
// material().
void Renderer::set_shared_material(Material* m) {
    if (shared_.empty())
        shared_.push_back(m);
    else
        shared_.front() = m;
    own_ = false;
}

void Renderer::set_shared_materials(std::vector<AssetRef<Material>> m) {
    shared_ = std::move(m);
    own_ = false;
}

// Clones every filled slot once and returns the same pointers until a setter clears own_. The
// result refers to copy_ptrs_, which the next cloning empties and refills, so a caller that keeps
// the reference sees its contents change.
const std::vector<Material*>& Renderer::materials() {
    if (!own_) {
        // Earlier copies stay alive with the renderer: game code may still hold them.
        copy_ptrs_.clear();
        for (AssetRef<Material>& m : shared_) {
            // An empty slot stays as a null entry, so indices in the result match those of
            // shared_.
            if (!m) {
                copy_ptrs_.push_back(nullptr);
                continue;
            }
            // The name is read from the original, so this must come before m is pointed at the
            // copy. A material "Rock" becomes "Rock (Instance)". A material that fills two slots
            // gets a separate copy for each.
            auto copy = m->clone();
            copy->name = m->name + " (Instance)";
            copy_ptrs_.push_back(copy.get());
            m = copy.get();
            // copies_ owns the clone, while shared_ and copy_ptrs_ refer to it. Moving the
            // unique_ptr does not move the material, so the pointers taken above stay valid.
            copies_.push_back(std::move(copy));
        }
        own_ = true;
    }
    return copy_ptrs_;
}

Material* Renderer::material() {
    const auto& m = materials();
    return m.empty() ? nullptr : m.front();
}

// The fallback for a renderer without geometry of its own: a box at the object's position with the
// default extents of Bounds.
Bounds Renderer::bounds() const {
    Bounds b;
    b.center = object().position();
    return b;
}

// ---- MeshRenderer

Bounds MeshRenderer::bounds() const {
    // The filter is looked up on each call, so a filter or mesh swapped at run time takes effect
    // without any notice to the renderer.
    const MeshFilter* f = object().get<MeshFilter>();
    if (!f || !f->mesh) return Renderer::bounds();
    return transform_bounds(object(), f->mesh->bounds());
}

// ---- SkinnedMeshRenderer

void SkinnedMeshRenderer::describe(TypeBuilder<SkinnedMeshRenderer>& b) {
    b.base<Renderer>()
        .field("mesh", &SkinnedMeshRenderer::shared_mesh)
        .field("bones", &SkinnedMeshRenderer::bones)
        .field("root_bone", &SkinnedMeshRenderer::root_bone)
        .field("update_when_offscreen", &SkinnedMeshRenderer::update_when_offscreen)
        .field("bounds_center", &SkinnedMeshRenderer::local_bounds_center)
        .field("bounds_extents", &SkinnedMeshRenderer::local_bounds_extents);
}

// The box is kept as two vectors, which describe() registers as separate fields; this and
// set_local_bounds convert to and from Bounds.
Bounds SkinnedMeshRenderer::local_bounds() const {
    Bounds b;
    b.center = local_bounds_center;
    b.extents = local_bounds_extents;
    return b;
}

void SkinnedMeshRenderer::set_local_bounds(const Bounds& b) {
    local_bounds_center = b.center;
    local_bounds_extents = b.extents;
}

// Neither shared_mesh nor bones is read here, so a pose changes the box only by moving the root
// bone. Whoever needs a box that covers a wide animation has to set larger local bounds.
Bounds SkinnedMeshRenderer::bounds() const {
    const Object* frame = root_bone.get();
    return transform_bounds(frame ? *frame : object(), local_bounds());
}

// ---- Light

void Light::describe(TypeBuilder<Light>& b) {
    b.field("type", &Light::kind)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spot_angle", &Light::spot_angle)
        .field("shadows", &Light::shadows)
        .field("culling_mask", &Light::culling_mask);
}

// ---- ParticleSystem

void ParticleSystem::describe(TypeBuilder<ParticleSystem>& b) {
    // The methods are wrapped in lambdas that use the default argument, so "Play", "Stop" and
    // "Clear" called by name reach the children's systems too.
    b.field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("start_lifetime", &ParticleSystem::start_lifetime)
        .field("start_delay", &ParticleSystem::start_delay)
        .field("start_speed", &ParticleSystem::start_speed)
        .field("start_size", &ParticleSystem::start_size)
        .field("start_color", &ParticleSystem::start_color)
        .field("emission_rate", &ParticleSystem::emission_rate)
        .field("length_scale", &ParticleSystem::length_scale)
        .field("play_on_awake", &ParticleSystem::play_on_awake)
        .field("playback_speed", &ParticleSystem::playback_speed)
        .method("Play", [](ParticleSystem& p) { p.play(); })
        .method("Stop", [](ParticleSystem& p) { p.stop(); })
        .method("Clear", [](ParticleSystem& p) { p.clear(); });
}

// Without a current engine the time reads 0, so a system started then stays at its accumulated
// time.
double ParticleSystem::now() const {
    Engine* e = Engine::current_or_null();
    return e ? e->clock().time_d() : 0.0;
}

// accumulated_ is already in the system's own seconds; only the current run is scaled by
// playback_speed. With 3 accumulated, 2 game seconds since the resume and a speed of 2, the result
// is 7. The sum stays in double until time() narrows it.
double ParticleSystem::elapsed() const {
    return accumulated_ + (state_ == State::Playing ? (now() - resumed_at_) * double(playback_speed) : 0.0);
}

float ParticleSystem::time() const { return float(elapsed()); }

template <class F>
void ParticleSystem::each(bool with_children, F f) {
    if (!with_children) {
        f(*this);
        return;
    }
    // The systems come from the query alone; f is not called on this one separately.
    for (ParticleSystem* p : object().get_all_in_children<ParticleSystem>(true)) f(*p);
}

void ParticleSystem::play(bool with_children) {
    each(with_children, [](ParticleSystem& p) {
        // A system still emitting is left alone, so repeated calls do not restart it. A one-shot
        // that ran out keeps the state Playing, hence the check of elapsed time as well as state.
        if (p.state_ == State::Playing && (p.looping || p.elapsed() < p.start_delay + p.duration)) return;
        if (p.state_ != State::Paused) p.accumulated_ = 0;  // a finished or stopped system starts over
        p.state_ = State::Playing;
        // A paused system keeps accumulated_ and adds the new run to it. Dropping particles_until_
        // forgets the tail of an earlier stop.
        p.resumed_at_ = p.now();
        p.particles_until_ = -1;
    });
}

void ParticleSystem::stop(bool with_children) {
    each(with_children, [](ParticleSystem& p) {
        if (p.state_ == State::Stopped) return;
        // Particles already out live their lifetime; nothing new is emitted.
        double t = p.now();
        // The system's own seconds, turned back into the game's.
        const double speed = p.playback_speed > 0 ? double(p.playback_speed) : 1.0;
        // A one-shot may have stopped emitting before this call, so its end is dated back. With
        // delay 0, duration 5, lifetime 5, speed 2 and 7 elapsed, it overran by 2 own seconds, or
        // 1 game second: emission ended at t - 1 and the last particle dies at t - 1 + 2.5 = t +
        // 1.5. Stopped at 3 elapsed, min picks t and the tail ends at t + 2.5.
        double emitting_until = p.looping ? t : std::min(t, t - (p.elapsed() - (p.start_delay + p.duration)) / speed);
        p.particles_until_ = emitting_until + p.start_lifetime / speed;
        // Reset only now, as elapsed() above needs both the old sum and the old state.
        p.accumulated_ = 0;
        p.state_ = State::Stopped;
    });
}

void ParticleSystem::pause(bool with_children) {
    each(with_children, [](ParticleSystem& p) {
        if (p.state_ != State::Playing) return;
        // Must run while the state is still Playing: elapsed() adds the current run only then, and
        // the run would be lost otherwise.
        p.accumulated_ = p.elapsed();
        p.state_ = State::Paused;
    });
}

void ParticleSystem::clear(bool with_children) {
    each(with_children, [](ParticleSystem& p) {
        // Drops the tail left by a stop. A system still emitting keeps its state and clock and
        // goes on with new particles.
        p.particles_until_ = -1;
        if (p.state_ == State::Playing && !p.looping && p.elapsed() >= p.start_delay + p.duration) {
            p.state_ = State::Stopped;  // nothing left to show
            p.accumulated_ = 0;
        }
    });
}

// Leaves this system paused at t, so a later play() continues from there. Negative times count as
// 0, and children are not touched.
void ParticleSystem::simulate(float t) {
    state_ = State::Paused;
    accumulated_ = std::max(0.0f, t);
    particles_until_ = -1;
}

// Computed from the clock, since no step changes the state when a one-shot runs out.
bool ParticleSystem::is_playing() const {
    if (state_ != State::Playing) return false;
    return looping || elapsed() < double(start_delay) + double(duration);
}

// A one-shot with delay 0, duration 5 and lifetime 5 stops playing at 5 but is alive until 10, in
// its own seconds. After a stop the comparison is in game time, the unit of particles_until_.
bool ParticleSystem::is_alive() const {
    if (state_ == State::Paused) return true;
    if (state_ == State::Playing)
        return looping || elapsed() < double(start_delay) + double(duration) + double(start_lifetime);
    return particles_until_ >= 0 && now() < particles_until_;
}

// Starts this system alone; a child's system has its own play_on_awake to decide by.
void ParticleSystem::on_enable() {
    if (play_on_awake) play(false);
}

// ---- trails, lines, projectors

void TrailRenderer::describe(TypeBuilder<TrailRenderer>& b) {
    b.base<Renderer>()
        .field("time", &TrailRenderer::time)
        .field("start_width", &TrailRenderer::start_width)
        .field("end_width", &TrailRenderer::end_width)
        .field("min_vertex_distance", &TrailRenderer::min_vertex_distance)
        .field("autodestruct", &TrailRenderer::autodestruct);
}

void LineRenderer::describe(TypeBuilder<LineRenderer>& b) {
    b.base<Renderer>()
        .field("positions", &LineRenderer::positions)
        .field("use_world_space", &LineRenderer::use_world_space)
        .field("start_width", &LineRenderer::start_width)
        .field("end_width", &LineRenderer::end_width)
        .field("start_color", &LineRenderer::start_color)
        .field("end_color", &LineRenderer::end_color);
}

// Never grows the list: set_position_count has to make room first.
void LineRenderer::set_position(int index, Vec3 p) {
    if (index < 0 || index >= position_count()) {
        Log::error(fmt::format("LineRenderer: position {} of {}", index, position_count()), &object());
        return;
    }
    positions[size_t(index)] = p;
}

// An index out of range gives a zero vector without an error line, unlike the setter.
Vec3 LineRenderer::get_position(int index) const {
    return index >= 0 && index < position_count() ? positions[size_t(index)] : Vec3{};
}

void Projector::describe(TypeBuilder<Projector>& b) {
    b.field("near_clip", &Projector::near_clip)
        .field("far_clip", &Projector::far_clip)
        .field("field_of_view", &Projector::field_of_view)
        .field("aspect_ratio", &Projector::aspect_ratio)
        .field("orthographic", &Projector::orthographic)
        .field("orthographic_size", &Projector::orthographic_size)
        .field("ignore_layers", &Projector::ignore_layers)
        .field("material", &Projector::material);
}

// ---- registration

void register_render_types() {
    // The numbers must agree with the C++ enumerators, as LightType and LightShadows do with their
    // declarations. The texture format codes have gaps, so a new entry needs its explicit number.
    register_enum<TextureFormat>(
        "eng.TextureFormat",
        {{"Alpha8", 1},      {"ARGB4444", 2},    {"RGB24", 3},        {"RGBA32", 4},      {"ARGB32", 5},
         {"RGB565", 7},      {"R16", 9},         {"DXT1", 10},        {"DXT5", 12},       {"RGBA4444", 13},
         {"BGRA32", 14},     {"PVRTC_RGB2", 30}, {"PVRTC_RGBA2", 31}, {"PVRTC_RGB4", 32}, {"PVRTC_RGBA4", 33},
         {"ETC_RGB4", 34},   {"ATC_RGB4", 35},   {"ATC_RGBA8", 36},   {"ETC2_RGB", 45},   {"ETC2_RGBA1", 46},
         {"ETC2_RGBA8", 47}, {"ASTC_4x4", 48},   {"ASTC_8x8", 51}});
    register_enum<CameraClear>("eng.CameraClear", {{"Skybox", 1}, {"SolidColor", 2}, {"Depth", 3}, {"Nothing", 4}});
    register_enum<LightType>("eng.LightType", {{"Spot", 0}, {"Directional", 1}, {"Point", 2}});
    register_enum<LightShadows>("eng.LightShadows", {{"None", 0}, {"Hard", 1}, {"Soft", 2}});
    register_type<Texture>("eng.Texture");
    register_type<Texture2D>("eng.Texture2D");
    register_type<RenderTexture>("eng.RenderTexture");
    register_type<Mesh>("eng.Mesh");
    register_type<MaterialFloat>("eng.MaterialFloat");
    register_type<MaterialColor>("eng.MaterialColor");
    register_type<MaterialVector>("eng.MaterialVector");
    register_type<MaterialTexture>("eng.MaterialTexture");
    register_type<Material>("eng.Material");
    register_type<Camera>("eng.Camera");
    register_type<PostEffect>("eng.PostEffect");
    register_type<FlareLayer>("eng.FlareLayer");
    register_type<Renderer>("eng.Renderer");
    register_type<MeshFilter>("eng.MeshFilter");
    register_type<MeshRenderer>("eng.MeshRenderer");
    register_type<SkinnedMeshRenderer>("eng.SkinnedMeshRenderer");
    register_type<Light>("eng.Light");
    register_type<ParticleSystem>("eng.ParticleSystem");
    register_type<TrailRenderer>("eng.TrailRenderer");
    register_type<LineRenderer>("eng.LineRenderer");
    register_type<Projector>("eng.Projector");
}

}  // namespace eng
