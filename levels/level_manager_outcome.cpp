// The end of a floor: the success sequence and its records, failure, the player's quit, the
// reward-screen step they share, the time-out, revive and pause.
#include <fmt/format.h>

#include "analytics/core/analytics_submitter.hpp"
#include "combat/input_facade.hpp"
#include "combat/singleton_lookup.hpp"
#include "core/rv_chronomatic.hpp"
#include "core/rv_extensions.hpp"
#include "enemies/ai_coordinator.hpp"
#include "enemies/enemy_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_menu_bridge.hpp"
#include "goals/challenge_mgr.hpp"
#include "goals/score_manager.hpp"
#include "goals/tutorial_manager.hpp"
#include "levels/audio_cue.hpp"
#include "levels/campaign_assets.hpp"
#include "levels/cinematic_mode.hpp"
#include "levels/game_parameters.hpp"
#include "levels/level_manager.hpp"
#include "levels/play_cinematic_shot.hpp"
#include "remaster/quellstar_cinematic_util.hpp"

namespace qs {

namespace {
using OutcomeEnemyHandler = eng::Event<EnemyController*>::Handler;
}  // namespace

// A floor counts as in play only while both the district and the tower pointers are set. The
// endings clear both once the records are written, so a second report of an end finds no floor and
// records nothing twice.
bool LevelManager::HasFloorInPlay() const {
    const qs::CurrentLevelDataContainer* current = currentLevelDataContainer_.get();
    return current && current->currentDistrictParams && current->currentTowerParams;
}

// LevelComplete, LevelFailed and LevelExited all finish through this, with or without a floor in
// play, so the counter is left reset with TimesUp bound as its time-up callback.
void LevelManager::ResetTimer() {
    levelTime.ResetTimer();
    levelTime.RegisterTimeUpDel(TimeCounter::TimeUpDel::bind(this, &LevelManager::TimesUp));
}

// Takes the level away from the manager, stops it and unhooks the enemy events. The level object
// lives in a local until the function returns, so it is destroyed only after both handlers have
// been removed.
void LevelManager::StopFloorFlows() {
    // The end may be reported from inside the level's own update, which touches nothing of the
    // level after its runner's update returns.
    std::unique_ptr<Level> level = std::move(internalLevel_);
    // The member is already empty here, so anything that Stop triggers and that looks at
    // internalLevel_ finds no level to stop a second time.
    if (level) level->Stop();
    EnemyController::EnemySpawned().remove(OutcomeEnemyHandler::bind(this, &LevelManager::RegisterEnemyCallbacks));
    EnemyController::EnemyDestroyed().remove(OutcomeEnemyHandler::bind(this, &LevelManager::UnregisterEnemyCallbacks));
}

// The flag is set before anything is stopped, because AllEnemyWaveCleared returns early on it: a
// wave that counts as cleared after the time ran out must not start the success sequence. The
// level is stopped but still owned here; StopFloorFlows releases it later.
void LevelManager::TimesUp() {
    timesUp = true;
    if (AICoordinator* coordinator = ExistingInstance<AICoordinator>()) coordinator->StopAllEnemiesAttacking();
    if (internalLevel_) internalLevel_->Stop();
}

// Starts the success sequence: input off, level timer held, slow motion, then
// TriggerOutroCinematic when the slow motion expires. With a scale of 0.2 and a duration of 3 real
// seconds, the scheduled window is 0.6 scaled seconds, which takes 3 real seconds to pass at that
// scale.
void LevelManager::AllEnemyWaveCleared() {
    if (timesUp) return;
    if (InputFacade* input = ExistingInstance<InputFacade>()) input->SetInputDisabled(true);
    SetPauseTimeinLevel(true);
    RVChronomaticComponent* chrono = chronoComponent.get();
    // The window is counted in scaled time, so its length is the scale times the real seconds.
    if (chrono)
        chrono->ScheduleSloMoDuration(endOfLevelSlomoScale, endOfLevelSlomoScale * endOfLevelSlomoDuration,
                                      DurationExpired::bind(this, &LevelManager::TriggerOutroCinematic));
    // Raised ahead of the direct call below, since without the slow-motion component that call can
    // complete the floor before it returns.
    LevelCleared.raise();
    // Nothing else would ever end the floor.
    if (!chrono) TriggerOutroCinematic();
}

// Ends the last section and hands over to the outro. Without a usable outro object it completes
// the floor itself, so a scene with no outro still reaches its records and the reward screen.
void LevelManager::TriggerOutroCinematic() {
    OnSectionEnded.raise();
    eng::Object* outro = RVExtensions::IsTagValid(CinematicObjectTag)
                             ? QuellstarCinematicUtil::Find(world(), CinematicObjectTag)
                             : nullptr;
    if (!outro) {
        LevelComplete();
        return;
    }
    PlayCinematicShot* shot = outro->get<PlayCinematicShot>();
    if (!shot) {
        // Waiting for a scripted end that cannot come would leave the floor running for good.
        eng::Log::warning(
            fmt::format("The outro \"{}\" carries no PlayCinematicShot; the floor completes at once", outro->name()),
            &object());
        LevelComplete();
        return;
    }
    // This path does not call LevelComplete. The floor stays in play, with its district and tower
    // still set, until the end of the cinematic reports the completion.
    shot->set_enabled(true);
    OutroCinematicStarted.raise();
}

// Records a finished floor, moves the latest level on to the next one and opens the reward screen.
// Without a floor in play only the clean-up, the challenge stop and the timer reset take place, so
// a repeated call does not advance the campaign twice.
void LevelManager::LevelComplete() {
    outcome_ = Outcome::Complete;
    failedByTimeOut_ = false;
    eng::Log::info("[QS-DIAG] LevelComplete called from: " + eng::Log::stack_text(), &object());
    SetPauseTimeinLevel(true);
    CleanupPersistentData();
    CleanupCurrentLevelRelatedData();
    if (HasFloorInPlay()) {
        qs::CurrentLevelDataContainer& current = *currentLevelDataContainer_;
        qs::HistoricalLevelDataContainer& history = *historicalLevelDataContainer_;
        const DistrictParameters* district = current.currentDistrictParams;
        const TowerParameters* tower = current.currentTowerParams;
        // The finished floor's indices are copied because SetLatestLevelData below may move the
        // current floor on and the pointers are cleared later, while the records and the reward
        // screen still need the floor that was just played.
        const int d = district->Index;
        const int t = tower->TowerIndex;
        const int f = current.currentFloorIdx;
        // The result is true only when this floor lies beyond the furthest one completed so far,
        // which is how the analytics tell a first completion from a replay.
        const bool firstCompletion = SetLatestCompletedLevelData(d, t, f);
        levelAnalytics_.OnFloorComplete(history, current, firstCompletion);
        SetLastCompletedLevelData(d, t, f);
        current.SetLastVisitedFloorForTower(d, t, f);
        progressionStatus = EProgressionStatus::CompletedFloor;

        // Floor indices count from zero. In a tower of 10 floors, finishing index 8 gives 9, which
        // is still inside the tower; finishing index 9 gives 10, and the tower is complete.
        const int next = f + 1;
        const bool towerComplete = next >= tower->TotalFloorCount();
        bool districtComplete = false;
        if (!towerComplete) {
            current.SetLatestLevelData(district, tower, next, history);
        } else if (district->IsLastTower(t)) {
            progressionStatus = EProgressionStatus::CompletedDistrict;
            districtComplete = true;
            // The lookups of the next district and tower start from the current pointers, so this
            // step has to come before those are cleared below. The last district is taken from the
            // end of the list and may be absent, in which case the latest level is still advanced.
            const GameParameters* params = GameParams();
            const DistrictParameters* last =
                params && !params->Districts.empty() ? params->Districts.back().get() : nullptr;
            // After the last district there is nowhere further: the latest level stays.
            if (!last || district->Index != last->Index)
                current.SetLatestLevelData(FindNextDistrictParams(), FindNextTowerParams(), 0, history);
        } else {
            progressionStatus = EProgressionStatus::CompletedTower;
            current.SetLatestLevelData(district, FindNextTowerParams(), 0, history);
        }
        // If the step above moved the floor index, the new floor also becomes the last visited one
        // of its tower. After floor 4 with the index now at 5, the 4 written earlier is replaced
        // by 5 in the same tower.
        if (current.currentFloorIdx != f && HasFloorInPlay())
            current.SetLastVisitedFloorForTower(current.currentDistrictParams->Index,
                                                current.currentTowerParams->TowerIndex, current.currentFloorIdx);
        // Cleared before the reward step, so that whatever LevelExit sets off there already sees
        // no floor in play and cannot end this one again.
        current.currentTowerParams = nullptr;
        current.currentDistrictParams = nullptr;
        LoadRewardScreen(true, districtComplete, towerComplete, d, t, f, false);
    }
    // Challenge mode is switched off after the reward step, so the policy's reward code runs
    // before the mode is stopped.
    StopChallengeMode();
    ResetTimer();
}

// The shared opening of LevelFailed and LevelExited. False means there was no floor: the challenge
// stop and the timer reset are already done and the caller must return at once, since it would
// otherwise read null district and tower pointers. On true the pointers are still set and the
// caller has to clear them.
bool LevelManager::BeginUnfinishedEnd(std::string_view caller) {
    if (!HasFloorInPlay()) {
        eng::Log::warning(fmt::format("{} without a floor in play: nothing is recorded", caller), &object());
        StopChallengeMode();
        ResetTimer();
        return false;
    }
    SetPauseTimeinLevel(true);
    // A quit gets this status as well as a failure; outcome_ is what tells the two apart.
    progressionStatus = EProgressionStatus::JustFailed;
    CleanupPersistentData();
    CleanupCurrentLevelRelatedData();
    return true;
}

void LevelManager::LevelFailed(bool timeRanOut) {
    outcome_ = Outcome::Failed;
    failedByTimeOut_ = timeRanOut;
    // A time-out and a death in one frame fail the floor twice; the second has no floor.
    if (!BeginUnfinishedEnd("LevelFailed")) return;
    qs::CurrentLevelDataContainer& current = *currentLevelDataContainer_;
    // Copied now because the reward screen needs them after the pointers have been cleared.
    const int d = current.currentDistrictParams->Index;
    const int t = current.currentTowerParams->TowerIndex;
    // The policy gets the current container with its district and tower still set and the timer
    // not yet reset, so it must run before both of those steps.
    if (currentPolicy)
        currentPolicy->LevelFailed(*historicalLevelDataContainer_, current, levelAnalytics_, levelTime, timeRanOut);
    current.currentTowerParams = nullptr;
    current.currentDistrictParams = nullptr;
    LoadRewardScreen(false, false, false, d, t, current.currentFloorIdx, timeRanOut);
    StopChallengeMode();
    ResetTimer();
    LevelFail.raise();
    LevelExit.raise();
}

// The player's own way out of a floor. Unlike LevelFailed it shows no reward screen, so it has to
// stop the floor's flows itself at the end.
void LevelManager::LevelExited() {
    outcome_ = Outcome::Exited;
    failedByTimeOut_ = false;
    if (!BeginUnfinishedEnd("LevelExited")) return;
    qs::CurrentLevelDataContainer& current = *currentLevelDataContainer_;
    if (currentPolicy) currentPolicy->LevelExited(*historicalLevelDataContainer_, current, levelTime);
    current.currentTowerParams = nullptr;
    current.currentDistrictParams = nullptr;
    // The elapsed time has to be read before ResetTimer restarts the counter.
    AnalyticsSubmitter::SubmitPlaytimeEnd(levelTime.ElapsedFloatTime());
    StopChallengeMode();
    ResetTimer();
    LevelQuit.raise();
    LevelExit.raise();
    // The front end's return-to-menu button loads the menu.
    StopFloorFlows();
}

// Shows the result through the policy and starts loading the menu. Without a persistent menu
// bridge there is nothing to show it on, so the latest level is loaded directly and the rest is
// skipped.
void LevelManager::LoadRewardScreen(bool success, bool districtComplete, bool towerComplete, int district, int tower,
                                    int floor, bool outOfTime) {
    FrontendMenuBridge* bridge = FrontendMenuBridge::GetPersistentMenuBridge();
    if (!bridge) {
        LoadLatestLevel();
        return;
    }
    // The choice by level type is only a fallback; when a policy is assigned, its own menu name
    // replaces it.
    std::string menu = m_CurrentLevelType == LevelType::Endless ? ArcadeModeSceneName : MainMenuSceneName;
    if (currentPolicy) {
        currentPolicy->LoadRewardScreen(success, districtComplete, towerComplete, district, tower, floor, outOfTime,
                                        bridge, levelTime);
        menu = currentPolicy->GetMainMenuName();
    }
    // Raised before StopFloorFlows, so listeners still run while the manager holds the level and
    // its enemy handlers.
    LevelExit.raise();
    StopFloorFlows();
    // The level-loading road waits while the outro panel shows, so the floor stays behind it.
    start_routine(LoadLevelRoutine(std::move(menu), true));
}

// The revive is counted even without a policy; the extra time is granted only through one.
void LevelManager::ApplyRevive() {
    ++NumRevivesApplied;
    if (currentPolicy) currentPolicy->ApplyRevive(levelTime, revivedAdditionalTime);
}

// Holds or releases audio, level timer, input, engine clock and an active tutorial together.
// Resuming is not an exact mirror of pausing, as the branch below explains.
void LevelManager::SetPaused(bool pause) {
    if (AudioManager* audio = AudioManager::Instance()) audio->SetAudioPaused(pause);
    InputFacade* input = ExistingInstance<InputFacade>();
    eng::Clock& clock = world().engine().clock();
    if (pause) {
        SetPauseTimeinLevel(true);
        if (input) input->SetInputDisabled(true);
        clock.set_time_scale(0);
    } else {
        // The timer runs again even under cinematic mode (its release would unpause it anyway);
        // input stays with the cinematic.
        levelTime.SetPauseTimeinLevel(false);
        if (input && !Singleton<CinematicMode>::Instance().IsActive()) input->SetInputDisabled(false);
        clock.set_time_scale(originalTimeScale);
    }
    TutorialManager* tutorial = TutorialManager::InstanceIfExists();
    if (tutorial && tutorial->IsTutorialActiveNow()) tutorial->PauseTutorial(pause);
}

// Only the level parameters are dropped. The district and tower must survive, because
// LevelComplete calls this before it asks HasFloorInPlay; clearing them here would skip all of its
// records.
void LevelManager::CleanupCurrentLevelRelatedData() {
    if (currentLevelDataContainer_) currentLevelDataContainer_->currentLevelParameters = nullptr;
}

// Checks the mode first, so every ending can call it whether or not a challenge is running.
void LevelManager::StopChallengeMode() {
    ChallengeMgr* challenges = ExistingInstance<ChallengeMgr>();
    if (challenges && challenges->IsChallengeMode) challenges->StopChallengeMode();
}

// Takes the failure path, with its reward step, and not LevelExited.
void LevelManager::DebugPressQuit() { LevelFailed(false); }

void LevelManager::DebugPressNextLevel() { LevelComplete(); }

void LevelManager::DebugPressNextLevelThreeStars() {
    // Added before the floor completes, so the raised score is in place when the reward step runs.
    if (ScoreManager* score = ScoreManager::Instance()) score->AddScore(1000000);
    LevelComplete();
}

}  // namespace qs
