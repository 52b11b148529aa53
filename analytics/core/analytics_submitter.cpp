#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/event_text_attribute.hpp"

#include <algorithm>
#include <cmath>

#include "catalogue/customisation_map_data.hpp"
#include "profile/customisation_player.hpp"

#include "engine/world/engine.hpp"
#include "levels/level_manager.hpp"

namespace qs {

namespace {
struct State {
    std::string session;
    std::vector<CollectedPerk> collected;
    int64_t missionSec = 0;
    int64_t endlessSec = 0;
    std::vector<RecordedAnalyticsEvent> submitted;
    std::vector<RecordedAnalyticsCall> providerCalls;
    RecordingAnalyticsProvider provider{providerCalls};
    int iapPurchaseId = 0;
    int convertedGoldId = 0;
    int convertedCashId = 0;
    int64_t gameSec = 0;
    bool startTutorialActive = false;
    int enemiesKilled = 0;
    double missionCarry = 0;  // the part of a second the mission total has not taken yet
    int playtimeStarts = 0;
    int numTutorialLevelsStarted = 0;
    std::vector<std::string> perkIds;
    std::vector<std::string> tattooIds;
    std::string attackPowerId;
    std::string defensePowerId;
    std::string equippedGunId;
    std::vector<PauseEventCall> pauseEventCalls;
};
State& state() { return eng::engine_local<State>(); }
}  // namespace

std::string& AnalyticsSubmitter::SessionID() { return state().session; }
std::vector<CollectedPerk>& AnalyticsSubmitter::PerksCollected() { return state().collected; }
int64_t& AnalyticsSubmitter::TotalMissionTimeSec() { return state().missionSec; }
int64_t& AnalyticsSubmitter::TotalEndlessModeTimeSec() { return state().endlessSec; }

void AnalyticsSubmitter::SubmitPerkCollected(std::string_view perkId) {
    State& s = state();
    s.collected.push_back(
        {std::string(perkId), std::chrono::seconds(s.missionSec), std::chrono::seconds(s.endlessSec)});
}

void AnalyticsSubmitter::SubmitPerkRedeemed(std::string_view perkId) {
    std::vector<CollectedPerk>& collected = state().collected;
    auto it =
        std::find_if(collected.begin(), collected.end(), [&](const CollectedPerk& p) { return p.perkId == perkId; });
    if (it != collected.end()) collected.erase(it);
}

void AnalyticsSubmitter::Submit(RecordedAnalyticsEvent event) {
    SubmitRecordToProviders(event);
    state().submitted.push_back(std::move(event));
}

void AnalyticsSubmitter::Submit(const IAnalyticsEvent& event) {
    SubmitToProviders(event);
    State& s = state();
    event.Submit(s.provider);
    // Only the named events are kept; the provider's record is emptied so it does not grow.
    for (RecordedAnalyticsCall& call : s.providerCalls)
        if (call.operation == AnalyticsProviderOperation::SubmitEvent) s.submitted.push_back(std::move(call.event));
    s.providerCalls.clear();
}

std::vector<RecordedAnalyticsEvent>& AnalyticsSubmitter::Submitted() { return state().submitted; }

void AnalyticsSubmitter::OnEnemyDied(CombatHealth*) { ++state().enemiesKilled; }
void AnalyticsSubmitter::ResetEnemiesKilled() { state().enemiesKilled = 0; }
int& AnalyticsSubmitter::EnemiesKilled() { return state().enemiesKilled; }

int& AnalyticsSubmitter::IAPPurchaseID() { return state().iapPurchaseId; }
int& AnalyticsSubmitter::ConvertedGoldID() { return state().convertedGoldId; }
int& AnalyticsSubmitter::ConvertedCashID() { return state().convertedCashId; }
int64_t& AnalyticsSubmitter::TotalGameTimeSec() { return state().gameSec; }
bool& AnalyticsSubmitter::StartTutorialActive() { return state().startTutorialActive; }

void AnalyticsSubmitter::CheckTutorialComplete() {
    State& s = state();
    if (!s.startTutorialActive || s.missionSec < 600) return;
    LevelManager* manager = LevelManager::InstanceIfExists();
    auto latest = manager ? manager->LatestCompletedLevel() : std::nullopt;
    if (!latest || (latest->DistrictIndex <= 0 && latest->TowerIndex <= 0)) return;
    s.startTutorialActive = false;
    // Session ends store the replay counts only during the phase, so its last counts go now.
    if (AnalyticsSubmitterExists())
        if (IPersistentStorageProxy* store = Instance()->PersistentStorage())
            store->FloorReplayCount(manager->GetReplayFloor());
}

void AnalyticsSubmitter::SubmitPlaytimeStart() { ++state().playtimeStarts; }

void AnalyticsSubmitter::SubmitPlaytimeEnd(float floorSeconds) {
    // A floor timer never runs backwards; anything else is not time played.
    if (!std::isfinite(floorSeconds) || floorSeconds <= 0) return;
    State& s = state();
    s.missionCarry += floorSeconds;
    const double whole = std::floor(s.missionCarry);
    s.missionSec += int64_t(whole);
    s.missionCarry -= whole;
}

double& AnalyticsSubmitter::MissionTimeCarry() { return state().missionCarry; }
int& AnalyticsSubmitter::PlaytimeStarts() { return state().playtimeStarts; }
int& AnalyticsSubmitter::NumTutorialLevelsStarted() { return state().numTutorialLevelsStarted; }
std::vector<std::string>& AnalyticsSubmitter::EquippedPerkSwrveIDs() { return state().perkIds; }
std::vector<std::string>& AnalyticsSubmitter::EquippedTattooSwrveIDs() { return state().tattooIds; }
std::string& AnalyticsSubmitter::AttackPowerSwrveID() { return state().attackPowerId; }
std::string& AnalyticsSubmitter::DefensePowerSwrveID() { return state().defensePowerId; }
std::string& AnalyticsSubmitter::EquippedGunSwrveID() { return state().equippedGunId; }

void AnalyticsSubmitter::AddPerkID(std::string_view id) {
    if (!id.empty()) state().perkIds.emplace_back(id);
}

void AnalyticsSubmitter::UpdatePerkSwrveIDs() {
    const CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    const CustomisationMapData* map = CustomisationMapData::GetPersistentInstance();
    if (!profile || !map) return;
    ClearPerkIDs();
    for (const auto& group : map->GetAllOneShotPerks()) {
        if (!group) continue;
        for (const auto& perk : group->consumables)
            if (perk && profile->IsUpgradeEquipped(group->effect, perk.get(), false)) AddPerkID(perk->swrveID);
    }
}

void AnalyticsSubmitter::TriggerPauseEvent(FrontendSendAnalyticsEvent::PauseEventType type, bool objectives) {
    state().pauseEventCalls.push_back({type, objectives});
}

std::vector<PauseEventCall>& AnalyticsSubmitter::PauseEventCalls() { return state().pauseEventCalls; }

namespace {
struct SwrveIDRefreshes {
    int dojo = 0;
    int items = 0;
};
SwrveIDRefreshes& swrve_id_refreshes() { return eng::engine_local<SwrveIDRefreshes>(); }
}  // namespace

void AnalyticsSubmitter::UpdateDojoSwrveIDs() { ++swrve_id_refreshes().dojo; }
void AnalyticsSubmitter::UpdateItemSwrveIDs() { ++swrve_id_refreshes().items; }
int& AnalyticsSubmitter::DojoSwrveIDUpdates() { return swrve_id_refreshes().dojo; }
int& AnalyticsSubmitter::ItemSwrveIDUpdates() { return swrve_id_refreshes().items; }

void AnalyticsSubmitter::ResetEverything() {
    SessionID().clear();
    PurchaseID() = 0;
    IAPPurchaseID() = 0;
    ConvertedGoldID() = 0;
    ConvertedCashID() = 0;
    TotalGameTimeSec() = 0;
    TotalMissionTimeSec() = 0;
    TotalEndlessModeTimeSec() = 0;
    StartTutorialActive() = true;
    NumTutorialLevelsStarted() = 0;
    PerksCollected().clear();
    EndlessNotificationPressed() = 0;
    EndlessDistrictPressed() = 0;
    EquippedPerkSwrveIDs().clear();
    EquippedTattooSwrveIDs().clear();
    AttackPowerSwrveID().clear();
    DefensePowerSwrveID().clear();
    EquippedGunSwrveID().clear();
    UKPriceSpent() = 0;
    ConvertedPlayer() = false;
    ConvertedPurchaseOffset() = -1;
    FacebookGender() = EFacebookGender::Unknown;
    ResetSessionCounters();
}

}  // namespace qs
