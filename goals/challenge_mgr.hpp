#pragma once
// The rolling challenge set, as far as the fight reaches it: each challenge may carry a special
// rule, and whoever implements a rule registers the callbacks the challenge runs when its mode
// starts and ends. The challenge subsystem grows it in place.
#include <memory>
#include <vector>

#include "core/singleton.hpp"
#include "engine/core/delegate.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class ChallengeMgr : public SingletonBehaviour<ChallengeMgr> {
public:
    enum class SpecialRule : int {
        None = 0,
        OneHitKO = 1,
        NoAttacksAllowed = 2,
        FiveHitComboKO = 3,
        GunSpecificOrder = 4,
        ControlsReversed = 5,
    };
    using ChallengeDel = eng::Delegate<void()>;

    struct Challenge {
        SpecialRule specialRule = SpecialRule::None;
        ChallengeDel setupDel;  // run when the challenge's mode starts
        ChallengeDel exitDel;   // run when it ends

        void Setup() const { setupDel(); }
        void Exit() const { exitDel(); }
    };

    std::vector<std::shared_ptr<Challenge>> challenges;

    // For every challenge of that rule, set (replace) its setup or exit callback.
    void RegisterChallengeSetupDel(SpecialRule rule, ChallengeDel del);
    void RegisterChallengeExitDel(SpecialRule rule, ChallengeDel del);
};

}  // namespace qs
