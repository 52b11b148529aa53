/*
 * Puts the action assets of action_assets.hpp, the SpawnPrefab behaviour and a set of condition
 * types into the engine's type registry. One function makes one call per type and keeps no state
 * of its own. The registered name is a string apart from the C++ identifier, so renaming a class
 * leaves its name in the registry as it was.
 */
#include "core/action_assets_register.hpp"

#include "core/action_assets.hpp"
#include "core/condition_assets.hpp"
#include "engine/types/types.hpp"

namespace qs {

// The compiler does not compare the string with the template argument, so a copied line with only
// one half edited still builds and puts a class under the wrong name. Change both halves together.
void register_action_asset_types() {
    // This wrapper and the next take a combat context but hold a scene-object action, which lets
    // an action written for a single object serve either fighter.
    eng::register_type<ActionOnAttacker>("core.ActionOnAttacker");
    eng::register_type<ActionOnVictim>("core.ActionOnVictim");
    eng::register_type<ActionPlayEffectTag>("core.ActionPlayEffectTag");
    eng::register_type<ActionToggleSlomo>("core.ActionToggleSlomo");
    eng::register_type<ActivateChildGameObject>("core.ActivateChildGameObject");
    eng::register_type<DeactivateChildGameObject>("core.DeactivateChildGameObject");
    eng::register_type<AddCharacterTag>("core.AddCharacterTag");
    eng::register_type<RemoveCharacterTag>("core.RemoveCharacterTag");
    eng::register_type<ChangeEnemyState>("core.ChangeEnemyState");
    eng::register_type<ChangePlayerState>("core.ChangePlayerState");
    eng::register_type<DisablePlayerBlock>("core.DisablePlayerBlock");
    eng::register_type<EnablePlayerBlock>("core.EnablePlayerBlock");
    eng::register_type<DisableEnemyPushback>("core.DisableEnemyPushback");
    eng::register_type<PauseAnimation>("core.PauseAnimation");
    // One letter separates this name from the one above, yet that class takes a single scene
    // object and this one a combat context, so the two cannot stand in for each other.
    eng::register_type<PauseAnimations>("core.PauseAnimations");
    eng::register_type<RememberAttacker>("core.RememberAttacker");
    eng::register_type<RememberVictim>("core.RememberVictim");
    eng::register_type<RememberEachOther>("core.RememberEachOther");
    eng::register_type<ForgetTarget>("core.ForgetTarget");
    // This type declares no describe and no fields of its own, unlike those above, and still
    // registers through the same call.
    eng::register_type<DestroyObject>("core.DestroyObject");
    eng::register_type<DeathEffectOnVictim>("core.DeathEffectOnVictim");
    eng::register_type<FadeCharacter>("core.FadeCharacter");
    eng::register_type<ActionChangeGlobalMaterialProperty>("core.ActionChangeGlobalMaterialProperty");
    eng::register_type<ChangeRendererMaterialsColour>("core.ChangeRendererMaterialsColour");
    eng::register_type<ActionLevelAttemptRevive>("core.ActionLevelAttemptRevive");
    eng::register_type<ActionLevelComplete>("core.ActionLevelComplete");
    eng::register_type<ActionLevelFailDied>("core.ActionLevelFailDied");
    eng::register_type<ActionLevelFailTimeOut>("core.ActionLevelFailTimeOut");
    eng::register_type<OpenSkillEvadeWindow>("core.OpenSkillEvadeWindow");
    eng::register_type<ActionMoveToLocation>("core.ActionMoveToLocation");
    // Inherits Run and Finish from ActionMoveToLocation and overrides only where the run heads
    // for. The subclass still needs its own call to have a name of its own.
    eng::register_type<ActionMoveToTarget>("core.ActionMoveToTarget");
    // From here to DestroyProjectile the types implement ProjectileLauncherActionInterface, whose
    // Run takes a launcher context instead of an object or a combat.
    eng::register_type<NotifyProjectileCompletedAttack>("core.NotifyProjectileCompletedAttack");
    eng::register_type<NotifyProjectileReadyToLaunch>("core.NotifyProjectileReadyToLaunch");
    eng::register_type<NotifyProjectileLauncherFinished>("core.NotifyProjectileLauncherFinished");
    eng::register_type<ReleaseProjectile>("core.ReleaseProjectile");
    eng::register_type<SpawnProjectile>("core.SpawnProjectile");
    eng::register_type<DestroyProjectile>("core.DestroyProjectile");
    // The one type of action_assets.hpp here that is a behaviour placed on an object and not an
    // action asset, so no action list can schedule it.
    eng::register_type<SpawnPrefab>("core.SpawnPrefab");

    // The condition types start here. They share the "core." prefix with the actions, so a
    // condition and an action must not be given the same name.
    eng::register_type<ActionCond_CombatTargetHealth>("core.ActionCond_CombatTargetHealth");
    eng::register_type<ActionCond_Health>("core.ActionCond_Health");
    eng::register_type<HasHealthBetween>("core.HasHealthBetween");
    eng::register_type<IsDead>("core.IsDead");
    eng::register_type<ActionCond_IsTargetWithinDistance>("core.ActionCond_IsTargetWithinDistance");
    eng::register_type<HasCharacterTag>("core.HasCharacterTag");
    eng::register_type<DoesNotHaveCharacterTag>("core.DoesNotHaveCharacterTag");
    eng::register_type<HasEnemyState>("core.HasEnemyState");
    eng::register_type<HasPlayerState>("core.HasPlayerState");
    eng::register_type<AndCondition>("core.AndCondition");
    eng::register_type<AndNotCondition>("core.AndNotCondition");
    eng::register_type<OrCondition>("core.OrCondition");
    eng::register_type<PassesRandomRoll>("core.PassesRandomRoll");
    eng::register_type<HasAttackTag>("core.HasAttackTag");
    eng::register_type<DoesNotHaveAttackTag>("core.DoesNotHaveAttackTag");
    eng::register_type<HasAnyAttackTag>("core.HasAnyAttackTag");
    eng::register_type<DoesNotHaveAnyAttackTag>("core.DoesNotHaveAnyAttackTag");
    eng::register_type<IsUsingAttackParameters>("core.IsUsingAttackParameters");
    eng::register_type<IsFacingLeft>("core.IsFacingLeft");
    eng::register_type<DistanceBetween>("core.DistanceBetween");
    eng::register_type<VestChargeUsed>("core.VestChargeUsed");
    eng::register_type<ConditionOnAttacker>("core.ConditionOnAttacker");
    eng::register_type<ConditionOnVictim>("core.ConditionOnVictim");
    eng::register_type<ActionCond_IsNearLocation>("core.ActionCond_IsNearLocation");
    eng::register_type<ActionCond_LevelUnlocked>("core.ActionCond_LevelUnlocked");
    eng::register_type<ActionCond_EndlessUnlocked>("core.ActionCond_EndlessUnlocked");
    eng::register_type<IsTutorialActive>("core.IsTutorialActive");
}

}  // namespace qs
