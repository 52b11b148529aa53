/*
 * Builds the analytics events for a purchase and supplies the texts and counter they need.
 * SubmitAnyPurchase filters by kind, takes the next purchase number, reads the player's profile
 * and campaign place, then submits two events that share that number. The counter lives with the
 * engine, so numbering starts again with a new one.
 */
#include <string>

#include "analytics/analytics_submitter.hpp"
#include "analytics/currency_events.hpp"
#include "analytics/floor_id.hpp"
#include "engine/world/engine.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

namespace {
struct InGamePurchaseCount {
    int purchaseId = 0;
};

// Where the player stands in the campaign and the floor last completed, as the purchase events
// carry them (indices counted from 1).
struct PurchasePlace {
    CampaignProgress progress;
    // Stays at the first floor's text when no completed level can be read.
    std::string floorId = FloorId(1, 1, 1, false).TextValue();
};

PurchasePlace ReadPurchasePlace() {
    PurchasePlace place;
    LevelManager* levels = LevelManager::InstanceIfExists();
    if (!levels) return place;
    // Progress and floor come from two separate queries, so either can be absent while the other
    // is filled. District, tower and floor indices 0, 2, 4 are reported as 1, 3, 5.
    if (std::optional<CurrentLevelData> latest = levels->LatestCompletedLevel())
        place.progress = {latest->DistrictIndex + 1, latest->TowerIndex + 1, latest->FloorIndex + 1};
    if (std::optional<CurrentLevelData> last = levels->LastCompletedLevel())
        place.floorId =
            FloorId(last->DistrictIndex + 1, last->TowerIndex + 1, last->FloorIndex + 1, last->IsEndless).TextValue();
    return place;
}
}  // namespace

std::string_view PurchaseStatTypeName(PurchaseStatType type) {
    // Position is the enumeration's number, so the order must match it: 8 gives Supply_Revive, and
    // 13 or -1 gives an empty view. The views point at literals, so they stay valid after the
    // return.
    static constexpr std::string_view names[] = {
        "Vest_Any",        "Gun_Any",    "Gun_Attachment_Any",  "Gun_Ammo_Any",
        "Gun_Pattern_Any", "Tattoo_Any", "Accessory_Any",       "Supply_Any",
        "Supply_Revive",   "Perk_Any",   "Upgrade_Defense_Any", "Upgrade_Attack_Any",
        "Value_Pack_Any"};
    const int index = int(type);
    return index >= 0 && index < int(std::size(names)) ? names[index] : std::string_view{};
}

std::string_view OriginTypeName(OriginType origin) {
    switch (origin) {
        case OriginType::Shop: return "Shop";
        case OriginType::IGM: return "IGM";
        case OriginType::PerkScreen: return "PerkScreen";
    }
    return {};
}

// Hands out a reference so the caller can advance the count in place; the first purchase gets 1.
int& AnalyticsSubmitter::PurchaseID() { return eng::engine_local<InGamePurchaseCount>().purchaseId; }

void AnalyticsSubmitter::SubmitAnyPurchase(PurchaseStatType statType, std::string_view itemSwrveId, int inventoryCount,
                                           bool isCoins, int currencySpent, OriginType originType, bool isPerk) {
    // Other kinds leave before the counter moves, so they use up no purchase number.
    if (statType != PurchaseStatType::Supply_Revive && statType != PurchaseStatType::Value_Pack_Any) return;
    const int purchaseId = ++PurchaseID();
    CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    // The balance is whatever the profile holds now, so the moment of the call decides whether
    // this spend is already included. Without a profile it is 0, and the level is 1.
    const int balance = !profile ? 0 : isCoins ? profile->GetCurrentCoins() : profile->GetCurrentGold();
    const int playerLevel = profile ? profile->GetCurrentLevel() : 1;
    const std::string currency = isCoins ? "Cash" : "Gold";
    const PurchasePlace place = ReadPurchasePlace();
    const std::string item(itemSwrveId);

    // A revive's and a value pack's item events are named after their kind, not their item.
    Submit(AnalyticsEvent{"game_purchase." + std::string(PurchaseStatTypeName(statType)),
                          {{"SessionID", SessionID()},
                           {"PurchaseId", std::to_string(purchaseId)},
                           {"PlayerLevel", std::to_string(playerLevel)},
                           {"CampaignProgress", place.progress.Text()},
                           {"FloorId", place.floorId},
                           {"PurchaseOriginType", std::string(OriginTypeName(originType))},
                           {"InventoryItem", item},
                           {"InventoryItemCount", std::to_string(inventoryCount)},
                           {"CurrencyUsed", currency},
                           {"CurrencySpent", std::to_string(currencySpent)}}});
    // Carries the balance in place of the price, count and origin; PurchaseId links it to the
    // event above.
    Submit(AnalyticsEvent{"game_purchase.Item_Any",
                          {{"SessionID", SessionID()},
                           {"InventoryItem", item},
                           {"CurrencyUsed", currency},
                           {"CampaignProgress", place.progress.Text()},
                           {"FloorId", place.floorId},
                           {"PurchaseId", std::to_string(purchaseId)},
                           {"CurrencyBalance", std::to_string(balance)}}});
}

}  // namespace qs
