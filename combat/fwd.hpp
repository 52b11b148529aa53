/*
 * Lets a header name a combat class without including the header that defines it, which keeps
 * include chains short and lets two headers refer to each other. The types stay incomplete here: a
 * pointer or reference to one can be declared and passed on, but using its members, deriving from
 * it or holding it by value needs the defining header. The entries are grouped under the path of
 * that header, so a class that moves or is renamed has to be changed here too.
 */
#pragma once
// The combat classes, and the records other folders name, declared for headers that hold
// them only by pointer, reference, handle or shared pointer.

namespace qs {

// combat/attack_parameters.hpp
class AttackSelectorInterface;
class AttackSelectionContext;
// CombatAttack has a member of this same name, which hides the class inside its scope; there the
// type has to be written as qs::AttackParameters or class AttackParameters.
class AttackParameters;
class AttackWithWindupParameters;
class AttackList;
class AttackSelector_Conditional;
class AttackListener;
class AttackTargetListener;

// combat/attack_tag.hpp
class AttackTag;

// combat/buffs_component.hpp
class BuffsComponent;
class Command_CancelBuff;

// combat/character_body.hpp
class CharacterFacing;
class CharacterSocketsParameters;
class CharacterSockets;
class CharacterMaterialRandomiser;
class CharacterMeshToggler;

// combat/character_position_monitor.hpp
class CharacterPositionMonitor;

// combat/character_tag.hpp
class CharacterTag;
class CharacterTagsComponent;

// combat/circle_detector.hpp
class GestureSet;
class GestureSetUser;
class CircleGestureDetector;

// combat/combat_action_assets.hpp
class AttackCausedDeath;
class AttackEvaded;
class AttackImpacted;
class VictimInterrupted;
class VictimIsFacingAttacker;
class HitsReceivedCount;
class AttackCompleted;
class AttackerEffectOnVictim;
class AttackerAttachToTarget;
class AttackerScaledMovement;
class PerformAttack;
class PerformReaction;
// EvadeController has an event member with this name, so inside that class a plain EvadeStarted
// means the event and not this class.
class EvadeStarted;

// combat/combat_animation.hpp
class CombatAnimationProvider;
class CombatAnimation;

// combat/combat_attack.hpp
class TargetSelector;
class StrikeReceiver;
class CombatContactProvider;
class CombatContact;
// Enough to pass an attack by reference, but AnyTagOf in input_category.cpp reads a member of it
// and so includes combat/combat_attack.hpp.
class CombatAttack;

// combat/combat_camera.hpp
class CombatCameraEffectsTriggerParameters;
class CombatCameraEffectsTrigger;
class AttackCamera;

// combat/combat_controller.hpp
class CombatAuthorization;
class CombatAttackComponent;
class CombatController;

// combat/combat_effect_actions.hpp
class CombatEffectAction;
class CombatEffectAttackerToVictimAction;
class CombatAudioCueAction;

// combat/combat_effects.hpp
class CombatEffectData;
class CombatEffects;
class CombatDeathEffects;

// combat/combat_health.hpp
class CombatHealth;
class DamageToken;
class ConditionalDamageToken;
class DamageEvaluator;
class CombatTargets;
class CombatTargetName;
class SingleTarget;

// combat/combat_reactions.hpp
class CombatReaction;
class ReactionParameters;
class ReactionParametersSelector_PriorityList;
class CombatBreakoutController;
class CombatReactionController;
class BlockParameters;
class CombatBlockController;
class CombatDelayedReactionFlag;

// combat/combat_revive.hpp
class CombatReviveComponent;

// combat/combat_strikes.hpp
class CombatProcess;
class StrikeProcess;
class StartStrikeProcess;
class StopStrikeProcess;
class StrikeEvent;
class CombatStrikeController;
class StrikeTracker;

// combat/combo.hpp
class Combo;

// combat/combo_renderer.hpp
class InstructionRenderer;
class ComboRenderer;

// combat/device_prefab.hpp
struct DevicePrefab;

// combat/evade_controller.hpp
class EvadeController;

// combat/hold_detector.hpp
class HoldDetector;

// combat/input_attack_factory.hpp
class InputInstruction;
// A type nested in an incomplete class cannot be named, so users of TagList or
// InputInstruction::Instruction include the full header, as combo_renderer.hpp does.
class InputAttackFactory;

// combat/input_category.hpp
class InputCategory;

// combat/input_facade.hpp
class InputFacade;

// combat/input_listeners.hpp
class InputListener;
// HoldDetector derives from this class, and a base must be complete, so hold_detector.hpp includes
// combat/input_listeners.hpp instead of relying on this line.
class TouchInputListener;
class SwipeListener;
class TapListener;
class HoldListener;
template <class I>
class ListenerList;

// combat/input_recognition_manager.hpp
class InputRecognitionManager;

// combat/interface_ref.hpp
template <class I>
class InterfaceRef;

// combat/overriden_player_states.hpp
class OverridenPlayerState;
class OverridenPlayerStates;

// combat/player_block.hpp
class PlayerBlock;

// combat/player_controller.hpp
class PlayerController;

// combat/player_health_regen.hpp
class PlayerHealthRegen;

// combat/player_input.hpp
class PlayerInput;

// combat/player_state.hpp
class PlayerState;
class PlayerParameters;
// Declared with struct to agree with its definition; some compilers warn on a mismatch, and one
// ABI encodes the keyword in symbol names.
struct PlayerInitializationData;
class PlayerStart;

// combat/player_strike_receiver.hpp
class PlayerStrikeReceiver;

// combat/player_target_selector.hpp
class PlayerTargetSelectorMultitarget;

// combat/reaction_interfaces.hpp
class ReactionInterface;
class ReactionSelectorInterface;

// combat/rv_input.hpp
class RVInput;

// combat/skill_evade.hpp
class SkillEvade;

// combat/swipe_detector.hpp
class SwipeDetector;

// combat/swipe_visualizer.hpp
class SwipeDetectorDebugLines;
class SwipeVisualizer;
class SwipeVisualizerDebug;

// combat/tap_detector.hpp
class TapDetector;

}  // namespace qs
