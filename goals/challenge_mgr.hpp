#pragma once
// The rolling challenge set, as far as the fight reaches it: each challenge may carry a special
// rule, and whoever implements a rule registers the callbacks the challenge runs when its mode
// starts and ends. The challenge subsystem grows it in place.
#include <memory>
#include <vector>

#include "core/singleton.hpp"
#include "goals/challenge.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class ChallengeMgr : public SingletonBehaviour<ChallengeMgr> {
public:
    std::vector<std::shared_ptr<Challenge>> challengeList;
    // While on, the set's timers run; the level manager ends it with every floor.
    bool IsChallengeMode = false;
    // Asked for by the front end's challenge buttons; nothing reads it.
    bool ChallengeModeRequested = false;

    void RequestChallengeMode() { ChallengeModeRequested = true; }
    void StopChallengeMode() { IsChallengeMode = false; }

    // For every challenge of that rule, set (replace) its setup or exit callback.
    void RegisterChallengeSetupDel(SpecialRulesType rule, Challenge::OnChallengeModeSetupDel del);
    void RegisterChallengeExitDel(SpecialRulesType rule, Challenge::OnChallengeModeExitDel del);
};

}  // namespace qs
