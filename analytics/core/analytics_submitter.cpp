/*
 * Keeps the running analytics counters of one engine and turns pause-menu activity into events.
 * Game code reports kills, floor times, perks and pauses through the static methods, which change
 * one shared State; most accessors return references into it, so the session code restores and
 * saves the same values that are counted here. Floor times feed the mission total, which stamps
 * collected perks and helps decide when the tutorial phase ends. That phase gates the pause
 * events, and finished events go to the providers of the active session.
 */
#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/pause_menu_events.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "catalogue/customisation_map_data.hpp"
#include "profile/customisation_player.hpp"

#include "analytics/attributes/time_span.hpp"
#include "engine/world/engine.hpp"
#include "levels/level_manager.hpp"

namespace qs {

namespace {
// The session end saves the mission and endless totals, the press times, the purchase numbers, the
// tutorial values and the collected perks. Kills, play starts, equipment ids and the pause
// statistics are not saved there and last only as long as this state.
struct State {
    std::vector<PerkPurchaseTime> collected;
    float missionSec = 0;
    float endlessSec = 0;
    // Not written back as it stands: the session end computes the new total from the first stored
    // value and the process's running time.
    float playSec = 0;
    float notificationPressed = 0;
    float districtPressed = 0;
    int iapPurchaseId = 0;
    int convertedGoldId = 0;
    int convertedCashId = 0;
    bool startTutorialActive = false;
    int enemiesKilled = 0;
    int playtimeStarts = 0;
    int numTutorialLevelsStarted = 0;
    std::vector<std::string> perkIds;
    std::vector<std::string> tattooIds;
    std::string attackPowerId;
    std::string defensePowerId;
    std::string equippedGunId;
    // The pause menu's statistics of the current level.
    float pauseStartTime = 0;
    int pauseCount = 0;
    std::array<int, 3> infoCount{};
};
State& state() { return eng::engine_local<State>(); }

float RealSecondsSinceStartup() {
    const eng::Engine* engine = eng::Engine::current_or_null();
    return engine ? engine->clock().real_time_since_startup() : 0.0f;
}

// The level just played, as the pause events name it: its indices counted from 1, and whether
// the last completed level was an endless one.
AnalyticsAttributes::FloorId JustPlayedFloor() {
    const LevelManager* levels = LevelManager::InstanceIfExists();
    const std::optional<CurrentLevelData> justPlayed = levels ? levels->justPlayedLevel() : std::nullopt;
    const std::optional<CurrentLevelData> completed = levels ? levels->LastCompletedLevel() : std::nullopt;
    // Without a just-played level the -1 indices become 0 below, while a real index of 0 becomes
    // 1.
    const CurrentLevelData played = justPlayed.value_or(CurrentLevelData(-1, -1, -1));
    return AnalyticsAttributes::FloorId(played.DistrictIndex + 1, played.TowerIndex + 1, played.FloorIndex + 1,
                                        completed && completed->IsEndless);
}

float FloorSeconds() {
    LevelManager* levels = LevelManager::InstanceIfExists();
    return levels ? levels->LevelTime().ElapsedFloatTime() : 0.0f;
}
}  // namespace

std::vector<PerkPurchaseTime>& AnalyticsSubmitter::PerksCollected() { return state().collected; }
float& AnalyticsSubmitter::TotalMissionTimeSec() { return state().missionSec; }
float& AnalyticsSubmitter::TotalEndlessModeTimeSec() { return state().endlessSec; }
float& AnalyticsSubmitter::TotalPlayTimeSec() { return state().playSec; }
float& AnalyticsSubmitter::EndlessNotificationPressed() { return state().notificationPressed; }
float& AnalyticsSubmitter::EndlessDistrictPressed() { return state().districtPressed; }

void AnalyticsSubmitter::SubmitPerkCollected(std::string_view perkId) {
    State& s = state();
    // The totals are copied, so later play does not change a record. Collecting a perk twice gives
    // two records.
    s.collected.push_back({std::string(perkId), s.missionSec, s.endlessSec});
}

void AnalyticsSubmitter::SubmitPerkRedeemed(std::string_view perkId) {
    std::vector<PerkPurchaseTime>& collected = state().collected;
    auto it =
        std::find_if(collected.begin(), collected.end(), [&](const PerkPurchaseTime& p) { return p.perkId == perkId; });
    // One record goes at a time: with the perk recorded at 100 s and again at 250 s, the 250 s
    // record stays.
    if (it != collected.end()) collected.erase(it);
}

void AnalyticsSubmitter::Submit(const IAnalyticsEvent& event) { SubmitToProviders(event); }

// The health argument is not looked at, so a second call for the same enemy counts again.
void AnalyticsSubmitter::OnEnemyDied(CombatHealth*) { ++state().enemiesKilled; }
void AnalyticsSubmitter::ResetEnemiesKilled() { state().enemiesKilled = 0; }
int& AnalyticsSubmitter::EnemiesKilled() { return state().enemiesKilled; }

int& AnalyticsSubmitter::IAPPurchaseID() { return state().iapPurchaseId; }
int& AnalyticsSubmitter::ConvertedGoldID() { return state().convertedGoldId; }
int& AnalyticsSubmitter::ConvertedCashID() { return state().convertedCashId; }
bool& AnalyticsSubmitter::StartTutorialActive() { return state().startTutorialActive; }

void AnalyticsSubmitter::CheckTutorialComplete() {
    State& s = state();
    if (!s.startTutorialActive || s.missionSec < 600) return;
    LevelManager* manager = LevelManager::InstanceIfExists();
    auto latest = manager ? manager->LatestCompletedLevel() : std::nullopt;
    // District 0 with tower 0 keeps the phase open; district 0 with tower 1, or district 1 with
    // tower 0, ends it. Getting past this line also proves that manager is not null, which the
    // store step below relies on.
    if (!latest || (latest->DistrictIndex <= 0 && latest->TowerIndex <= 0)) return;
    s.startTutorialActive = false;
    // Session ends store the replay counts only during the phase, so its last counts go now.
    if (AnalyticsSubmitterExists())
        if (IPersistentStorageProxy* store = Instance()->PersistentStorage())
            store->FloorReplayCount(manager->GetReplayFloor());
}

void AnalyticsSubmitter::SubmitPlaytimeStart() { ++state().playtimeStarts; }

// A floor timer never runs backwards; anything else is not time played.
void AnalyticsSubmitter::SubmitPlaytimeEnd(float floorSeconds) {
    // A single NaN or infinite time would spoil the running total for good, and that total is
    // saved.
    if (std::isfinite(floorSeconds) && floorSeconds > 0) state().missionSec += floorSeconds;
}

void AnalyticsSubmitter::SubmitEndlessModeEnd(float seconds) {
    if (std::isfinite(seconds) && seconds > 0) state().endlessSec += seconds;
}
int& AnalyticsSubmitter::PlaytimeStarts() { return state().playtimeStarts; }
int& AnalyticsSubmitter::NumTutorialLevelsStarted() { return state().numTutorialLevelsStarted; }
std::vector<std::string>& AnalyticsSubmitter::EquippedPerkSwrveIDs() { return state().perkIds; }
std::vector<std::string>& AnalyticsSubmitter::EquippedTattooSwrveIDs() { return state().tattooIds; }
std::string& AnalyticsSubmitter::AttackPowerSwrveID() { return state().attackPowerId; }
std::string& AnalyticsSubmitter::DefensePowerSwrveID() { return state().defensePowerId; }
std::string& AnalyticsSubmitter::EquippedGunSwrveID() { return state().equippedGunId; }

void AnalyticsSubmitter::TriggerPauseEvent(FrontendSendAnalyticsEvent::PauseEventType type, bool objectives) {
    using Kind = FrontendSendAnalyticsEvent::PauseEventType;
    namespace A = AnalyticsAttributes;
    State& s = state();
    switch (type) {
        case Kind::StartPause:
            // The objectives panel restarts the clock and the click counts below but leaves the
            // pause number alone.
            if (!objectives) ++s.pauseCount;
            s.pauseStartTime = RealSecondsSinceStartup();
            s.infoCount = {};
            return;
        case Kind::ObjInfo1: ++s.infoCount[0]; return;
        case Kind::ObjInfo2: ++s.infoCount[1]; return;
        case Kind::ObjInfo3: ++s.infoCount[2]; return;
        default: break;
    }
    // Opened at 100 s and closed at 112.5 s of real time gives 12.5 s viewed.
    const float viewed = RealSecondsSinceStartup() - s.pauseStartTime;
    // Outside the tutorial phase a close sends nothing, though openings and clicks are still
    // counted.
    if (!s.startTutorialActive) return;
    const PauseAnalyticsValues values{
        A::SessionID::CurrentID(),
        JustPlayedFloor(),
        A::TimeViewed(TimeSpanFromSeconds(viewed)),
        {A::NumInfoClicks(s.infoCount[0], 1), A::NumInfoClicks(s.infoCount[1], 2), A::NumInfoClicks(s.infoCount[2], 3)},
        A::CumulativeGameTime::CurrentCumulativeTime(),
        A::CumulativeMissionTime::CurrentCumulativeTime(),
        A::CumulativeEndlessModeTime::CurrentCumulativeTime()};
    if (objectives)
        Submit(ObjectivesMenuAnalyticsEvent(values));
    else
        Submit(PauseMenuAnalyticsEvent(values, A::PauseMenuExitOption(type),
                                       A::TimeInLevel(TimeSpanFromSeconds(FloorSeconds())),
                                       A::PauseCount(s.pauseCount)));
    // Checked after the submit because it can end the phase; the close that ends it is still
    // reported.
    CheckTutorialComplete();
}

int& AnalyticsSubmitter::PauseCount() { return state().pauseCount; }
int AnalyticsSubmitter::InfoCount(int index) {
    // Objectives count from 1 and the array from 0, so objective 3 reads slot 2. Other numbers
    // give 0 instead of reading outside the array.
    return index >= 1 && index <= 3 ? state().infoCount[size_t(index - 1)] : 0;
}

void AnalyticsSubmitter::ResetEverything() {
    SessionID() = 0;
    PurchaseID() = 0;
    IAPPurchaseID() = 0;
    ConvertedGoldID() = 0;
    ConvertedCashID() = 0;
    TotalPlayTimeSec() = 0;
    TotalMissionTimeSec() = 0;
    TotalEndlessModeTimeSec() = 0;
    // Reopens the tutorial phase, so closing a pause reports events again.
    StartTutorialActive() = true;
    NumTutorialLevelsStarted() = 0;
    PerksCollected().clear();
    EndlessNotificationPressed() = 0;
    EndlessDistrictPressed() = 0;
    EquippedPerkSwrveIDs().clear();
    ClearItemIDs();
    EquippedTattooSwrveIDs().clear();
    AttackPowerSwrveID().clear();
    DefensePowerSwrveID().clear();
    EquippedGunSwrveID().clear();
    UKPriceSpent() = 0;
    ConvertedPlayer() = false;
    ConvertedPurchaseOffset() = -1;
    FacebookGender() = EFacebookGender::Unknown;
    // Has to stay last: with a hub registered it writes the counters to storage, so they must
    // already hold their reset values.
    ResetSessionCounters();
}

}  // namespace qs
