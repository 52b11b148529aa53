#include "goals/register.hpp"

#include "engine/types/types.hpp"
#include "goals/challenge_factory.hpp"
#include "goals/challenge_mgr.hpp"
#include "goals/score_manager.hpp"
#include "goals/tutorial_manager.hpp"

namespace qs {

void register_goals_types() {
    eng::register_type<ScoreManager::MultiplierLevel>("goals.MultiplierLevel");
    eng::register_type<ScoreManager>("goals.ScoreManager");
    eng::register_type<TutorialManager>("goals.TutorialManager");
    eng::register_type<ChallengeMgr>("goals.ChallengeMgr");
    eng::register_type<ChallengeFactory::TagList>("goals.ChallengeFactoryTagList");
    eng::register_type<ChallengeFactory>("goals.ChallengeFactory");
}

}  // namespace qs
