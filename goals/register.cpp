#include "goals/register.hpp"

#include "engine/types/types.hpp"
#include "goals/attack_sequence_challenge.hpp"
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
    eng::register_type<ChallengeObject>("goals.ChallengeObject");
    eng::register_type<ChallengeController>("goals.ChallengeController");
    eng::register_type<ChallengeManager>("goals.ChallengeManager");
    eng::register_type<zqMessage>("goals.zqMessage");
    eng::register_type<ChallengeMessage>("goals.ChallengeMessage");
}

}  // namespace qs
