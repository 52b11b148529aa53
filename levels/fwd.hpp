#pragma once
// The level classes, and the records other folders name, declared for headers that hold
// them only by pointer, reference, handle or shared pointer.

namespace qs {

// levels/audio_cue.hpp
class AudioCue;
class AudioManager;
class UnparentedAudioCueContainer;

// levels/barricade_bridge.hpp
class BarricadeBridge;

// levels/camera_effects.hpp
class CameraRollEffectControllerParameters;
class CameraRollEffectParameters;
class CameraTrackingEffectControllerParameters;
class CameraTrackingEffectParameters;
class CameraPanToEnemyEffectParameters;
class CameraShakeEffectParameters;
struct CameraOverrideParameters;
class CameraTransformEffect;
class CameraTransformPipe;
class CameraShakeEffect;
class CameraRollEffectController;
class CameraTrackingEffectController;
class CameraPanToEnemyEffect;

// levels/camera_shake_no_rotate.hpp
class CameraShakeNoRotate;

// levels/cinematic_mode.hpp
class CinematicMode;

// levels/floor_rewards.hpp
class FloorRewards;

// levels/campaign_assets.hpp
class FloorParameters;
struct FloorData;
class TowerParameters;
class DistrictParameters;

// levels/current_level_data_container.hpp
class CurrentLevelDataContainer;

// levels/game_parameters.hpp
class GameParameters;

// levels/level_manager.hpp
class LevelManager;

// levels/level_records.hpp
struct CurrentLevelData;
class HistoricalLevelDataContainer;
struct LevelData;

// levels/level_progression_data.hpp
class LevelProgressionData;

}  // namespace qs
