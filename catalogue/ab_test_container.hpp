#pragma once
// Remote tuning values: a table of resource id -> (attribute -> value text) that overrides
// designer values when present. A value that is absent, or that does not read as the asked
// type, is no override, and every consumer keeps its own value.
//
// Value texts come from outside the game, so the readers accept exactly one language-neutral
// grammar and nothing else (see the readers below).
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/currency_type.hpp"
#include "catalogue/records.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"

namespace eng {
class Component;
}

namespace qs {

// The typed readers behind the getters. Blanks are ASCII white space, trimmed at both ends.
namespace tuning {
// [+-]? (digits [. digits?] | . digits) ([eE] [+-]? digits)?, finite and in range.
std::optional<double> ReadDouble(std::string_view text);
std::optional<float> ReadFloat(std::string_view text);
// [+-]? digits, within 32 bits.
std::optional<int> ReadInt(std::string_view text);
// "true" or "false" in any letter case.
std::optional<bool> ReadBool(std::string_view text);
// A CurrencyType value's name in any letter case; numbers are not names.
std::optional<CurrencyType> ReadCurrencyType(std::string_view text);
}  // namespace tuning

struct AbTestData {
    std::string Uid;
    std::map<std::string, std::string, std::less<>> Data;
};

class AbTestDataDict {
public:
    using Map = std::map<std::string, AbTestData, std::less<>>;

    AbTestDataDict() = default;
    explicit AbTestDataDict(Map entries) : entries_(std::move(entries)) {}

    const Map& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }

    std::optional<std::string> GetAsString(std::string_view resourceUid, std::string_view attributeName) const;
    std::optional<double> GetAsDouble(std::string_view resourceUid, std::string_view attributeName) const;
    std::optional<float> GetAsFloat(std::string_view resourceUid, std::string_view attributeName) const;
    std::optional<int> GetAsInt(std::string_view resourceUid, std::string_view attributeName) const;
    std::optional<bool> GetAsBool(std::string_view resourceUid, std::string_view attributeName) const;

private:
    const std::string* find(std::string_view resourceUid, std::string_view attributeName) const;
    Map entries_;
};

class AbTestContainer {
public:
    using ResourceValues = std::map<std::string, std::map<std::string, std::string>>;

    static constexpr std::string_view CurrencyModifierUid = "CurrencyPurchaseModifier";
    static constexpr std::string_view FloorTimeLimitModifierUid = "FloorTimeLimitModifier";
    static constexpr std::string_view EnemyHealthModifierUid = "EnemyHealthModifier";
    static constexpr std::string_view EnemyDamageModifierUid = "EnemyDamageModifier";
    static constexpr std::string_view RevivePriceModifierUid = "RevivePriceModifier";
    static constexpr std::string_view ModifierAttribute = "Modifier";
    static constexpr std::string_view StaminaDisabledUid = "StaminaDisabled";
    static constexpr std::string_view StaminaDisabledAttribute = "IsStaminaDisabled";
    static constexpr std::string_view StaminaTimeUid = "StaminaRegenTime";
    static constexpr std::string_view StaminaTimeAttribute = "TimeInSeconds";
    static constexpr std::string_view SlotAttemptPriceUid = "SlotAttemptPrice";
    static constexpr std::string_view SlotAttemptPriceAttribute = "SlotPrice";
    static constexpr std::string_view SlotHoursBetweenFreeAttemptsUid = "SlotHoursBetweenFreeAttempts";
    static constexpr std::string_view SlotHoursBetweenFreeAttemptsAttribute = "SlotHours";
    static constexpr std::string_view SlotFreeAttemptsAwardedUid = "SlotFreeAttemptsAwarded";
    static constexpr std::string_view SlotFreeAttemptsAwardedAttribute = "SlotFreeAttempts";
    static constexpr std::string_view SlotMultiplierStartValueUid = "SlotMultiplierStartValue";
    static constexpr std::string_view SlotMultiplierStartValueAttribute = "MultiplierStartValue";
    static constexpr std::string_view SlotMultiplierMaxValueUid = "SlotMultiplierMaxValue";
    static constexpr std::string_view SlotMultiplierMaxValueAttribute = "MultiplierMaxValue";
    static constexpr std::string_view SlotMultiplierIncreaseValueUid = "SlotMultiplierIncreaseValue";
    static constexpr std::string_view SlotMultiplierIncreaseValueAttribute = "MultiplierIncreaseValue";
    static constexpr std::string_view ArcadeStaminaDisabledUid = "ArcadeStaminaDisabled";
    static constexpr std::string_view ArcadeStaminaDisabledAttribute = "IsArcadeStaminaDisabled";
    static constexpr std::string_view ArcadeMoneyBaseValueUid = "ArcadeMoneyBagBaseValue";
    static constexpr std::string_view ArcadeMoneyBaseValueAttribute = "MoneyBagBaseValue";
    static constexpr std::string_view ArcadeMoneyCashIncreaseUid = "ArcadeMoneyCashIncrease";
    static constexpr std::string_view ArcadeMoneyCashIncreaseAttribute = "MoneyCashIncrease";

    std::optional<int> LastSeenAbId;
    AbTestDataDict AllAbTestData;
    // Raised once per installed table, also when it equals the previous one.
    eng::Event<> AbTestDataChanged;

    // Keeps the analytics service's component and installs an empty table.
    void Init(eng::Component* component);
    // Nothing to refresh: values arrive only through GetABTestDifferences.
    void Refresh();
    // Installs newValues as the table and raises AbTestDataChanged; the other two are unused.
    void GetABTestDifferences(const ResourceValues& newValues, const ResourceValues& oldValues,
                              std::string_view userResourcesRaw);

    std::optional<double> CurrencyPurchaseModifier() const;
    std::optional<bool> IsStaminaDisabled() const;
    std::optional<double> StaminaRegenTime() const;
    std::optional<double> FloorTimeLimitModifier() const;
    std::optional<double> EnemyHealthModifier() const;
    std::optional<double> EnemyDamageModifier() const;
    std::optional<int> RevivePriceModifier() const;
    std::optional<int> SlotAttemptPriceModifier() const;
    std::optional<int> SlotHoursBetweenFreeAttemptsModifier() const;
    std::optional<int> SlotFreeAttemptsAwardedModifier() const;
    std::optional<float> SlotMultiplierStartValueModifier() const;
    std::optional<float> SlotMultiplierMaxValueModifier() const;
    std::optional<int> SlotMultiplierIncreaseValueModifier() const;
    std::optional<bool> IsArcadeStaminaDisabled() const;
    std::optional<float> ArcadeCashBagBaseValueMultiplier() const;
    std::optional<int> ArcadeCashBagIncreaseModifier() const;

    // Each overwrites the field only when its value reads.
    void SetAbTestIntValue(std::string_view itemId, std::string_view attribute, int& field) const;
    void SetAbTestFloatValue(std::string_view itemId, std::string_view attribute, float& field) const;
    void SetAbTestStringValue(std::string_view itemId, std::string_view attribute, std::string& field) const;
    void SetAbTestCurrencyTypeValue(std::string_view itemId, std::string_view attribute, CurrencyType& field) const;

    // Prices and experience bonus, by the item's swrveID.
    void UpdateWithAbTestValues(catalogue::ShopItem& item) const;
    // As a shop item, then its stats, then each attachment and pattern under its own id.
    void UpdateWithAbTestValues(catalogue::WeaponShopItem& item) const;
    void UpdateWithAbTestValues(catalogue::ValuePack& pack) const;
    // Every floor under its floor id: time cut-off and completion experience.
    void UpdateWithAbTestValues(const catalogue::List<catalogue::DistrictRatingData>& districts) const;

    // "timeToComplete" of the floor, only when above 0.
    std::optional<int> GetFloorTimeLimit(int district, int tower, int floor) const;

private:
    eng::Ref<eng::Component> component_;
};

}  // namespace qs
