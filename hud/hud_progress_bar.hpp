#pragma once
// The bar that shows one challenge's progress, in its least form: it keeps the challenge it is
// given. The fill and the label come with the objective panels.
#include <memory>

#include "engine/world/world.hpp"

namespace qs {

class Challenge;

class HUDProgressBar : public eng::Behaviour {
public:
    std::shared_ptr<Challenge> myChallenge;

    virtual void SetChallenge(std::shared_ptr<Challenge> challenge) { myChallenge = std::move(challenge); }
};

}  // namespace qs
