#pragma once
// Barricades: breakable obstacles that block the player's way until smashed. One scene object,
// made from an authored template, carries targets of staged health; each stage shows one child
// of the object, and hits and stage changes play a reaction (a clip, an effect and a sound).
// The barricade flow (levels/barricade_flow_events.hpp) places one ahead of the player and
// hands it to the player's fists; the stand-alone constructors build either from a scene.
#include <memory>
#include <string>
#include <vector>

#include "core/action_interfaces.hpp"
#include "engine/anim/animation.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"
#include "levels/barricade_bridge.hpp"
#include "levels/level_flow.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class CombatEffectAction;
class CombatAudioCueAction;

// ---- Authored records

class BarricadeReactionParameters : public eng::Asset {
public:
    eng::AssetRef<CombatEffectAction> ParticleEffect;
    eng::AssetRef<CombatAudioCueAction> AudioEffect;
    eng::AssetRef<eng::AnimationClip> Animation;

    static void describe(eng::TypeBuilder<BarricadeReactionParameters>& b);
};

struct BarricadeTargetStageParameters {
    float Health = 0;
    std::string VisibleMesh;  // the child of the barricade shown during this stage

    static void describe(eng::TypeBuilder<BarricadeTargetStageParameters>& b);
};

// Stages run from the most damaged (first) to the intact (last).
struct BarricadeTargetParameters {
    eng::AssetRef<eng::Asset> HitCondition;  // a combat condition; any other kind counts as none
    eng::AssetRef<BarricadeReactionParameters> HitReaction;
    eng::AssetRef<BarricadeReactionParameters> StageChangeReaction;  // none: the hit reaction
    std::vector<BarricadeTargetStageParameters> Stages;

    static void describe(eng::TypeBuilder<BarricadeTargetParameters>& b);
};

class BarricadeParameters : public eng::Asset {
public:
    std::vector<BarricadeTargetParameters> Targets;
    eng::TemplateRef Prefab;
    float Width = 1;  // how near the player may come, along x

    static void describe(eng::TypeBuilder<BarricadeParameters>& b);
};

class BarricadeFlowParameters : public FlowParameters {
public:
    eng::TemplateRef IntroPrefab;
    eng::AssetRef<qs::BarricadeParameters> BarricadeParameters;
    eng::TemplateRef OutroPrefab;
    eng::TemplateRef IntroNextFlowPrefab;
    float TimeToComplete = 20;  // carried by the flow; nothing counts it down

    std::shared_ptr<LevelFlow> CreateFlow(CompletedCallback CompletedDelegate) override;

    static void describe(eng::TypeBuilder<BarricadeFlowParameters>& b);
};

// ---- Run-time objects

class IBarricadeReaction {
public:
    virtual ~IBarricadeReaction() = default;
    virtual void PlayReaction() = 0;
};

class NullBarricadeReaction : public IBarricadeReaction {
public:
    void PlayReaction() override {}
};

// The clip on the barricade's object, then the effect, then the sound.
class BarricadeReaction : public IBarricadeReaction {
public:
    BarricadeReaction(eng::Ref<BarricadeBridge> bridge, std::vector<GameObjectActionInterface*> actions,
                      eng::AnimationClip* clip)
        : Bridge(bridge), Actions(std::move(actions)), AnimClip(clip) {}

    eng::Ref<BarricadeBridge> Bridge;
    std::vector<GameObjectActionInterface*> Actions;  // unset ones are null and skipped
    eng::AnimationClip* AnimClip = nullptr;

    void PlayReaction() override;
};

class BarricadeTarget {
public:
    using Stage = int;  // an index into Stages; kNoStage for a target without any
    static constexpr Stage kNoStage = -1;

    BarricadeTarget(eng::Ref<BarricadeBridge> bridge, CombatConditionInterface* hitCondition,
                    std::vector<BarricadeTargetStageParameters> stages, std::shared_ptr<IBarricadeReaction> hitReaction,
                    std::shared_ptr<IBarricadeReaction> stageChangeReaction);

    eng::Event<> Died;
    eng::Event<float> TakeDamage;  // the whole damage of each strike taken

    eng::Ref<BarricadeBridge> Bridge;
    CombatConditionInterface* HitCondition = nullptr;
    std::vector<BarricadeTargetStageParameters> Stages;
    std::shared_ptr<IBarricadeReaction> HitReaction;
    std::shared_ptr<IBarricadeReaction> StageChangeReaction;
    float Health = 0;  // not clamped: may fall below 0
    Stage CurrentStage = kNoStage;

    bool IsDead() const { return Health <= 0; }
    // A live target whose condition, if any, accepts the contact.
    bool WillImpact(const CombatContactPtr& contact) const;
    void ReceiveStrike(const CombatContactPtr& contact);
    // The first stage whose Health reaches what is left of the health after the stages before
    // it; the last stage when none does, and health at or below 0 is the first stage's.
    Stage FindStageForHealth(float health) const;
    // Shows the new stage's child in place of the current one's, and plays the stage-change
    // reaction even when both stages name the same child.
    void SwapStage(Stage stage);
};

class Barricade {
public:
    // Subscribes to the targets, links bridge and barricade both ways and switches the player
    // block on at the width. Made only through Create: the bridge holds it by shared pointer.
    static std::shared_ptr<Barricade> Create(eng::Ref<BarricadeBridge> bridge,
                                             std::vector<std::shared_ptr<BarricadeTarget>> targets, float width);

    // Fired once, when the last live target dies.
    eng::Event<> Destroyed;
    // Every barricade's damage, with its object: heard by the HUD's damage numbers.
    static eng::Event<eng::Object*, float>& TakeDamage();

    std::vector<std::shared_ptr<BarricadeTarget>> Targets;
    eng::Ref<BarricadeBridge> Bridge;

    // The object becomes a victim of the player's targeting, the player block on; or neither.
    void StartCombat();
    void StopCombat();
    // Every target in order gets the contact, so one strike may damage several.
    void ReceiveStrike(const CombatContactPtr& contact);
    bool WillImpact(const CombatContactPtr& contact) const;

private:
    Barricade(eng::Ref<BarricadeBridge> bridge, std::vector<std::shared_ptr<BarricadeTarget>> targets)
        : Targets(std::move(targets)), Bridge(bridge) {}
    void OnTargetDied();
    void OnTakeDamage(float damage);
};

class BarricadeFactory {
public:
    static constexpr float BarricadeRotationAngle = -10;  // degrees about the barricade's vertical

    // Null, with an error, for parameters without a prefab.
    std::shared_ptr<Barricade> ConstructBarricade(const BarricadeParameters* parameters, eng::Vec3 position);
    std::shared_ptr<Barricade> ConstructBarricade(const BarricadeParameters* parameters, eng::Vec3 position,
                                                  eng::Quat rotation);
    std::shared_ptr<BarricadeTarget> ConstructBarricadeTarget(eng::Ref<BarricadeBridge> bridge,
                                                              const BarricadeTargetParameters& parameters);
    std::shared_ptr<IBarricadeReaction> ConstructBarricadeReaction(eng::Ref<BarricadeBridge> bridge,
                                                                   const BarricadeReactionParameters* parameters);
};

namespace BarricadeSpawnPointLocator {
inline constexpr const char* BarricadeSpawnPointTag = "BarricadeSpawnPoint";

// The marker ahead of the position (greater x) nearest to it in x, the first found on a tie;
// without a marker ahead, halfway between the player and the current section's middle.
eng::Vec3 FindSpawnPoint(eng::Vec3 position);
eng::Vec3 BetweenPlayerAndSection();
}  // namespace BarricadeSpawnPointLocator

// ---- Built from a scene

// Builds its barricade where it stands when it starts, then removes its own object. The
// barricade is not put into combat: it keeps its template's tag, its player block on.
class BarricadeStandaloneContructor : public eng::Behaviour {
public:
    eng::AssetRef<BarricadeParameters> Parameters;

    void on_start() override;

    static void describe(eng::TypeBuilder<BarricadeStandaloneContructor>& b);
};

// Builds a barricade flow with no completed callback when it starts, starts it half a second
// later, and updates it every frame with the frame's time.
class BarricadeFlowStandaloneConstructor : public eng::Behaviour {
public:
    eng::AssetRef<BarricadeFlowParameters> FlowParameters;
    std::shared_ptr<LevelFlow> BarricadeFlow;

    void on_start() override;
    void on_update() override;
    void StartFlow();

    static void describe(eng::TypeBuilder<BarricadeFlowStandaloneConstructor>& b);
};

}  // namespace qs
