/*
 * Watches projectiles in flight from components on their objects. One halts its projectile once it
 * has gone a set distance along x; the other two compare the projectile with the player and send a
 * gameplay event, through the event distributor, when it comes near enough to evade or strike.
 * Those two look up the player at start, do nothing without one, and share flags held per engine
 * rather than per projectile.
 */
#include "enemies/projectile_components.hpp"

#include <any>
#include <cmath>
#include <memory>

#include "combat/singleton_lookup.hpp"
#include "core/event_distributor.hpp"
#include "core/gameplay_event.hpp"
#include "enemies/projectile.hpp"
#include "enemies/projectile_bridge.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace qs {

namespace {

// Shared by every trigger and never cleared, so each prompt is given once per engine.
struct ProjectileTutorialFlags {
    bool evadeHighTutorialFired = false;
    bool evadeLowTutorialFired = false;
    bool destroyBarrelTutorialFired = false;
};

ProjectileTutorialFlags& ProjectileTutorialFlagsOfEngine() { return eng::engine_local<ProjectileTutorialFlags>(); }

// The object reference travels inside a std::any, so a listener must cast to exactly that type.
// With no distributor the event is dropped.
void SendProjectileEvent(GameplayEvent::Type type, const eng::Object& projectile) {
    if (EventDistributor* bus = ExistingInstance<EventDistributor>())
        bus->RecieveEvent(std::make_shared<GameplayEvent>(type, std::any(projectile.ref()), 0));
}

}  // namespace

// Distance counts from where the object was created, not from where it was launched.
void StopProjectileAfterDistance::on_create() { InitialLocation = object().position(); }

// The factory adds a missing bridge only after instantiating the object, so this look-up belongs
// here and not in on_create.
void StopProjectileAfterDistance::on_start() { bridge_ = eng::Ref<ProjectileBridge>(object().get<ProjectileBridge>()); }

void StopProjectileAfterDistance::on_update() {
    // Works in both directions and on x alone: created at x 2 with Distance 5, it stops beyond 7
    // or below -3, but not at exactly either.
    if (!(std::fabs(object().position().x - InitialLocation.x) > Distance)) return;
    ProjectileBridge* bridge = bridge_.get();
    if (!bridge) return;
    // Only movement ends; impacting is left on, so a target that comes within reach can still be
    // struck.
    if (Projectile* projectile = bridge->Projectile()) projectile->StopMoving();
    // One stop is enough, and without this a later launch would be halted again on the next frame.
    set_enabled(false);
}

void ProjectileDistanceCheck_StraightLine::on_start() {
    player = eng::Ref<eng::Object>(world().find_with_tag("Player"));
}

void ProjectileDistanceCheck_StraightLine::on_update() {
    ProjectileTutorialFlags& flags = ProjectileTutorialFlagsOfEngine();
    const eng::Object* p = player.get();
    if (!p || (flags.evadeHighTutorialFired && flags.evadeLowTutorialFired)) return;
    const eng::Vec3 position = object().position();
    // Positive when the projectile is to the player's right. With the player at x 5, one at 6
    // gives 1 and counts as right, one at 4.2 gives -0.8 and counts as left, and one at 7 is too
    // far. Exactly 0 or 1.5 either way counts as neither.
    const float d = position.x - p->position().x;
    const bool right = d > 0 && d < 1.5f;
    const bool left = d > -1.5f && d < 0;
    if (!right && !left) return;
    using T = GameplayEvent::Type;
    // A height of exactly 1 is treated as low.
    if (position.y > 1) {
        flags.evadeHighTutorialFired = true;
        SendProjectileEvent(right ? T::BladeProjectileInEvadeDistanceHigh : T::BladeProjectileInEvadeDistanceHighLeft,
                            object());
    } else {
        flags.evadeLowTutorialFired = true;
        SendProjectileEvent(right ? T::BladeProjectileInEvadeDistanceLow : T::BladeProjectileInEvadeDistanceLowLeft,
                            object());
    }
}

void ProjectileDistanceCheck_ArcToTarget::on_start() {
    player = eng::Ref<eng::Object>(world().find_with_tag("Player"));
}

void ProjectileDistanceCheck_ArcToTarget::on_update() {
    ProjectileTutorialFlags& flags = ProjectileTutorialFlagsOfEngine();
    const eng::Object* p = player.get();
    if (!p || flags.destroyBarrelTutorialFired) return;
    const eng::Vec3 position = object().position();
    const eng::Vec3 playerPosition = p->position();
    // Unlike the straight-line check this uses the full distance, height included: 2 across and 2
    // up is about 2.83 and counts, while 2 across and 2.5 up is about 3.2 and does not.
    if (!((playerPosition - position).length() < 3)) return;
    using T = GameplayEvent::Type;
    // With equal x neither branch runs and the flag stays clear, so the next frame can still
    // choose a side.
    if (playerPosition.x < position.x) {
        flags.destroyBarrelTutorialFired = true;
        SendProjectileEvent(T::BarrelProjectileInStrikeDistance, object());
    } else if (playerPosition.x > position.x) {
        flags.destroyBarrelTutorialFired = true;
        SendProjectileEvent(T::BarrelProjectileInStrikeDistanceLeft, object());
    }
}

void StopProjectileAfterDistance::describe(eng::TypeBuilder<StopProjectileAfterDistance>& b) {
    b.field("Distance", &StopProjectileAfterDistance::Distance)
        .field("InitialLocation", &StopProjectileAfterDistance::InitialLocation);
}

void ProjectileDistanceCheck_StraightLine::describe(eng::TypeBuilder<ProjectileDistanceCheck_StraightLine>& b) {
    // Whatever value this field is given, on_start replaces it with the object found by tag.
    b.field("player", &ProjectileDistanceCheck_StraightLine::player);
}

void ProjectileDistanceCheck_ArcToTarget::describe(eng::TypeBuilder<ProjectileDistanceCheck_ArcToTarget>& b) {
    b.field("player", &ProjectileDistanceCheck_ArcToTarget::player);
}

}  // namespace qs
