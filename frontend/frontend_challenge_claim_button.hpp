#pragma once
// A challenge's claim button, in its least form: it keeps the challenge it is given, takes
// touches exactly while that challenge is completed, and its label offers to collect the reward
// or names it. The claim itself comes with the front end's challenge screens.
#include <memory>

#include "engine/core/ref.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class Challenge;

class FrontendChallengeClaimButton : public eng::Behaviour {
public:
    std::shared_ptr<Challenge> myChallenge;
    eng::Ref<eng::ui::Label> collectLabel;

    void SetChallenge(std::shared_ptr<Challenge> newChallenge);
    bool HasChallenge() const { return myChallenge != nullptr; }

    static void describe(eng::TypeBuilder<FrontendChallengeClaimButton>& b);
};

}  // namespace qs
