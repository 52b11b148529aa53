/*
 * Builds projectiles from their parameter assets, flies them and lands their attack.
 * ConstructProjectile instantiates the prefab, makes the Projectile on its bridge, and Initialise
 * gives it a mover and a strike receiver; it then hangs idle until LaunchTowards sets the flags
 * that allow moving and impacting. From there each Update moves it first and then tests its reach
 * to the target, going on to AttackTarget when close enough. Strikes against the projectile come
 * the other way, through the bridge to the receiver, which can swap the mover and end impacting.
 * The receiver is held by both projectile and bridge, so changes go through SetStrikeReceiver.
 */
#include "enemies/projectile.hpp"

#include <algorithm>
#include <cmath>

#include "combat/attack_parameters.hpp"
#include "combat/attack_tag.hpp"
#include "combat/combat_effects.hpp"
#include "combat/singleton_lookup.hpp"
#include "core/destroy_after_time.hpp"
#include "enemies/enemy_scale_up_manager.hpp"
#include "enemies/projectile_bridge.hpp"
#include "enemies/projectile_launcher.hpp"
#include "enemies/projectile_target.hpp"
#include "engine/anim/animation.hpp"
#include "engine/content/content.hpp"
#include "engine/types/types.hpp"
#include "levels/audio_cue.hpp"

namespace qs {

namespace {

// Distances up to this count as none, so the movers neither pick a side nor divide by a length
// that is almost zero.
constexpr float kProjectileNoDistance = 0.00001f;
// Launched projectiles are moved to this layer by number.
constexpr int kLaunchedProjectileLayer = 15;

// The asset as errors name it; nothing at all for a missing one.
std::string ProjectileAssetText(const eng::Asset* asset) { return asset ? DescribeAsset(asset) : std::string(); }

}  // namespace

// ---- Movers --------------------------------------------------------------------------------

void ProjectileMover_StraightLine::SetTarget(const std::shared_ptr<ProjectileTarget>& target) {
    // The reference is empty once the scene object is gone, so this call then changes nothing, not
    // even direction.
    eng::Object* t = transform_.get();
    if (!t) return;
    eng::Vec3 position = t->position();
    position.y = height;
    t->set_position(position);
    // Turned square to the camera, whichever way it was thrown.
    t->set_euler({0, t->forward().z < 0 ? 180.0f : 0.0f, 0});
    // Only the target's side matters, not how far off it is: a target at x 7 seen from x 3 gives
    // +1 on x, and one at x -2 gives -1. With no target, or one directly in line, direction is
    // zero and the projectile stays where it is. It is not worked out again in flight, so a target
    // that later moves is not followed.
    const float dx = target ? target->Position().x - position.x : 0;
    direction = std::fabs(dx) <= kProjectileNoDistance ? eng::Vec3{} : eng::Vec3{dx > 0 ? 1.0f : -1.0f, 0, 0};
}

void ProjectileMover_StraightLine::Update(float deltaTime) {
    // Direction is a unit vector or zero, so speed alone sets the pace: speed 6 over a step of 0.5
    // covers 3.
    if (eng::Object* t = transform_.get()) t->translate(direction * (speed * deltaTime));
}

void ProjectileMover_ArcToTarget::SetTarget(const std::shared_ptr<ProjectileTarget>& target) {
    m_Target = target;
    // Cleared before the early return, so a missing target or one too close leaves no heading from
    // an earlier call.
    m_ForwardDirection = {};
    const eng::Object* t = transform_.get();
    if (!t || !target) return;
    eng::Vec3 offset = target->Position() - t->position();
    // Height is dropped before measuring, so forward speed is spent wholly on the ground plane and
    // the climb is left to m_UpwardsSpeed.
    offset.y = 0;
    const float length = offset.length();
    if (length > kProjectileNoDistance) m_ForwardDirection = offset * (1.0f / length);
}

// Takes the forward step, then works out the bend from the new position, then applies the vertical
// step. The heading stays as SetTarget left it, while the target's x is read again each time, so
// the descent adapts to a target that moves.
void ProjectileMover_ArcToTarget::Update(float deltaTime) {
    eng::Object* t = transform_.get();
    if (!t) return;
    t->translate(m_ForwardDirection * (m_ForwardSpeed * deltaTime));
    const eng::Vec3 position = t->position();
    // At or below the target height the acceleration stays as it last was. It starts at zero, so
    // the first climb runs at a constant upwards speed.
    if (position.y > m_TargetHeight && m_Target) {
        const float dx = std::fabs(m_Target->Position().x - position.x);
        // Over the target, or with no way forward, there is no time left to come down in: the
        // last acceleration is kept rather than divide by zero.
        if (dx > kProjectileNoDistance && m_ForwardSpeed > 0) {
            const float time = dx / m_ForwardSpeed;
            // Solves height = y + v*t + a*t*t/2 for the a that meets the target height just as the
            // forward travel runs out. With y 3, target height 2, v 1, dx 4 and forward speed 2, t
            // is 2 and a is 2 * (2 - 3 - 2) / 4 = -1.5; check: 3 + 2 - 3 = 2.
            const float a = 2 * (m_TargetHeight - position.y - m_UpwardsSpeed * time) / (time * time);
            // Capped at zero so the arc is bent downwards but never braked: if it already falls
            // too fast for the time left, the formula turns positive and zero is used instead. A
            // result that is not finite, from a very small time, leaves the last value standing.
            if (std::isfinite(a)) m_Acceleration = std::min(a, 0.0f);
        }
    }
    // Speed changes before height does, so this frame's fall already includes this frame's
    // acceleration.
    m_UpwardsSpeed += m_Acceleration * deltaTime;
    t->translate({0, m_UpwardsSpeed * deltaTime, 0});
}

void ProjectileMover_DropDown::Update(float deltaTime) {
    // A positive speed goes down, whatever way the object is turned, provided translate works
    // along world axes as the other movers also expect.
    if (eng::Object* t = transform_.get()) t->translate({0, -m_Speed * deltaTime, 0});
}

// ---- Strike receivers ------------------------------------------------------------------------

ProjectileStrikeReceiver_BreakOnHit::ProjectileStrikeReceiver_BreakOnHit(
    qs::Projectile* projectile, const ProjectileStrikeReceiver_BreakOnHitParameters* p, ProjectileMoverPtr mover)
    : Projectile_(projectile), parameters_(p), Mover(std::move(mover)) {}

// Matches the strike's tags against BreakTags, where one match is enough. A contact without an
// attack or parameters is refused, as is every strike when BreakTags is empty; entries that
// resolve to no tag are passed over.
bool ProjectileStrikeReceiver_BreakOnHit::WillImpact(const CombatContactPtr& contact) {
    const CombatAttack* attack = contact ? contact->Attack() : nullptr;
    const AttackParameters* strike = attack ? attack->AttackParameters : nullptr;
    if (!strike || !parameters_) return false;
    for (const eng::AssetRef<AttackTag>& tag : parameters_->BreakTags)
        if (tag.get() && strike->HasTag(tag.get())) return true;
    return false;
}

void ProjectileStrikeReceiver_BreakOnHit::ReceiveStrike(const CombatContactPtr& contact) {
    // Asked again here, so a caller that skips WillImpact still cannot break the projectile with
    // the wrong strike.
    if (!WillImpact(contact)) return;
    contact->Impacted = true;
    // The new mover takes over from the next Update, and only while m_CanMove is set, which is not
    // touched here. It is given no target, so it has to be a mover that can work without one, as
    // the drop-down mover does.
    Projectile_->ReplaceMover(Mover);
    // A projectile knocked away must not go on to hurt the target it falls past.
    Projectile_->StopImpacting();
    if (ProjectileBridge* bridge = Projectile_->Bridge()) bridge->ScheduleGameObjectActions(parameters_->BreakActions);
}

// ---- The projectile -------------------------------------------------------------------------

Projectile::Projectile(ProjectileBridge* bridge, const ProjectileParameters& parameters,
                       AnalyticsAttributes::EnemyTypeHit::EnemyType throwerType, float damageMultiplier)
    : m_StrikeDistance(parameters.StrikeDistance),
      m_AttackParameters(parameters.AttackParameters.get()),
      m_StopsOnImpact(parameters.StopsOnImpact),
      trailEffects(parameters.TrailEffects),
      m_ThrowerType(throwerType),
      damageMultiplier(damageMultiplier),
      Bridge_(bridge) {}

// Needs a shared_ptr to own this projectile already, because shared_from_this throws
// std::bad_weak_ptr otherwise. Either factory call may throw, and both come before the bridge is
// handed the projectile.
void Projectile::Initialise(const ProjectileParameters& parameters) {
    ProjectileBridge* bridge = Bridge_.get();
    Mover = ProjectileFactory::ConstructProjectileMover(parameters.Mover.get(),
                                                        bridge ? bridge->object().ref() : eng::Ref<eng::Object>());
    ProjectileStrikeReceiverPtr receiver =
        ProjectileFactory::ConstructProjectileStrikeReceiver(parameters.StrikeReceiver.get(), this, bridge);
    // Passes a copy, since the same receiver is moved into the bridge call below.
    SetStrikeReceiver(receiver);
    if (bridge) bridge->InitializeProjectile(shared_from_this(), std::move(receiver));
}

// Keeps the two holders in step: the bridge answers incoming strikes from its copy, while
// AttackTarget inspects the projectile's own. Setting just one would leave them disagreeing about
// whether it can be broken.
void Projectile::SetStrikeReceiver(ProjectileStrikeReceiverPtr receiver) {
    strikeReceiver = std::move(receiver);
    if (ProjectileBridge* bridge = Bridge_.get()) bridge->SetStrikeReceiver(strikeReceiver);
}

ProjectileBridge* Projectile::Bridge() const { return Bridge_.get(); }

eng::Object* Projectile::Transform() const {
    ProjectileBridge* bridge = Bridge_.get();
    return bridge ? &bridge->object() : nullptr;
}

// Turns a held projectile into a flying one. Without a bridge nothing changes. With no target it
// can still move if its mover allows, but Update never attacks.
void Projectile::LaunchTowards(std::shared_ptr<ProjectileTarget> target) {
    ProjectileBridge* bridge = Bridge_.get();
    if (!bridge) return;
    bridge->object().set_layer(kLaunchedProjectileLayer);
    m_CanMove = true;
    // The mover must get the target before the next line moves it away.
    if (Mover) Mover->SetTarget(target);
    m_Target = std::move(target);
    m_CanImpact = true;
    if (eng::Animation* animation = bridge->AnimationPlayer()) animation->play();
    bridge->CreateEffects(trailEffects);
    ActivateDestroyAfterTime();
}

void Projectile::ActivateDestroyAfterTime() {
    eng::Object* o = Transform();
    // An object without this component simply gets no countdown.
    if (DestroyAfterTime* countdown = o ? o->get<DestroyAfterTime>() : nullptr) countdown->set_enabled(true);
}

void Projectile::Update(float deltaTime) {
    if (m_CanMove && Mover) Mover->Update(deltaTime);
    if (!m_CanImpact || !m_Target) return;
    const eng::Object* self = Transform();
    // Reach is measured on x alone, so height and depth do not count. The limit is exclusive: with
    // StrikeDistance 0.5, a gap of 0.4 strikes and 0.5 does not, and a StrikeDistance of 0 never
    // strikes. The negated form also turns away a gap that is not a number.
    if (!self || !(std::fabs(m_Target->Position().x - self->position().x) < m_StrikeDistance)) return;
    const eng::Ref<eng::Object> victim = m_Target->AsGameObject();
    if (eng::Object* v = victim.get()) AttackTarget(v);
}

void Projectile::AttackTarget(eng::Object* target) {
    qs::StrikeReceiver* receiver = target ? target->get_interface<qs::StrikeReceiver>() : nullptr;
    eng::Object* self = Transform();
    // Leaving here keeps the current receiver, so a target that cannot be struck does not cost the
    // player the chance to break the projectile.
    if (!receiver || !self || !m_AttackParameters) return;
    // Once it has reached its target, the player can no longer knock it away.
    if (!dynamic_cast<ProjectileStrikeReceiver_NoResponse*>(strikeReceiver.get()))
        SetStrikeReceiver(std::make_shared<ProjectileStrikeReceiver_NoResponse>());
    auto attack = std::make_shared<CombatAttack>(m_AttackParameters, self->ref(), target->ref());
    // Scales this attack and not the shared parameters; as each try makes a new attack, the
    // multiplier is applied once per try and does not build up.
    attack->Damage *= damageMultiplier;
    // Only the first strike is used; parameters without strikes give a contact with a null strike.
    const StrikeData* strike = m_AttackParameters->Strikes.empty() ? nullptr : &m_AttackParameters->Strikes.front();
    const CombatContactPtr contact = attack->Share(attack->AddContact(target->ref(), strike));
    // A refusal leaves it impacting: the next frame in reach tries again with a new attack.
    if (!receiver->WillImpact(contact)) return;
    // Cleared before the strike is delivered, so whatever the target does in response, later
    // Updates do not strike again.
    m_CanImpact = false;
    receiver->ReceiveStrike(contact);
    if (!m_AttackParameters->Actions2.empty()) {
        // Read afresh, since the target's response has run since the last look.
        if (ProjectileBridge* bridge = Bridge_.get())
            bridge->ScheduleCombatActions(m_AttackParameters->Actions2, contact);
    }
    // Otherwise it flies on past the target, harmless because impacting is already off.
    if (m_StopsOnImpact) m_CanMove = false;
}

void Projectile::Destroy() {
    // Both flags go first, so an Update that still comes while the object is being removed does
    // nothing.
    m_CanMove = false;
    m_CanImpact = false;
    if (ProjectileBridge* bridge = Bridge_.get()) bridge->Destroy();
}

// ---- The factory -------------------------------------------------------------------------------

ProjectileMoverPtr ProjectileFactory::ConstructProjectileMover(const eng::Asset* parameters,
                                                               eng::Ref<eng::Object> transform) {
    // The asset's type picks the mover, so a new kind of mover needs its own branch here. A null
    // asset fails every cast and ends in the throw.
    if (const auto* p = dynamic_cast<const ProjectileMover_StraightLineParameters*>(parameters))
        return std::make_shared<ProjectileMover_StraightLine>(std::move(transform), p->Speed, p->VisualHeight);
    if (const auto* p = dynamic_cast<const ProjectileMover_ArcToTargetParameters*>(parameters))
        return std::make_shared<ProjectileMover_ArcToTarget>(std::move(transform), p->Speed, p->InitialUpwardsSpeed,
                                                             p->TargetHeight);
    if (const auto* p = dynamic_cast<const ProjectileMover_DropDownParameters*>(parameters))
        return std::make_shared<ProjectileMover_DropDown>(std::move(transform), p->Speed);
    throw ProjectileFactoryError("Don't know how to construct projectile mover from " +
                                 ProjectileAssetText(parameters));
}

ProjectileStrikeReceiverPtr ProjectileFactory::ConstructProjectileStrikeReceiver(const eng::Asset* parameters,
                                                                                 qs::Projectile* projectile,
                                                                                 ProjectileBridge* bridge) {
    if (dynamic_cast<const ProjectileStrikeReceiver_NoResponseParameters*>(parameters))
        return std::make_shared<ProjectileStrikeReceiver_NoResponse>();
    if (const auto* p = dynamic_cast<const ProjectileStrikeReceiver_BreakOnHitParameters*>(parameters)) {
        // Built along with the receiver rather than when struck, so a missing or unknown break
        // mover fails at construction.
        ProjectileMoverPtr mover =
            ConstructProjectileMover(p->BreakMover.get(), bridge ? bridge->object().ref() : eng::Ref<eng::Object>());
        // The receiver keeps a plain pointer to the asset, which therefore has to outlive it.
        return std::make_shared<ProjectileStrikeReceiver_BreakOnHit>(projectile, p, std::move(mover));
    }
    throw ProjectileFactoryError("Don't know how to construct projectile strike receiver from " +
                                 ProjectileAssetText(parameters));
}

ProjectilePtr ProjectileFactory::ConstructProjectile(const ProjectileParameters& parameters,
                                                     const eng::Object& transform,
                                                     AnalyticsAttributes::EnemyTypeHit::EnemyType throwerType) const {
    const eng::Template* prefab = parameters.Prefab.get();
    // Checked before anything is instantiated, so this failure leaves no object to remove.
    if (!prefab) throw ProjectileFactoryError("No projectile prefab in " + ProjectileAssetText(&parameters));
    eng::World& world = transform.world();
    eng::Object* instance = eng::instantiate(world, *prefab, transform.position(), transform.rotation());
    try {
        ProjectileBridge* bridge = instance->get_or_add<ProjectileBridge>();
        const EnemyScaleUpManager* scaleUp = ExistingInstance<EnemyScaleUpManager>();
        // Read once per projectile: a later change of scale-up does not affect those already made.
        // Without a manager, damage is unscaled.
        const float multiplier = scaleUp ? scaleUp->CurrentScaleUp().damageMultiplier : 1.0f;
        // Made shared before Initialise, which hands out shared ownership of it.
        auto projectile = std::make_shared<qs::Projectile>(bridge, parameters, throwerType, multiplier);
        projectile->Initialise(parameters);
        bridge->MakePlayerTargetable();
        // Must be set before launch, because the bridge reads it when CreateEffects runs.
        bridge->audioCue = parameters.LoopingProjectileAudio.get();
        return projectile;
    } catch (...) {
        // A projectile that cannot be built would otherwise stand where it was made for good.
        world.destroy_now(instance);
        throw;
    }
}

// ---- Descriptions ------------------------------------------------------------------------------

void ProjectileMover_StraightLineParameters::describe(eng::TypeBuilder<ProjectileMover_StraightLineParameters>& b) {
    using P = ProjectileMover_StraightLineParameters;
    // The strings are the names the fields are registered under; renaming a C++ member does not
    // change them.
    b.field("Speed", &P::Speed).field("VisualHeight", &P::VisualHeight);
}

void ProjectileMover_ArcToTargetParameters::describe(eng::TypeBuilder<ProjectileMover_ArcToTargetParameters>& b) {
    using P = ProjectileMover_ArcToTargetParameters;
    b.field("Speed", &P::Speed)
        .field("InitialUpwardsSpeed", &P::InitialUpwardsSpeed)
        .field("TargetHeight", &P::TargetHeight);
}

void ProjectileMover_DropDownParameters::describe(eng::TypeBuilder<ProjectileMover_DropDownParameters>& b) {
    b.field("Speed", &ProjectileMover_DropDownParameters::Speed);
}

void ProjectileStrikeReceiver_BreakOnHitParameters::describe(
    eng::TypeBuilder<ProjectileStrikeReceiver_BreakOnHitParameters>& b) {
    using P = ProjectileStrikeReceiver_BreakOnHitParameters;
    b.field("BreakTags", &P::BreakTags).field("BreakActions", &P::BreakActions).field("BreakMover", &P::BreakMover);
}

void ProjectileParameters::describe(eng::TypeBuilder<ProjectileParameters>& b) {
    using P = ProjectileParameters;
    b.field("Prefab", &P::Prefab)
        .field("Mover", &P::Mover)
        .field("StrikeReceiver", &P::StrikeReceiver)
        .field("AttackParameters", &P::AttackParameters)
        .field("StrikeDistance", &P::StrikeDistance)
        .field("LoopingProjectileAudio", &P::LoopingProjectileAudio)
        .field("TrailEffects", &P::TrailEffects)
        .field("StopsOnImpact", &P::StopsOnImpact);
}

}  // namespace qs
