#pragma once
// An enemy in a level. For now: its presence (the AI coordinator lists the live ones and
// on-screen counts look at their objects), its authored parameters as far as the camera reads
// them, and the class-wide notices of its attack runs.
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/rv_state_machine.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/delegate.hpp"
#include "engine/world/world.hpp"
#include "levels/camera_effects.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class EnemyController;

// Names an enemy state; compared by identity, its asset name is the state's display name.
class EnemyStateTag : public eng::Asset {};

// One state's authored behaviour: a state of the enemy's state machine (its process, transitions
// and actions). The enemy-specific parts (attack and reaction selectors, responses) come with the
// enemy's behaviour.
class EnemyState : public StateParameters {
public:
    static void describe(eng::TypeBuilder<EnemyState>& b);
};

// One enemy kind's authored data.
class EnemyParameters : public eng::Asset {
public:
    struct TaggedEnemyState {
        eng::AssetRef<EnemyStateTag> State;
        eng::AssetRef<EnemyState> Parameters;
        static void describe(eng::TypeBuilder<TaggedEnemyState>& b);
    };
    // Entered when the enemy starts and on every reset.
    eng::AssetRef<EnemyStateTag> NormalStateTag;
    std::vector<TaggedEnemyState> States;

    // Camera pans towards this enemy while it attacks; the first entry that applies wins.
    std::vector<CameraOverrideParameters> PanOverrides;

    static void describe(eng::TypeBuilder<EnemyParameters>& b);
};

class EnemyController : public eng::Behaviour {
public:
    eng::AssetRef<qs::EnemyParameters> EnemyParameters;

    // Shared by every enemy of the engine: an enemy started or stopped an attack run.
    static eng::Event<EnemyController*>& EnemyStartedAttacking();
    static eng::Event<EnemyController*>& EnemyStoppedAttacking();
    // Shared by every enemy of the engine: an enemy started, an enemy's object went.
    static eng::Event<EnemyController*>& EnemySpawned();
    static eng::Event<EnemyController*>& EnemyDestroyed();
    void on_start() override;
    void on_destroy() override;

    // Raised by the attack-completed action: the enemy's attack run is over.
    eng::Event<> AttackCompleted;

    EnemyController();
    ~EnemyController() override;

    // Nothing for an absent or the current tag; otherwise the state mapped to the tag, when it
    // has parameters, becomes current, the real time of entering it is noted and the enemy's
    // state machine changes to it with no event. A state the machine cannot build (no process)
    // raises the machine's error after the tag has changed.
    void ChangeState(EnemyStateTag* newStateTag);
    void ResetState() { ChangeState(EnemyParameters.get() ? EnemyParameters->NormalStateTag.get() : nullptr); }
    bool IsInState(const EnemyStateTag* state) const { return state && state == currentStateTag; }
    std::string GetEnemyStateName() const;

    EnemyState* currentState = nullptr;
    EnemyStateTag* currentStateTag = nullptr;
    float TimeEnteredState = -std::numeric_limits<float>::infinity();

    // Made with the first state change; none before.
    RVStateMachine::StateMachine* StateMachine() const { return m_StateMachine.get(); }
    void on_update() override;

    static void describe(eng::TypeBuilder<EnemyController>& b);

private:
    std::unique_ptr<RVStateMachine::StateMachine> m_StateMachine;
};

}  // namespace qs
