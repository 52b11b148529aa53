/*
 * Gives the level code's types and enums their registered names, all in one function. Classes and
 * structs go through register_type, while enums go through register_enum with a table of value
 * names and numbers typed by hand. The names are plain strings under the prefix "levels.", so the
 * compiler checks the C++ type in the angle brackets but not the text beside it. Helper classes
 * without a describe(), such as CinematicTagToggler, which PlayTrack builds in code, have no
 * entry.
 */
#include "levels/register.hpp"

#include "engine/types/types.hpp"
#include "levels/action_trigger_cinematic.hpp"
#include "levels/audio_cue.hpp"
#include "levels/audio_manager.hpp"
#include "levels/audio_sequential.hpp"
#include "levels/barricade.hpp"
#include "levels/barricade_bridge.hpp"
#include "levels/camera_control.hpp"
#include "levels/camera_device_flare_layer.hpp"
#include "levels/camera_effects.hpp"
#include "levels/camera_shake_no_rotate.hpp"
#include "levels/camera_slerper.hpp"
#include "levels/camera_transform_bridge.hpp"
#include "levels/camera_transfrom_standalone_constructor.hpp"
#include "levels/campaign_assets.hpp"
#include "levels/cinematic_camera.hpp"
#include "levels/endless_bootstrapper.hpp"
#include "levels/endless_enemy_scale_up_monitor.hpp"
#include "levels/endless_scenery.hpp"
#include "levels/endless_scenery_monitor.hpp"
#include "levels/enemy_wave_containers.hpp"
#include "levels/floor_rewards.hpp"
#include "levels/flow_finish_reporter.hpp"
#include "levels/follow_camera.hpp"
#include "levels/game_parameters.hpp"
#include "levels/gameplay_camera.hpp"
#include "levels/level_difficulty_calculator.hpp"
#include "levels/level_flow_endless.hpp"
#include "levels/level_flow_endless_next_section.hpp"
#include "levels/level_flow_endless_wave.hpp"
#include "levels/level_flow_vending_machines.hpp"
#include "levels/level_helpers.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_object_spawner.hpp"
#include "levels/level_parameters.hpp"
#include "levels/level_types.hpp"
#include "levels/play_cinematic_shot.hpp"
#include "levels/progress_to_next_section.hpp"
#include "levels/screen_wipe_effect.hpp"
#include "levels/spawn_parameters.hpp"
#include "levels/start_smart_bomb.hpp"
#include "levels/structural_flow_parameters.hpp"
#include "levels/vending_machine.hpp"
#include "levels/vending_machine_manager.hpp"
#include "levels/wave_flow_parameters.hpp"

namespace qs {

// A type added here also needs its header among the includes above, since the template argument
// has to be declared. No name occurs twice in the list, and a new one should keep to that.
void register_levels_types() {
    // The enum is nested in SpawnParameters but registered without the outer name. SpawnBoth is a
    // value of its own, 2, and cannot be had by combining SpawnLeft, 0, with SpawnRight, 1.
    eng::register_enum<SpawnParameters::SpawnSide>("levels.SpawnSide",
                                                   {{"SpawnLeft", 0}, {"SpawnRight", 1}, {"SpawnBoth", 2}});
    eng::register_type<SpawnParameters>("levels.SpawnParameters");
    // The four structs nested in FloorRewards drop the outer name too. That puts
    // levels.FloorRewardData close to levels.FloorData further down, which is a different type.
    eng::register_type<FloorRewards::RewardsBaseData>("levels.RewardsBaseData");
    eng::register_type<FloorRewards::FloorRewardData>("levels.FloorRewardData");
    eng::register_type<FloorRewards::FloorLookupData>("levels.FloorLookupData");
    eng::register_type<FloorRewards::TowerLookupData>("levels.TowerLookupData");
    eng::register_type<FloorRewards>("levels.FloorRewards");
    // Each row carries its number, so the number does not come from the row's place. A size
    // inserted into the enum ahead of others can shift their values, and these rows would then
    // have to follow by hand.
    eng::register_enum<FloorSize>("levels.FloorSize", {{"Small", 0}, {"Medium", 1}, {"Large", 2}});
    eng::register_type<FloorParameters>("levels.FloorParameters");
    eng::register_type<FloorType>("levels.FloorType");
    eng::register_type<FloorData>("levels.FloorData");
    eng::register_type<TowerParameters>("levels.TowerParameters");
    eng::register_type<DistrictParameters>("levels.DistrictParameters");
    eng::register_type<GameParameters>("levels.GameParameters");
    eng::register_type<PossiblePlayerStart>("levels.PossiblePlayerStart");
    eng::register_type<Pause>("levels.Pause");
    eng::register_type<SwitchGameMode>("levels.SwitchGameMode");
    // The bare name of this nested enum would clash with levels.Mode, the game mode registered
    // further down, so the class name is joined to it. Activate is 2 and Deactivate is 5:
    // opposites do not sit next to each other, and the numbers cannot be read as pairs.
    eng::register_enum<TriggerProp::Mode>(
        "levels.TriggerPropMode",
        {{"Trigger", 0}, {"Replace", 1}, {"Activate", 2}, {"Enable", 3}, {"Animate", 4}, {"Deactivate", 5}});
    eng::register_type<TriggerProp>("levels.TriggerProp");
    eng::register_type<DestroyAfterLevelLoaded>("levels.DestroyAfterLevelLoaded");
    eng::register_type<DestroyOnWaveChange>("levels.DestroyOnWaveChange");
    eng::register_type<EndLevelEffects>("levels.EndLevelEffects");
    eng::register_type<AutoMovement>("levels.AutoMovement");
    eng::register_type<SubBackgroundMeta>("levels.SubBackgroundMeta");
    eng::register_type<BackgroundMeta>("levels.BackgroundMeta");
    eng::register_type<SceneryTileMeta>("levels.SceneryTileMeta");
    eng::register_type<SceneryTileSet>("levels.SceneryTileSet");
    eng::register_type<SceneryTileSetContainer>("levels.SceneryTileSetContainer");
    eng::register_type<SceneryTileComponent>("levels.SceneryTileComponent");
    eng::register_type<EndlessSceneryMonitor>("levels.EndlessSceneryMonitor");
    eng::register_type<EndlessEnemyScaleUpMonitor>("levels.EndlessEnemyScaleUpMonitor");
    eng::register_type<EndlessBootstrapper>("levels.EndlessBootstrapper");
    eng::register_type<FlowParameters>("levels.FlowParameters");
    eng::register_type<FlowPlayIntroCinematicParameters>("levels.FlowPlayIntroCinematicParameters");
    eng::register_type<FlowToLinearWaveParameters>("levels.FlowToLinearWaveParameters");
    eng::register_type<WaveTemplate>("levels.WaveTemplate");
    eng::register_type<FlowBossWaveParameters>("levels.FlowBossWaveParameters");
    eng::register_type<EnemySpawnSideData>("levels.EnemySpawnSideData");
    eng::register_type<GeneralEnemyWaveParameters>("levels.GeneralEnemyWaveParameters");
    eng::register_type<EnemyCombatAreaWave>("levels.EnemyCombatAreaWave");
    eng::register_type<EnemyWaveManager>("levels.EnemyWaveManager");
    eng::register_type<EnemyWave>("levels.EnemyWave");
    eng::register_type<WaveTimings>("levels.WaveTimings");
    eng::register_type<WaveAttackTimings>("levels.WaveAttackTimings");
    eng::register_type<FlowFinishReporter>("levels.FlowFinishReporter");
    eng::register_type<LevelParameters>("levels.LevelParameters");
    eng::register_type<LevelParametersHolder>("levels.LevelParametersHolder");
    eng::register_type<CameraTransformBaseParameters>("levels.CameraTransformBaseParameters");
    eng::register_type<LevelObjectSpawner>("levels.LevelObjectSpawner");
    eng::register_type<LevelManager>("levels.LevelManager");
    // Mirrors level_types.hpp, where Story is 0 and Arcade is 1. The two places change together: a
    // mode added only to the enum would have a number but no name in this table.
    eng::register_enum<Mode>("levels.Mode", {{"Story", 0}, {"Arcade", 1}});
    // Also mirrors level_types.hpp. The kind of level is a separate choice from the mode, so the 1
    // of Endless and the 1 of Arcade are unrelated.
    eng::register_enum<LevelType>("levels.LevelType", {{"Normal", 0}, {"Endless", 1}});
    // The first two numbers match those of LevelType above, though nothing in this table ties the
    // enums together. The rows run from 0 to 5 without a gap, so a clip added at the end takes 6
    // and leaves the others as they are.
    eng::register_enum<AudioManager::MusicClip>(
        "levels.MusicClip",
        {{"GamePlayNormal", 0}, {"GamePlayEndless", 1}, {"Map", 2}, {"MainMenu", 3}, {"Title", 4}, {"ArcadeMenu", 5}});
    // Nested in AudioManager and, like MusicClip, registered without the outer name.
    eng::register_type<AudioManager::MusicPiece>("levels.MusicPiece");
    eng::register_type<AudioManager>("levels.AudioManager");
    eng::register_type<MusicPanel>("levels.MusicPanel");
    eng::register_type<AudioCue>("levels.AudioCue");
    eng::register_type<UnparentedAudioCueContainer>("levels.UnparentedAudioCueContainer");
    eng::register_type<UnparentedCombatAudioCueAction>("levels.UnparentedCombatAudioCueAction");
    eng::register_type<SequentialAudio>("levels.SequentialAudio");
    eng::register_type<ActionFinishSequentialAudio>("levels.ActionFinishSequentialAudio");
    // The roll and tracking effects each have two entries, with and without Controller in the
    // name. They are separate types, and a string swapped between them would still compile.
    eng::register_type<CameraRollEffectControllerParameters>("levels.CameraRollEffectControllerParameters");
    eng::register_type<CameraRollEffectParameters>("levels.CameraRollEffectParameters");
    eng::register_type<CameraTrackingEffectControllerParameters>("levels.CameraTrackingEffectControllerParameters");
    eng::register_type<CameraTrackingEffectParameters>("levels.CameraTrackingEffectParameters");
    eng::register_type<CameraPanToEnemyEffectParameters>("levels.CameraPanToEnemyEffectParameters");
    eng::register_type<CameraShakeEffectParameters>("levels.CameraShakeEffectParameters");
    eng::register_type<CameraOverrideParameters>("levels.CameraOverrideParameters");
    eng::register_type<BarricadeBridge>("levels.BarricadeBridge");
    // Barricades and their flow.
    eng::register_type<BarricadeReactionParameters>("levels.BarricadeReactionParameters");
    eng::register_type<BarricadeTargetStageParameters>("levels.BarricadeTargetStageParameters");
    eng::register_type<BarricadeTargetParameters>("levels.BarricadeTargetParameters");
    eng::register_type<BarricadeParameters>("levels.BarricadeParameters");
    eng::register_type<BarricadeFlowParameters>("levels.BarricadeFlowParameters");
    // The string follows the class's own spelling, Contructor, while the next entry has
    // Constructor. Copying the ending from one to the other gives a name that differs from its
    // class.
    eng::register_type<BarricadeStandaloneContructor>("levels.BarricadeStandaloneContructor");
    eng::register_type<BarricadeFlowStandaloneConstructor>("levels.BarricadeFlowStandaloneConstructor");
    eng::register_type<CameraShakeNoRotate>("levels.CameraShakeNoRotate");
    eng::register_type<DeviceCameraFlareLayer>("levels.DeviceCameraFlareLayer");
    // Medium is 1 here and also 1 in FloorSize above: value names are listed per enum, so two
    // tables can share one.
    eng::register_enum<LevelDifficulty>("levels.LevelDifficulty", {{"Easy", 0}, {"Medium", 1}, {"Hard", 2}});
    eng::register_type<LevelDifficultyCalculator>("levels.LevelDifficultyCalculator");
    // PlayShot casts the layer to int and passes it to PlayAnimation, so these numbers are also
    // the layers clips play on: a shot left at its default, CinematicMovement, plays on 3. The
    // rows have to agree with the enum in play_cinematic_shot.hpp.
    eng::register_enum<AnimationLayer>(
        "levels.AnimationLayer",
        {{"IdleMovement", 0}, {"DefaultMovement", 1}, {"Combat", 2}, {"CinematicMovement", 3}, {"CinematicCamera", 4}});
    // The cinematic entries run from part to whole: the shot, the camera data, the track that
    // holds lists of both, and then the cinematic that holds the tracks.
    eng::register_type<CinematicShot>("levels.CinematicShot");
    eng::register_type<CameraDataBase>("levels.CameraDataBase");
    eng::register_type<CinematicCameraData>("levels.CinematicCameraData");
    eng::register_type<GameCameraData>("levels.GameCameraData");
    eng::register_type<CameraData>("levels.CameraData");
    eng::register_type<CinematicTrack>("levels.CinematicTrack");
    // InstantiateCinematic asks type_of for this class and compares a template's root components
    // with the answer. A null answer makes it refuse whatever template it is given.
    eng::register_type<PlayCinematicShot>("levels.PlayCinematicShot");
    // This is the component that SwitchToGameCamera looks for in its target's children. It is
    // neither the CinematicCamera row of AnimationLayer nor the member of that name in CameraData.
    eng::register_type<CinematicCamera>("levels.CinematicCamera");
    eng::register_type<ActionTriggerCinematic>("levels.ActionTriggerCinematic");
    // The underscore belongs to the class names and so to the registered ones. The base has an
    // entry of its own beside the vertical effect.
    eng::register_type<ScreenWipeEffect_Base>("levels.ScreenWipeEffect_Base");
    eng::register_type<ScreenWipeEffect_Vertical>("levels.ScreenWipeEffect_Vertical");
    eng::register_type<FlowChainParameters>("levels.FlowChainParameters");
    eng::register_type<FlowToDelayParameters>("levels.FlowToDelayParameters");
    eng::register_type<WaveTransitionCinematicSet>("levels.WaveTransitionCinematicSet");
    eng::register_type<FlowToNextSectionParameters>("levels.FlowToNextSectionParameters");
    eng::register_type<FlowRunFSMParameters>("levels.FlowRunFSMParameters");
    eng::register_type<FlowSetEnemySpeedsParameters>("levels.FlowSetEnemySpeedsParameters");
    eng::register_type<FlowSetEnemyTimingsParameters>("levels.FlowSetEnemyTimingsParameters");
    eng::register_type<FlowSetMaxEnemiesParameters>("levels.FlowSetMaxEnemiesParameters");
    eng::register_type<FlowSetEnemySpawnSideParameters>("levels.FlowSetEnemySpawnSideParameters");
    eng::register_type<FlowToCutsceneParameters>("levels.FlowToCutsceneParameters");
    // Its describe() lists fsm, ShowButtonAudio and OnClick; the Clicked event is not among them.
    eng::register_type<ProgressToNextSection>("levels.ProgressToNextSection");
    eng::register_type<StartSmartBomb>("levels.StartSmartBomb");
    // The camera pipe and its effects.
    eng::register_type<CameraTrackBossEffectParameters>("levels.CameraTrackBossEffectParameters");
    // Smartbomb has a small b in this entry and the next, but StartSmartBomb above has a capital.
    // The strings follow their classes, so a case-sensitive search for one spelling misses the
    // other.
    eng::register_type<SmartbombCameraPanToEnemyData>("levels.SmartbombCameraPanToEnemyData");
    eng::register_type<SmartbombCameraEffectsTriggerParameters>("levels.SmartbombCameraEffectsTriggerParameters");
    eng::register_type<FollowCameraParameters>("levels.FollowCameraParameters");
    eng::register_type<CameraControl>("levels.CameraControl");
    eng::register_type<GameplayCameraParameters>("levels.GameplayCameraParameters");
    eng::register_type<CameraTransformBridge>("levels.CameraTransformBridge");
    eng::register_type<CameraSlerper>("levels.CameraSlerper");
    // Transfrom is the class's own spelling, shared by its header's file name, while
    // CameraTransformBridge has Transform. The string has to be typed as the class has it to keep
    // the two alike.
    eng::register_type<CameraTransfromStandaloneConstructor>("levels.CameraTransfromStandaloneConstructor");
    // The endless run's vending machines.
    eng::register_type<VendingMachineWaveIdentifierParameters>("levels.VendingMachineWaveIdentifierParameters");
    eng::register_type<VendingMachineParameters>("levels.VendingMachineParameters");
    eng::register_type<VendingMachine>("levels.VendingMachine");
    eng::register_type<VendingMachineManager>("levels.VendingMachineManager");
    eng::register_type<FlowVendingMachinesParameters>("levels.FlowVendingMachinesParameters");
    // The endless run's steps.
    eng::register_type<FlowEndlessLinearWaveParameters>("levels.FlowEndlessLinearWaveParameters");
    eng::register_type<FlowEndlessNextSectionParameters>("levels.FlowEndlessNextSectionParameters");
    // The sorted endless chain, the endless chain after it and FlowChainParameters further up are
    // three separate types, each with its own entry.
    eng::register_type<FlowSortedEndlessChainParameters>("levels.FlowSortedEndlessChainParameters");
    eng::register_type<FlowEndlessChainParameters>("levels.FlowEndlessChainParameters");
    eng::register_type<FlowEndlessRunnerParameters>("levels.FlowEndlessRunnerParameters");
}

}  // namespace qs
