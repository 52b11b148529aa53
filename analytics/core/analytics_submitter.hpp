#pragma once
// The game's analytics submitter. Least form: the session, the collected perks and the running
// play-time totals, and a record of every event submitted (one record per engine).
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analytics/attributes/facebook_gender.hpp"
#include "analytics/core/analytics_event.hpp"
#include "analytics/core/pause_event_type.hpp"
#include "analytics/core/persistent_storage_proxy.hpp"
#include "analytics/core/purchase_stat_type.hpp"
#include "analytics/core/recording_analytics_provider.hpp"
#include "analytics/core/stat_tier.hpp"
#include "engine/world/world.hpp"

namespace qs {

class CombatHealth;

// A perk collected in a level, with the play time totals at that moment.
struct CollectedPerk {
    std::string perkId;
    std::chrono::seconds missionTime{0};
    std::chrono::seconds endlessModeTime{0};
};

// A call of AnalyticsSubmitter::TriggerPauseEvent, as made.
struct PauseEventCall {
    FrontendSendAnalyticsEvent::PauseEventType type = FrontendSendAnalyticsEvent::PauseEventType::StartPause;
    bool objectives = false;
};

class AnalyticsSubmitter : public eng::Behaviour {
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
    // Enemies killed in the level: an enemy's death counts one; the level manager resets the
    // count when a floor starts.
    static void OnEnemyDied(CombatHealth* health);
    static void ResetEnemiesKilled();
    static int& EnemiesKilled();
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

    // ---- The hub: its providers, its session and the saved counters ----------------------
    using IPersistentStorageProxy = qs::IPersistentStorageProxy;
    using IDateTimeProxy = qs::IDateTimeProxy;
    using PerkPurchaseTime = qs::PerkPurchaseTime;
    using SolutionProviders = std::vector<std::unique_ptr<IAnalyticsSolutionProvider>>;
    using ProviderFactory = std::function<std::unique_ptr<IAnalyticsSolutionProvider>()>;
    using AnalyticsSolutionProviderPredicate = std::function<bool(const IAnalyticsSolutionProvider&)>;

    // The registered hub, made on a "_singleton_AnalyticsSubmitter" object (found or created)
    // when there is none; null when the engine has no world to make it in.
    static AnalyticsSubmitter* Instance();
    // Whether a hub is registered; never makes one.
    static bool AnalyticsSubmitterExists();
    // Each new provider list holds, after the build's provider, one provider from each factory,
    // in the order added (this engine only).
    static void AddDefaultProviderFactory(ProviderFactory factory);

    // Takes the three (any may be missing: defaults are made) and subscribes the session start
    // to the catalogue's loaded notice when the level manager answers. The default storage
    // needs the engine's preferences; without them the hub keeps its counters in memory only.
    void Setup(std::optional<SolutionProviders> providers = std::nullopt,
               std::unique_ptr<IPersistentStorageProxy> storage = nullptr,
               std::unique_ptr<IDateTimeProxy> clock = nullptr);
    SolutionProviders CreateSolutionProviders() const;
    // Stores this start, and on the first start of an install the first start too.
    void Init();
    void StartSession();
    void EndSession();
    // Each accepted provider's own text of the event, as a JSON array; "[]" without a session.
    static std::string GetNamedEventJson(const AnalyticsEvent& event,
                                         const AnalyticsSolutionProviderPredicate& predicate = {});
    // A session has started in this process (never cleared within it).
    static bool HasSessionStarted();
    // Providers exist and a session has started: submitted events reach the providers.
    static bool SessionActive();
    // The session number as read at the first session start of the process.
    static int SessionNumber();
    // The first start of the install, read at session start.
    static eng::DateTime& FirstPlayTime();
    IPersistentStorageProxy* PersistentStorage() const { return persistentStorage_.get(); }
    IDateTimeProxy* DateTimeProxyInstance() const { return dateTimeProxy_.get(); }
    const std::optional<SolutionProviders>& Providers() const { return solutionProviders_; }

    void on_create() override;
    void on_pause(bool paused) override;
    void on_quit() override;
    void on_destroy() override;

private:
    void InitSession();
    void ReadCounters();
    void StoreCounters();
    void SubscribeSessionStart();
    void UnsubscribeSessionStart();
    static void SubmitToProviders(const IAnalyticsEvent& event);
    static void SubmitRecordToProviders(const RecordedAnalyticsEvent& record);
    // The part of a second the whole-second mission total has not taken yet.
    static double& MissionTimeCarry();
    // The debug reset's part for the session: the number and first start forgotten, then the
    // start stored and the counters with it.
    static void ResetSessionCounters();

    std::optional<SolutionProviders> solutionProviders_;
    std::unique_ptr<IPersistentStorageProxy> persistentStorage_;
    std::unique_ptr<IDateTimeProxy> dateTimeProxy_;
};

}  // namespace qs
