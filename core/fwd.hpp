/*
 * Introduces type names without their definitions, so headers can refer to one another's classes
 * without including each other in a circle. Each group stands under the path of the header that
 * defines it, and the groups follow the alphabetical order of those paths. Code that needs a
 * type's size, bases or members, for instance to derive from it, store it by value or call it,
 * must include that header. The namespace of each declaration has to match the definition, since
 * the same name in another namespace is a different type.
 */
#pragma once
// The core classes, and the records other folders name, declared for headers that hold
// them only by pointer, reference, handle or shared pointer.

namespace qs {

// core/action_assets.hpp
class ActionOnAttacker;
class ActionOnVictim;
class ActionPlayEffectTag;
class ActionToggleSlomo;
class ActivateChildGameObject;
class DeactivateChildGameObject;
class AddCharacterTag;
class RemoveCharacterTag;
class ChangeEnemyState;
class ChangePlayerState;
class DisablePlayerBlock;
class EnablePlayerBlock;
class DisableEnemyPushback;
class PauseAnimation;
class PauseAnimations;
class RememberAttacker;
class RememberVictim;
class RememberEachOther;
class ForgetTarget;
class DestroyObject;
class DeathEffectOnVictim;
class FadeCharacter;
class ActionChangeGlobalMaterialProperty;
class ChangeRendererMaterialsColour;
class ActionLevelAttemptRevive;
class ActionLevelComplete;
class ActionLevelFailDied;
class ActionLevelFailTimeOut;
class OpenSkillEvadeWindow;
class ActionMoveToLocation;
class ActionMoveToTarget;
class NotifyProjectileCompletedAttack;
class NotifyProjectileReadyToLaunch;
class NotifyProjectileLauncherFinished;
class ReleaseProjectile;
class SpawnProjectile;
class DestroyProjectile;
class SpawnPrefab;

// core/action_controller.hpp
class ActionController;
class GameObjectActionRunner;

// core/action_interfaces.hpp
template <class C>
class ActionInterface;
// The number and kind of template parameters must match the definition; the letter used for them
// need not.
template <class C>
class ConditionInterface;
class CombatContextInterface;
class GameObjectContextInterface;

// core/action_routine.hpp
class WaitForFinish;
class WaitForFinishOr;
class ActionWait;
// A function returning this by value can be declared with the name alone, but defining or calling
// it needs the full type.
class ActionRoutine;

// core/app_rating.hpp
class IAppRatingIntegration;
class AppRatingIntegrationAndroid;
class AppRatingIntegrationDefault;
class AppRatingProxy;

// core/boot.hpp
class DownloadObb;
class TermsSDK_BridgeTrigger;
class ApplicationInfo;

// core/build_publisher_settings.hpp
class BuildPublisherSettings;

// core/condition_assets.hpp
class ActionCond_CombatTargetHealth;
class ActionCond_Health;
class HasHealthBetween;
class IsDead;
class ActionCond_IsTargetWithinDistance;
class HasCharacterTag;
class DoesNotHaveCharacterTag;
class HasEnemyState;
class HasPlayerState;
class AndCondition;
class AndNotCondition;
class OrCondition;
class PassesRandomRoll;
class HasAttackTag;
class DoesNotHaveAttackTag;
class HasAnyAttackTag;
class DoesNotHaveAnyAttackTag;
class IsUsingAttackParameters;
class IsFacingLeft;
class DistanceBetween;
class VestChargeUsed;
class ConditionOnAttacker;
class ConditionOnVictim;
class ActionCond_LevelUnlocked;
class ActionCond_EndlessUnlocked;
class IsTutorialActive;
class ActionCond_IsNearLocation;

// core/debug_manager.hpp
class DebugManager;

// core/device_locale.hpp
class DeviceLocale;

// core/device_quality.hpp
class QualityChooser;
// The plain records of the same header, such as ShaderLodQuality and DeviceString, are not
// declared here; code that uses them includes the header.
class DeviceSpecificEnabler;
class DeviceSpecificObject;
class ShaderContainer;
class IosUtils;

// core/effects_table.hpp
class EffectTag;
class EffectBinding;
class EffectsTable;
// EffectsTableComponent owns one through a std::unique_ptr, whose deleter needs the complete type
// at the point where it destroys the object.
class TableInternal;
// That this is an RVCommand is known only from its definition, so a pointer to it does not convert
// to the base where just these declarations are visible.
class RVCancelEffectOverride;
class EffectsTableComponent;
class LoadEffectTable;
class FadeCharacterParameters;
class FadeCharacterInterface;
// The interface is its second base, so converting between the two may shift the address. Let the
// compiler do it with the definition in view, never by reinterpreting the pointer.
class FadeCharacterComponent;

// core/event_distributor.hpp
class EventDistributor;

// core/exceptionator.hpp
class Exceptionator;

// core/gameplay_event.hpp
class GameplayEvent;

// core/keycode_detectors.hpp
class PauseMenuKeycodeDetector;
class SmartBackKeycodeDetector;

// core/lerpers.hpp
class FloatStagesLerper;
class Vector3StagesLerper;

// core/locale_manager.hpp
class LocaleManager;

// core/localization.hpp
class Localization;

// core/localization_actions.hpp
class GetLocalisedString;
class PushLocalisedStringToUILabel;
class PushSpriteToUISprite;

// core/loggers.hpp
class Logger;
class ConsoleLogger;
class SilentLogger;

// core/noise.hpp
class Randomizer;
class RandomNumberGenerator;
class MersenneTwister;

// core/play_fullscreen_movie.hpp
class PlayFullscreenMovie;

// core/pool_manager.hpp
class PoolManager;

// core/quorvix_sdk.hpp
class QuorvixSDK;
class QuorvixTerms;
class QuorvixSDK_Session;
class QuorvixSDK_BridgeTrigger;

// core/ramp_length_scale.hpp
class RampLengthScaleOverTime;

// core/rv_chronomatic.hpp
class RVTimeDilationRequest;
class RVChronomatic;
class RVChronomatic_Slowest;
class RVTimeDilationCommand;
class RVTimeDilationCancel;
class RVTimeDilationWindow;
class RVTimeDilationExpiredCallback;
class RVChronomaticComponent;

// core/rv_decimal.hpp
class Decimal;

// core/rv_state_machine.hpp
class StateEventParameters;
// The state machine header is listed twice because its types are split: these are in qs, the
// machine itself in qs::RVStateMachine.
class StateParameters;
class StateTransitionCondition_Both;

// core/rv_timeline.hpp
class RVCommand;
// A std::shared_ptr to this can be held and copied while the type is incomplete, but
// std::make_shared needs the definition. TableInternal stores an RVTimeline by value, so its
// header includes core/rv_timeline.hpp.
class RVTimelineEvent;
class RVTimeline;

// core/scene_helpers.hpp
class AnimateTiledTexture;
class UVPulse;
class UIPlaySoundOnAwake;
class UIPlaySoundOnEnable;
class SimpleRotator;
class RotationLock;
class ForceDecalToGround;
class ChangeTransformAfterSpawn;
class DestroyAfterDistance;
class DestroyOnClick;
class ResetChildrenOnDisable;
class ExplosionPFX;
class Trigger_CamShake;
class OnClickLoadSomething;
class SceneBasedComponentEnabler;
class LoadUIUnloadResources;
class NestedPrefabSampleSpawner;
class FX_PlayerEffectTriggers;
class IncrementRenderQueue;
class Ruler;
class TrackMouseMovement;
class DeviceResolution;
class AnimationDebugger;
class LocalisationDebugger;
class AnimationTimeBetween;

// core/scheduled_action.hpp
struct ScheduledCombatAction;

// core/singleton.hpp
class SingletonBehaviourManager;
// A class deriving from this needs the template's definition, yet may pass itself as the argument
// while still incomplete, as ShaderContainer does.
template <class T>
class SingletonBehaviour;
template <class T>
class Singleton;
class PersistentLevel;
class TestDontDestroyOnLoad;

// core/socket_data.hpp
class SocketType;
// Keep struct or class as in the definition. The language treats them alike here, but Microsoft's
// compiler encodes the keyword in symbol names, so a mismatch can break linking.
struct SocketData;

// core/state_process.hpp
class StateProcess_None;
class StateProcess_PlayAnimation;
class StateProcess_PlayMovementAnimation;
class StateProcess_GameActions;
class StateProcess_ProjectileActions;
class StateProcess_FaceProjectileTarget;
class StateProcess_RangedMovement;
class StateProcess_MultipleProcesses;
class StateProcess_NoneParameters;
class StateProcess_PlayAnimationParameters;
class StateProcess_PlayMovementAnimationParameters;
class StateProcess_GameActionsParameters;
class StateProcess_ProjectileActionsParameters;
class StateProcess_FaceProjectileTargetParameters;
class StateProcess_RangedMovementParameters;
class StateProcess_MultipleProcessesParameters;

// core/time_counter.hpp
class TimeCounter;
struct TimeWindow;

// core/token_manager.hpp
class TokenManager;

// core/tween_actions.hpp
class FireAndForgetTween;
class PlayTween;

// core/ui_infinite_ribbon.hpp
class UIInfiniteRibbon;
}  // namespace qs

namespace qs::RVStateMachine {

// core/rv_state_machine.hpp
class StateMachineError;
// Inside this namespace the names of qs are found without a prefix; from qs these need
// RVStateMachine:: in front.
class StateEvent;
class StateEventWrapper;
class StateContext;
class State;
class StateConstructionInterface;
class StateProcess;
class StateProcessConstructionInterface;
class StateTransitionCondition;
class StateFactory;
class StateProcessFactory;
class StateMachine;

// core/state_process.hpp
class MissingPartLog;

}  // namespace qs::RVStateMachine
