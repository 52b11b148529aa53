#pragma once
// A thrown thing: the plain object behind a projectile's scene object, with what moves it (its
// mover) and what it does when the player strikes it (its strike receiver), the designer assets
// those are built from, and the factory that builds them.
//
// The scene object's ProjectileBridge owns the Projectile; the projectile, its mover and its
// receivers reach the scene by eng::Ref, so a destroyed object reads as none to all of them.
#include <memory>
#include <stdexcept>
#include <vector>

#include "analytics/attributes/enemy_type_hit.hpp"
#include "combat/combat_attack.hpp"
#include "core/scheduled_action.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class AttackParameters;
class AttackTag;
class AudioCue;
class CombatEffectData;
class Projectile;
class ProjectileBridge;
class ProjectileTarget;

// ---- Movers --------------------------------------------------------------------------------

// Marks the assets a mover is built from.
class ProjectileMoverParameters {
public:
    virtual ~ProjectileMoverParameters() = default;
};

class ProjectileMover_StraightLineParameters : public eng::Asset, public ProjectileMoverParameters {
public:
    float Speed = 1;
    float VisualHeight = 1;
    static void describe(eng::TypeBuilder<ProjectileMover_StraightLineParameters>& b);
};

class ProjectileMover_ArcToTargetParameters : public eng::Asset, public ProjectileMoverParameters {
public:
    float Speed = 1;
    float InitialUpwardsSpeed = 1;
    float TargetHeight = 2;
    static void describe(eng::TypeBuilder<ProjectileMover_ArcToTargetParameters>& b);
};

class ProjectileMover_DropDownParameters : public eng::Asset, public ProjectileMoverParameters {
public:
    float Speed = 1;
    static void describe(eng::TypeBuilder<ProjectileMover_DropDownParameters>& b);
};

class ProjectileMover {
public:
    virtual ~ProjectileMover() = default;
    virtual void Update(float deltaTime) = 0;
    virtual void SetTarget(const std::shared_ptr<ProjectileTarget>& target) = 0;
};
using ProjectileMoverPtr = std::shared_ptr<ProjectileMover>;

// Flat along x at a fixed height, towards the target's side.
class ProjectileMover_StraightLine final : public ProjectileMover {
public:
    ProjectileMover_StraightLine(eng::Ref<eng::Object> transform, float speed, float height)
        : transform_(std::move(transform)), speed(speed), height(height) {}
    void Update(float deltaTime) override;
    void SetTarget(const std::shared_ptr<ProjectileTarget>& target) override;
    eng::Vec3 Direction() const { return direction; }

private:
    eng::Ref<eng::Object> transform_;
    float speed;
    eng::Vec3 direction{};
    float height;
};

// Forward at a steady speed; climbing until above the target height, then bent down to reach that
// height at the target's x.
class ProjectileMover_ArcToTarget final : public ProjectileMover {
public:
    ProjectileMover_ArcToTarget(eng::Ref<eng::Object> transform, float forwardSpeed, float upwardsSpeed,
                                float targetHeight)
        : transform_(std::move(transform)),
          m_ForwardSpeed(forwardSpeed),
          m_UpwardsSpeed(upwardsSpeed),
          m_TargetHeight(targetHeight) {}
    void Update(float deltaTime) override;
    void SetTarget(const std::shared_ptr<ProjectileTarget>& target) override;
    float UpwardsSpeed() const { return m_UpwardsSpeed; }
    float Acceleration() const { return m_Acceleration; }

private:
    eng::Ref<eng::Object> transform_;
    float m_ForwardSpeed;
    eng::Vec3 m_ForwardDirection{};
    float m_UpwardsSpeed;
    float m_TargetHeight;
    std::shared_ptr<ProjectileTarget> m_Target;
    float m_Acceleration = 0;
};

// Straight down; needs no target.
class ProjectileMover_DropDown final : public ProjectileMover {
public:
    ProjectileMover_DropDown(eng::Ref<eng::Object> transform, float speed)
        : transform_(std::move(transform)), m_Speed(speed) {}
    void Update(float deltaTime) override;
    void SetTarget(const std::shared_ptr<ProjectileTarget>&) override {}

private:
    eng::Ref<eng::Object> transform_;
    float m_Speed;
};

// ---- Strike receivers -------------------------------------------------------------------------

// Marks the assets a strike receiver is built from.
class ProjectileStrikeReceiverParameters {
public:
    virtual ~ProjectileStrikeReceiverParameters() = default;
};

class ProjectileStrikeReceiver_NoResponseParameters : public eng::Asset, public ProjectileStrikeReceiverParameters {};

class ProjectileStrikeReceiver_BreakOnHitParameters : public eng::Asset, public ProjectileStrikeReceiverParameters {
public:
    std::vector<eng::AssetRef<AttackTag>> BreakTags;
    std::vector<ScheduledGameObjectAction> BreakActions;
    eng::AssetRef<eng::Asset> BreakMover;  // a mover's asset
    static void describe(eng::TypeBuilder<ProjectileStrikeReceiver_BreakOnHitParameters>& b);
};

// What a player's strike on a projectile does.
class ProjectileStrikeReceiver {
public:
    virtual ~ProjectileStrikeReceiver() = default;
    virtual void ReceiveStrike(const CombatContactPtr& contact) = 0;
    virtual bool WillImpact(const CombatContactPtr& contact) = 0;
};
using ProjectileStrikeReceiverPtr = std::shared_ptr<ProjectileStrikeReceiver>;

class ProjectileStrikeReceiver_NoResponse final : public ProjectileStrikeReceiver {
public:
    void ReceiveStrike(const CombatContactPtr&) override {}
    bool WillImpact(const CombatContactPtr&) override { return false; }
};

// Knocked out of the air by a strike carrying one of its tags: it falls by its break mover.
class ProjectileStrikeReceiver_BreakOnHit final : public ProjectileStrikeReceiver {
public:
    // `projectile` owns this receiver (or its bridge does, which owns the projectile).
    ProjectileStrikeReceiver_BreakOnHit(Projectile* projectile, const ProjectileStrikeReceiver_BreakOnHitParameters* p,
                                        ProjectileMoverPtr mover);
    void ReceiveStrike(const CombatContactPtr& contact) override;
    bool WillImpact(const CombatContactPtr& contact) override;

private:
    Projectile* Projectile_;
    const ProjectileStrikeReceiver_BreakOnHitParameters* parameters_;
    ProjectileMoverPtr Mover;
};

// ---- The projectile ---------------------------------------------------------------------------

class ProjectileParameters : public eng::Asset {
public:
    eng::TemplateRef Prefab;
    eng::AssetRef<eng::Asset> Mover;           // a mover's asset
    eng::AssetRef<eng::Asset> StrikeReceiver;  // a strike receiver's asset
    eng::AssetRef<qs::AttackParameters> AttackParameters;
    float StrikeDistance = 0;
    eng::AssetRef<AudioCue> LoopingProjectileAudio;  // optional
    std::vector<eng::AssetRef<CombatEffectData>> TrailEffects;
    bool StopsOnImpact = false;

    static void describe(eng::TypeBuilder<ProjectileParameters>& b);
};

class ProjectileFactoryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Projectile : public std::enable_shared_from_this<Projectile> {
public:
    // Held: neither moving nor striking until launched.
    Projectile(ProjectileBridge* bridge, const ProjectileParameters& parameters,
               AnalyticsAttributes::EnemyTypeHit::EnemyType throwerType, float damageMultiplier);
    Projectile(const Projectile&) = delete;
    Projectile& operator=(const Projectile&) = delete;

    // Builds the receiver and hands it with the projectile to the bridge; separate from the
    // constructor because the bridge shares ownership of the projectile.
    void Initialise(const ProjectileParameters& parameters);

    void LaunchTowards(std::shared_ptr<ProjectileTarget> target);
    void Update(float deltaTime);
    void AttackTarget(eng::Object* target);
    void Destroy();
    void StopMoving() { m_CanMove = false; }
    void StopImpacting() { m_CanImpact = false; }
    void ReplaceMover(ProjectileMoverPtr mover) { Mover = std::move(mover); }
    void SetStrikeReceiver(ProjectileStrikeReceiverPtr receiver);
    void ActivateDestroyAfterTime();

    // None once the object is gone.
    eng::Object* Transform() const;
    AnalyticsAttributes::EnemyTypeHit::EnemyType ThrowerType() const { return m_ThrowerType; }
    ProjectileBridge* Bridge() const;
    ProjectileMover* CurrentMover() const { return Mover.get(); }
    ProjectileStrikeReceiver* StrikeReceiver() const { return strikeReceiver.get(); }
    const std::shared_ptr<ProjectileTarget>& Target() const { return m_Target; }
    bool CanMove() const { return m_CanMove; }
    bool CanImpact() const { return m_CanImpact; }
    float DamageMultiplier() const { return damageMultiplier; }

private:
    ProjectileStrikeReceiverPtr strikeReceiver;
    bool m_CanMove = false;
    std::shared_ptr<ProjectileTarget> m_Target;
    bool m_CanImpact = false;
    float m_StrikeDistance = 0;
    qs::AttackParameters* m_AttackParameters = nullptr;
    bool m_StopsOnImpact = false;
    std::vector<eng::AssetRef<CombatEffectData>> trailEffects;
    AnalyticsAttributes::EnemyTypeHit::EnemyType m_ThrowerType;
    float damageMultiplier = 1;
    eng::Ref<ProjectileBridge> Bridge_;
    ProjectileMoverPtr Mover;
};
using ProjectilePtr = std::shared_ptr<Projectile>;

// Each construction throws ProjectileFactoryError for an asset of no kind it knows.
class ProjectileFactory {
public:
    // An instance of the parameters' Prefab at the transform, tagged "Enemy", its bridge owning
    // the new projectile.
    ProjectilePtr ConstructProjectile(const ProjectileParameters& parameters, const eng::Object& transform,
                                      AnalyticsAttributes::EnemyTypeHit::EnemyType throwerType) const;
    static ProjectileMoverPtr ConstructProjectileMover(const eng::Asset* parameters, eng::Ref<eng::Object> transform);
    static ProjectileStrikeReceiverPtr ConstructProjectileStrikeReceiver(const eng::Asset* parameters,
                                                                         Projectile* projectile,
                                                                         ProjectileBridge* bridge);
};

}  // namespace qs
