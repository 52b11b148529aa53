#pragma once
// The three behaviour components an enemy template carries: one behaviour for good, a ranged
// behaviour that falls back on another when out of ammunition, or a sequence of behaviours each
// taking over when the one before finishes. They build their behaviours when they wake and start
// them when they start.
#include <stdexcept>
#include <vector>

#include "enemies/ai_behaviour.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/delegate.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class AIBehaviourComponent_Single : public AIBehaviourComponent {
public:
    eng::AssetRef<BehaviourFactoryInterface> SingleBehaviour;
    AIBehaviourPtr BehaviourInstance;

    AIBehaviourPtr GetInitialBehaviour() override { return BehaviourInstance; }

    void on_create() override;
    void on_start() override;
    static void describe(eng::TypeBuilder<AIBehaviourComponent_Single>& b);
};

class AIBehaviourComponent_Ranged : public AIBehaviourComponent {
public:
    eng::AssetRef<BehaviourFactoryInterface> NoAmmoBehaviour;
    eng::AssetRef<BehaviourFactoryInterface> RangedBehaviour;
    AIBehaviourPtr NoAmmoBehaviourInstance;
    AIBehaviourPtr RangedBehaviourInstance;

    AIBehaviourPtr GetInitialBehaviour() override { return RangedBehaviourInstance; }
    // The ranged behaviour has finished: the enemy goes on with the no-ammo one.
    void OutOfAmmo();

    void on_create() override;
    void on_start() override;
    static void describe(eng::TypeBuilder<AIBehaviourComponent_Ranged>& b);
};

class AIBehaviourSequenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AIBehaviourComponent_Sequence : public AIBehaviourComponent {
public:
    std::vector<eng::AssetRef<BehaviourFactoryInterface>> BehaviourList;
    bool Looping = true;
    std::vector<AIBehaviourPtr> BehaviourInstanceList;
    int CurrentBehaviourIndex = 0;

    // The first of the list; AIBehaviourSequenceError for an empty list.
    AIBehaviourPtr GetInitialBehaviour() override;
    // The current behaviour has finished: the next one takes over, wrapping when looping; past the
    // end of a sequence that does not loop, the last stays on without a callback.
    void BehaviourComplete();

    void on_create() override;
    void on_start() override;
    static void describe(eng::TypeBuilder<AIBehaviourComponent_Sequence>& b);

private:
    eng::Delegate<void()> completeHandler_;
};

}  // namespace qs
