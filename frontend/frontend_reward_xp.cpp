#include "frontend/frontend_reward_xp.hpp"

#include "engine/types/types.hpp"

namespace qs {

void FrontendRewardXP::describe(eng::TypeBuilder<FrontendRewardXP>& b) {
    b.method("AwardXP", &FrontendRewardXP::AwardXP).method("ForceSkipping", &FrontendRewardXP::ForceSkipping);
}

}  // namespace qs
