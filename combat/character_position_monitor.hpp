#pragma once
// Runs after all other per-frame work while a level has a player: keeps the player inside the
// current section of the level and pushes enemies that crowd the player back to a minimum
// distance, both by critically damped smoothing in scaled time.
#include <vector>

#include "combat/character_tag.hpp"
#include "core/singleton.hpp"
#include "core/token_manager.hpp"
#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class PlayerController;
class LevelManager;

enum class EnemyPlayerPositionMonitorMode { ThreeDimension = 0, TwoDimension = 1, OneDimension = 2 };

// Critically damped smoothing from current towards target, with the caller's velocity state;
// it never passes the target. A smoothing time below 0.0001 s counts as 0.0001 s.
eng::Vec3 CriticallyDampedStep(eng::Vec3 current, eng::Vec3 target, eng::Vec3& velocity, float smooth_time, float dt);

class CharacterPositionMonitor : public SingletonBehaviour<CharacterPositionMonitor> {
public:
    float EnemyPlayerMonitorDistance = 2;
    float EnemyPlayerMinDistance = 0.8f;
    float EnemyPlayerPosDampTime = 0.01f;
    EnemyPlayerPositionMonitorMode EnemyPlayerMonitor2D = EnemyPlayerPositionMonitorMode::OneDimension;
    // Missing: never held, so enemies are always pushed.
    eng::AssetRef<CharacterTag> DisableEnemyPlayerMonitorTag;
    float PlayerDistanceFromLevelSide = 1.8f;
    float PlayerFromSideMinDistance = 0.8f;
    float PlayerFromSidePosDampTime = 0.01f;
    std::vector<eng::AssetRef<CharacterTag>> DisablePlayerFromSideMonitorTags;

    // While any token is held, the player is not kept inside (level flows take and release it).
    TokenManager DisablePlayerMonitor;

    void AddIgnoreEnemy(eng::Object* enemy);
    // Removes every entry of that enemy.
    void RemoveIgnoreEnemy(const eng::Object* enemy);
    void RemoveAllIgnoreEnemies() { ignoreEnemies.clear(); }
    bool IsIgnored(const eng::Object* enemy) const;

    PlayerController* Player() const;
    CharacterTagsComponent* PlayerTags() const { return playerTags.get(); }

    // The two passes of a frame, in order.
    void KeepPlayerInside();
    void PushEnemiesBack();

    // Subscribes to the level manager; replaces the base creation hook.
    void on_create() override;
    void on_late_update() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<CharacterPositionMonitor>& b);

private:
    void OnLevelStarted();
    void OnLevelExit();
    void OnPlayerSpawned(PlayerController* player);
    void OnPlayerDestroyed(PlayerController* player);

    std::vector<eng::Ref<eng::Object>> ignoreEnemies;  // may hold duplicates
    eng::Ref<PlayerController> player;
    eng::Ref<CharacterTagsComponent> playerTags;
    eng::Ref<LevelManager> levelManager_;        // the one subscribed to
    bool listening_ = false;                     // local-player callbacks registered
    std::vector<eng::Vec3> sides_, levelSides_;  // reused every frame
};

}  // namespace qs
