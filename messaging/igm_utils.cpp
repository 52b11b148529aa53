/*
 * Works out discounted prices, carries fired legacy messages over to story nodes, and lets
 * messages check a dojo price or press a button. For the upgrade, LoadOldStyleSaveData parses the
 * stored text into entries, and UpgradeOldSaveData maps each one by its condition to node visits,
 * using a table for completed floors. No state is kept between calls: engine, prefs and profile
 * are fetched each time, and a missing one gives an empty or false result. The old text stays in
 * prefs, so a second upgrade repeats its visits.
 */
#include "messaging/igm_utils.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/prefs/prefs.hpp"
#include "engine/world/engine.hpp"
#include "messaging/legacy/igm_manager.hpp"
#include "messaging/legacy/igm_save_text.hpp"
#include "messaging/nodes/igm_save_data.hpp"
#include "profile/customisation_player.hpp"
#include "shops/frontend_dojo_mediator.hpp"

namespace qs {

int IGMUtils::GetDiscountedPrice(int price, float discount) {
    // Returned before the arithmetic, because the minimum of 1 at the end would otherwise turn
    // both values into a price of 1.
    if (price == -1 || price == 0) return price;
    // NaN would fail both bound checks below and reach the integer cast, which is undefined for
    // it.
    if (std::isnan(discount)) discount = 0;
    // Single precision, as the prices were always worked out: 3000 at 0.33 is 2009.
    const float off = std::ceil(float(price) * discount);
    // Any reduction beyond 2^33 saturates the result below, so held there the subtraction
    // cannot overflow whatever the float was.
    constexpr float kBound = 8589934592.0f;
    // The bounds come before the cast because converting a float outside the 64-bit range is
    // undefined. For a price of 10 at 0.33, the product 3.3 rounds up to 4 and the result is 6.
    const int64_t reduction = off >= kBound ? int64_t(kBound) : off <= -kBound ? -int64_t(kBound) : int64_t(off);
    // The upper limit matters for negative discounts: 2000000000 at -1 would be 4000000000 and is
    // held to 2147483647.
    const int64_t result = std::min<int64_t>(int64_t(price) - reduction, INT_MAX);
    // A full discount on 50 leaves 0, which becomes 1, so a priced item does not turn free.
    return result < 1 ? 1 : int(result);
}

namespace {

// The legacy floor messages and the story nodes that took their place, in visiting order.
struct LegacyFloorNodes {
    std::string_view floorKey;
    // Unused places stay empty and are skipped by the upgrade. Four is the longest list in the
    // table, so a fifth node needs a larger array.
    std::array<std::string_view, 4> nodeIds;
};

// Each floor has a single row, and the search stops at the first match, so further nodes for a
// floor belong in its existing row.
constexpr LegacyFloorNodes kLegacyFloorNodes[] = {
    {"D1T1F1", {"Story003", "Story004"}},
    {"D1T1F2", {"Story005", "Story006", "Story008"}},
    {"D1T1F3", {"Story009", "Story010"}},
    {"D1T1F4", {"Story011", "Story012", "Story013", "Story014"}},
    {"D1T2F2", {"Story016"}},
    {"D1T2F3", {"Story017"}},
    {"D1T2F5", {"Story018", "Story019"}},
    {"D1T2F8", {"Story020"}},
    {"D1T2F10", {"Story021"}},
    {"D1T2F11", {"Story022"}},
    {"D1T3F5", {"Story023"}},
    {"D1T3F8", {"Story024"}},
    {"D1T3F11", {"Story025", "Story026"}},
    {"D1T3F15", {"Story027"}},
    {"D1T3F19", {"Story028"}},
    {"D1T3F20", {"Story029", "Story030"}},
    {"D2T1F6", {"Story031"}},
    {"D2T1F11", {"Story032"}},
    {"D2T1F18", {"Story033"}},
    {"D2T1F19", {"Story034", "Story035"}},
    {"D2T2F11", {"Story036"}},
    {"D2T2F20", {"Story037"}},
    {"D2T2F21", {"Story038", "Story039"}},
    {"D2T3F12", {"Story040"}},
    {"D2T3F25", {"Story041"}},
    {"D2T3F26", {"Story042", "Story043"}},
    {"D2T4F8", {"Story044"}},
    {"D2T4F20", {"Story045"}},
    {"D2T4F21", {"Story046", "Story047"}},
    {"D2T5F1", {"Story048"}},
    {"D2T5F13", {"Story049"}},
    {"D2T5F25", {"Story050"}},
    {"D2T5F26", {"Story051", "Story052"}},
};

// Drops one trailing result word: "D1T2F3True" gives "D1T2F3", and a key without one comes back
// whole. The result views the caller's text, which must outlive it.
std::string_view FloorKeyOf(std::string_view extraID) {
    for (std::string_view result : {std::string_view("True"), std::string_view("False")})
        if (extraID.ends_with(result)) return extraID.substr(0, extraID.size() - result.size());
    return extraID;
}

}  // namespace

std::vector<IGMUtils::OldStyleIGMSaveData> IGMUtils::LoadOldStyleSaveData() {
    std::vector<OldStyleIGMSaveData> entries;
    eng::Engine* engine = eng::Engine::current_or_null();
    eng::Prefs* prefs = engine ? engine->prefs_or_null() : nullptr;
    if (!prefs) return entries;
    // Keeps the text alive while the views below point into it; the fields are copied into strings
    // before it goes.
    const std::string stored = prefs->get_string(IGMManager::SaveKey);
    const std::string_view text = stored;
    const size_t first = text.find('~');
    // The version stands before the first '~' and the entries follow it. Text without that mark,
    // including empty text, yields no entries.
    if (first == std::string_view::npos || text.substr(0, first) != IGMSaveTextVersion) return entries;
    ForEachIGMSavedEntry(text.substr(first + 1), [&](std::string_view piece) {
        IGMSavedEntryFields field;
        if (!SplitIGMSavedEntry(piece, field)) return;
        // Fields are found by position, so these indexes must match the order in which the legacy
        // text was written.
        const std::optional<int> frequency = ReadIGMSavedNumber(field[5]);
        const std::optional<bool> fired = ReadIGMSavedFlag(field[7]);
        const std::optional<int> floors = ReadIGMSavedNumber(field[11]);
        if (frequency && fired && floors)
            entries.push_back({.conditionName = std::string(field[0]),
                               .actionName = std::string(field[1]),
                               .extraID = std::string(field[3]),
                               .triggerPoint = std::string(field[13]),
                               .frequency = *frequency,
                               .firedOnce = *fired,
                               .numVisits = *floors});
    });
    return entries;
}

void IGMUtils::UpgradeOldSaveData(IGMSaveData& saveData) {
    for (const OldStyleIGMSaveData& entry : LoadOldStyleSaveData()) {
        // Entries that never fired add no visits.
        if (!entry.firedOnce) continue;
        const std::string_view condition = entry.conditionName;
        if (condition == "IGMFailOutOfTime") {
            saveData.VisitIGMNode("TimeFailTrainer", entry.numVisits);
        } else if (condition == "IGMFailOutOfHealth") {
            // The out-of-health condition served two messages, told apart by frequency; values
            // other than 1 and 2 visit nothing.
            if (entry.frequency == 1) saveData.VisitIGMNode("FloorFail", entry.numVisits);
            if (entry.frequency == 2) saveData.VisitIGMNode("TimeFailMentor", entry.numVisits);
        } else if (condition == "IGMAlwaysPass") {
            const std::string_view point = entry.triggerPoint;
            if (point == "GearsMenuEntry") saveData.VisitIGMNode("GearEntry", 1);
            if (point == "SuppliesMenuEntry") saveData.VisitIGMNode("SupplyEntry", 1);
            // One legacy entry stands for two story nodes here, so both are visited.
            if (point == "MainMenuEntry") {
                saveData.VisitIGMNode("Story001", 1);
                saveData.VisitIGMNode("Story002", 1);
            }
            if (point == "PowerSkillPurchase") saveData.VisitIGMNode("Story007", 1);
        } else if (condition == "IGMFloorComplete") {
            // "D1T1F2True" becomes "D1T1F2", whose row visits Story005, Story006 and Story008 and
            // skips the empty fourth place. A floor without a row visits nothing.
            const std::string_view key = FloorKeyOf(entry.extraID);
            for (const LegacyFloorNodes& floor : kLegacyFloorNodes) {
                if (floor.floorKey != key) continue;
                for (std::string_view node : floor.nodeIds)
                    if (!node.empty()) saveData.VisitIGMNode(node, 1);
                break;
            }
        }
    }
}

bool IGMUtils::CanBuyNextDojoIncrease(SkillType skillType) {
    FrontendDojoMediator* dojo = FrontendDojoMediator::GetFromCustomisationCentral();
    CustomisationPlayer* player = CustomisationPlayer::GetPersistentInstance();
    if (!dojo || !player) return false;
    // The flag picks the currency: true asks for the coin price, false for the gold price.
    const int coinPrice = dojo->GetMoneyPrice(skillType, true);
    const int goldPrice = dojo->GetMoneyPrice(skillType, false);
    // Prices of 0 or below do not count as affordable. Without that test a price of -1 would pass
    // for any balance of 0 or more.
    return (coinPrice > 0 && player->GetCurrentCoins() >= coinPrice) ||
           (goldPrice > 0 && player->GetCurrentGold() >= goldPrice);
}

bool IGMUtils::ClickButtonByName(std::string_view name) {
    eng::Engine* engine = eng::Engine::current_or_null();
    eng::Object* button = engine ? engine->world().find(name) : nullptr;
    if (!button) return false;
    button->world().send_message(button, "OnClick");
    // True means an object was found and the message sent, not that anything on it handled
    // "OnClick".
    return true;
}

}  // namespace qs
