/*
 * Writes, as JSON text, the project from which the camera tests start a level. One function gives
 * the gameplay camera asset; the other puts it into a level setup beside the tags, a player
 * template, a camera template and two floor scenes. The floors' spawner refers to these by name,
 * so the names have to agree: "camera/Test" stands for assets/camera/Test.json and "Player" for
 * templates/Player.json.
 */
#include "tests/levels/camera_fixture.hpp"

namespace camera_test {

// Nested parameters are written in place with "$type", so the asset needs no other file. The two
// follow cameras differ in their offsets, which lets a swapped base be told from the first.
std::string gameplay_camera_asset() {
    return R"({"type": "levels.GameplayCameraParameters", "fields": {
        "BaseCamera": {"$type": "levels.FollowCameraParameters", "fields": {
            "MoveOffsetWithAR": {"DefaultValue": [0, 2, -6]}}},
        "BarricadeCamera": {"$type": "levels.FollowCameraParameters", "fields": {
            "MoveOffsetWithAR": {"DefaultValue": [0, 3, -9]}}},
        "SmartbombCameraEffectsParameters": {"$type": "levels.SmartbombCameraEffectsTriggerParameters", "fields": {
            "WeaponSelectionTrackingEffect": {"$type": "levels.CameraTrackingEffectParameters"},
            "DefaultPanToEnemyParameters": {"$type": "levels.CameraPanToEnemyEffectParameters"}}},
        "GlobalRollParameters": {"$type": "levels.CameraRollEffectControllerParameters"},
        "GlobalTrackingParameters": {"$type": "levels.CameraTrackingEffectControllerParameters"},
        "GlobalPanToEnemyParameters": {"$type": "levels.CameraPanToEnemyEffectParameters"},
        "GlobalCombatCameraEffectsParameters": {"$type": "combat.CombatCameraEffectsTriggerParameters", "fields": {
            "DefaultRollEffect": {"$type": "levels.CameraRollEffectParameters"},
            "DefaultShakeEffect": {"$type": "levels.CameraShakeEffectParameters"},
            "DefaultTrackingEffect": {"$type": "levels.CameraTrackingEffectParameters"},
            "BackgroundShakeEffect": {"$type": "levels.CameraShakeEffectParameters"}}},
        "GlobalTrackBossCameraEffectParameters": {"$type": "levels.CameraTrackBossEffectParameters"}}})";
}

level_test::LevelSetup camera_floors() {
    level_test::LevelSetup s;
    // A tag has to be listed here before a template or a test can rely on it.
    s.files["project.json"] =
        R"({"first_scene": "MainMenu", "tags": ["MainCamera", "Player", "Enemy", "PersistentParent"], "layers": ["Default"]})";
    s.files["assets/camera/Test.json"] = gameplay_camera_asset();
    s.files["templates/Player.json"] =
        R"({"name": "Player", "tag": "Player", "components": [{"type": "combat.PlayerController"}]})";
    s.files["templates/LevelCamera.json"] = R"({"name": "LevelCamera", "tag": "MainCamera",
        "transform": {"pos": [0, 1.5, -10]}, "components": [{"type": "eng.Camera"}]})";
    // One text serves both floors, so moving from one to the other changes nothing but the scene,
    // and any difference comes from the reload itself.
    const std::string floor = R"({"roots": [
        {"name": "Level", "components": [{"type": "levels.LevelObjectSpawner", "fields": {
            "playerPrefab": {"$template": "Player"}, "CameraPrefab": {"$template": "LevelCamera"},
            "CameraParameters": {"$asset": "camera/Test"}}}]},
        {"name": "PlayerStart", "transform": {"pos": [2, 0, 0]}, "components": [{"type": "combat.PlayerStart"}]}]})";
    s.files["scenes/FloorA1.json"] = floor;
    s.files["scenes/FloorA2.json"] = floor;
    return s;
}

}  // namespace camera_test
