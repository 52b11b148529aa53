#pragma once
// The enemy classes, and the records other folders name, declared for headers that hold
// them only by pointer, reference, handle or shared pointer.

namespace qs {

// enemies/ai_behaviour.hpp
class AIBehaviour;
class AIBehaviourComponent;

// enemies/ai_coordinator.hpp
class AICoordinator;

// enemies/combat_token.hpp
enum class CombatToken : int;

// enemies/enemy_controller.hpp
class EnemyStateTag;
struct AIResponse;
class AIResponseList;
class EnemyState;
class EnemyParameters;
class EnemyController;

// enemies/enemy_controller_watchdog.hpp
struct EnemyControllerWatchdogParameters;
class EnemyControllerWatchdog;

// enemies/enemy_controller_context.hpp
class EnemyControllerContext;

// enemies/enemy_scale_up_manager.hpp
struct EnemyScaleUpData;
struct EnemyScaleUpDataTower;
struct EnemyScaleUpDataDistrict;
class EnemyScaleUpManager;

// enemies/movement_controller.hpp
struct AnimData;
class MovementController;

// enemies/notify_ai_of_smart_bomb_complete.hpp
class NotifyAIofSmartBombComplete;

// enemies/projectile.hpp
class Projectile;
class ProjectileFactory;
class ProjectileMover;
class ProjectileParameters;
class ProjectileStrikeReceiver;

// enemies/projectile_bridge.hpp
class ProjectileBridge;

// enemies/projectile_components.hpp
class StopProjectileAfterDistance;
class ProjectileDistanceCheck_StraightLine;
class ProjectileDistanceCheck_ArcToTarget;

// enemies/projectile_launcher_context.hpp
class ProjectileLauncherContext;

// enemies/projectile_target.hpp
class ProjectileTarget;

// enemies/smart_bomb_target.hpp
class SmartBombTarget;

// enemies/smart_bomb_controller.hpp
class SmartBombController;

// enemies/weapon_attachment.hpp
class WeaponAttachment;
struct WeaponSocket;
struct WeaponPrefabData;

// enemies/weapon_selection_mode.hpp
class WeaponSelectionMode;

}  // namespace qs
