#pragma once
// The level's hub of enemy AI: which enemies are live and who may attack. Enemies register
// themselves when they start and leave when they die or go; readers only look at the list.
#include <vector>

#include "core/singleton.hpp"
#include "enemies/combat_token.hpp"
#include "enemies/enemy_controller.hpp"
#include "engine/core/ref.hpp"

namespace qs {

class CombatHealth;

class AICoordinator : public SingletonBehaviour<AICoordinator> {
public:
    using CombatToken = qs::CombatToken;

    // Every enemy's ProneDuration, given at spawn and at registration.
    float EnemyProneDuration = 1.5f;
    // The global AI switch: while set no turn is given and enemies that register start disabled.
    bool aiDisabled = false;

    // The registered enemies in registration order: the live list itself.
    std::vector<eng::Ref<EnemyController>> AllEnemies;

    // The live coordinator, or null; unlike Instance() it never makes one, for teardown paths.
    static AICoordinator* InstanceIfExists();

    // A newcomer gets the prone duration and the AI switch and is watched for its death; the
    // first enemy into an empty list is offered a turn 0.1 s later.
    void RegisterEnemy(EnemyController* enemy);
    void UnregisterEnemy(EnemyController* enemy);
    // The enemy on the health's object leaves the list and is no longer watched; nothing for an
    // object without an enemy controller.
    void OnEnemyDied(CombatHealth* health);
    bool GlobalAIDisabled() const { return aiDisabled; }
    // An enemy counter-attacked: with more than one enemy about, the next turn is given at once.
    void OnEnemyResponded();

    // A hook for an enemy's strike landing on the player; nothing listens to it yet.
    void OnEnemyHitPlayer() {}

    // Enemies may attack again at once: a pending "GiveAttackPermission" is dropped and the
    // permission step runs now.
    void KickStartAttacking();
    // The permission step; with no enemy registered there is no one to hand a turn to.
    void GiveAttackPermission();
    int PermissionSteps() const { return permissionSteps_; }
    // No further turns are handed out: the coordinator is disabled and a pending permission
    // step dropped. (Telling each enemy to stop comes with the enemies' attack runs.)
    void StopAllEnemiesAttacking() {
        set_enabled(false);
        cancel_invoke("GiveAttackPermission");
    }

    static void describe(eng::TypeBuilder<AICoordinator>& b);

private:
    int permissionSteps_ = 0;

public:
    int GetEnemyCount() const { return int(AllEnemies.size()); }  // the registered enemies
};

}  // namespace qs
