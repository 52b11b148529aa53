#pragma once
// The level's director of enemy AI: which enemies are live and who may attack. Enemies register
// themselves when they start and leave when they die or go. On its 0.1 s tick the coordinator
// hands out attack turns, at most one melee attacker on each side of the player and one ranged
// attacker, paced by the flows' timings and given the flows' run speeds; it keeps the waiting
// enemies spread in a formation, runs the tutorial checks of tutorial and intro floors, and
// stops, disables, re-enables or kills all enemies on request. It lives on the persistent host,
// so its list, indices, speeds and timings carry over from floor to floor, and it runs on its
// named timers only, never per frame.
#include <memory>
#include <vector>

#include "core/singleton.hpp"
#include "enemies/combat_token.hpp"
#include "enemies/enemy_controller.hpp"
#include "engine/core/ref.hpp"
#include "goals/tutorial_event_checks.hpp"

namespace qs {

class CombatHealth;

// Spreads the enemies that wait for a turn around the player.
class AIFormation {
public:
    virtual ~AIFormation() = default;
    virtual void Update(const std::vector<eng::Ref<EnemyController>>& enemies) = 0;
};

// Waiting enemies stand in zones of ZoneSize one behind the other on their side, the first
// MinimumSafe from the player; each run places one of them, in turn.
class Formation_Single : public AIFormation {
public:
    float MinimumSafe = 0;
    float ZoneSize = 0;
    int CurrentEnemy = 0;

    Formation_Single(float minimumSafe, float zoneSize) : MinimumSafe(minimumSafe), ZoneSize(zoneSize) {}
    void Update(const std::vector<eng::Ref<EnemyController>>& enemies) override;
};

class AICoordinator : public SingletonBehaviour<AICoordinator> {
public:
    using CombatToken = qs::CombatToken;
    using EnemyList = std::vector<eng::Ref<EnemyController>>;

    // Every enemy's ProneDuration, given at spawn and at registration.
    float EnemyProneDuration = 1.5f;
    float CombatRangeFromOpponent = 2;  // kept with the coordinator; nothing reads it
    // The formation's first zone starts this far from the player; each zone is this wide.
    float minSafeZoneFromOpponent = 4;
    float enemySpacingOffset = 1;
    int EnemyCountToEngageInCombatASide = 1;  // kept; nothing reads it
    float DelayAfterHittingPlayer = 0.1f;     // kept; nothing reads it
    float DelayAfterEnemyInterrupted = 0.8f;  // kept; nothing reads it
    float DelayAfterEnemyGrabbed = 1.2f;      // kept; nothing reads it
    float UpdateFormationTimer = 0.3f;
    float updateRate = 0.1f;
    float tutorialUpdateRate = 0.05f;

    std::unique_ptr<AIFormation> formation;  // made on the first frame
    // The global AI switch: while set no turn is given and enemies that register start disabled.
    bool aiDisabled = false;
    // Where the next search for an attacker starts.
    int EnemyIndexToAttack = 0;
    int CurrentAttackSpeedIndex = 0;
    int CurrentAttackTimeIndex = 0;
    int TotalPermissionsGiven = 0;

    // The registered enemies in registration order: the live list itself.
    EnemyList AllEnemies;

    // ---- Enemies
    // A newcomer gets the prone duration and the AI switch and is watched for its death; the
    // first enemy into an empty list is offered a turn 0.1 s later.
    void RegisterEnemy(EnemyController* enemy);
    void UnregisterEnemy(EnemyController* enemy);
    // The enemy on the health's object leaves the list and is no longer watched; nothing for an
    // object without an enemy controller.
    void OnEnemyDied(CombatHealth* health);
    int GetEnemyCount() const { return int(AllEnemies.size()); }
    // Of the given enemies, those holding a turn.
    static int CountAttackingEnemies(const EnemyList& enemies);
    bool GlobalAIDisabled() const { return aiDisabled; }

    // ---- Pacing, from the flows
    // The run-speed multipliers handed out with turns: the flow's list itself, only read, which
    // lives for the run. None counts as no list. The speed index stays where it is.
    void SetAttackSpeeds(const std::vector<float>* speeds);
    // The delays between turns, from the first again; none or an empty list stands for 4 s.
    void SetAttackTimings(const std::vector<float>* timings);
    // A list of its own holding 1: a flow's list is never written.
    void SetDefaultAttackSpeeds();
    // None, or the list in use.
    const std::vector<float>* AttackSpeeds() const { return attackSpeeds_; }
    const std::vector<float>* AttackTimings() const { return attackTimings_; }

    // ---- Turns
    // Enemies may attack again at once: a pending "GiveAttackPermission" is dropped and the
    // permission step runs now.
    void KickStartAttacking();
    // An enemy counter-attacked: with more than one enemy about, the next turn is given at once.
    void OnEnemyResponded();
    // How many times the permission step has run, whether or not it gave a turn.
    int PermissionSteps() const { return permissionSteps_; }

    // ---- All enemies at once
    // No further turns: AI off, a pending permission dropped, and every enemy told to stop.
    void StopAllEnemiesAttacking();
    // AI off, and every registered enemy disabled (its timers cancelled) and deactivated.
    void DisableAllEnemy();
    // AI on, and every registered enemy enabled and reactivated.
    void EnableAllEnemy();
    void NewWaveStarting();
    // Every enemy controller of the loaded scenes, registered or not.
    void KillAllEnemies();

    // ---- Tutorial checks
    // On a tutorial or enemy-intro floor the checks are updated every tutorialUpdateRate;
    // elsewhere never.
    void StartTutorialMonitor();
    // A fresh check of the asset's kind, given the live list and the local player; an asset of
    // another kind, or none, adds nothing.
    void AddTutorialEvent(const eng::Asset* checkAsset);
    TutorialEventMonitor& TutorialMonitor() { return tutorialMonitor_; }
    // The level ended: the cached player is forgotten and the checks dropped.
    void RemovePlayer();
    eng::Object* CachedPlayer() const { return player_.get(); }

    // Hooks for the enemies' doings; nothing acts on them.
    void OnEnemyHitPlayer() {}
    void OnEnemyAttackInterrupted(EnemyController*) {}
    void OnEnemyGrabbed(EnemyController*) {}
    void OnEnemyGivenUp(EnemyController*) {}
    void OnEnemyAttacking(EnemyController*) {}

    // ---- Timers (by name)
    void UpdateCoordinator();
    void UpdateFormation();
    void UpdateTutorials();
    void GiveAttackPermission();

    void on_start() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<AICoordinator>& b);

private:
    float NextAttackTime();
    float NextRunSpeed();
    // The list index of an enemy that may take a turn on that side, or -1.
    int FindEnemyForSide(CombatToken side, int startIndex, bool allowRanged) const;
    // The debug display of a "DEBUG KILL" button that calls KillAllEnemies; the debug manager
    // never draws its displays, so there is nothing to lay out.
    void DrawDebugKill() {}

    eng::Ref<eng::Object> player_;
    TutorialEventMonitor tutorialMonitor_;
    std::vector<float> ownAttackSpeeds_;
    std::vector<float> ownAttackTimings_;
    const std::vector<float>* attackSpeeds_ = &ownAttackSpeeds_;
    const std::vector<float>* attackTimings_ = &ownAttackTimings_;
    int permissionSteps_ = 0;
    bool levelEventsJoined_ = false;
};

}  // namespace qs
