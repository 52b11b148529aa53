#include "goals/challenge_mgr.hpp"

namespace qs {

void ChallengeMgr::RegisterChallengeSetupDel(SpecialRule rule, ChallengeDel del) {
    for (const auto& c : challenges)
        if (c && c->specialRule == rule) c->setupDel = del;
}

void ChallengeMgr::RegisterChallengeExitDel(SpecialRule rule, ChallengeDel del) {
    for (const auto& c : challenges)
        if (c && c->specialRule == rule) c->exitDel = del;
}

}  // namespace qs
