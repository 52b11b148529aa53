#pragma once
// The authored steps that give a floor's flow list its structure: nested lists, pauses, the
// change to the next section behind its button, scripted sequences, and one-update steps that
// change what the waves and the enemies' AI run under.
#include <memory>
#include <vector>

#include "engine/content/asset.hpp"
#include "engine/world/world.hpp"
#include "levels/level_flow.hpp"
#include "levels/spawn_parameters.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

// Runs its list through a runner of its own, built with the level's factory.
class FlowChainParameters : public FlowParameters {
public:
    // An empty list is given one 10-second delay the first time it is built, and keeps it.
    std::vector<eng::AssetRef<FlowParameters>> Flows;

    // Only the factory builds a chain: the nested runner needs it.
    std::shared_ptr<LevelFlow> CreateFlow(CompletedCallback CompletedDelegate) override;
    std::shared_ptr<LevelFlow> CreateFlow(CompletedCallback CompletedDelegate, LevelFlowFactory& flowFactory) override;
    FlowRoute Route() const override { return FlowRoute::Nested; }
    // The waves inside count toward the floor's enemies: a chain counted as none would leave the
    // HUD's enemies-to-go read-out below zero on a floor that opens with one.
    int GetEnemyTotal() const override;

    static void describe(eng::TypeBuilder<FlowChainParameters>& b);
};

class FlowToDelayParameters : public FlowParameters {
public:
    float DelayDuration = 4;  // seconds of the time the runner hands on

    std::shared_ptr<LevelFlow> CreateFlow(CompletedCallback CompletedDelegate) override;

    static void describe(eng::TypeBuilder<FlowToDelayParameters>& b);
};

// The three cinematic templates of one section change.
class WaveTransitionCinematicSet : public eng::Asset {
public:
    eng::TemplateRef OutroCinematicPreviousFlowBack;
    eng::TemplateRef OutroCinematicPreviousFlowForward;
    eng::TemplateRef IntroCinematicNextFlow;

    static void describe(eng::TypeBuilder<WaveTransitionCinematicSet>& b);
};

class FlowToNextSectionParameters : public FlowParameters {
public:
    eng::TemplateRef OutroCinematicPreviousFlowBack;
    eng::TemplateRef OutroCinematicPreviousFlowForward;
    eng::TemplateRef IntroCinematicNextFlow;
    std::vector<eng::AssetRef<WaveTransitionCinematicSet>> TransitionCinematics;
    // The next set to serve; the set order and this cursor stay in the loaded asset, so every
    // set is used once per cycle, each cycle in a fresh order.
    int lastCinematic = 0;

    // Swaps each entry with one drawn from the whole array, on the engine's seeded random.
    void ShuffleObjects();
    // The set at the cursor, shuffling first at the start of a cycle; none for an empty array.
    WaveTransitionCinematicSet* ChooseRandomCinematic();
    std::shared_ptr<LevelFlow> CreateFlow(CompletedCallback CompletedDelegate) override;

    static void describe(eng::TypeBuilder<FlowToNextSectionParameters>& b);
};

class FlowRunFSMParameters : public FlowParameters {
public:
    eng::TemplateRef fsmPrefab;  // carries the state machine on its root

    std::shared_ptr<LevelFlow> CreateFlow(CompletedCallback CompletedDelegate) override;

    static void describe(eng::TypeBuilder<FlowRunFSMParameters>& b);
};

class FlowSetEnemySpeedsParameters : public FlowParameters {
public:
    std::vector<float> Speeds;  // handed to the coordinator itself, not copied

    std::shared_ptr<LevelFlow> CreateFlow(CompletedCallback CompletedDelegate) override;

    static void describe(eng::TypeBuilder<FlowSetEnemySpeedsParameters>& b);
};

class FlowSetEnemyTimingsParameters : public FlowParameters {
public:
    std::vector<float> Timings;  // handed to the coordinator itself; empty for its default pacing

    std::shared_ptr<LevelFlow> CreateFlow(CompletedCallback CompletedDelegate) override;

    static void describe(eng::TypeBuilder<FlowSetEnemyTimingsParameters>& b);
};

class FlowSetMaxEnemiesParameters : public FlowParameters {
public:
    int MaxEnemiesOnscreen = 6;

    std::shared_ptr<LevelFlow> CreateFlow(CompletedCallback CompletedDelegate) override;

    static void describe(eng::TypeBuilder<FlowSetMaxEnemiesParameters>& b);
};

class FlowSetEnemySpawnSideParameters : public FlowParameters {
public:
    SpawnParameters::SpawnSide ValidSpawnSides = SpawnParameters::SpawnSide::SpawnBoth;

    std::shared_ptr<LevelFlow> CreateFlow(CompletedCallback CompletedDelegate) override;

    static void describe(eng::TypeBuilder<FlowSetEnemySpawnSideParameters>& b);
};

// A scene component older floors carry; it takes no part in the floor's flow.
class FlowToCutsceneParameters : public eng::Behaviour {
public:
    static void describe(eng::TypeBuilder<FlowToCutsceneParameters>& b);
};

}  // namespace qs
