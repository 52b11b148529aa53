/*
 * Runs campaign floors, from checking that a floor is unlocked to storing its result. District,
 * tower and floor indices count from zero here and gain one where they go into the report card or
 * the floor event. Start, failure and quit each first fetch the floor in play from the
 * current-level container and do nothing without one. The reward screen compares the run with the
 * stored record, merges it into the progress tree, looks for the next open floor, saves, and then
 * passes the finished card to the menu, the star panel and the objectives. That order matters, as
 * each step relies on the one before.
 */
#include "levels/level_policy_index_based.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "analytics/collectors/level_analytics.hpp"
#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/floor_events.hpp"
#include "combat/singleton_lookup.hpp"
#include "enemies/ai_coordinator.hpp"
#include "enemies/enemy_intro_manager.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_menu_bridge.hpp"
#include "frontend/frontend_report_card.hpp"
#include "frontend/frontend_utils.hpp"
#include "goals/objective_manager.hpp"
#include "goals/score_manager.hpp"
#include "hud/hud_service_locator.hpp"
#include "levels/campaign_assets.hpp"
#include "levels/current_level_data_container.hpp"
#include "levels/level_helpers.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_progression_data.hpp"
#include "levels/level_time_component.hpp"
#include "profile/customisation_player.hpp"
#include "profile/player_save_data.hpp"
#include "profile/utc_now.hpp"

namespace qs {

namespace {

using CampaignRecord = LevelProgressionData::FloorCompletionData;

// The floor being played, or false (with one warning) when the container holds none.
bool CampaignFloorInPlay(const CurrentLevelDataContainer& current, std::string_view step, int& d, int& t, int& f) {
    // Only the district and tower are tested; the floor index is copied as it stands. On false the
    // outputs are left untouched, and step serves only to name the caller in the warning.
    if (!current.currentDistrictParams || !current.currentTowerParams) {
        eng::Log::warning(std::string("LevelPolicy_IndexBased.") + std::string(step) + ": no floor in play");
        return false;
    }
    d = current.currentDistrictParams->Index;
    t = current.currentTowerParams->TowerIndex;
    f = current.currentFloorIdx;
    return true;
}

// The floor becomes the latest level again, and the last visited of its tower.
void RecordCampaignFloorLeft(HistoricalLevelDataContainer& history, CurrentLevelDataContainer& current, int d, int t,
                             int f) {
    current.SetLatestLevelData(current.currentDistrictParams, current.currentTowerParams, f, history);
    current.SetLastVisitedFloorForTower(d, t, f);
}

}  // namespace

void LevelPolicy_IndexBased::InitLevel(HistoricalLevelDataContainer& history, CurrentLevelDataContainer& current,
                                       LevelAnalytics& analytics, LevelTimeComponent& timer) {
    int d = 0, t = 0, f = 0;
    // Leaves before anything is recorded or started, so without a floor in play the timer does not
    // run either.
    if (!CampaignFloorInPlay(current, "InitLevel", d, t, f)) return;
    history.SetJustPlayedLevel(d, t, f);
    if (EnemyIntroManager* intros = ExistingInstance<EnemyIntroManager>()) intros->SetEnemyIntro(d, t, f, false);
    timer.StartTimer(current.currentDistrictParams->GetTimeToCompleteFloor(t, f, true));
    // Clears the counts of the floor played before, ahead of the events sent below.
    analytics.ResetTierOneLevelAnalytics();
    if (AICoordinator* ai = AICoordinator::Instance()) ai->StartTutorialMonitor();
    AnalyticsSubmitter::SubmitPlaytimeStart();
    ++AnalyticsSubmitter::NumTutorialLevelsStarted();

    namespace AA = AnalyticsAttributes;
    // Events count from one: indices 0, 2 and 4 are reported as district 1, tower 3 and floor 5.
    AnalyticsSubmitter::Submit(FloorEnteredAnalyticsEvent(
        AnalyticsEventNames::FloorPostfix(d + 1, t + 1).TextValue(), AA::SessionID::CurrentID(), AA::FloorNumber(f + 1),
        AA::CampaignProgress::CurrentProgress(), AA::PlayerDefensePower(AnalyticsSubmitter::DefensePowerSwrveID()),
        AA::PlayerAttackPower(AnalyticsSubmitter::AttackPowerSwrveID()), AA::PlayerLevel::CurrentLevel()));
    AnalyticsSubmitter::Submit(TattooPerksUsedAnalyticsEvent::ForEquippedTattoo(AA::GameMode::Mode::Tower));
}

void LevelPolicy_IndexBased::LevelFailed(HistoricalLevelDataContainer& history, CurrentLevelDataContainer& current,
                                         LevelAnalytics& analytics, LevelTimeComponent&, bool timeRanOut) {
    int d = 0, t = 0, f = 0;
    if (!CampaignFloorInPlay(current, "LevelFailed", d, t, f)) return;
    RecordCampaignFloorLeft(history, current, d, t, f);
    // Follows the recording, so analytics receives both containers with this floor already set as
    // the latest level.
    analytics.OnIndexBasedLevelFailed(history, current, timeRanOut);
}

// Unlike the endless policy, a quit here builds no report card and merges no result into the
// progress tree.
void LevelPolicy_IndexBased::LevelExited(HistoricalLevelDataContainer& history, CurrentLevelDataContainer& current,
                                         LevelTimeComponent&) {
    int d = 0, t = 0, f = 0;
    if (!CampaignFloorInPlay(current, "LevelExited", d, t, f)) return;
    RecordCampaignFloorLeft(history, current, d, t, f);
    if (CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance())
        profile->ResolveTemporaryUpgrades();
}

void LevelPolicy_IndexBased::ApplyRevive(LevelTimeComponent& timer, float additionalTime) {
    timer.TimeUp(additionalTime);
}

bool LevelPolicy_IndexBased::CheckNewThreeStar(int, int, int, const CampaignRecord& newRecord,
                                               const CampaignRecord& oldRecord) const {
    // The old count matters too: going from 2 stars to 3 passes, 3 to 3 does not, and 3 to 4
    // passes again. The three indices are not used.
    return newRecord.NumStars > 2 && newRecord.NumStars > oldRecord.NumStars;
}

void LevelPolicy_IndexBased::LoadRewardScreen(bool success, bool districtComplete, bool towerComplete, int district,
                                              int tower, int floor, bool outOfTime, FrontendMenuBridge* bridge,
                                              LevelTimeComponent& timer) {
    using std::chrono::milliseconds;
    const CampaignRecord* found = LevelProgressionData::GetFloorCompletionData(0, district, tower, floor);
    // Taken as a copy before the merge further down; a floor missing from the tree is compared
    // against a default record.
    const CampaignRecord stored = found ? *found : CampaignRecord();
    const LevelManager* manager = LevelManager::InstanceIfExists();
    // Without a level manager no hit is known, so the run counts as perfect.
    const bool perfectRun = !(manager && manager->WasPlayerHitThisLevel());
    const ScoreManager* scores = ScoreManager::Instance();

    FrontendReportCard card;
    card.result = success ? FrontendReportCard::Result::Success : FrontendReportCard::Result::Failure;
    // Whole seconds: the stored best times are whole seconds in milliseconds too.
    card.levelTime = milliseconds(int64_t(timer.ElapsedTime()) * 1000);
    card.district = district + 1;
    card.tower = tower + 1;
    card.floor = floor + 1;
    card.score = scores ? int(std::floor(scores->CurrentScore())) : 0;
    card.isDistrictComplete = districtComplete;
    card.isTowerComplete = towerComplete;
    card.isOutOfTime = outOfTime;
    // The claimed bonus, not an earlier completion, is what marks the run as a replay.
    card.isReplayPlay = stored.BonusClaimed;
    // These are the stars of this run alone; the merge works out its own count from the best
    // values of all runs.
    card.starCount =
        FrontendUtils::CalculateStarCount(district, tower, floor, card.score, card.levelTime.count(), perfectRun);
    card.scoreStarCount = FrontendUtils::CalculateScoreStarCount(district, tower, floor, card.score);

    CampaignRecord merged;  // a failure merges no time, no score and no marks
    if (success) {
        // Already cut to whole seconds: 83.7 seconds of play become 83000 milliseconds.
        const int64_t newTime = card.levelTime.count();
        const int newScore = card.score;
        // Ties are not new records, since both comparisons are strict. A floor never completed
        // stores the largest possible time, so its first success is always the fastest.
        card.isNewHighScore = stored.HighScore < newScore;
        card.isNewFastestTime = newTime < stored.FastestTime;
        merged = CampaignRecord(newTime, newScore, stored.BonusClaimed, perfectRun, card.starCount);
        card.isFirstThreeStar = CheckNewThreeStar(district, tower, floor, merged, stored);
        card.historicBestScore = card.isNewHighScore ? newScore : stored.HighScore;
        card.historicBestLevelTime = milliseconds(card.isNewFastestTime ? newTime : stored.FastestTime);
    }
    // Has to precede the search below, which skips completed floors and would otherwise still
    // offer the one just finished. Nothing is stored if the floor is not in the tree.
    LevelProgressionData::SetFloorCompletionData(0, district, tower, floor, merged);

    // After finishing district 1 the search looks in district 2, otherwise it stays in the current
    // one. A district that is still locked leaves nextTower at -1, and then neither unlock flag is
    // set.
    const int searched = districtComplete ? district + 1 : district;
    int nextTower = -1, nextFloor = -1;
    LevelProgressionData::GetNextUnlockedLevelForDistrict(searched, nextTower, nextFloor);
    // Unlike card.district and card.tower, this index and the tower index below stay zero-based.
    card.whichDistrictUnlocked = searched;
    card.whichTowerUnlocked = nextTower;
    card.isNewTowerUnlocked = nextTower != -1;
    card.isNewDistrictUnlocked = districtComplete && nextTower != -1;

    // Saved after the merge, so that the new result is part of the progress written.
    SaveData::SaveLevelProgression();
    SaveData::SaveLastLevelPlayed();
    // Set once: later floors find the profile's mark already there and skip this.
    if (CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
        profile && LevelProgressionData::IsFirstTwentyMinutesCompleted() && !profile->HasCompletedFirstTwentyMinutes())
        profile->SetHasCompletedFirstTwentyMinutes(true);

    // The screen is asked for with the finished card: the bridge keeps a copy, not the card.
    if (bridge) {
        // Running out of time is considered only for a failure; a success goes to the reward
        // screen whatever outOfTime says.
        if (success)
            bridge->RequestRewardScreen(card);
        else if (outOfTime)
            bridge->RequestFailureTimeoutScreen(card);
        else
            bridge->RequestFailureScreen(card);
    }
    // The star panel and the objectives get the card even when there is no bridge to show a
    // screen.
    HUDServiceLocator::GetStarPanelContainer().FireOutroPanel(card);
    if (ObjectiveManager* objectives = ExistingInstance<ObjectiveManager>();
        objectives && objectives->ObjectivesActive())
        objectives->start_routine(objectives->EndObjectives(card));
}

bool LevelPolicy_IndexBased::IsLoadLevelByIndexPossible(std::string_view towerName, int floorIdx) {
    if (towerName.empty() || floorIdx < 0) return false;
    LevelManager* manager = LevelManager::Instance();
    const TowerParameters* tower = manager ? manager->FindTowerParameters(towerName) : nullptr;
    // floorIdx counts from zero, so a tower of 5 floors accepts 0 to 4.
    if (!tower || tower->TotalFloorCount() < floorIdx + 1) return false;
    // The district is found through the tower's own name. Progress is looked up under city 0, as
    // in the rest of this policy.
    const DistrictParameters* district = manager->FindDistrictParameters(tower->TowerName);
    return district && LevelProgressionData::IsUnlock(0, district->Index, tower->TowerIndex, floorIdx);
}

bool LevelPolicy_IndexBased::LoadLevelByIndex(std::string_view towerName, int floorIdx,
                                              CurrentLevelDataContainer& current,
                                              HistoricalLevelDataContainer& history) {
    LevelManager* manager = LevelManager::Instance();
    const TowerParameters* tower = manager ? manager->FindTowerParameters(towerName) : nullptr;
    // Cleared first, so that a refused floor does not leave the previous one selected.
    current.currentFloorIdx = -1;
    if (!tower || floorIdx < 0 || tower->TotalFloorCount() < floorIdx + 1) return false;
    const DistrictParameters* district = manager->FindDistrictParameters(tower->TowerName);
    // The unlock test is repeated here, so a caller that skipped IsLoadLevelByIndexPossible still
    // cannot load a locked floor.
    if (!district || !LevelProgressionData::IsUnlock(0, district->Index, tower->TowerIndex, floorIdx)) return false;
    current.SetLatestLevelData(district, tower, floorIdx, history);
    SaveData::SaveLevelProgression();
    // Success is judged by the container: SetLatestLevelData must have replaced the -1 set above.
    return current.currentFloorIdx >= 0;
}

void LevelPolicy_IndexBased::SetupLevelSides(HistoricalLevelDataContainer&, CurrentLevelDataContainer& current) {
    LevelManager* manager = LevelManager::Instance();
    if (!manager || !current.levelData) return;
    std::vector<PossiblePlayerStart*> markers = manager->world().find_all<PossiblePlayerStart>();
    // With any other number of markers the sides keep their values and no section is started.
    if (markers.size() != 2) return;
    const eng::Vec3 a = markers[0]->object().position(), b = markers[1]->object().position();
    // The order in which the markers are found does not matter: x values of 14 and -3 put -3 in
    // side 0 and 14 in side 1. With equal x the second marker found becomes the left side.
    const bool firstIsLeft = a.x < b.x;
    current.levelData->LevelSides[0] = firstIsLeft ? a : b;
    current.levelData->LevelSides[1] = firstIsLeft ? b : a;
    manager->SetNextSection(true);
}

}  // namespace qs
