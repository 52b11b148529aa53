#pragma once
// The goal classes, and the records other folders name, declared for headers that hold
// them only by pointer, reference, handle or shared pointer.

namespace qs {

// goals/challenge_mgr.hpp
class ChallengeMgr;

// goals/score_manager.hpp
class ScoreManager;

// goals/tutorial_event_checks.hpp
class TutorialEventCheck;
class TutorialEventMonitor;

// goals/tutorial_manager.hpp
class TutorialManager;

}  // namespace qs
