#pragma once
// The goal classes, and the records other folders name, declared for headers that hold
// them only by pointer, reference, handle or shared pointer.

namespace qs {

// goals/achievement_manager.hpp
class AchievementManager;
class GameCenterQuellstar;

// goals/attack_sequence_challenge.hpp
class ChallengeController;
class ChallengeManager;
class ChallengeMessage;
class ChallengeObject;
class zqMessage;

// goals/challenge.hpp
class Challenge;

// goals/challenge_factory.hpp
class ChallengeFactory;

// goals/challenge_mgr.hpp
class ChallengeMgr;

// goals/challenge_set.hpp
class ChallengeSet;

// goals/challenge_tweener.hpp
struct ChallengeTweener;

// goals/score_manager.hpp
class ScoreManager;

// goals/tutorial_event_checks.hpp
class TutorialEventCheck;
class TutorialEventMonitor;

// goals/tutorial_manager.hpp
class TutorialManager;

// goals/tutorial_stage.hpp
class TutorialStage;
class TutorialSuccessEvent;

}  // namespace qs
