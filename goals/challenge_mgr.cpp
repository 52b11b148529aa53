#include "goals/challenge_mgr.hpp"

namespace qs {

void ChallengeMgr::RegisterChallengeSetupDel(SpecialRulesType rule, Challenge::OnChallengeModeSetupDel del) {
    for (const auto& c : challengeList)
        if (c && c->additionalRules == rule) c->OnChallengeModeSetup = del;
}

void ChallengeMgr::RegisterChallengeExitDel(SpecialRulesType rule, Challenge::OnChallengeModeExitDel del) {
    for (const auto& c : challengeList)
        if (c && c->additionalRules == rule) c->OnChallengeModeExit = del;
}

}  // namespace qs
