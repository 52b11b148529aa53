/*
 * Builds the floor's cast in one pass when the scene starts. The player is created first, filled
 * from the persistent profile and then moved to the start point; the camera and the extras follow
 * even if no player could be made. The fields that drive this are registered by name in describe,
 * so renaming one there changes the name the engine knows it by.
 */
#include "levels/level_object_spawner.hpp"

#include "combat/player_controller.hpp"
#include "combat/player_state.hpp"
#include "engine/content/content.hpp"
#include "engine/types/types.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

void LevelObjectSpawner::on_start() {
    eng::World& w = world();
    if (playerPrefab) {
        if (eng::Object* player = eng::instantiate(w, *playerPrefab)) {
            PlayerController* controller = player->get<PlayerController>();
            CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
            if (controller && profile) {
                PlayerInitializationData data;
                profile->FillPlayerInitializationData(data);
                profile->DoSpecificPlayerSetup();
                controller->Initialize(data);
                // Charges are used up only after the player has been initialised from data
                // gathered before they were spent.
                profile->ConsumeLevelUsageCharges();
            }
            if (PlayerStart* start = w.find_first<PlayerStart>()) player->set_position(start->object().position());
            // The quarter turn is multiplied on the left, so it acts in world space on top of the
            // prefab's own rotation: a prefab facing +z ends up facing +x.
            player->set_rotation(eng::Quat::from_to_rotation({0, 0, 1}, {1, 0, 0}) * player->rotation());
        }
    }
    CameraTransformFactory().ConstructCameraGameObject(CameraPrefab.get(), CameraParameters.get());
    // Empty entries in the list are skipped.
    for (const eng::TemplateRef& extra : OtherPrefabs)
        if (extra) eng::instantiate(w, *extra);
}

void LevelObjectSpawner::describe(eng::TypeBuilder<LevelObjectSpawner>& b) {
    b.field("playerPrefab", &LevelObjectSpawner::playerPrefab)
        .field("CameraPrefab", &LevelObjectSpawner::CameraPrefab)
        .field("CameraParameters", &LevelObjectSpawner::CameraParameters)
        .field("OtherPrefabs", &LevelObjectSpawner::OtherPrefabs);
}

}  // namespace qs
