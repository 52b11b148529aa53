/*
 * Carries an endless run from floor choice to final report. Loading selects the endless tower,
 * side setup gives fixed starting limits, and the start of the run registers a callback through
 * which removed scenery tiles move those limits in the level manager. Quit and death share one
 * ending and differ by didQuit alone, so that flag must be right before the reward screen is
 * built. The ending gathers score, wave, kills and purchases into one card, which then goes to
 * analytics, the profile records and the menu bridge.
 */
#include "levels/level_policy_endless.hpp"

#include "analytics/collectors/endless_purchase_analytics_container.hpp"
#include "analytics/collectors/level_analytics.hpp"
#include "analytics/core/analytics_submitter.hpp"
#include "combat/singleton_lookup.hpp"
#include "enemies/ai_coordinator.hpp"
#include "enemies/enemy_intro_manager.hpp"
#include "engine/core/log.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_menu_bridge.hpp"
#include "frontend/frontend_report_card.hpp"
#include "goals/score_manager.hpp"
#include "levels/campaign_assets.hpp"
#include "levels/current_level_data_container.hpp"
#include "levels/endless_bootstrapper.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_time_component.hpp"
#include "profile/customisation_player.hpp"
#include "profile/player_save_data.hpp"
#include "social/network/facebook_proxy.hpp"
#include "social/network/open_graph.hpp"

namespace qs {

namespace {

// The scenery may outlive the policy (a new one is made by every assignment), so what it calls
// holds nothing of the policy.
void EndlessTileRemoved(float leftmostX, float rightmostX) {
    if (LevelManager* manager = LevelManager::InstanceIfExists()) manager->SetLevelSides(leftmostX, rightmostX);
}

// Gives -1 when the container holds no district, so callers need no null test of their own.
int EndlessDistrictIndex(const CurrentLevelDataContainer& current) {
    return current.currentDistrictParams ? current.currentDistrictParams->Index : -1;
}

int EndlessTowerIndex(const CurrentLevelDataContainer& current) {
    return current.currentTowerParams ? current.currentTowerParams->TowerIndex : -1;
}

}  // namespace

void LevelPolicy_Endless::InitLevel(HistoricalLevelDataContainer& history, CurrentLevelDataContainer& current,
                                    LevelAnalytics& analytics, LevelTimeComponent& timer) {
    const int d = EndlessDistrictIndex(current), t = EndlessTowerIndex(current), f = current.currentFloorIdx;
    timer.StartTimer();
    history.SetJustPlayedLevel(d, t, f);
    history.SetJustPlayedLevelIsEndless(true);
    eng::Engine* engine = eng::Engine::current_or_null();
    EndlessBootstrapper* bootstrapper = engine ? engine->world().find_first<EndlessBootstrapper>() : nullptr;
    // Without a bootstrapper the run still goes on after the logged error; only the tile callback
    // is missing.
    if (bootstrapper)
        bootstrapper->RegisterTileRemoveDelegate(&EndlessTileRemoved);
    else
        eng::Log::error("LevelPolicy_Endless.InitLevel: the endless floor has no EndlessBootstrapper");
    // Counters are cleared and the perk ids refreshed ahead of the start event.
    analytics.ResetTierOneLevelAnalytics();
    AnalyticsSubmitter::UpdatePerkSwrveIDs();
    analytics.OnEndlessModeLevelStarted(history, current);
    if (AICoordinator* ai = AICoordinator::Instance()) ai->StartTutorialMonitor();
    if (EnemyIntroManager* intros = ExistingInstance<EnemyIntroManager>()) intros->SetEnemyIntro(d, t, f, true);
    if (CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance()) profile->RegisterEndlessPlay();
}

void LevelPolicy_Endless::LevelExited(HistoricalLevelDataContainer&, CurrentLevelDataContainer& current,
                                      LevelTimeComponent& timer) {
    // Must come first: LoadRewardScreen reads the flag to drop the bonus bags and to mark the card
    // as Quit.
    didQuit = true;
    LoadRewardScreen(false, false, false, EndlessDistrictIndex(current), EndlessTowerIndex(current),
                     current.currentFloorIdx, false, FrontendMenuBridge::GetPersistentMenuBridge(), timer);
}

// The result flags, indices and timer of the shared interface are ignored; the card is filled from
// the managers and didQuit.
void LevelPolicy_Endless::LoadRewardScreen(bool, bool, bool, int, int, int, bool, FrontendMenuBridge* bridge,
                                           LevelTimeComponent&) {
    using BonusType = PickupBonus::BonusType;
    LevelManager* manager = LevelManager::InstanceIfExists();
    if (manager) manager->Analytics().SendCombatCounts();
    FrontendEndlessReportCard card;
    ScoreManager* scores = ScoreManager::Instance();
    if (scores) {
        // Quitting loses the bonus bags; the cash stays.
        if (didQuit) scores->PurgeBonuses(BonusType::Custom);
        // Runs after the purge above, so the assigned items and counts read below leave out the
        // bags lost by quitting.
        scores->AssignItemPickups();
        card.BonusBags = scores->GetAssignedBonusItems();
        card.CashCollected = scores->GetTotalCashCollected();
        card.BonusBagsCount = scores->GetTotalBonusTypeCount(BonusType::Custom);
        card.CashBagsCount = scores->GetTotalBonusTypeCount(BonusType::Money);
    }
    card.WaveReached = manager ? manager->GetWaveNumberFromBinder() : 0;
    card.EnemiesKilled = manager ? manager->Analytics().EnemiesKilled : 0;
    if (const EndlessPurchaseAnalyticsContainer* vending = EndlessPurchaseAnalyticsContainer::InstanceIfExists())
        card.PerksUsed = vending->NumberOfPurchasesThisSession();
    card.Collected = false;
    card.Status =
        didQuit ? FrontendEndlessReportCard::EndlessStatus::Quit : FrontendEndlessReportCard::EndlessStatus::Died;
    if (manager) manager->Analytics().OnEndlessModeLevelFinished(card, didQuit);
    // Cleared only now, because the card had to take its counts from these bonuses first.
    if (scores) {
        scores->PurgeBonuses(BonusType::Custom);
        scores->PurgeBonuses(BonusType::Money);
    }
    if (CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance()) {
        // Only a strictly higher wave counts: with a best of 12, another 12 changes nothing, while
        // 13 is stored and, for a logged-in player, shared.
        if (card.WaveReached > profile->EndlessHighestLevel()) {
            profile->SetEndlessHighestLevel(card.WaveReached);
            if (FacebookProxy::IsLoggedIn()) OpenGraphStreet(card.WaveReached).GetTo(false, {});
        }
        // Registering replaces the week's result: only a new week or a better wave may do so.
        if (!profile->IsWeeklyEndlessDataValid() || card.WaveReached > profile->WeeklyEndlessHighestWaveReached())
            profile->RegisterWeeklyEndlessData(card.WaveReached, 0, 0);
        profile->ResolveTemporaryUpgrades();
    }
    // Asked for last, when the card is complete and the profile already holds the new bests.
    if (bridge) bridge->RequestEndlessCompleteScreen(card);
}

bool LevelPolicy_Endless::LoadLevelByIndex(std::string_view towerName, int floorIdx, CurrentLevelDataContainer& current,
                                           HistoricalLevelDataContainer& history) {
    LevelManager* manager = LevelManager::Instance();
    const TowerParameters* tower = manager ? manager->FindEndlessTowerParameters(towerName) : nullptr;
    // Cleared before the checks, so a refused load leaves no floor selected.
    current.currentFloorIdx = -1;
    if (!tower || floorIdx < 0 || floorIdx >= tower->TotalFloorCount()) return false;
    // floorIdx has served only as a range check: with a floor count of 3, indices 0 to 2 pass and
    // 3 is refused, but the number itself is not handed on.
    current.SetLatestLevelData(current.GetEndlessDistrict(), tower, history);
    SaveData::SaveLevelProgression();
    SaveData::SaveLastLevelPlayed();
    return true;
}

// Side 0 is the left limit and side 1 the right, 45 units apart at the start; EndlessTileRemoved
// later replaces them. Without level data nothing is set and no section is started.
void LevelPolicy_Endless::SetupLevelSides(HistoricalLevelDataContainer&, CurrentLevelDataContainer& current) {
    if (!current.levelData) return;
    current.levelData->LevelSides[0] = {-9, 0, 0};
    current.levelData->LevelSides[1] = {36, 0, 0};
    if (LevelManager* manager = LevelManager::Instance()) manager->SetNextSection(true);
}

// Shares the registered callback's function, so both ways of reporting a removal have the same
// effect.
void LevelPolicy_Endless::OnTileRemove(float leftmostX, float rightmostX) { EndlessTileRemoved(leftmostX, rightmostX); }

}  // namespace qs
