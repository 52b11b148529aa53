/*
 * Turns authored condition names into objects and keeps the counters that decide when a rule may
 * fire. Factory tries the fixed names first and the numbered patterns second, then copies in the
 * pacing values. After that the trigger notifications set the truth, floor updates also move the
 * two counters, and IsTrue weighs everything together. OnFiring starts the wait, so it has to be
 * called when the rule fires; without it neither the downtime nor the once-only limit takes hold.
 */
#include "messaging/legacy/igm_condition.hpp"

#include <array>
#include <charconv>
#include <climits>
#include <utility>
#include <vector>

#include "catalogue/texts.hpp"
#include "messaging/legacy/igm_conditions.hpp"

namespace qs {

using TriggerPoint = IGMCondition::TriggerPoint;

// A frequency of 2 asks for two true floor updates in a row, and one false floor starts the count
// again. Other triggers set only the truth, so a class whose floor update reports false drops to a
// count of 0 at each floor and then passes only with a frequency of 0 or less. The initial wait of
// -1 counts as no wait.
bool IGMCondition::IsTrue() const {
    return conditionIsTrue && waitingDownTime <= 0 && floorsItHasBeenTrue >= FloorFrequency &&
           !(FiresOnceOnly && hasFiredOnce);
}

// The count of true floors is left alone, so a condition that held through the whole wait can pass
// again as soon as the wait ends.
void IGMCondition::OnFiring() {
    hasFiredOnce = true;
    waitingDownTime = FloorDowntime;
}

// Each floor shortens the wait whether or not the test held. After a firing with a downtime of 3,
// the next updates leave 2, 1 and 0, and the third already lets IsTrue pass if the rest agrees.
void IGMCondition::BaseDoFloorUpdate(bool isTrueThisFloor) {
    if (waitingDownTime > 0) --waitingDownTime;
    // A restored count can sit at the top of the range; it stays there rather than wrapping.
    if (!isTrueThisFloor)
        floorsItHasBeenTrue = 0;
    else if (floorsItHasBeenTrue < INT_MAX)
        ++floorsItHasBeenTrue;
    conditionIsTrue = isTrueThisFloor;
}

namespace {

// The size must match the rows: a spare entry would hold an empty text and the value 0, so an
// empty trigger text would read as FloorComplete. EndlessComplete has no text here, so Factory
// cannot assign it.
constexpr std::array<std::pair<std::string_view, TriggerPoint>, 11> kTriggerTexts{{
    {"FLOOR_COMPLETE", TriggerPoint::FloorComplete},
    {"SHOP_EXIT", TriggerPoint::ShopExit},
    {"TOWER_ENTRY", TriggerPoint::TowerEntry},
    {"DISTRICT_ENTRY", TriggerPoint::DistrictEntry},
    {"CITY_ENTRY", TriggerPoint::CityEntry},
    {"MAINMENU_ENTRY", TriggerPoint::MainMenuEntry},
    {"GEARS_ENTRY", TriggerPoint::GearsMenuEntry},
    {"WEAPONS_ENTRY", TriggerPoint::WeaponsMenuEntry},
    {"DOJO_ENTRY", TriggerPoint::DojoMenuEntry},
    {"SUPPLIES_ENTRY", TriggerPoint::SuppliesMenuEntry},
    {"PURCHASED_POWER", TriggerPoint::PowerSkillPurchase},
}};

// Gives the table below function pointers of one type although the classes they create differ.
template <class T>
std::unique_ptr<IGMCondition> Make() {
    return std::make_unique<T>();
}

using Maker = std::unique_ptr<IGMCondition> (*)();
// Names must be in upper case, since Factory upper-cases its input before comparing. A spare entry
// would pair an empty name with a null maker, which an empty condition name would then call.
constexpr std::array<std::pair<std::string_view, Maker>, 24> kNamedConditions{{
    {"ALWAYS_PASS", &Make<IGMAlwaysPass>},
    {"CAN_BUY_ATTACHMENTFORCURRENTWEAPON", &Make<IGMCanBuyAttachmentForCurrentWeapon>},
    {"CAN_BUY_DOJO_ATTACK", &Make<IGMCanBuyDojoAttack>},
    {"CAN_BUY_DOJO_DEFENSE", &Make<IGMCanBuyDojoDefense>},
    {"CAN_BUY_GEAR", &Make<IGMCanBuyGear>},
    {"CAN_BUY_PERK", &Make<IGMCanBuyPerk>},
    {"CAN_BUY_PISTOL", &Make<IGMCanBuyPistol>},
    {"CAN_BUY_SHOTGUN", &Make<IGMCanBuyShotgun>},
    {"CAN_BUY_TATTOO", &Make<IGMCanBuyTattoo>},
    {"FAIL_OUT_OF_HEALTH", &Make<IGMFailOutOfHealth>},
    {"FAIL_OUT_OF_TIME", &Make<IGMFailOutOfTime>},
    {"HAS_DISCOUNT_DOJO", &Make<IGMHasDiscountDojo>},
    {"HAS_DISCOUNT_GEAR", &Make<IGMHasDiscountGear>},
    {"HAS_DISCOUNT_SUPPLIES", &Make<IGMHasDiscountSupplies>},
    {"HAS_DISCOUNT_WEAPONS", &Make<IGMHasDiscountWeapons>},
    {"NO_GEAR_OWNED", &Make<IGMNoGearOwned>},
    {"NO_RECENT_UPGRADE_PURCHASE", &Make<IGMNoRecentUpgradePurchase>},
    {"NO_RECENT_WEAPON_PURCHASE", &Make<IGMNoRecentWeaponPurchase>},
    {"OUT_OF_AMMO", &Make<IGMOutOfAmmo>},
    {"OUT_OF_STAMINA", &Make<IGMOutOfStamina>},
    {"UPGRADE_PURCHASED", &Make<IGMUpgradePurchased>},
    {"WEAPON_NOT_USED", &Make<IGMWeaponNotUsed>},
    {"WEAPON_PURCHASED", &Make<IGMWeaponPurchased>},
    {"WEAPON_USED", &Make<IGMWeaponUsed>},
}};

// Returns at least one part, so parts[0] can be read unchecked. "D1_T2_F3_SUCCESS" gives four
// parts, and a doubled underscore gives an empty part in between. The parts are views into the
// caller's text, which must outlive them.
std::vector<std::string_view> SplitParts(std::string_view rest) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t cut = rest.find('_', start);
        parts.push_back(rest.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start));
        if (cut == std::string_view::npos) return parts;
        start = cut + 1;
    }
}

// Failure is folded into -1, so a written "D-1" cannot be told from an unreadable part.
int PartNumber(std::string_view part, std::string_view letter) {
    return ReadIGMNamePartNumber(part, letter).value_or(-1);
}

std::unique_ptr<IGMCondition> FromPattern(std::string_view name) {
    constexpr std::string_view kFloor = "FLOOR_COMPLETE_", kEntry = "TOWER_ENTRY_", kLock = "TOWER_LOCK_";
    if (name.starts_with(kFloor)) {
        const auto parts = SplitParts(name.substr(kFloor.size()));
        if (parts.size() < 4) return nullptr;
        const int district = PartNumber(parts[0], "D"), tower = PartNumber(parts[1], "T"),
                  floor = PartNumber(parts[2], "F");
        const bool success = parts[3] == "SUCCESS";
        // A success needs only district and tower, and an unreadable floor stays -1; a failure
        // needs all three numbers.
        if (success ? (district == -1 || tower == -1)
                    : (parts[3] != "FAILURE" || district == -1 || tower == -1 || floor == -1))
            return nullptr;
        auto condition = std::make_unique<IGMFloorComplete>();
        condition->myDistrictID = district;
        condition->myTowerID = tower;
        condition->myFloorID = floor;
        condition->myResult = success;
        return condition;
    }
    if (name.starts_with(kEntry)) {
        const auto parts = SplitParts(name.substr(kEntry.size()));
        if (parts.size() < 2) return nullptr;
        const int district = PartNumber(parts[0], "D"), tower = PartNumber(parts[1], "T");
        if (district == -1 || tower == -1) return nullptr;
        auto condition = std::make_unique<IGMTowerEntry>();
        condition->myDistrictID = district;
        condition->myTowerID = tower;
        return condition;
    }
    if (name.starts_with(kLock)) {
        const auto parts = SplitParts(name.substr(kLock.size()));
        if (parts.size() < 4 || parts[2] != "HAS") return nullptr;
        const int district = PartNumber(parts[0], "D"), tower = PartNumber(parts[1], "T");
        if (district == -1 || tower == -1) return nullptr;
        // The fourth part decides the kind: a weapon word, or else a level that needs a fifth part
        // naming the skill.
        if (parts[3] == "PISTOL" || parts[3] == "SHOTGUN" || parts[3] == "AUTO") {
            auto condition = std::make_unique<IGMTowerLockWeapon>();
            condition->myDistrictID = district;
            condition->myTowerID = tower;
            condition->myWeapon = std::string(parts[3]);
            return condition;
        }
        // TOWER_LOCK_D2_T3_HAS_LVL4_DEFENCE gives district 2, tower 3, level 4 and Defense. The
        // spelling here is DEFENCE, unlike the fixed name CAN_BUY_DOJO_DEFENSE.
        const std::optional<int> level = ReadIGMNamePartNumber(parts[3], "LVL");
        if (!level || parts.size() < 5 || (parts[4] != "ATTACK" && parts[4] != "DEFENCE")) return nullptr;
        auto condition = std::make_unique<IGMTowerLockSkill>();
        condition->myDistrictID = district;
        condition->myTowerID = tower;
        condition->myRequiredLevel = *level;
        condition->mySkill =
            parts[4] == "ATTACK" ? IGMTowerLockSkill::SkillType::Attack : IGMTowerLockSkill::SkillType::Defense;
        return condition;
    }
    return nullptr;
}

}  // namespace

std::optional<int> ReadIGMNamePartNumber(std::string_view part, std::string_view prefix) {
    if (!part.starts_with(prefix)) return std::nullopt;
    std::string_view digits = part.substr(prefix.size());
    // from_chars takes a minus but not a plus.
    if (digits.starts_with('+')) {
        // With the plus gone, from_chars would read "+-5" as -5, so a second sign is refused.
        digits.remove_prefix(1);
        if (digits.starts_with('-')) return std::nullopt;
    }
    if (digits.empty()) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Reading must reach the end of the part: "12X" yields 12 but stops at the X and is refused. A
    // value too large for int comes back as an error.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

TriggerPoint IGMCondition::TriggerPointFromText(std::string_view text) {
    for (const auto& [name, point] : kTriggerTexts)
        if (name == text) return point;
    return TriggerPoint::Invalid;
}

// These names are not the authored trigger texts, so a result cannot go back through
// TriggerPointFromText: "FloorComplete" gives Invalid there, "FLOOR_COMPLETE" does not.
std::string_view IGMCondition::TriggerPointName(TriggerPoint point) {
    switch (point) {
        case TriggerPoint::FloorComplete: return "FloorComplete";
        case TriggerPoint::TowerEntry: return "TowerEntry";
        case TriggerPoint::DistrictEntry: return "DistrictEntry";
        case TriggerPoint::CityEntry: return "CityEntry";
        case TriggerPoint::MainMenuEntry: return "MainMenuEntry";
        case TriggerPoint::GearsMenuEntry: return "GearsMenuEntry";
        case TriggerPoint::WeaponsMenuEntry: return "WeaponsMenuEntry";
        case TriggerPoint::DojoMenuEntry: return "DojoMenuEntry";
        case TriggerPoint::SuppliesMenuEntry: return "SuppliesMenuEntry";
        case TriggerPoint::ShopExit: return "ShopExit";
        case TriggerPoint::PowerSkillPurchase: return "PowerSkillPurchase";
        case TriggerPoint::Invalid: return "Invalid";
        case TriggerPoint::EndlessComplete: return "EndlessComplete";
    }
    // Reached only by a value outside the enumerators, such as one cast from an arbitrary number.
    return "Invalid";
}

// The pacing values are taken as given, without range checks, and canFireMultiple is stored
// inverted.
std::unique_ptr<IGMCondition> IGMCondition::Factory(std::string_view conditionName, int priority, int frequency,
                                                    int downtime, bool canFireMultiple, std::string_view triggerPoint) {
    const std::string name = catalogue::ToUpperAscii(conditionName);
    std::unique_ptr<IGMCondition> condition;
    for (const auto& [known, make] : kNamedConditions)
        if (known == name) condition = make();
    if (!condition) condition = FromPattern(name);
    const TriggerPoint point = TriggerPointFromText(triggerPoint);
    // An unknown trigger text drops even a condition that was built, so none leaves here with the
    // Invalid point.
    if (!condition || point == TriggerPoint::Invalid) return nullptr;
    condition->EventPriority = priority;
    condition->FloorFrequency = frequency;
    condition->FloorDowntime = downtime;
    condition->FiresOnceOnly = !canFireMultiple;
    condition->MyTriggerPoint = point;
    return condition;
}

}  // namespace qs
