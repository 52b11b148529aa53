#pragma once
// The test half of an authored message rule: what happened at each trigger pass sets its truth,
// floor completions count how long it has held and how long it must still wait after firing. The
// factory turns a designer's condition name and trigger text into one, or into none (the rule is
// then dropped).
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace qs {

class IGMCondition {
public:
    // The names are part of the saved message state; keep them.
    enum class TriggerPoint : int {
        FloorComplete = 0,
        TowerEntry = 1,
        DistrictEntry = 2,
        CityEntry = 3,
        MainMenuEntry = 4,
        GearsMenuEntry = 5,
        WeaponsMenuEntry = 6,
        DojoMenuEntry = 7,
        SuppliesMenuEntry = 8,
        ShopExit = 9,
        PowerSkillPurchase = 10,
        Invalid = 11,
        EndlessComplete = 12,
    };

    virtual ~IGMCondition() = default;

    int floorsItHasBeenTrue = 0;
    int waitingDownTime = -1;
    bool hasFiredOnce = false;
    bool conditionIsTrue = false;

    int EventPriority = 0;
    int FloorFrequency = 0;
    int FloorDowntime = 0;
    bool FiresOnceOnly = false;
    TriggerPoint MyTriggerPoint = TriggerPoint::Invalid;

    // Notifications: a class answers those it has a test for; the rest leave it false (and the
    // floor completion also resets its count of floors true).
    virtual void OnFloorComplete() { BaseDoFloorUpdate(false); }
    virtual void OnTowerEntry(int /*districtID*/, int /*towerID*/) { BaseDoTowerEntryUpdate(false); }
    virtual void OnDistrictEntry(int /*districtID*/) { BaseDoDistrictEntryUpdate(false); }
    virtual void OnCityEntry() { BaseDoCityEntryUpdate(false); }
    virtual void OnMainMenuEntry() { BaseDoMainMenuEntryUpdate(false); }
    virtual void OnGearsMenuEntry() { BaseDoGearsMenuEntryUpdate(false); }
    virtual void OnWeaponsMenuEntry() { BaseDoWeaponsMenuEntryUpdate(false); }
    virtual void OnDojoMenuEntry() { BaseDoDojoMenuEntryUpdate(false); }
    virtual void OnSuppliesMenuEntry() { BaseDoSuppliesMenuEntryUpdate(false); }
    virtual void OnSkillPowerPurchase() { BaseDoSkillPowerPurchaseUpdate(false); }
    virtual void OnEndlessComplete() { BaseDoEndlessCompleteUpdate(false); }
    // What tells two conditions of one class apart in the saved state; empty for most.
    virtual std::string GetExtraID() const { return {}; }
    // The class's own name, written into the saved state: a literal per class, so renaming a C++
    // type never changes saved text.
    virtual std::string_view GetSaveName() const = 0;

    bool IsTrue() const;
    void OnFiring();
    bool HasFired() const { return hasFiredOnce; }
    int GetRemainingDowntime() const { return waitingDownTime; }
    int GetFloorsSetTrue() const { return floorsItHasBeenTrue; }
    void Load(bool hasFiredPreviously, int remainingDowntimePreviously, int floorsItHasBeenTruePreviously);

    // None for a name or pattern it does not know, a malformed pattern, or a trigger text that
    // names no trigger point. Names compare upper-cased, trigger texts exactly.
    static std::unique_ptr<IGMCondition> Factory(std::string_view conditionName, int priority, int frequency,
                                                 int downtime, bool canFireMultiple, std::string_view triggerPoint);
    static TriggerPoint TriggerPointFromText(std::string_view text);
    static std::string_view TriggerPointName(TriggerPoint point);

    void BaseDoFloorUpdate(bool isTrueThisFloor);
    void BaseDoTowerEntryUpdate(bool v) { conditionIsTrue = v; }
    void BaseDoDistrictEntryUpdate(bool v) { conditionIsTrue = v; }
    void BaseDoCityEntryUpdate(bool v) { conditionIsTrue = v; }
    void BaseDoMainMenuEntryUpdate(bool v) { conditionIsTrue = v; }
    void BaseDoGearsMenuEntryUpdate(bool v) { conditionIsTrue = v; }
    void BaseDoWeaponsMenuEntryUpdate(bool v) { conditionIsTrue = v; }
    void BaseDoDojoMenuEntryUpdate(bool v) { conditionIsTrue = v; }
    void BaseDoSuppliesMenuEntryUpdate(bool v) { conditionIsTrue = v; }
    void BaseDoSkillPowerPurchaseUpdate(bool v) { conditionIsTrue = v; }
    void BaseDoEndlessCompleteUpdate(bool v) { conditionIsTrue = v; }
};

// The number of a condition-name part ("D12", "LVL3"): `prefix`, then an optional sign and ASCII
// digits that fit 32 bits. None for anything else, overflow and an empty part included.
std::optional<int> ReadIGMNamePartNumber(std::string_view part, std::string_view prefix);

}  // namespace qs
