#pragma once
// The game's analytics submitter. Least form: the session, the collected perks and the running
// play-time totals, and a record of every event submitted (one record per engine).
#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analytics/attributes/facebook_gender.hpp"
#include "analytics/core/analytics_event.hpp"
#include "analytics/core/pause_event_type.hpp"
#include "analytics/core/purchase_stat_type.hpp"
#include "analytics/core/recording_analytics_provider.hpp"
#include "analytics/core/stat_tier.hpp"

namespace qs {

class CombatHealth;
class SwitchedModeAnalyticsEvent;

// A perk collected in a level, with the play time totals at that moment.
struct CollectedPerk {
    std::string perkId;
    std::chrono::seconds missionTime{0};
    std::chrono::seconds endlessModeTime{0};
};

class EndlessModeRedeemMysteryItemEvent {
public:
    static constexpr std::string_view Name = "EndlessModeRedeemMysteryItem";
    std::string sessionId;
    std::string itemId;
    int districtIndex = 0;  // the where-used values count from 1
    int towerIndex = 0;
    int floorIndex = 0;
    bool isEndless = false;
    std::chrono::seconds collectedMissionTime{0};
    std::chrono::seconds collectedEndlessTime{0};
    std::chrono::seconds redeemedMissionTime{0};
    std::chrono::seconds redeemedEndlessTime{0};

    RecordedAnalyticsEvent ToEvent() const;
};

// A call of AnalyticsSubmitter::TriggerPauseEvent, as made.
struct PauseEventCall {
    FrontendSendAnalyticsEvent::PauseEventType type = FrontendSendAnalyticsEvent::PauseEventType::StartPause;
    bool objectives = false;
};

class AnalyticsSubmitter {
public:
    static std::string& SessionID();
    static std::vector<CollectedPerk>& PerksCollected();
    static int64_t& TotalMissionTimeSec();
    static int64_t& TotalEndlessModeTimeSec();
    // Records the perk with the current time totals.
    static void SubmitPerkCollected(std::string_view perkId);
    // Forgets the first record of that perk; nothing when there is none.
    static void SubmitPerkRedeemed(std::string_view perkId);
    using StatTier = qs::StatTier;
    // Least form: the event goes to this engine's one recording provider, and its named events
    // join Submitted().
    static void Submit(const IAnalyticsEvent& event);
    static void Submit(RecordedAnalyticsEvent event);
    static void Submit(const SwitchedModeAnalyticsEvent& event);
    // Enemies killed in the level: an enemy's death counts one; the level manager resets the
    // count when a floor starts.
    static void OnEnemyDied(CombatHealth* health);
    static void ResetEnemiesKilled();
    static int& EnemiesKilled();
    static void Submit(const EndlessModeRedeemMysteryItemEvent& event) { Submit(event.ToEvent()); }
    // Every named event submitted in this engine, oldest first.
    static std::vector<RecordedAnalyticsEvent>& Submitted();

    // Real-money purchases: their count, and the purchase numbers last turned into gold and coins.
    static int& IAPPurchaseID();
    static int& ConvertedGoldID();
    static int& ConvertedCashID();
    // The running play-time total (mission and endless totals above).
    static int64_t& TotalGameTimeSec();
    // A floor's play starts (only counted: nothing an event or a stored value shows follows
    // from it); it ended after that many seconds of floor time, which join the mission total.
    static void SubmitPlaytimeStart();
    static void SubmitPlaytimeEnd(float floorSeconds);
    static int& PlaytimeStarts();
    // Campaign floors started; the campaign policy counts each floor start.
    static int& NumTutorialLevelsStarted();

    // The analytics ids of what the player has equipped.
    static std::vector<std::string>& EquippedPerkSwrveIDs();
    static std::vector<std::string>& EquippedTattooSwrveIDs();
    static std::string& AttackPowerSwrveID();
    static std::string& DefensePowerSwrveID();
    // The equipped gun's analytics id (its upgrade level's, when it has one).
    static std::string& EquippedGunSwrveID();
    static void ClearPerkIDs() { EquippedPerkSwrveIDs().clear(); }
    // An empty id is not added.
    static void AddPerkID(std::string_view id);
    // The one-shot perks of the map data that the profile has equipped; nothing without the
    // profile or the map data.
    static void UpdatePerkSwrveIDs();
    // The dojo items' and the equipped items' ids. Least form: each call is counted, the ids
    // waiting for the dojo and the item analytics.
    static void UpdateDojoSwrveIDs();
    static void UpdateItemSwrveIDs();
    static int& DojoSwrveIDUpdates();
    static int& ItemSwrveIDUpdates();
    // Set while the opening tutorial is being measured.
    static bool& StartTutorialActive();
    // Clears StartTutorialActive once 600 s of missions are played and the latest completed
    // level lies beyond the first tower of the first district.
    static void CheckTutorialComplete();

    // In-game purchases: their running number, and the report of one. Least form: a revive,
    // ammunition, a weapon level and a value pack send their item events (a weapon also its
    // kind's), and those and a pattern or attachment the any-purchase event; other kinds send
    // nothing.
    static int& PurchaseID();
    static void SubmitAnyPurchase(PurchaseStatType statType, std::string_view itemSwrveId, int inventoryCount,
                                  bool isCoins, int currencySpent, OriginType originType, bool isPerk);

    // The pause menu's and the objectives panel's statistics. Least form: the call is recorded,
    // oldest first; the statistics and their events wait for the pause-menu analytics.
    static void TriggerPauseEvent(FrontendSendAnalyticsEvent::PauseEventType type, bool objectives);
    static std::vector<PauseEventCall>& PauseEventCalls();

    // Play time of all earlier runs, and the play times at which the endless-mode notification
    // and the endless district were first pressed (0 until then).
    static float& TotalPlayTimeSec();
    static float& EndlessNotificationPressed();
    static float& EndlessDistrictPressed();
    static void SubmitEndlessNotificationPressed(float playTime) { EndlessNotificationPressed() = playTime; }
    static void SubmitEndlessDistrictPressed(float playTime) { EndlessDistrictPressed() = playTime; }

    // The debug reset of the options screen: every counter, id and time total back to its start.
    static void ResetEverything();

    // Currency bought with real money, worth ukPrice: adds it to the real-money total; the first
    // purchase of an install (a flag in the preferences) marks the player converted from the
    // in-game purchase counter on.
    static void SubmitGoldBought(float ukPrice);
    static float& UKPriceSpent();
    static bool& ConvertedPlayer();
    static int& ConvertedPurchaseOffset();

    // A pattern or an attachment bought for the gun of that analytics id: the any-purchase
    // event, then the gun-upgrade item event and the kind's event.
    static void SubmitGunUpgradePurchase(std::string_view gunSwrveID, PurchaseStatType statType,
                                         std::string_view itemSwrveId, int inventoryCount, bool isCoins,
                                         int currencySpent, OriginType originType);

    // The social profile's gender: "male" and "female" in any case, anything else Unknown.
    using EFacebookGender = qs::FacebookGender::EFacebookGender;
    static EFacebookGender& FacebookGender();
    static void SubmitFacebookGender(std::string_view gender);
};

}  // namespace qs
