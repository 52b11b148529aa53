// The hub's report of an in-game purchase, and the bookkeeping of players who have paid real
// money.
#include <string>

#include "analytics/attributes/analytics_attributes.hpp"
#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/currency_events.hpp"
#include "catalogue/customisation_map_data.hpp"
#include "engine/world/engine.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

namespace {
// These numbers are kept per engine and handed out by reference through the accessors further
// down. A convertedPurchaseOffset below zero means no base has been fixed yet; from zero up it is
// the purchase number that is subtracted to number the purchases of a paying player.
struct PurchaseState {
    int purchaseId = 0;
    float ukPriceSpent = 0;
    bool convertedPlayer = false;
    int convertedPurchaseOffset = -1;
};
PurchaseState& purchaseState() { return eng::engine_local<PurchaseState>(); }

// The floor last completed, as the purchase events name it: "D00_T00_F00" while there is none.
AA::FloorId LastCompletedFloor() {
    // Indices start at zero while the event counts from one, so -1 in each field comes out as 0
    // and indices 0, 2, 4 are reported as 1, 3, 5. The -1 defaults stay both when there is no
    // level manager and when it has no record.
    CurrentLevelData last(-1, -1, -1);
    if (const LevelManager* levels = LevelManager::InstanceIfExists())
        if (const std::optional<CurrentLevelData> record = levels->LastCompletedLevel()) last = *record;
    return AA::FloorId(last.DistrictIndex + 1, last.TowerIndex + 1, last.FloorIndex + 1, last.IsEndless);
}

// What the events of one purchase share, read once when it is reported.
struct PurchaseReport {
    std::string item;
    int count = 0;
    int spent = 0;
    AA::CurrencyUsed currency{AA::CurrencyUsed::CurrencyType::Gold};
    AA::PurchaseOriginType origin{OriginType::Shop};
    AA::PurchaseId purchaseId{0};
    // This initialiser and the next run when a report is constructed, so the events sent from one
    // report agree on progress and floor.
    AA::CampaignProgress progress = AA::CampaignProgress::CurrentProgress();
    AA::FloorId floor = LastCompletedFloor();
};

// Takes the purchase number as it stands and does not advance it, so the caller must have counted
// the purchase beforehand.
PurchaseReport ReadReport(std::string_view item, int count, bool isCoins, int spent, OriginType origin) {
    PurchaseReport report;
    report.item = std::string(item);
    report.count = count;
    report.spent = spent;
    report.currency =
        AA::CurrencyUsed(isCoins ? AA::CurrencyUsed::CurrencyType::Cash : AA::CurrencyUsed::CurrencyType::Gold);
    report.origin = AA::PurchaseOriginType(origin);
    report.purchaseId = AA::PurchaseId(AnalyticsSubmitter::PurchaseID());
    return report;
}

// Session and player level are not held in the report; they are read again at each submission.
void SubmitItemEvent(const PurchaseReport& r, std::string_view postfix) {
    AnalyticsSubmitter::Submit(PurchasedItemAnalyticsEvent(
        postfix, AA::SessionID::CurrentID(), r.purchaseId, AA::PlayerLevel::CurrentLevel(), r.progress, r.floor,
        r.origin, AA::InventoryItem(r.item), AA::InventoryItemCount(r.count), r.currency, AA::CurrencySpent(r.spent)));
}

void SubmitKindEvent(const PurchaseReport& r, PurchaseStatType statType) {
    AnalyticsSubmitter::Submit(PurchasedAnyItemAnalyticsEvent(
        PurchaseStatTypeName(statType), AA::SessionID::CurrentID(), AA::InventoryItem(r.item),
        AA::PlayerLevel::CurrentLevel(), r.progress, r.floor, r.origin, r.purchaseId));
}

// "Upgrade_Attack_L3": the skill bought and the level the profile gives it now.
std::string DojoPostfix(PurchaseStatType statType) {
    using SkillType = CustomisationPlayer::SkillType;
    // Anything but the attack kind is treated as defence; the one caller passes only the two
    // upgrade kinds.
    const bool attack = statType == PurchaseStatType::Upgrade_Attack_Any;
    // Level 1 stands when there is no profile, giving "Upgrade_Attack_L1". `part` is filled by the
    // call but not used in the name.
    int level = 1, part = 0;
    if (CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance())
        profile->GetCurrentSkill(level, part, attack ? SkillType::Attack : SkillType::Defense);
    return std::string(attack ? "Upgrade_Attack_L" : "Upgrade_Defense_L") + std::to_string(level);
}

// One unit of the equipped weapon's ammunition stands for the perk shop's generic "PRK_AMMO";
// without a profile, map data or such an item the generic id stays.
std::string ResolvedItem(std::string_view item, bool isPerk) {
    // With isPerk set the id passes through unchanged, even when it is this one.
    if (item != "PRK_AMMO" || isPerk) return std::string(item);
    CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    const CustomisationMapData* map = CustomisationMapData::GetPersistentInstance();
    if (!profile || !map) return std::string(item);
    std::optional<std::string> ammo =
        map->GetSingleAmmoSwrveID(profile->GetEquippedWeaponTag(), profile->GetEquippedWeaponLevel());
    return ammo && !ammo->empty() ? *ammo : std::string(item);
}
}  // namespace

std::string_view PurchaseStatTypeName(PurchaseStatType type) {
    // Indexed by the enumerator's value, so the order must match PurchaseStatType and a new kind
    // needs its name at the same position. Value 11 gives "Upgrade_Attack_Any"; 13 or -1 fails the
    // range check and gives the empty view.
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

// These four return references into the per-engine state, so callers assign and increment through
// them. A change made this way stays in memory; the accessors do not write to the store.
int& AnalyticsSubmitter::PurchaseID() { return purchaseState().purchaseId; }
float& AnalyticsSubmitter::UKPriceSpent() { return purchaseState().ukPriceSpent; }
bool& AnalyticsSubmitter::ConvertedPlayer() { return purchaseState().convertedPlayer; }
int& AnalyticsSubmitter::ConvertedPurchaseOffset() { return purchaseState().convertedPurchaseOffset; }

// Sends the events of one purchase in a fixed order: those specific to its kind, then the general
// one, then the converted one if the player has paid real money.
void AnalyticsSubmitter::SubmitAnyPurchase(PurchaseStatType statType, std::string_view itemSwrveId, int inventoryCount,
                                           bool isCoins, int currencySpent, OriginType originType, bool isPerk) {
    // Counted before the report is read, so the purchase after a count of 0 carries number 1 in
    // every event below.
    ++PurchaseID();
    CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    // The balance is that of the currency spent, or 0 without a profile.
    const int balance = !profile ? 0 : isCoins ? profile->GetCurrentCoins() : profile->GetCurrentGold();
    const PurchaseReport report =
        ReadReport(ResolvedItem(itemSwrveId, isPerk), inventoryCount, isCoins, currencySpent, originType);

    switch (statType) {
        case PurchaseStatType::Vest_Any:
        case PurchaseStatType::Gun_Any:
        case PurchaseStatType::Tattoo_Any:
        case PurchaseStatType::Accessory_Any:
        case PurchaseStatType::Supply_Any:
            // The item event takes the item's own id as its postfix, while the kind event is named
            // by the kind, so both a single item and its whole group can be followed.
            SubmitItemEvent(report, report.item);
            SubmitKindEvent(report, statType);
            break;
        case PurchaseStatType::Gun_Attachment_Any:
        case PurchaseStatType::Gun_Pattern_Any: break;  // the gun-upgrade report sends their own
        case PurchaseStatType::Upgrade_Defense_Any:
        case PurchaseStatType::Upgrade_Attack_Any:
            SubmitItemEvent(report, DojoPostfix(statType));
            SubmitKindEvent(report, statType);
            break;
        // Ammunition, revives, perks and value packs land here: one item event with the kind's
        // name as postfix, and no kind event.
        default: SubmitItemEvent(report, PurchaseStatTypeName(statType)); break;
    }

    Submit(PurchasedAnyAnalyticsEvent(AA::SessionID::CurrentID(), AA::InventoryItem(report.item), report.currency,
                                      report.progress, report.floor, report.purchaseId,
                                      AA::TotalCurrentCurrency(balance)));

    if (!ConvertedPlayer()) return;
    // With no base fixed yet, this purchase becomes the first converted one: number 7 sets the
    // base to 6 and is sent as 7 - 6 = 1, and the next one as 2.
    if (ConvertedPurchaseOffset() < 0) ConvertedPurchaseOffset() = PurchaseID() - 1;
    Submit(ConvertedPurchaseAnalyticsEvent(
        AA::SessionID::CurrentID(), AA::InventoryItem(report.item), report.currency,
        AA::ConvertedPurchaseId(PurchaseID() - ConvertedPurchaseOffset()),
        AA::ConvertedGUID(isCoins ? ConvertedCashID() : ConvertedGoldID()), AA::TotalCurrentCurrency(balance),
        AA::TimeOfDay::CurrentLocalTime(), AA::CumulativeGameTime::CurrentCumulativeTime(),
        AA::CumulativeMissionTime::CurrentCumulativeTime(), AA::CumulativeEndlessModeTime::CurrentCumulativeTime()));
}

void AnalyticsSubmitter::SubmitGunUpgradePurchase(std::string_view gunSwrveID, PurchaseStatType statType,
                                                  std::string_view itemSwrveId, int inventoryCount, bool isCoins,
                                                  int currencySpent, OriginType originType) {
    // Must come first: it advances the purchase number, which ReadReport then picks up, so the two
    // gun events below carry the same number as the general event.
    SubmitAnyPurchase(statType, itemSwrveId, inventoryCount, isCoins, currencySpent, originType, false);
    const PurchaseReport report = ReadReport(itemSwrveId, inventoryCount, isCoins, currencySpent, originType);
    SubmitItemEvent(report, std::string(gunSwrveID) + "_Upgrade");
    SubmitKindEvent(report, statType);
}

void AnalyticsSubmitter::SubmitGoldBought(float ukPrice) {
    UKPriceSpent() += ukPrice;
    // The flag lives with the hub's other stored counters, where the session start reads it back.
    IPersistentStorageProxy* store = AnalyticsSubmitterExists() ? Instance()->PersistentStorage() : nullptr;
    // Only the first payment recorded in the store takes this branch, since it sets the flag it
    // tests.
    if (store && !store->HasBoughtCashOrGold()) {
        store->HasBoughtCashOrGold(true);
        ConvertedPlayer() = true;
        // The base is the number of the last purchase before the payment: at 7, the next purchase
        // is 8 and goes out as converted purchase 1.
        ConvertedPurchaseOffset() = PurchaseID();
    } else if (ConvertedPurchaseOffset() < 0) {
        // A later payment fills in only a missing base; one already set stays, so the converted
        // numbering does not restart.
        ConvertedPurchaseOffset() = PurchaseID();
    }
}

// Both currencies share one spent total, one flag and one base.
void AnalyticsSubmitter::SubmitCashBought(float ukPrice) { SubmitGoldBought(ukPrice); }

}  // namespace qs
