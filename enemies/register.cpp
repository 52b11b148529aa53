/*
 * Makes the enemies' behaviours, assets and nested data structures known to the engine, each under
 * a text name. The names follow one pattern: the prefix "enemies.", then the C++ name, with a dot
 * where a nested type has its scope marks. Plain C++ objects such as ProjectileLauncher and the
 * projectile targets have no entry, since the code constructs them directly. A new type that the
 * engine must know by name needs its own line here.
 */
#include "enemies/register.hpp"

#include "enemies/ai_behaviours.hpp"
#include "enemies/ai_behaviours_components.hpp"
#include "enemies/ai_coordinator.hpp"
#include "enemies/enemy_controller.hpp"
#include "enemies/enemy_controller_watchdog.hpp"
#include "enemies/enemy_intro_manager.hpp"
#include "enemies/enemy_scale_up_manager.hpp"
#include "enemies/movement_controller.hpp"
#include "enemies/notify_ai_of_smart_bomb_complete.hpp"
#include "enemies/pickup_component.hpp"
#include "enemies/pickup_defs.hpp"
#include "enemies/pickup_detector.hpp"
#include "enemies/pickup_lifetimes.hpp"
#include "enemies/pickup_pool.hpp"
#include "enemies/projectile.hpp"
#include "enemies/projectile_bridge.hpp"
#include "enemies/projectile_components.hpp"
#include "enemies/projectile_launcher.hpp"
#include "enemies/smart_bomb_controller.hpp"
#include "enemies/smart_bomb_data.hpp"
#include "enemies/weapon_attachment.hpp"
#include "enemies/weapon_mode_input.hpp"
#include "enemies/weapon_selection_mode.hpp"
#include "engine/types/types.hpp"

namespace qs {

// The enum at the end is registered by pairs of text and number, so that 1 reads as
// RanOutOfEnemies. That table is kept by hand beside the C++ enumerators, and the two must change
// together.
void register_enemies_types() {
    // The template argument chooses the class and the string its name. Nothing here compares the
    // two, so a copied line needs both halves changed.
    eng::register_type<EnemyController>("enemies.EnemyController");
    eng::register_type<AICoordinator>("enemies.AICoordinator");
    eng::register_type<ProjectileBridge>("enemies.ProjectileBridge");
    eng::register_type<AnimData>("enemies.AnimData");
    eng::register_type<MovementController>("enemies.MovementController");
    // Stands well ahead of its nested TaggedEnemyState, while SmartBombParameters comes after its
    // nested wrapper; the list holds both orders.
    eng::register_type<EnemyParameters>("enemies.EnemyParameters");
    eng::register_type<SmartBombController>("enemies.SmartBombController");
    eng::register_type<SmartbombPlayerAnimSet>("enemies.SmartbombPlayerAnimSet");
    eng::register_type<SmartBombData>("enemies.SmartBombData");
    // One weapon's entry in SmartBombParameters: SetEquipedWeapon finds it by weapon tag and loads
    // the SmartBombData it names.
    eng::register_type<SmartBombParameters::SmartBombDataWrapper>("enemies.SmartBombParameters.SmartBombDataWrapper");
    eng::register_type<SmartBombParameters>("enemies.SmartBombParameters");
    eng::register_type<WeaponSocket>("enemies.WeaponSocket");
    eng::register_type<WeaponPrefabData>("enemies.WeaponPrefabData");
    eng::register_type<WeaponAttachment>("enemies.WeaponAttachment");
    eng::register_type<WeaponSelectionMode>("enemies.WeaponSelectionMode");
    eng::register_type<WeaponModeInput>("enemies.WeaponModeInput");
    eng::register_type<NotifyAIofSmartBombComplete>("enemies.NotifyAIofSmartBombComplete");
    eng::register_type<EnemyStateTag>("enemies.EnemyStateTag");
    // Enemy states extend the core ones, which is why the core types have to be registered before
    // this function runs.
    eng::register_type<EnemyState>("enemies.EnemyState");
    eng::register_type<EnemyParameters::TaggedEnemyState>("enemies.EnemyParameters.TaggedEnemyState");
    eng::register_type<AIResponse>("enemies.AIResponse");
    eng::register_type<AIResponseList>("enemies.AIResponseList");
    eng::register_type<EnemyControllerWatchdogParameters>("enemies.EnemyControllerWatchdogParameters");
    eng::register_type<EnemyControllerWatchdog>("enemies.EnemyControllerWatchdog");
    eng::register_type<EnemyScaleUpData>("enemies.EnemyScaleUpData");
    eng::register_type<EnemyScaleUpDataTower>("enemies.EnemyScaleUpDataTower");
    eng::register_type<EnemyScaleUpDataDistrict>("enemies.EnemyScaleUpDataDistrict");
    eng::register_type<EnemyScaleUpManager>("enemies.EnemyScaleUpManager");
    // Has no fields of its own. It is registered so that a launch entry and the code asking for it
    // can refer to the same asset, which is then matched by pointer.
    eng::register_type<ProjectileLaunchType>("enemies.ProjectileLaunchType");
    eng::register_type<ProjectileLauncherParameters::LaunchType>("enemies.ProjectileLauncherParameters.LaunchType");
    eng::register_type<ProjectileLauncherParameters>("enemies.ProjectileLauncherParameters");
    // This condition declares no describe function, having nothing to set; the distance condition
    // below has one for its two bounds.
    eng::register_type<ProjectileAmmoLeft>("enemies.ProjectileAmmoLeft");
    eng::register_type<ProjectileLauncherDistanceToTarget>("enemies.ProjectileLauncherDistanceToTarget");
    // For projectile movement and for strikes, what is registered is the parameter types, not the
    // objects that do the moving or receiving.
    eng::register_type<ProjectileMover_StraightLineParameters>("enemies.ProjectileMover_StraightLineParameters");
    eng::register_type<ProjectileMover_ArcToTargetParameters>("enemies.ProjectileMover_ArcToTargetParameters");
    eng::register_type<ProjectileMover_DropDownParameters>("enemies.ProjectileMover_DropDownParameters");
    eng::register_type<ProjectileStrikeReceiver_NoResponseParameters>(
        "enemies.ProjectileStrikeReceiver_NoResponseParameters");
    eng::register_type<ProjectileStrikeReceiver_BreakOnHitParameters>(
        "enemies.ProjectileStrikeReceiver_BreakOnHitParameters");
    eng::register_type<ProjectileParameters>("enemies.ProjectileParameters");
    // This and the two distance checks are separate behaviours, so a projectile template can carry
    // one without the others.
    eng::register_type<StopProjectileAfterDistance>("enemies.StopProjectileAfterDistance");
    eng::register_type<ProjectileDistanceCheck_StraightLine>("enemies.ProjectileDistanceCheck_StraightLine");
    eng::register_type<ProjectileDistanceCheck_ArcToTarget>("enemies.ProjectileDistanceCheck_ArcToTarget");
    eng::register_type<AIBehaviour_SingleAttackRunParameters>("enemies.AIBehaviour_SingleAttackRunParameters");
    eng::register_type<AIBehaviour_MultiAttackMaintainParameters>("enemies.AIBehaviour_MultiAttackMaintainParameters");
    // The nested Attack has its own line, as LaunchType has above; registering the outer type does
    // not stand in for it.
    eng::register_type<AIBehaviour_RangedAttackParameters::Attack>("enemies.AIBehaviour_RangedAttackParameters.Attack");
    eng::register_type<AIBehaviour_RangedAttackParameters>("enemies.AIBehaviour_RangedAttackParameters");
    eng::register_type<AIBehaviour_ToFormationParameters>("enemies.AIBehaviour_ToFormationParameters");
    eng::register_type<AIBehaviourComponent>("enemies.AIBehaviourComponent");
    eng::register_type<AIBehaviourComponent_Single>("enemies.AIBehaviourComponent_Single");
    eng::register_type<AIBehaviourComponent_Ranged>("enemies.AIBehaviourComponent_Ranged");
    eng::register_type<AIBehaviourComponent_Sequence>("enemies.AIBehaviourComponent_Sequence");
    eng::register_type<EnemyIntroManager>("enemies.EnemyIntroManager");
    // Pickups and their lifetimes.
    eng::register_type<PickupLifetimeObject>("enemies.PickupLifetimeObject");
    eng::register_type<PickupSetDef>("enemies.PickupSetDef");
    eng::register_type<PickupDef_Bonus>("enemies.PickupDef_Bonus");
    eng::register_type<PickupDef_Weapon>("enemies.PickupDef_Weapon");
    // Each PickupLifetimeDef type is listed singly, so a further one needs its line here too.
    eng::register_type<PickupLifetimeDef_AttackExecuted>("enemies.PickupLifetimeDef_AttackExecuted");
    eng::register_type<PickupLifetimeDef_Died_Chance>("enemies.PickupLifetimeDef_Died_Chance");
    eng::register_type<PickupLifetimeDef_Died_DataDriven>("enemies.PickupLifetimeDef_Died_DataDriven");
    eng::register_type<PickupLifetimeDef_SmartBomb>("enemies.PickupLifetimeDef_SmartBomb");
    eng::register_type<PickupComponent>("enemies.PickupComponent");
    eng::register_type<PickupPool>("enemies.PickupPool");
    eng::register_type<PickupDetector>("enemies.PickupDetector");

    // Why the targeting mode ended; the names are analytics text.
    eng::register_enum<WeaponSelectionMode::WeaponModeExpireState>(
        "enemies.WeaponSelectionMode.WeaponModeExpireState",
        {{"Timeout", 0}, {"RanOutOfEnemies", 1}, {"RanOutOfTags", 2}});
}

}  // namespace qs
