#pragma once
// A challenge's claim button: it keeps the challenge it is given, takes touches exactly while
// that challenge is completed, and its label offers to collect the reward or names it. A press
// asks the mediator to claim the challenge once the button's delay has run out.
#include <memory>

#include "engine/core/ref.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/world.hpp"
#include "frontend/frontend_delay_trigger.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class Challenge;
class FrontendChallengeMediator;
class FrontendEffectsButtonTrigger;

class FrontendChallengeClaimButton : public eng::Behaviour {
public:
    eng::Ref<FrontendChallengeMediator> mediator;
    std::shared_ptr<Challenge> myChallenge;
    FrontendDelayTrigger delay;
    eng::Ref<eng::ui::Label> collectLabel;
    eng::Ref<FrontendEffectsButtonTrigger> fxTrigger;

    // Takes the mediator of that object; nothing without one.
    void SetMediatorObj(eng::Object* mediatorObject);
    void SetChallenge(std::shared_ptr<Challenge> newChallenge);
    bool HasChallenge() const { return myChallenge != nullptr; }

    void OnClick() { delay.Set(); }
    void Trigger();
    void on_start() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendChallengeClaimButton>& b);
};

}  // namespace qs
