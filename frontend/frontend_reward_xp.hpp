#pragma once
// The XP step of the results screen's chain of counters: the chain reaches it through AwardXP,
// which has the mediator award the floor's XP; once the XP bar has finished, the mediator marks
// it complete and it starts the next element of the chain.
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class FrontendChainableAdapter;
class FrontendRewardMediator;

class FrontendRewardXP : public eng::Behaviour {
public:
    bool isTriggered = false;
    bool isSkipping = false;  // mirrors the mediator's once triggered
    eng::Ref<FrontendRewardMediator> myMediator;
    bool isChainTriggered = false;
    eng::Ref<FrontendChainableAdapter> nextChainElement;  // optional
    bool IsXPComplete = false;

    void AwardXP();
    void AwardXPComplete() { IsXPComplete = true; }
    void ForceSkipping() { isSkipping = true; }

    void on_start() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendRewardXP>& b);
};

}  // namespace qs
