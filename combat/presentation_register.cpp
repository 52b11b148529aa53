#include "combat/presentation_register.hpp"

#include "combat/buffs_component.hpp"
#include "combat/combat_camera.hpp"
#include "combat/combat_effect_actions.hpp"
#include "combat/combat_effects.hpp"
#include "combat/combat_revive.hpp"
#include "combat/evade_controller.hpp"
#include "core/effects_table.hpp"
#include "enemies/enemy_controller.hpp"
#include "engine/types/types.hpp"
#include "levels/audio_cue.hpp"
#include "levels/barricade_bridge.hpp"
#include "levels/camera_effects.hpp"

namespace qs {

void register_presentation_types() {
    // Neighbours: sound cues, the audio switches, camera parameters, barricades, enemy kinds.
    eng::register_type<AudioCue>("levels.AudioCue");
    eng::register_type<AudioManager>("levels.AudioManager");
    eng::register_type<UnparentedAudioCueContainer>("levels.UnparentedAudioCueContainer");
    eng::register_type<CameraRollEffectControllerParameters>("levels.CameraRollEffectControllerParameters");
    eng::register_type<CameraRollEffectParameters>("levels.CameraRollEffectParameters");
    eng::register_type<CameraTrackingEffectControllerParameters>("levels.CameraTrackingEffectControllerParameters");
    eng::register_type<CameraTrackingEffectParameters>("levels.CameraTrackingEffectParameters");
    eng::register_type<CameraPanToEnemyEffectParameters>("levels.CameraPanToEnemyEffectParameters");
    eng::register_type<CameraShakeEffectParameters>("levels.CameraShakeEffectParameters");
    eng::register_type<CameraOverrideParameters>("levels.CameraOverrideParameters");
    eng::register_type<BarricadeBridge>("levels.BarricadeBridge");
    eng::register_type<EnemyParameters>("enemies.EnemyParameters");

    // The effects table.
    eng::register_type<EffectTag>("core.EffectTag");
    eng::register_type<EffectBinding>("core.EffectBinding");
    eng::register_type<EffectsTable>("core.EffectsTable");
    eng::register_type<EffectsTableComponent>("core.EffectsTableComponent");
    eng::register_type<LoadEffectTable>("core.LoadEffectTable");
    eng::register_type<FadeCharacterParameters::ShaderReplacement>("core.FadeCharacterShaderReplacement");
    eng::register_type<FadeCharacterParameters>("core.FadeCharacterParameters");
    eng::register_type<FadeCharacterComponent>("core.FadeCharacterComponent");

    // Effects, sounds and their actions.
    eng::register_type<DevicePrefab>("combat.DevicePrefab");
    eng::register_type<CombatEffectData>("combat.CombatEffectData");
    eng::register_type<CombatEffects>("combat.CombatEffects");
    eng::register_type<CombatDeathEffects>("combat.CombatDeathEffects");
    eng::register_type<CombatEffectAction>("combat.CombatEffectAction");
    eng::register_type<CombatEffectAttackerToVictimAction>("combat.CombatEffectAttackerToVictimAction");
    eng::register_type<CombatAudioCueAction>("combat.CombatAudioCueAction");

    // Camera answers.
    eng::register_type<CombatCameraEffectsTriggerParameters>("combat.CombatCameraEffectsTriggerParameters");
    eng::register_type<AttackCamera>("combat.AttackCamera");

    // Evades, buffs and revive.
    eng::register_type<EvadeController>("combat.EvadeController");
    eng::register_type<BuffsComponent>("combat.BuffsComponent");
    eng::register_type<CombatReviveComponent>("combat.CombatReviveComponent");
}

}  // namespace qs
