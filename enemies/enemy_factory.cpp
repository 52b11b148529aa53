/*
 * Works out where a new enemy appears relative to the player, creates it there and sets it up. The
 * position is a sideways offset to the chosen side plus an offset for the lane, and the rotation
 * is derived from that sum, so it has to be computed after it. The lane and the coordinator's
 * settings are applied to the finished instance before the caller gets it.
 */
#include "enemies/enemy_factory.hpp"

#include <cmath>

#include "enemies/ai_coordinator.hpp"
#include "enemies/enemy_controller.hpp"
#include "enemies/movement_controller.hpp"
#include "engine/content/content.hpp"
#include "engine/world/world.hpp"
#include "levels/spawn_parameters.hpp"

namespace qs {

eng::Object* EnemyFactory::SpawnEnemy(const eng::Template& enemyTemplate, int spawnIndex, const eng::Object& player) {
    // Lanes repeat every three spawns: index 4 gives lane 1, which shifts z by -0.5.
    const eng::Vec3 position = CalculateSpawnLocation(player) + GetSpawnLaneOffset(GetLowestEnemyCountLane(spawnIndex));
    const eng::Quat rotation = CalculateSpawnRotation(position, player);
    eng::Object* spawned = eng::instantiate(player.world(), enemyTemplate, position, rotation);
    if (!spawned) return nullptr;
    if (auto* movement = spawned->get<MovementController>()) movement->SetLanePositioning(spawned->position());
    if (auto* enemy = spawned->get<EnemyController>()) {
        if (AICoordinator* coordinator = AICoordinator::Instance()) {
            enemy->SetDisabledByCoordinator(coordinator->GlobalAIDisabled());
            enemy->SetProneDuration(coordinator->EnemyProneDuration);
        }
    }
    return spawned;
}

eng::Vec3 EnemyFactory::CalculateSpawnLocation(const eng::Object& player) const {
    const float side = GetSpawnSide(player) == EnemySpawnSide::Right ? 1.0f : -1.0f;
    return player.position() + eng::Vec3::right() * (SpawnDistanceFromPlayer * side);
}

EnemySpawnSide EnemyFactory::GetSpawnSide(const eng::Object& player) const {
    SpawnParameters* settings = SpawnParameters::Instance();
    const auto sides = settings ? settings->ValidSpawnSides : SpawnParameters::SpawnSide::SpawnBoth;
    if (sides == SpawnParameters::SpawnSide::SpawnLeft) return EnemySpawnSide::Left;
    if (sides == SpawnParameters::SpawnSide::SpawnRight) return EnemySpawnSide::Right;
    // From the side with fewer enemies; an enemy level with the player counts as right, and a
    // tie comes from the right.
    const float playerX = player.position().x;
    // Two enemies on the left and one on the right give -1, so the next comes from the right.
    int balance = 0;
    for (const eng::Object* o : player.world().tagged("Enemy")) {
        if (!o || !o->active_in_hierarchy() || o->hidden() || o->destroying() || !o->get<EnemyController>()) continue;
        balance += o->position().x < playerX ? -1 : 1;
    }
    return balance <= 0 ? EnemySpawnSide::Right : EnemySpawnSide::Left;
}

eng::Vec3 EnemyFactory::GetSpawnLaneOffset(int lane) {
    // Lane 0 on the spawn line, then alternately nearer and farther, half a unit a step.
    const float step = std::ceil(static_cast<float>(lane) / 2.0f) * 0.5f;
    // Rounding half the lane up puts lanes 1 and 2 at the same distance: z is -0.5 for lane 1 and
    // +0.5 for lane 2.
    return {0, 0, lane % 2 != 0 ? -step : step};
}

eng::Quat EnemyFactory::CalculateSpawnRotation(const eng::Vec3& spawnPosition, const eng::Object& player) {
    const eng::Vec3 offset = player.position() - spawnPosition;
    const float length = offset.length();
    // A length near zero gives no usable direction to divide out, so an enemy on top of the player
    // is left unrotated.
    if (length < 0.00001f) return eng::Quat::identity();
    return eng::Quat::from_to_rotation(eng::Vec3::forward(), offset / length);
}

}  // namespace qs
