/*
 * Implements helpers for scene objects, on-screen tests, legacy animation, quality levels and
 * timed logging. They keep no state of their own: the camera, clocks, quality level and enemy list
 * are fetched from the engine or the AI coordinator on each call, so results follow the current
 * state. Several build on each other: the component and bounds tests reduce to the point test, the
 * enemy count uses both, and PlayAnimation relies on AddAnimation to prepare the clip's state
 * first.
 */
#include "core/rv_extensions.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "enemies/ai_coordinator.hpp"
#include "engine/anim/animation.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderers.hpp"

namespace qs::RVExtensions {

// Checks a node before its children, so a match higher on a branch wins over one below it. The
// root's own active flag is not consulted, only those of its descendants.
eng::Object* FindRecursively(eng::Object* root, std::string_view name) {
    if (!root) return nullptr;
    if (root->name() == name) return root;
    for (eng::Object* child : root->children()) {
        if (!child->active_self()) continue;
        if (eng::Object* found = FindRecursively(child, name)) return found;
    }
    return nullptr;
}

bool IsTagValid(std::string_view tag) { return !tag.empty() && tag != "Untagged"; }

// Walks up from the object to the root, then reads the chain backwards so that the root comes
// first.
std::string GetPath(const eng::Object& o, char separator) {
    std::vector<const eng::Object*> chain;
    for (const eng::Object* p = &o; p; p = p->parent()) chain.push_back(p);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        out += separator;
        out += (*it)->name();
    }
    return out;
}

void SetX(eng::Object& o, float x) {
    eng::Vec3 p = o.position();
    p.x = x;
    o.set_position(p);
}

void SetY(eng::Object& o, float y) {
    eng::Vec3 p = o.position();
    p.y = y;
    o.set_position(p);
}

// The child takes the parent's world pose before it is parented, so that keeping the world pose
// leaves a local one that is already nearly zero.
void Attach(eng::Object& parent, eng::Object& child) {
    child.set_position(parent.position());
    child.set_rotation(parent.rotation());
    child.set_parent(&parent, true);
    // Keeping the world pose under the parent leaves rounding in the local one; it is exactly zero.
    child.set_local_position({});
    child.set_local_rotation(eng::Quat::identity());
}

CameraTransform GetCameraTransform(const eng::Camera& camera) {
    const eng::Object& o = camera.object();
    return CameraTransform{o.position(), o.rotation(), camera.field_of_view};
}

// Reads the key stored last, so the keys must be in time order for this to be the curve's end.
float LastTime(const eng::AnimationCurve& curve) { return curve.keys.empty() ? 0.0f : curve.keys.back().time; }

eng::Vec2 GetCurrentResolution() { return CurrentResolution(); }

int64_t GetEnumLastValue(const eng::TypeInfo* enumeration) {
    if (!enumeration || enumeration->enum_values.empty()) return 0;
    // Starting from a real entry rather than 0 keeps all-negative enumerations right: -3 and -1
    // give -1. The scan makes the registration order irrelevant.
    int64_t last = enumeration->enum_values.front().second;
    for (const auto& [name, value] : enumeration->enum_values) last = std::max(last, value);
    return last;
}

float SecondsSince(const eng::DateTime& moment) {
    const eng::WallClock& wall = eng::Engine::current().wall();
    // Now is read from the same kind of clock as the moment; mixing them would add the time zone's
    // offset to the result. Past moments give positive seconds.
    eng::DateTime now = moment.kind == eng::DateTime::Kind::Utc ? wall.utc_now() : wall.local_now();
    return float(now.seconds_since(moment));
}

// ---------------------------------------------------------------------------------------------
bool OnScreen(eng::Vec3 world) {
    const eng::Camera* cam = eng::Camera::main();
    if (!cam) return false;
    eng::Vec3 v = cam->world_to_viewport(world);
    // The depth test matters because a point behind the camera can still project to x and y within
    // 0..1.
    return v.z >= 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

bool OnScreen(const eng::Component& c) { return OnScreen(c.object().position()); }

// Tests three points, not the whole volume: a box that covers the view while all three lie outside
// it gives false.
bool OnScreen(const eng::Bounds& bounds) {
    return OnScreen(bounds.center) || OnScreen(bounds.min()) || OnScreen(bounds.max());
}

int GetOnScreenEnemyCount() {
    AICoordinator* coordinator = AICoordinator::Instance();
    if (!coordinator) return 0;
    int count = 0;
    for (const eng::Ref<EnemyController>& ref : coordinator->AllEnemies) {
        EnemyController* enemy = ref.get();
        // An entry whose enemy no longer resolves is skipped.
        if (!enemy) continue;
        auto* skin = enemy->object().get_in_children<eng::SkinnedMeshRenderer>();
        // The position is tried both when there is no skinned mesh and when its bounds are off
        // screen. Either hit counts the enemy once.
        if ((skin && OnScreen(skin->bounds())) || OnScreen(*enemy)) ++count;
    }
    return count;
}

// ---------------------------------------------------------------------------------------------
void AddAnimation(eng::Object* o, eng::AnimationClip* clip, int layer, bool reAdd) {
    eng::Animation* anim = o ? o->get<eng::Animation>() : nullptr;
    if (!o || !clip || !anim) {
        eng::Log::info(fmt::format("[QS-DIAG] AddAnimation skipped: object={} clip={} hasAnimationComponent={}",
                                   o ? o->name() : "null", clip ? clip->display_name() : "null",
                                   anim ? "True" : "False"));
        return;
    }
    const std::string_view name = clip->display_name();
    // States are looked up by the clip's display name, so a different clip with the same name
    // counts as already present unless reAdd is set. With reAdd the old state is removed first, so
    // that the next line adds the clip afresh.
    if (reAdd && anim->state(name)) anim->remove_clip(name);
    if (!anim->state(name)) anim->add_clip(clip, std::string(name));
    // Layer and time are set for a state that was already there too, which rewinds the clip on
    // each call.
    if (eng::AnimationState* s = anim->state(name)) {
        s->layer = layer;
        s->set_time(0);
    }
}

// Repeats the checks of AddAnimation so that a missing object, clip or component is passed over
// without its log line. The clip has to be added before the fade, which finds it by name, and its
// rewind means that playing a clip again restarts it.
void PlayAnimation(eng::Object* o, eng::AnimationClip* clip, int layer, float blendTime, PlayMode mode, bool reAdd) {
    if (!o || !clip || !o->get<eng::Animation>()) return;
    AddAnimation(o, clip, layer, reAdd);
    o->get<eng::Animation>()->cross_fade(clip->display_name(), blendTime, mode == PlayMode::StopAll);
}

// ---------------------------------------------------------------------------------------------
int CurrentQualityLevel() { return eng::platform().quality.level(); }

// True when the current level is at or below at least one entry, which amounts to comparing with
// the largest: level 2 against 1 and 3 is true. An empty list gives false.
bool LowerQualityLevel(const std::vector<int>& levels) {
    int current = CurrentQualityLevel();
    return std::any_of(levels.begin(), levels.end(), [current](int l) { return current <= l; });
}

// Needs an exact match with an entry; an empty list gives false.
bool MatchQualityLevel(const std::vector<int>& levels) {
    return std::find(levels.begin(), levels.end(), CurrentQualityLevel()) != levels.end();
}

// ---------------------------------------------------------------------------------------------
namespace {
// Two decimals are always written, so a time of 12 heads the line as "12.00: ".
std::string timed(std::string_view message) {
    return fmt::format("{:.2f}: {}", eng::Engine::current().clock().time(), message);
}
}  // namespace

void LogTime(std::string_view message, const eng::Object* context) { eng::Log::info(timed(message), context); }
void LogWarningTime(std::string_view message, const eng::Object* context) {
    eng::Log::warning(timed(message), context);
}
void LogErrorTime(std::string_view message, const eng::Object* context) { eng::Log::error(timed(message), context); }
// Logs the exception's text at error level without the time prefix that the other three add.
void LogException(const std::exception& e, const eng::Object* context) { eng::Log::error(e.what(), context); }

}  // namespace qs::RVExtensions
