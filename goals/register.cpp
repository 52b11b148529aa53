/*
 * Registers the classes and enums of scoring, tutorials, challenges, objectives and achievements
 * with the engine's type system, under names that begin with "goals.". One function holds the
 * whole list: register_type gets the type as its template argument and a name, while register_enum
 * also takes a hand-written table of names and numbers. ScoreManager and its MultiplierLevel spell
 * out their fields in the describe functions of goals/score_manager.cpp. The function keeps no
 * state and has no guard of its own against a second run.
 */
#include "goals/register.hpp"

#include "engine/types/types.hpp"
#include "goals/achievement_manager.hpp"
#include "goals/attack_sequence_challenge.hpp"
#include "goals/challenge_factory.hpp"
#include "goals/challenge_mgr.hpp"
#include "goals/challenge_tweener.hpp"
#include "goals/objective_manager.hpp"
#include "goals/score_manager.hpp"
#include "goals/smart_bomb_tutorial.hpp"
#include "goals/tutorial_effects.hpp"
#include "goals/tutorial_event_checks.hpp"
#include "goals/tutorial_manager.hpp"
#include "goals/tutorial_stage.hpp"

namespace qs {

void register_goals_types() {
    // MultiplierLevel is the element type of ScoreManager's Multipliers field, and it goes in just
    // ahead of the class that holds it.
    eng::register_type<ScoreManager::MultiplierLevel>("goals.MultiplierLevel");
    eng::register_type<ScoreManager>("goals.ScoreManager");
    using Stage = TutorialStage;
    // The compiler does not check these pairs against the enum, so an enumerator added or
    // renumbered in TutorialStage has to be changed here as well.
    eng::register_enum<Stage::SlowdownType>("goals.TutorialStage.SlowdownType",
                                            {{"Pause", 0}, {"Slow", 1}, {"None", 2}});
    // Values 0 to 7 go clockwise from Right in eighths of a turn, so opposite directions are 4
    // apart: Right 0 and Left 4, Down 2 and Up 6. The two Any entries lie outside that circle, and
    // arithmetic on directions must leave out 8 and 9.
    eng::register_enum<Stage::TutorialSwipeType>("goals.TutorialStage.TutorialSwipeType", {{"Right", 0},
                                                                                           {"DownRight", 1},
                                                                                           {"Down", 2},
                                                                                           {"DownLeft", 3},
                                                                                           {"Left", 4},
                                                                                           {"UpLeft", 5},
                                                                                           {"Up", 6},
                                                                                           {"UpRight", 7},
                                                                                           {"AnyRight", 8},
                                                                                           {"AnyLeft", 9}});
    // Left is 1 here but 4 in the swipe table above, so a facing's number cannot stand in for a
    // swipe direction.
    eng::register_enum<Stage::TutorialTapFacing>(
        "goals.TutorialStage.TutorialTapFacing",
        {{"Right", 0}, {"Left", 1}, {"Undecided", 2}, {"Unknown", 3}, {"Any", 4}});
    eng::register_type<TutorialSuccessEvent>("goals.TutorialSuccessEvent");
    eng::register_type<TutorialStage>("goals.TutorialStage");
    eng::register_type<TutorialManager>("goals.TutorialManager");
    eng::register_type<ChallengeMgr>("goals.ChallengeMgr");
    eng::register_type<ChallengeFactory::TagList>("goals.ChallengeFactoryTagList");
    eng::register_type<ChallengeFactory>("goals.ChallengeFactory");
    eng::register_type<ChallengeObject>("goals.ChallengeObject");
    eng::register_type<ChallengeController>("goals.ChallengeController");
    eng::register_type<ChallengeManager>("goals.ChallengeManager");
    eng::register_type<zqMessage>("goals.zqMessage");
    eng::register_type<ChallengeMessage>("goals.ChallengeMessage");
    eng::register_type<TutorialEventCheck>("goals.TutorialEventCheck");
    // Each variant of a check is a type of its own with its own name; a new variant needs its own
    // line here.
    eng::register_type<TutorialEventCheck_KickDistance>("goals.TutorialEventCheck_KickDistance");
    eng::register_type<TutorialEventCheck_PunchDistance>("goals.TutorialEventCheck_PunchDistance");
    eng::register_type<TutorialEventCheck_KickDistanceLeft>("goals.TutorialEventCheck_KickDistanceLeft");
    eng::register_type<TutorialEventCheck_PunchDistanceLeft>("goals.TutorialEventCheck_PunchDistanceLeft");
    eng::register_type<TutorialEventCheck_BarricadeAppeared>("goals.TutorialEventCheck_BarricadeAppeared");
    eng::register_type<TutorialEventCheck_IntroDistance>("goals.TutorialEventCheck_IntroDistance");
    eng::register_type<TutorialEventCheck_Distance>("goals.TutorialEventCheck_Distance");
    eng::register_type<TutorialEventCheck_DistanceLeft>("goals.TutorialEventCheck_DistanceLeft");
    eng::register_type<FlowTutorialCheckParameters>("goals.FlowTutorialCheckParameters");
    eng::register_type<FlowToTutorialDelayParameters>("goals.FlowToTutorialDelayParameters");
    eng::register_type<SmartBombTutorial>("goals.SmartBombTutorial");
    eng::register_type<TutorialButtonEffect>("goals.TutorialButtonEffect");
    eng::register_type<TutorialEffects>("goals.TutorialEffects");
    eng::register_type<ObjectiveManager>("goals.ObjectiveManager");
    eng::register_type<AchievementManager>("goals.AchievementManager");
    eng::register_type<GameCenterQuellstar>("goals.GameCenterQuellstar");
    eng::register_type<ChallengeTweener>("goals.ChallengeTweener");
}

}  // namespace qs
