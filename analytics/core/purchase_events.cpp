#include <string>

#include "analytics/attributes/floor_id.hpp"
#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/currency_events.hpp"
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
    std::string floorId = *AnalyticsAttributes::FloorId(1, 1, 1, false).TextValue();
};

PurchasePlace ReadPurchasePlace() {
    PurchasePlace place;
    LevelManager* levels = LevelManager::InstanceIfExists();
    if (!levels) return place;
    if (std::optional<CurrentLevelData> latest = levels->LatestCompletedLevel())
        place.progress = {latest->DistrictIndex + 1, latest->TowerIndex + 1, latest->FloorIndex + 1};
    if (std::optional<CurrentLevelData> last = levels->LastCompletedLevel())
        place.floorId = *AnalyticsAttributes::FloorId(last->DistrictIndex + 1, last->TowerIndex + 1,
                                                      last->FloorIndex + 1, last->IsEndless)
                             .TextValue();
    return place;
}
}  // namespace

std::string_view PurchaseStatTypeName(PurchaseStatType type) {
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

int& AnalyticsSubmitter::PurchaseID() { return eng::engine_local<InGamePurchaseCount>().purchaseId; }

namespace {
// The fields every purchase event of one purchase shares.
struct PurchaseReport {
    int purchaseId = 0;
    int playerLevel = 1;
    std::string currency;
    PurchasePlace place;
    std::string origin;
};

// "game_purchase." + postfix: what was bought, how many and for how much.
void SubmitPurchasedItemEvent(const PurchaseReport& r, std::string_view postfix, std::string_view item, int count,
                              int spent) {
    AnalyticsSubmitter::Submit(RecordedAnalyticsEvent{"game_purchase." + std::string(postfix),
                                                      {{"SessionID", std::to_string(AnalyticsSubmitter::SessionID())},
                                                       {"PurchaseId", std::to_string(r.purchaseId)},
                                                       {"PlayerLevel", std::to_string(r.playerLevel)},
                                                       {"CampaignProgress", r.place.progress.Text()},
                                                       {"FloorId", r.place.floorId},
                                                       {"PurchaseOriginType", r.origin},
                                                       {"InventoryItem", std::string(item)},
                                                       {"InventoryItemCount", std::to_string(count)},
                                                       {"CurrencyUsed", r.currency},
                                                       {"CurrencySpent", std::to_string(spent)}}});
}

// "game_purchase." + the kind's name.
void SubmitPurchasedKindEvent(const PurchaseReport& r, PurchaseStatType statType, std::string_view item) {
    AnalyticsSubmitter::Submit(RecordedAnalyticsEvent{"game_purchase." + std::string(PurchaseStatTypeName(statType)),
                                                      {{"SessionID", std::to_string(AnalyticsSubmitter::SessionID())},
                                                       {"InventoryItem", std::string(item)},
                                                       {"PlayerLevel", std::to_string(r.playerLevel)},
                                                       {"CampaignProgress", r.place.progress.Text()},
                                                       {"FloorId", r.place.floorId},
                                                       {"PurchaseOriginType", r.origin},
                                                       {"PurchaseId", std::to_string(r.purchaseId)}}});
}

PurchaseReport ReadPurchaseReport(int purchaseId, bool isCoins, OriginType originType) {
    CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    return {purchaseId, profile ? profile->GetCurrentLevel() : 1, isCoins ? "Cash" : "Gold", ReadPurchasePlace(),
            std::string(OriginTypeName(originType))};
}
}  // namespace

void AnalyticsSubmitter::SubmitAnyPurchase(PurchaseStatType statType, std::string_view itemSwrveId, int inventoryCount,
                                           bool isCoins, int currencySpent, OriginType originType, bool isPerk) {
    // Least form: the kinds the weapons shop, the value packs, the perks and the revive offer buy;
    // the others send nothing yet.
    switch (statType) {
        case PurchaseStatType::Gun_Any:
        case PurchaseStatType::Gun_Ammo_Any:
        case PurchaseStatType::Gun_Attachment_Any:
        case PurchaseStatType::Gun_Pattern_Any:
        case PurchaseStatType::Supply_Revive:
        case PurchaseStatType::Value_Pack_Any:
        case PurchaseStatType::Perk_Any: break;
        // The gear shop's kinds, reported as a weapon is.
        case PurchaseStatType::Vest_Any:
        case PurchaseStatType::Tattoo_Any:
        case PurchaseStatType::Accessory_Any: break;
        default: return;
    }
    const int purchaseId = ++PurchaseID();
    CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    const int balance = !profile ? 0 : isCoins ? profile->GetCurrentCoins() : profile->GetCurrentGold();
    const PurchaseReport report = ReadPurchaseReport(purchaseId, isCoins, originType);
    const std::string item(itemSwrveId);

    const bool isGear = statType == PurchaseStatType::Vest_Any || statType == PurchaseStatType::Tattoo_Any ||
                        statType == PurchaseStatType::Accessory_Any;
    if (statType == PurchaseStatType::Gun_Any || isGear) {
        SubmitPurchasedItemEvent(report, item, item, inventoryCount, currencySpent);
        SubmitPurchasedKindEvent(report, statType, item);
    } else if (statType == PurchaseStatType::Gun_Ammo_Any || statType == PurchaseStatType::Supply_Revive ||
               statType == PurchaseStatType::Value_Pack_Any || statType == PurchaseStatType::Perk_Any) {
        // These item events are named after their kind, not their item.
        SubmitPurchasedItemEvent(report, PurchaseStatTypeName(statType), item, inventoryCount, currencySpent);
    }
    Submit(RecordedAnalyticsEvent{"game_purchase.Item_Any",
                                  {{"SessionID", std::to_string(SessionID())},
                                   {"InventoryItem", item},
                                   {"CurrencyUsed", report.currency},
                                   {"CampaignProgress", report.place.progress.Text()},
                                   {"FloorId", report.place.floorId},
                                   {"PurchaseId", std::to_string(purchaseId)},
                                   {"CurrencyBalance", std::to_string(balance)}}});
}

void AnalyticsSubmitter::SubmitGunUpgradePurchase(std::string_view gunSwrveID, PurchaseStatType statType,
                                                  std::string_view itemSwrveId, int inventoryCount, bool isCoins,
                                                  int currencySpent, OriginType originType) {
    SubmitAnyPurchase(statType, itemSwrveId, inventoryCount, isCoins, currencySpent, originType, false);
    const PurchaseReport report = ReadPurchaseReport(PurchaseID(), isCoins, originType);
    SubmitPurchasedItemEvent(report, std::string(gunSwrveID) + "_Upgrade", itemSwrveId, inventoryCount, currencySpent);
    SubmitPurchasedKindEvent(report, statType, itemSwrveId);
}

}  // namespace qs
