/*
 * Registers the types behind effects, sounds, camera answers, evades, buffs and revive with the
 * engine, each under its own string name.
 */
#include "combat/presentation_register.hpp"

#include "combat/buffs_component.hpp"
#include "combat/combat_camera.hpp"
#include "combat/combat_effect_actions.hpp"
#include "combat/combat_effects.hpp"
#include "combat/combat_revive.hpp"
#include "combat/evade_controller.hpp"
#include "engine/types/types.hpp"

namespace qs {

// The names are plain strings: renaming a class does not change its registered name, and the
// compiler cannot notice a string paired with the wrong type. Nothing here guards against a second
// call, which would run the whole list again.
void register_presentation_types() {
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
