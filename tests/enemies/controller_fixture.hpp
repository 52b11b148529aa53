#pragma once
// An arena for the enemy controller: a player at x 0 facing Right, enemies made from in-memory
// templates (health, combat, facing, animation, locomotion, a recording behaviour component and
// the controller), a journal that the behaviour, the states' processes and a late-created
// component write to, and attack assets made in code. Frames are 1/64 s.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "combat/attack_parameters.hpp"
#include "combat/combat_controller.hpp"
#include "combat/combat_health.hpp"
#include "combat/combat_reactions.hpp"
#include "core/rv_state_machine.hpp"
#include "enemies/ai_behaviour.hpp"
#include "enemies/ai_coordinator.hpp"
#include "enemies/enemy_controller.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/testkit/sim.hpp"

namespace controller_test {

constexpr double kStep = 1.0 / 64;

// Content files by path.
using Files = std::map<std::string, std::string>;

// Every recorded call, in order: "behaviour.Update", "process.Start", "other.Update", ...
std::vector<std::string>& Journal();
int JournalCount(const std::string& entry);

class RecordingBehaviour : public qs::AIBehaviour {
public:
    bool canAttack = true;
    bool journal = true;  // off: only counts its frames
    int updates = 0, lateUpdates = 0;
    qs::EnemyState* lastState = nullptr;

    void Start() override { Note("behaviour.Start"); }
    void OnStart() override { Note("behaviour.OnStart"); }
    void Update(float, qs::EnemyState* state) override {
        lastState = state;
        ++updates;
        Note("behaviour.Update");
    }
    void LateUpdate(float, qs::EnemyState*) override {
        ++lateUpdates;
        Note("behaviour.LateUpdate");
    }
    void OnExit() override { Note("behaviour.OnExit"); }
    void StartAttacking() override { Note("behaviour.StartAttacking"); }
    void StopTryingToAttack() override { Note("behaviour.StopTryingToAttack"); }
    void Impacted() override { Note("behaviour.Impacted"); }
    void OnEnemyDestroyed() override { Note("behaviour.OnEnemyDestroyed"); }
    bool CanAttack() override { return canAttack; }
    void SetFinishedBehaviour(eng::Delegate<void()>) override {}

private:
    void Note(const char* entry) const {
        if (journal) Journal().push_back(entry);
    }
};

class TestBehaviourComponent : public qs::AIBehaviourComponent {
public:
    std::shared_ptr<RecordingBehaviour> behaviour = std::make_shared<RecordingBehaviour>();
    qs::AIBehaviourPtr GetInitialBehaviour() override { return behaviour; }
};

// A state process that journals its start, updates and interrupt.
class RecordingProcessParameters : public eng::Asset, public qs::RVStateMachine::StateProcessConstructionInterface {
public:
    qs::RVStateMachine::StateProcessPtr Construct(const qs::RVStateMachine::StateContextPtr& context) const override;
};

// Journals its updates; made after the enemies, so it updates after them.
class JournalUpdater : public eng::Behaviour {
public:
    void on_update() override { Journal().push_back("other.Update"); }
};

// The arena's content: tags, the input categories, the host, and one enemy kind "Grunt" whose
// normal state has a reaction selector, a response list and a melee attack; its other states are
// "Stunned" and "Recover". Extra files are added or replace these.
//
// Also a launcher machine, "launcher/Launcher", authored from the launcher actions: launch types
// "launcher/Knife" (fired by the event "launcher/Throw") and "launcher/Bottle" ("launcher/Lob").
// Ready (initial; faces the target every update) -> fire -> Fire: spawn at once, release at 0.2,
// the attack-completed notice at 0.3, finished with its 0.5 s throw clip (blend 0.1) -> Reload:
// with ammunition left, Reloaded (the ready-to-launch notice 0.5 s in, and the two fire
// transitions), else Empty (the launcher-finished notice at once).
std::map<std::string, std::string> arena_files(std::map<std::string, std::string> extra = {});

// A Grunt template that walks by root motion (its clips move it at 1 unit/s along its forward,
// the back-off clips backwards, blend 0) and carries `behaviourComponent` (a component's JSON) in
// place of the recording behaviour.
std::string WalkingGrunt(const std::string& name, const std::string& behaviourComponent);

// A ranged behaviour factory throwing "launcher/Knife" through the arena's launcher machine, with
// `extraFields` (JSON members, each led by a comma) added; and a ranged behaviour component over
// the factory "grunt/<ranged>", falling back to the single-attack run "grunt/single".
std::string RangedFactory(const std::string& extraFields = "");
std::string RangedComponent(const std::string& ranged);

// The ranged enemy kind "Thrower" (a walking Grunt over "grunt/ranged"), with the factories it
// names.
Files ThrowerFiles();

struct Arena {
    explicit Arena(std::map<std::string, std::string> extra = {});

    std::unique_ptr<eng::Sim> sim;
    eng::Object* player = nullptr;
    qs::CombatController* playerCombat = nullptr;

    // An instance of the template at x (facing the player), woken but not yet started.
    qs::EnemyController* Spawn(const std::string& templ = "Grunt", float x = 1);
    template <class T>
    T* Asset(const std::string& id) const {
        return const_cast<T*>(sim->content()->asset<T>(id));
    }
    qs::EnemyStateTag* Tag(const std::string& name) const { return Asset<qs::EnemyStateTag>("grunt/" + name); }
    // A player attack on the enemy: strikes at these times, reaching reach, of this damage.
    qs::CombatAttackPtr PlayerAttack(eng::Object* enemy, std::vector<float> strikeTimes = {0.25f}, float damage = 10,
                                     const std::string& tag = "Jab");
    // One contact of a player attack of this damage, as its strike hands it to a receiver.
    qs::CombatContactPtr Blow(eng::Object* enemy, float damage = 10);
    void Step(int frames = 1) { sim->steps(frames, kStep); }
    // For tests that give turns themselves: the coordinator's timers are cancelled, so it hands
    // out no turn and lays out no formation. Call it once the enemies have started (registered).
    void HoldTurns();
    // Remote tuning values, installed as the tuning container's table.
    void Tune(std::map<std::string, std::string> modifiers);
};

qs::AttackParameters* MakeAttack(std::vector<float> strikeTimes, float reach = 1.3f);

}  // namespace controller_test
