/*
 * Keeps a table of override texts, keyed by resource uid and attribute name, and applies them to
 * catalogue data. GetABTestDifferences replaces the table and then raises AbTestDataChanged; the
 * getters and the UpdateWithAbTestValues overloads read whatever table is current. Texts are
 * converted at each read by the strict readers in tuning, and a missing entry and an unreadable
 * one both come out as nullopt. The update methods then leave the field as it was; they write into
 * the caller's objects in place and keep no copy of the replaced values.
 */
#include "catalogue/ab_test_container.hpp"

#include <charconv>
#include <cmath>

#include "analytics/attributes/floor_id.hpp"
#include "catalogue/texts.hpp"
#include "engine/core/text.hpp"
#include "engine/world/world.hpp"

namespace qs {

namespace tuning {
namespace {

// Compares directly, so a negative char is simply not a digit, whereas std::isdigit has undefined
// behaviour for one.
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Returns the first position at or after i that holds no digit, possibly s.size(). A result equal
// to i tells the caller that no digit was there.
size_t skip_digits(std::string_view s, size_t i) {
    while (i < s.size() && is_digit(s[i])) ++i;
    return i;
}

// Whether s (trimmed) is a decimal number of the one accepted form.
bool is_decimal(std::string_view s) {
    // Takes an optional sign, digits on at least one side of an optional point, and an optional
    // exponent. "1.", ".5" and "-2e3" pass; "0x10", "inf" and "nan" do not, although from_chars
    // would accept the last two.
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t int_start = i;
    i = skip_digits(s, i);
    bool int_digits = i > int_start;
    bool frac_digits = false;
    if (i < s.size() && s[i] == '.') {
        size_t frac_start = ++i;
        i = skip_digits(s, i);
        frac_digits = i > frac_start;
    }
    // Stops an empty text, a lone sign and a lone point.
    if (!int_digits && !frac_digits) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t exp_start = i;
        i = skip_digits(s, i);
        // An exponent mark needs digits after it, so "1e" and "1e+" are refused instead of being
        // read as 1.
        if (i == exp_start) return false;
    }
    return i == s.size();
}

// Parses straight into F, so the range is that of the requested type: "1e39" is a valid double but
// gives nullopt as a float.
template <class F>
std::optional<F> read_floating(std::string_view text) {
    std::string_view s = eng::trim_blanks(text);
    // Has to come before front(), since it refuses an empty text. It also refuses "+-5", which
    // would turn into a valid -5 once the plus sign is removed.
    if (!is_decimal(s)) return std::nullopt;
    if (s.front() == '+') s.remove_prefix(1);  // from_chars takes no plus sign
    F value{};
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

std::optional<double> ReadDouble(std::string_view text) { return read_floating<double>(text); }
std::optional<float> ReadFloat(std::string_view text) { return read_floating<float>(text); }

// Accepts whole decimal numbers only: "12.0" and "1e3" give nullopt instead of being converted,
// and so does 2147483648, which overflows a 32-bit int.
std::optional<int> ReadInt(std::string_view text) {
    std::string_view s = eng::trim_blanks(text);
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    // The first test catches an empty text or a lone sign, which makes front() below valid.
    if (i == s.size() || skip_digits(s, i) != s.size()) return std::nullopt;
    if (s.front() == '+') s.remove_prefix(1);
    int value = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value, 10);
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return value;
}

// Only the two words count, in either case; "1" and "yes" give nullopt, not a flag.
std::optional<bool> ReadBool(std::string_view text) {
    std::string_view s = eng::trim_blanks(text);
    if (catalogue::EqualsIgnoreCaseAscii(s, "true")) return true;
    if (catalogue::EqualsIgnoreCaseAscii(s, "false")) return false;
    return std::nullopt;
}

std::optional<CurrencyType> ReadCurrencyType(std::string_view text) {
    std::string_view s = eng::trim_blanks(text);
    if (catalogue::EqualsIgnoreCaseAscii(s, "Cash")) return CurrencyType::Cash;
    if (catalogue::EqualsIgnoreCaseAscii(s, "Gold")) return CurrencyType::Gold;
    if (catalogue::EqualsIgnoreCaseAscii(s, "Real")) return CurrencyType::Real;
    return std::nullopt;
}

}  // namespace tuning

// ---------------------------------------------------------------------------------------------

const std::string* AbTestDataDict::find(std::string_view resourceUid, std::string_view attributeName) const {
    // The returned pointer refers into the table, so it must not be held across a call that
    // replaces the table.
    auto r = entries_.find(resourceUid);
    if (r == entries_.end()) return nullptr;
    auto a = r->second.Data.find(attributeName);
    return a == r->second.Data.end() ? nullptr : &a->second;
}

std::optional<std::string> AbTestDataDict::GetAsString(std::string_view resourceUid,
                                                       std::string_view attributeName) const {
    const std::string* v = find(resourceUid, attributeName);
    // Returns a copy of the text as stored, without trimming or checking it, unlike the typed
    // getters below.
    return v ? std::optional<std::string>(*v) : std::nullopt;
}

std::optional<double> AbTestDataDict::GetAsDouble(std::string_view resourceUid, std::string_view attributeName) const {
    const std::string* v = find(resourceUid, attributeName);
    return v ? tuning::ReadDouble(*v) : std::nullopt;
}

std::optional<float> AbTestDataDict::GetAsFloat(std::string_view resourceUid, std::string_view attributeName) const {
    const std::string* v = find(resourceUid, attributeName);
    return v ? tuning::ReadFloat(*v) : std::nullopt;
}

std::optional<int> AbTestDataDict::GetAsInt(std::string_view resourceUid, std::string_view attributeName) const {
    const std::string* v = find(resourceUid, attributeName);
    return v ? tuning::ReadInt(*v) : std::nullopt;
}

std::optional<bool> AbTestDataDict::GetAsBool(std::string_view resourceUid, std::string_view attributeName) const {
    const std::string* v = find(resourceUid, attributeName);
    return v ? tuning::ReadBool(*v) : std::nullopt;
}

// ---------------------------------------------------------------------------------------------

void AbTestContainer::Init(eng::Component* component) {
    component_ = eng::Ref<eng::Component>(component);
    // Drops any earlier table without raising AbTestDataChanged, so listeners do not hear of the
    // reset.
    AllAbTestData = AbTestDataDict();
}

void AbTestContainer::Refresh() {
    if (!component_.get()) return;
}

// Takes over all of newValues and ignores the other two arguments: nothing is compared, and a
// resource absent from newValues loses its earlier overrides.
void AbTestContainer::GetABTestDifferences(const ResourceValues& newValues, const ResourceValues&, std::string_view) {
    AbTestDataDict::Map table;
    for (const auto& [uid, attributes] : newValues) {
        AbTestData data;
        data.Uid = uid;
        data.Data.insert(attributes.begin(), attributes.end());
        table.emplace(uid, std::move(data));
    }
    // The new table is in place before the event is raised, so a handler that calls the getters
    // already sees the new values.
    AllAbTestData = AbTestDataDict(std::move(table));
    AbTestDataChanged.raise();
}

// Like the getters after it, this passes on the parsed value without a range check and leaves the
// default for nullopt to the caller.
std::optional<double> AbTestContainer::CurrencyPurchaseModifier() const {
    return AllAbTestData.GetAsDouble(CurrencyModifierUid, ModifierAttribute);
}
// There are three outcomes. An optional holding false still tests true, so callers must look at
// the value and not just at its presence.
std::optional<bool> AbTestContainer::IsStaminaDisabled() const {
    return AllAbTestData.GetAsBool(StaminaDisabledUid, StaminaDisabledAttribute);
}
std::optional<double> AbTestContainer::StaminaRegenTime() const {
    return AllAbTestData.GetAsDouble(StaminaTimeUid, StaminaTimeAttribute);
}
std::optional<double> AbTestContainer::FloorTimeLimitModifier() const {
    return AllAbTestData.GetAsDouble(FloorTimeLimitModifierUid, ModifierAttribute);
}
std::optional<double> AbTestContainer::EnemyHealthModifier() const {
    return AllAbTestData.GetAsDouble(EnemyHealthModifierUid, ModifierAttribute);
}
std::optional<double> AbTestContainer::EnemyDamageModifier() const {
    return AllAbTestData.GetAsDouble(EnemyDamageModifierUid, ModifierAttribute);
}
std::optional<int> AbTestContainer::RevivePriceModifier() const {
    return AllAbTestData.GetAsInt(RevivePriceModifierUid, ModifierAttribute);
}
std::optional<int> AbTestContainer::SlotAttemptPriceModifier() const {
    return AllAbTestData.GetAsInt(SlotAttemptPriceUid, SlotAttemptPriceAttribute);
}
std::optional<int> AbTestContainer::SlotHoursBetweenFreeAttemptsModifier() const {
    return AllAbTestData.GetAsInt(SlotHoursBetweenFreeAttemptsUid, SlotHoursBetweenFreeAttemptsAttribute);
}
std::optional<int> AbTestContainer::SlotFreeAttemptsAwardedModifier() const {
    return AllAbTestData.GetAsInt(SlotFreeAttemptsAwardedUid, SlotFreeAttemptsAwardedAttribute);
}
std::optional<float> AbTestContainer::SlotMultiplierStartValueModifier() const {
    return AllAbTestData.GetAsFloat(SlotMultiplierStartValueUid, SlotMultiplierStartValueAttribute);
}
std::optional<float> AbTestContainer::SlotMultiplierMaxValueModifier() const {
    return AllAbTestData.GetAsFloat(SlotMultiplierMaxValueUid, SlotMultiplierMaxValueAttribute);
}
// Read as an int although the start and maximum values are floats: "0.5" here counts as no
// override.
std::optional<int> AbTestContainer::SlotMultiplierIncreaseValueModifier() const {
    return AllAbTestData.GetAsInt(SlotMultiplierIncreaseValueUid, SlotMultiplierIncreaseValueAttribute);
}
std::optional<bool> AbTestContainer::IsArcadeStaminaDisabled() const {
    return AllAbTestData.GetAsBool(ArcadeStaminaDisabledUid, ArcadeStaminaDisabledAttribute);
}
std::optional<float> AbTestContainer::ArcadeCashBagBaseValueMultiplier() const {
    return AllAbTestData.GetAsFloat(ArcadeMoneyBaseValueUid, ArcadeMoneyBaseValueAttribute);
}
std::optional<int> AbTestContainer::ArcadeCashBagIncreaseModifier() const {
    return AllAbTestData.GetAsInt(ArcadeMoneyCashIncreaseUid, ArcadeMoneyCashIncreaseAttribute);
}

// Const for the container, yet it writes to the caller's field. With a field of 500, the text
// "450" sets 450, while "450.5" or no entry leaves 500.
void AbTestContainer::SetAbTestIntValue(std::string_view itemId, std::string_view attribute, int& field) const {
    if (std::optional<int> v = AllAbTestData.GetAsInt(itemId, attribute)) field = *v;
}

void AbTestContainer::SetAbTestFloatValue(std::string_view itemId, std::string_view attribute, float& field) const {
    if (std::optional<float> v = AllAbTestData.GetAsFloat(itemId, attribute)) field = *v;
}

void AbTestContainer::SetAbTestStringValue(std::string_view itemId, std::string_view attribute,
                                           std::string& field) const {
    // Any stored text replaces the field, since there is no format to check.
    if (std::optional<std::string> v = AllAbTestData.GetAsString(itemId, attribute)) field = std::move(*v);
}

void AbTestContainer::SetAbTestCurrencyTypeValue(std::string_view itemId, std::string_view attribute,
                                                 CurrencyType& field) const {
    std::optional<std::string> text = AllAbTestData.GetAsString(itemId, attribute);
    if (!text) return;
    // An unknown currency name leaves the field alone, just as a missing entry does.
    if (std::optional<CurrencyType> v = tuning::ReadCurrencyType(*text)) field = *v;
}

void AbTestContainer::UpdateWithAbTestValues(catalogue::ShopItem& item) const {
    if (AllAbTestData.empty()) return;
    SetAbTestIntValue(item.swrveID, "goldPrice", item.goldPrice);
    SetAbTestIntValue(item.swrveID, "coinPrice", item.coinPrice);
    SetAbTestIntValue(item.swrveID, "starPrice", item.starPrice);
    SetAbTestFloatValue(item.swrveID, "purchaseXPBonus", item.purchaseXPBonus);
}

void AbTestContainer::UpdateWithAbTestValues(catalogue::WeaponShopItem& item) const {
    if (AllAbTestData.empty()) return;
    // The cast selects the ShopItem overload; without it this call would pick the present one
    // again and recurse without end.
    UpdateWithAbTestValues(static_cast<catalogue::ShopItem&>(item));
    // The dot is part of the attribute name, a single flat key and not a nested lookup.
    SetAbTestIntValue(item.swrveID, "stats.firePower", item.stats.firePower);
    SetAbTestIntValue(item.swrveID, "stats.tagCount", item.stats.tagCount);
    SetAbTestIntValue(item.swrveID, "stats.cooldownSeconds", item.stats.cooldownSeconds);
    SetAbTestIntValue(item.swrveID, "stats.maxClip", item.stats.maxClip);
    // Each attachment and pattern is looked up under its own swrveID, and null entries are
    // skipped. The cast limits the update to the prices and XP bonus that shop items share.
    for (const auto& a : item.attachments)
        if (a) UpdateWithAbTestValues(static_cast<catalogue::ShopItem&>(*a));
    for (const auto& p : item.patterns)
        if (p) UpdateWithAbTestValues(static_cast<catalogue::ShopItem&>(*p));
}

void AbTestContainer::UpdateWithAbTestValues(catalogue::ValuePack& pack) const {
    // Attribute names follow the pack's own spelling, such as StarPrice where shop items use
    // starPrice. With an empty table every lookup misses and the pack stays unchanged.
    SetAbTestStringValue(pack.SwrveID, "Price", pack.Price);
    SetAbTestCurrencyTypeValue(pack.SwrveID, "currencyType", pack.currencyType);
    SetAbTestIntValue(pack.SwrveID, "StarPrice", pack.StarPrice);
}

void AbTestContainer::UpdateWithAbTestValues(const catalogue::List<catalogue::DistrictRatingData>& districts) const {
    for (const auto& d : districts) {
        if (!d) continue;
        for (const auto& t : d->towerRatingDatas) {
            if (!t) continue;
            for (const auto& f : t->floorRatingDatas) {
                if (!f) continue;
                // The id is built from all three numbers, as in GetFloorTimeLimit, so one resource
                // can carry both a floor's rating values and its time limit. FloorId must yield a
                // text value here, because it is dereferenced.
                std::string id =
                    *AnalyticsAttributes::FloorId(d->districtNumber, t->towerNumber, f->floorNumber, false).TextValue();
                SetAbTestFloatValue(id, "greatTimeCutoff", f->greatTimeCutoff);
                SetAbTestIntValue(id, "floorCompleteXP", f->floorCompleteXP);
            }
        }
    }
}

std::optional<int> AbTestContainer::GetFloorTimeLimit(int district, int tower, int floor) const {
    std::optional<int> v = AllAbTestData.GetAsInt(
        *AnalyticsAttributes::FloorId(district, tower, floor, false).TextValue(), "timeToComplete");
    // A limit has to be positive to count: "90" gives 90, while "0" and "-5" are treated like a
    // missing entry, so a returned value is at least 1.
    if (v && *v > 0) return v;
    return std::nullopt;
}

}  // namespace qs
