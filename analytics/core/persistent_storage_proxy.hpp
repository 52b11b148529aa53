#pragma once
// The analytics hub's saved counters and its clock, behind interfaces the hub can be given
// other implementations of, and the default implementations over the engine's preferences and
// clocks. The hub names the interfaces as its own nested types.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/attributes/analytics_attributes.hpp"
#include "engine/time/wall_clock.hpp"

namespace eng {
class Culture;
class Engine;
class Prefs;
}  // namespace eng

namespace qs {

// A perk found and not yet redeemed, with the mission and endless totals (seconds) when it was
// found.
struct PerkPurchaseTime {
    std::string perkId;
    float missionTime = 0;
    float endlessModeTime = 0;

    bool operator==(const PerkPurchaseTime&) const = default;
};

// Each counter is read by its name and written by the same name with a value.
class IPersistentStorageProxy {
public:
    using EFacebookGender = AnalyticsAttributes::FacebookGender::EFacebookGender;

    virtual ~IPersistentStorageProxy() = default;

    virtual int SessionID() = 0;
    virtual void SessionID(int value) = 0;
    virtual bool SessionStarted() = 0;
    virtual void SessionStarted(bool value) = 0;
    virtual int PurchaseID() = 0;
    virtual void PurchaseID(int value) = 0;
    virtual int IAPPurchaseID() = 0;
    virtual void IAPPurchaseID(int value) = 0;
    virtual int ConvertedGoldID() = 0;
    virtual void ConvertedGoldID(int value) = 0;
    virtual int ConvertedCashID() = 0;
    virtual void ConvertedCashID(int value) = 0;
    virtual int ConvertedPurchaseOffset() = 0;
    virtual void ConvertedPurchaseOffset(int value) = 0;
    virtual int LastCompletedDistrict() = 0;
    virtual void LastCompletedDistrict(int value) = 0;
    virtual int LastCompletedTower() = 0;
    virtual void LastCompletedTower(int value) = 0;
    virtual int LastCompletedFloor() = 0;
    virtual void LastCompletedFloor(int value) = 0;
    virtual int LatestCompletedDistrict() = 0;
    virtual void LatestCompletedDistrict(int value) = 0;
    virtual int LatestCompletedTower() = 0;
    virtual void LatestCompletedTower(int value) = 0;
    virtual int LatestCompletedFloor() = 0;
    virtual void LatestCompletedFloor(int value) = 0;
    virtual eng::DateTime LastStartTimeUtc() = 0;
    virtual void LastStartTimeUtc(eng::DateTime value) = 0;
    virtual bool SetFirstTime() = 0;
    virtual void SetFirstTime(bool value) = 0;
    virtual eng::DateTime FirstStartTimeUtc() = 0;
    virtual void FirstStartTimeUtc(eng::DateTime value) = 0;
    virtual float TotalPlayTimeSec() = 0;
    virtual void TotalPlayTimeSec(float value) = 0;
    virtual float TotalMissionTimeSec() = 0;
    virtual void TotalMissionTimeSec(float value) = 0;
    virtual float TotalEndlessModeTimeSec() = 0;
    virtual void TotalEndlessModeTimeSec(float value) = 0;
    virtual bool HasBoughtCashOrGold() = 0;
    virtual void HasBoughtCashOrGold(bool value) = 0;
    virtual float UKpriceSpent() = 0;
    virtual void UKpriceSpent(float value) = 0;
    virtual EFacebookGender FacebookGender() = 0;
    virtual void FacebookGender(EFacebookGender value) = 0;
    virtual bool StartTutorialActive() = 0;
    virtual void StartTutorialActive(bool value) = 0;
    virtual int NumTutorialLevelsStarted() = 0;
    virtual void NumTutorialLevelsStarted(int value) = 0;
    virtual std::string FloorReplayCount() = 0;
    virtual void FloorReplayCount(std::string_view value) = 0;
    virtual std::vector<PerkPurchaseTime> CollectedPerks() = 0;
    // A missing list is stored as the empty one.
    virtual void CollectedPerks(const std::vector<PerkPurchaseTime>* value) = 0;
    virtual float EndlessNotificationPressed() = 0;
    virtual void EndlessNotificationPressed(float value) = 0;
    virtual float EndlessDistrictPressed() = 0;
    virtual void EndlessDistrictPressed(float value) = 0;
};

class IDateTimeProxy {
public:
    virtual ~IDateTimeProxy() = default;
    // Real time since start-up, unaffected by time scaling, in whole seconds.
    virtual int32_t SecondsSinceStartup() = 0;
    virtual eng::DateTime Now() = 0;
    virtual eng::DateTime UtcNow() = 0;
};

// The counters in the engine's preferences under the "analytics_*" keys. A stored value that
// does not read (another version wrote it, the store was damaged) gives that key's default with
// one warning naming the key, and nothing else is lost. The six purchase and session numbers
// are read once per object: later reads give the first value even after a write, which the hub
// relies on when it stores the next session number.
class PersistentStorageProxy final : public IPersistentStorageProxy {
public:
    // `culture` is the device culture collected-perk times written by older versions may be in;
    // the current one when none is given.
    explicit PersistentStorageProxy(eng::Prefs& prefs, const eng::Culture* culture = nullptr);

    int SessionID() override { return Cached(sessionId_, "analytics_sessionId", 1); }
    void SessionID(int value) override;
    bool SessionStarted() override;
    void SessionStarted(bool value) override;
    int PurchaseID() override { return Cached(purchaseId_, "analytics_purchaseId", 0); }
    void PurchaseID(int value) override;
    int IAPPurchaseID() override { return Cached(iapPurchaseId_, "analytics_iapPurchaseId", 0); }
    void IAPPurchaseID(int value) override;
    int ConvertedGoldID() override { return Cached(convertedGoldId_, "analytics_convertedGoldId", 0); }
    void ConvertedGoldID(int value) override;
    int ConvertedCashID() override { return Cached(convertedCashId_, "analytics_convertedCashId", 0); }
    void ConvertedCashID(int value) override;
    int ConvertedPurchaseOffset() override {
        return Cached(convertedPurchaseOffset_, "analytics_convertedPurchaseOffset", -1);
    }
    void ConvertedPurchaseOffset(int value) override;
    int LastCompletedDistrict() override;
    void LastCompletedDistrict(int value) override;
    int LastCompletedTower() override;
    void LastCompletedTower(int value) override;
    int LastCompletedFloor() override;
    void LastCompletedFloor(int value) override;
    int LatestCompletedDistrict() override;
    void LatestCompletedDistrict(int value) override;
    int LatestCompletedTower() override;
    void LatestCompletedTower(int value) override;
    int LatestCompletedFloor() override;
    void LatestCompletedFloor(int value) override;
    eng::DateTime LastStartTimeUtc() override;
    void LastStartTimeUtc(eng::DateTime value) override;
    bool SetFirstTime() override;
    void SetFirstTime(bool value) override;
    eng::DateTime FirstStartTimeUtc() override;
    void FirstStartTimeUtc(eng::DateTime value) override;
    float TotalPlayTimeSec() override;
    void TotalPlayTimeSec(float value) override;
    float TotalMissionTimeSec() override;
    void TotalMissionTimeSec(float value) override;
    float TotalEndlessModeTimeSec() override;
    void TotalEndlessModeTimeSec(float value) override;
    bool HasBoughtCashOrGold() override;
    void HasBoughtCashOrGold(bool value) override;
    float UKpriceSpent() override;
    void UKpriceSpent(float value) override;
    EFacebookGender FacebookGender() override;
    void FacebookGender(EFacebookGender value) override;
    bool StartTutorialActive() override;
    void StartTutorialActive(bool value) override;
    int NumTutorialLevelsStarted() override;
    void NumTutorialLevelsStarted(int value) override;
    std::string FloorReplayCount() override;
    void FloorReplayCount(std::string_view value) override;
    std::vector<PerkPurchaseTime> CollectedPerks() override;
    void CollectedPerks(const std::vector<PerkPurchaseTime>* value) override;
    float EndlessNotificationPressed() override;
    void EndlessNotificationPressed(float value) override;
    float EndlessDistrictPressed() override;
    void EndlessDistrictPressed(float value) override;

    // The text forms, for the store and for anything checking them. Each reader gives none for a
    // text that does not read.
    //
    // Collected perks: the count, "|", then per record its id, mission time and endless time,
    // each followed by "|". Times are written in the invariant culture, exactly enough to read
    // back the same float; read in the invariant culture, then in `culture`. A count larger
    // than the pieces present is refused before anything is reserved for it.
    static std::optional<std::vector<PerkPurchaseTime>> ReadCollectedPerks(std::string_view text,
                                                                           const eng::Culture& culture);
    static std::string WriteCollectedPerks(const std::vector<PerkPurchaseTime>* perks);
    // A moment as its tick count in decimal; "" and "0" are the smallest moment. Read moments
    // are marked UTC.
    static std::optional<eng::DateTime> ReadTicks(std::string_view text);
    static std::string WriteTicks(eng::DateTime value);
    // The value name, matched exactly.
    static std::optional<EFacebookGender> ReadGender(std::string_view text) {
        return AnalyticsAttributes::FacebookGender::FromName(text);
    }

private:
    struct CachedInt {
        int value = 0;
        bool read = false;
    };
    int Cached(CachedInt& cache, std::string_view key, int fallback);
    int ReadInt(std::string_view key, int fallback);
    float ReadFloat(std::string_view key, float fallback);
    bool ReadFlag(std::string_view key, bool fallback);
    eng::DateTime ReadTime(std::string_view key);
    void WriteInt(std::string_view key, int value);
    void WriteFloat(std::string_view key, float value);

    eng::Prefs& prefs_;
    const eng::Culture* culture_;
    CachedInt sessionId_;
    CachedInt purchaseId_;
    CachedInt iapPurchaseId_;
    CachedInt convertedGoldId_;
    CachedInt convertedCashId_;
    CachedInt convertedPurchaseOffset_;
};

// The engine's real time since start-up and its wall clock.
class DateTimeProxy final : public IDateTimeProxy {
public:
    explicit DateTimeProxy(eng::Engine& engine) : engine_(engine) {}
    int32_t SecondsSinceStartup() override;
    eng::DateTime Now() override;
    eng::DateTime UtcNow() override;

private:
    eng::Engine& engine_;
};

}  // namespace qs
