/*
 * Connects a projectile's scene object with the plain Projectile it keeps alive. The frame clock's
 * step flows in through on_update, and strikes are passed to whichever receiver is current; in
 * return the Projectile uses the bridge to play effects, schedule actions and remove the object.
 * InitializeProjectile has to come first: until then updates do nothing and strikes are refused.
 * It also adds the object to the position monitor's ignore list, which on_destroy undoes.
 */
#include "enemies/projectile_bridge.hpp"

#include "combat/character_position_monitor.hpp"
#include "combat/combat_effects.hpp"
#include "combat/singleton_lookup.hpp"
#include "core/action_controller.hpp"
#include "enemies/projectile.hpp"
#include "engine/anim/animation.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "levels/audio_cue.hpp"

namespace qs {

void ProjectileBridge::InitializeProjectile(std::shared_ptr<qs::Projectile> projectile,
                                            std::shared_ptr<ProjectileStrikeReceiver> receiver) {
    Projectile_ = std::move(projectile);
    StrikeReceiver_ = std::move(receiver);
    if (CharacterPositionMonitor* monitor = CharacterPositionMonitor::Instance()) monitor->AddIgnoreEnemy(&object());
    // Looked up but not added: an object without CombatEffects stays silent and bare in
    // CreateEffects.
    effectsCompoenent = eng::Ref<CombatEffects>(object().get<CombatEffects>());
}

void ProjectileBridge::ReceiveStrike(const CombatContactPtr& contact) {
    // Held here: the receiver may be replaced while it runs.
    const std::shared_ptr<ProjectileStrikeReceiver> receiver = StrikeReceiver_;
    if (receiver) receiver->ReceiveStrike(contact);
}

bool ProjectileBridge::WillImpact(const CombatContactPtr& contact) {
    const std::shared_ptr<ProjectileStrikeReceiver> receiver = StrikeReceiver_;
    // With no receiver the strike is refused, so the attacker gets no impact.
    return receiver && receiver->WillImpact(contact);
}

void ProjectileBridge::Destroy() {
    // Routines are stopped before destruction is requested, so none is left to act on an object on
    // its way out.
    stop_all_routines();
    world().destroy(&object());
}

void ProjectileBridge::ScheduleCombatActions(const std::vector<ScheduledCombatAction>& actions, CombatContext context) {
    // The controller is on the projectile's own object and is added at first need, so a prefab
    // does not have to carry one.
    ActionController()->ScheduleCombatActions(actions, std::move(context));
}

void ProjectileBridge::ScheduleGameObjectActions(const std::vector<ScheduledGameObjectAction>& actions) {
    ScheduledGameObjectActionHelper::ScheduleGameObjectActions(ActionController(), &actions, object().ref());
}

void ProjectileBridge::MakePlayerTargetable() { object().set_tag("Enemy"); }

void ProjectileBridge::CreateEffects(const std::vector<eng::AssetRef<CombatEffectData>>& trailEffects) {
    CombatEffects* effects = effectsCompoenent.get();
    if (!effects) return;
    // The sound goes through CombatEffects too, so without that component there is no loop even
    // when audioCue is set. The source is kept as a reference for LoopingSource to hand out.
    if (audioCue) loopingSource_ = eng::Ref<eng::AudioSource>(effects->PlayLoopingAudioCue(audioCue));
    for (const eng::AssetRef<CombatEffectData>& trail : trailEffects) effects->PlayAndAttachEffect(trail.get());
}

// May be null, which LaunchTowards checks before playing.
eng::Animation* ProjectileBridge::AnimationPlayer() const { return object().get<eng::Animation>(); }

qs::ActionController* ProjectileBridge::ActionController() { return object().get_or_add<qs::ActionController>(); }

void ProjectileBridge::on_update() {
    // Held here: the projectile may destroy its object, and a launcher may let it go, meanwhile.
    if (const std::shared_ptr<qs::Projectile> projectile = Projectile_)
        projectile->Update(eng::Engine::current().clock().delta());
}

void ProjectileBridge::on_destroy() {
    // The spacing keeper's list would otherwise grow by one dead entry a throw.
    if (CharacterPositionMonitor* monitor = ExistingInstance<CharacterPositionMonitor>())
        monitor->RemoveIgnoreEnemy(&object());
}

}  // namespace qs
