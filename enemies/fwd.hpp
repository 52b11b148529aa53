#pragma once
// The enemy classes, and the records other folders name, declared for headers that hold
// them only by pointer, reference, handle or shared pointer.

namespace qs {

// enemies/ai_coordinator.hpp
class AICoordinator;

// enemies/enemy_controller.hpp
class EnemyStateTag;
class EnemyState;
class EnemyParameters;
class EnemyController;

// enemies/enemy_controller_context.hpp
class EnemyControllerContext;

// enemies/movement_controller.hpp
struct AnimData;
class MovementController;

// enemies/notify_ai_of_smart_bomb_complete.hpp
class NotifyAIofSmartBombComplete;

// enemies/projectile_bridge.hpp
class ProjectileBridge;

// enemies/projectile_launcher_context.hpp
class ProjectileLauncherContext;

// enemies/projectile_target.hpp
class ProjectileTarget;

// enemies/smart_bomb_controller.hpp
class SmartBombController;

// enemies/weapon_attachment.hpp
class WeaponAttachment;

// enemies/weapon_selection_mode.hpp
class WeaponSelectionMode;

}  // namespace qs
