/*
 * Handles the start of an evade and the reward for a skill evade. A success plays the effects and
 * sound, then asks for slow motion and a damage buff, tells the level and raises
 * SkillEvadeSuccess. SkillEvadeActive links the two ends of the slow motion: it is set on success
 * and cleared by the callback handed to the scheduler.
 */
#include "combat/evade_controller.hpp"

#include "combat/buffs_component.hpp"
#include "combat/character_body.hpp"
#include "combat/combat_effect_actions.hpp"
#include "combat/combat_effects.hpp"
#include "core/event_distributor.hpp"
#include "core/rv_chronomatic.hpp"
#include "core/rv_extensions.hpp"
#include "engine/content/content.hpp"
#include "levels/audio_cue.hpp"
#include "levels/level_manager.hpp"

namespace qs {

// Socket and prefab work as a pair: with either one null, the loops in OnSkillEvadeSuccess spawn
// nothing, while the cue still plays.
void EvadeController::SetSkillEvadeEffect(const SocketData* socket, const eng::Template* prefab, AudioCue* cue) {
    SkillEvadeEffectSocket.clear();
    if (socket) SkillEvadeEffectSocket.push_back(*socket);
    SkillEvadeEffectPrefab.clear();
    if (prefab) SkillEvadeEffectPrefab.emplace_back(prefab);
    SkillEvadeEffectAudioCue = cue;
}

void EvadeController::OnEvadeStarted() {
    EvadeStarted.raise();
    if (EventDistributor* bus = EventDistributor::Instance())
        bus->RecieveEvent(std::make_shared<GameplayEvent>(GameplayEvent::Type::EvadeStarted));
}

void EvadeController::OnSkillEvadeSuccess(eng::Ref<eng::Object> evadedAttacker) {
    // A second success during the slow motion gives no further effect, buff or notice.
    if (SkillEvadeActive) return;
    SkillEvadeActive = true;

    eng::Object& player = object();
    const CharacterSockets* sockets = RVExtensions::GetOrCreateComponent<CharacterSockets>(player);
    const bool left = FacesLeft(player);
    // Each socket gets each prefab, so 2 sockets and 3 prefabs spawn 6 effects.
    for (const SocketData& socket : SkillEvadeEffectSocket)
        for (const eng::TemplateRef& prefab : SkillEvadeEffectPrefab) {
            if (!prefab) continue;
            eng::Object* effect = eng::instantiate(world(), *prefab);
            if (!effect) continue;
            if (sockets) sockets->MoveToSocket(socket.socketType.get(), effect);
            if (left) MirrorEffect(*effect);
        }
    if (SkillEvadeEffectAudioCue)
        RVExtensions::GetOrCreateComponent<CombatEffects>(player)->PlayAudioCue(SkillEvadeEffectAudioCue.get());

    if (RVChronomaticComponent* chrono = RVChronomaticComponent::FindOrCreate())
        chrono->ScheduleSloMoDuration(SkillEvadeSlomoMultiplier, SkillEvadeDuration,
                                      DurationExpired::bind(this, &EvadeController::OnSkillEvadeSlomoFinished));
    if (BuffsComponent* buffs = RVExtensions::GetOrCreateComponent<BuffsComponent>(player))
        buffs->StartBuff(SkillEvadeDamageMultiplier, SkillEvadeDamageDuration);
    if (LevelManager* level = LevelManager::Instance()) level->OnPlayerEvaded();
    // Raised last, so handlers run with SkillEvadeActive already set and the buff already
    // requested.
    SkillEvadeSuccess.raise(evadedAttacker);
}

void EvadeController::OnAttackMissNoEvade(eng::Ref<eng::Object>) {
    if (LevelManager* level = LevelManager::Instance()) level->OnEnemyMissed();
}

}  // namespace qs
