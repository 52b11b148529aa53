#pragma once
// What the scene sees of a projectile: the component on its object that owns the Projectile,
// drives it every frame, and takes the player's strikes for it (combat tells projectiles from
// fighters by it, for strikes that only reach projectiles).
#include <memory>
#include <vector>

#include "combat/combat_attack.hpp"
#include "core/scheduled_action.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
class Animation;
}  // namespace eng

namespace qs {

class ActionController;
class AudioCue;
class CombatEffectData;
class CombatEffects;
class Projectile;
class ProjectileStrikeReceiver;

class ProjectileBridge : public eng::Behaviour, public StrikeReceiver {
public:
    // Keeps the projectile and its receiver; leaves the object to the spacing keeper's ignore
    // list and caches its CombatEffects.
    void InitializeProjectile(std::shared_ptr<qs::Projectile> projectile,
                              std::shared_ptr<ProjectileStrikeReceiver> receiver);
    void SetStrikeReceiver(std::shared_ptr<ProjectileStrikeReceiver> receiver) {
        StrikeReceiver_ = std::move(receiver);
    }

    // To the projectile's current receiver.
    void ReceiveStrike(const CombatContactPtr& contact) override;
    bool WillImpact(const CombatContactPtr& contact) override;

    // Stops its routines and destroys the object.
    void Destroy();
    void ScheduleCombatActions(const std::vector<ScheduledCombatAction>& actions, CombatContext context);
    void ScheduleGameObjectActions(const std::vector<ScheduledGameObjectAction>& actions);
    // Tagged "Enemy", so the player's targeting reaches it.
    void MakePlayerTargetable();
    // The looping cue, then each trail effect played and attached.
    void CreateEffects(const std::vector<eng::AssetRef<CombatEffectData>>& trailEffects);

    qs::Projectile* Projectile() const { return Projectile_.get(); }
    const std::shared_ptr<qs::Projectile>& SharedProjectile() const { return Projectile_; }
    ProjectileStrikeReceiver* CurrentStrikeReceiver() const { return StrikeReceiver_.get(); }
    eng::Animation* AnimationPlayer() const;
    // Got or added on the object.
    qs::ActionController* ActionController();
    // The looping cue's source once launched, else none.
    eng::AudioSource* LoopingSource() const { return loopingSource_.get(); }

    AudioCue* audioCue = nullptr;

    void on_update() override;
    void on_destroy() override;

private:
    eng::Ref<CombatEffects> effectsCompoenent;
    std::shared_ptr<qs::Projectile> Projectile_;
    std::shared_ptr<ProjectileStrikeReceiver> StrikeReceiver_;
    eng::Ref<eng::AudioSource> loopingSource_;
};

namespace ProjectileExtensions {
// Present and carrying a ProjectileBridge.
inline bool IsProjectile(const eng::Object* object) { return object && object->get<ProjectileBridge>() != nullptr; }
}  // namespace ProjectileExtensions

}  // namespace qs
