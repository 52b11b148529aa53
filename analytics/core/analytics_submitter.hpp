#pragma once
// The game's analytics submitter: the session, its providers, and the counters every event
// builder copies (one copy per engine).
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analytics/attributes/analytics_attributes.hpp"
#include "analytics/core/analytics_event.hpp"
#include "analytics/core/pause_event_type.hpp"
#include "analytics/core/persistent_storage_proxy.hpp"
#include "analytics/core/purchase_stat_type.hpp"
#include "analytics/core/recording_analytics_provider.hpp"
#include "analytics/core/stat_tier.hpp"
#include "engine/world/world.hpp"

namespace qs {

class CombatHealth;

class AnalyticsSubmitter : public eng::Behaviour {
public:
    // The kinds of in-game purchase; their names are part of the purchase events' names.
    using PurchaseStatType = qs::PurchaseStatType;
    // The session number as read at the first session start of the process.
    static int& SessionID();
    static std::vector<qs::PerkPurchaseTime>& PerksCollected();
    static float& TotalMissionTimeSec();
    static float& TotalEndlessModeTimeSec();
    // Records the perk with the current time totals.
    static void SubmitPerkCollected(std::string_view perkId);
    // Forgets the first record of that perk; nothing when there is none.
    static void SubmitPerkRedeemed(std::string_view perkId);
    using StatTier = qs::StatTier;
    // To each provider in list order while the session is active; dropped otherwise.
    static void Submit(const IAnalyticsEvent& event);
    // Enemies killed in the level: an enemy's death counts one; the level manager resets the
    // count when a floor starts.
    static void OnEnemyDied(CombatHealth* health);
    static void ResetEnemiesKilled();
    static int& EnemiesKilled();

    // Real-money purchases: their count, and the purchase numbers last turned into gold and coins.
    static int& IAPPurchaseID();
    static int& ConvertedGoldID();
    static int& ConvertedCashID();
    // A floor's play starts (only counted: nothing an event or a stored value shows follows
    // from it); it ended after that many seconds of floor time, which join the mission total.
    static void SubmitPlaytimeStart();
    // Kept for their callers; nothing an event or a stored value shows follows from them.
    static void SubmitEndlessModeStart() {}
    static void SubmitStartedLevel(int /*district*/, int /*tower*/, int /*floor*/) {}
    static void SubmitWaveStarted() {}
    static void SubmitWaveCompleted() {}
    static void SubmitCharacterLevelledUp(int /*level*/) {}
    static void SubmitLevelCompleted() {}
    static void SubmitGoldEarned(int /*amount*/) {}
    static void OnBoughtCashOrGoldForFirstTime() {}
    static void SubmitPlaytimeEnd(float floorSeconds);
    // An endless run ended after that many seconds, which join the endless total.
    static void SubmitEndlessModeEnd(float seconds);
    static int& PlaytimeStarts();
    // Campaign floors started; the campaign policy counts each floor start.
    static int& NumTutorialLevelsStarted();

    // The analytics ids of what the player has equipped: everything worn, wielded and
    // permanently equipped; tattoos; vests (as "3x" and the id); the one-shot perks; the gun (its
    // upgrade level's, when it has one); the dojo's attack and defence items.
    static std::vector<std::string>& EquippedItemSwrveIDs();
    static std::vector<std::string>& EquippedTattooSwrveIDs();
    static std::vector<std::string>& EquippedClothingSwrveIDs();
    static std::vector<std::string>& EquippedPerkSwrveIDs();
    static std::string& EquippedGunSwrveID();
    static std::string& AttackPowerSwrveID();
    static std::string& DefensePowerSwrveID();
    // Empties the item, tattoo and clothing lists and the gun id.
    static void ClearItemIDs();
    static void ClearPerkIDs() { EquippedPerkSwrveIDs().clear(); }
    // An empty id is never added.
    static void AddItemID(std::string_view id);
    static void SetGunID(std::string_view id) { EquippedGunSwrveID() = std::string(id); }
    static void AddTattooID(std::string_view id);
    static void AddClothingID(std::string_view id);
    static void AddPerkID(std::string_view id);
    // Rebuild the ids from the profile and the catalogue (perks: the map data) before a level
    // loads. Each does nothing without an active session or without what it reads.
    static void UpdateItemSwrveIDs();
    static void UpdatePerkSwrveIDs();
    static void UpdateDojoSwrveIDs();
    // Set while the opening tutorial is being measured.
    static bool& StartTutorialActive();
    // Clears StartTutorialActive once 600 s of missions are played and the latest completed
    // level lies beyond the first tower of the first district.
    static void CheckTutorialComplete();

    // In-game purchases: their running number, and the report of one by kind: the item's event,
    // the kind's event, "game_purchase.Item_Any", and for a player who has paid real money the
    // converted purchase's event.
    static int& PurchaseID();
    static void SubmitAnyPurchase(PurchaseStatType statType, std::string_view itemSwrveId, int inventoryCount,
                                  bool isCoins, int currencySpent, OriginType originType, bool isPerk);

    // The pause menu's and the objectives panel's statistics: StartPause opens a pause (counted
    // unless it is the objectives panel's), ObjInfo1-3 count clicks on an objective's
    // information, any other kind closes it and, in the tutorial phase, reports it.
    static void TriggerPauseEvent(FrontendSendAnalyticsEvent::PauseEventType type, bool objectives);
    // Pauses counted in the current level; the level collector starts each level at 0.
    static int& PauseCount();
    static void ResetPauseCounters() { PauseCount() = 0; }
    // Clicks on the information of objective 1-3 in the current pause.
    static int InfoCount(int index);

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
    static void SubmitCashBought(float ukPrice);
    static float& UKPriceSpent();
    static bool& ConvertedPlayer();
    static int& ConvertedPurchaseOffset();

    // A pattern or an attachment bought for the gun of that analytics id: the any-purchase
    // event, then the gun-upgrade item event and the kind's event.
    static void SubmitGunUpgradePurchase(std::string_view gunSwrveID, PurchaseStatType statType,
                                         std::string_view itemSwrveId, int inventoryCount, bool isCoins,
                                         int currencySpent, OriginType originType);

    // The social profile's gender: "male" and "female" in any case, anything else Unknown.
    using EFacebookGender = AnalyticsAttributes::FacebookGender::EFacebookGender;
    static EFacebookGender& FacebookGender();
    static void SubmitFacebookGender(std::string_view gender);

    // ---- The hub: its providers, its session and the saved counters ----------------------
    using IPersistentStorageProxy = qs::IPersistentStorageProxy;
    using IDateTimeProxy = qs::IDateTimeProxy;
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
    // The debug reset's part for the session: the number and first start forgotten, then the
    // start stored and the counters with it.
    static void ResetSessionCounters();

    std::optional<SolutionProviders> solutionProviders_;
    std::unique_ptr<IPersistentStorageProxy> persistentStorage_;
    std::unique_ptr<IDateTimeProxy> dateTimeProxy_;
};

}  // namespace qs
