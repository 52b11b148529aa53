#pragma once
// Places new enemies beside the player: on the emptier side (or the floor's one allowed side),
// on one of three lanes by spawn index, facing the player, held on that lane for life, and with
// the coordinator's switches copied in.
#include "engine/core/maths.hpp"

namespace eng {
class Object;
class Template;
}  // namespace eng

namespace qs {

enum class EnemySpawnSide : int { Left = 0, Right = 1 };

class EnemyFactory {
public:
    explicit EnemyFactory(float spawnDistanceFromPlayer) : SpawnDistanceFromPlayer(spawnDistanceFromPlayer) {}

    float SpawnDistanceFromPlayer;

    // The new enemy's object; its own waking and starting follow.
    eng::Object* SpawnEnemy(const eng::Template& enemyTemplate, int spawnIndex, const eng::Object& player);
    eng::Vec3 CalculateSpawnLocation(const eng::Object& player) const;
    EnemySpawnSide GetSpawnSide(const eng::Object& player) const;
    static eng::Vec3 GetSpawnLaneOffset(int lane);
    static eng::Quat CalculateSpawnRotation(const eng::Vec3& spawnPosition, const eng::Object& player);
    static int GetLowestEnemyCountLane(int spawnIndex) { return spawnIndex % 3; }
};

}  // namespace qs
