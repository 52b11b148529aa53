// Purchases: paying, and how bought, granted and found things enter the profile.
#include "analytics/attributes/time_span.hpp"
#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/endless_events.hpp"
#include "catalogue/customisation_mgr.hpp"
#include "combat/combat_health.hpp"
#include "combat/player_controller.hpp"
#include "combat/player_strike_receiver.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_progression_data.hpp"
#include "profile/customisation_player.hpp"
#include "profile/player_save_data.hpp"
#include "profile/stamina_bridge.hpp"
#include "profile/utc_now.hpp"

namespace qs {

namespace {

// Works on both the floor-limited and the timed lists, since their entries each carry an upgrade.
// The first match is returned as the shared entry itself, so a caller can extend it in place; null
// means the perk is not held.
template <class Holders>
typename Holders::value_type same_perk(const Holders& holders, const profile::IUpgrade* upgrade) {
    for (const auto& h : holders)
        if (h && upgrade->IsTheSameAs(h->upgrade.get())) return h;
    return nullptr;
}

}  // namespace

// Coins or gold are deducted when the balance covers the price, an exact match included: 100 with
// a price of 100 leaves 0. A refused payment changes nothing.
bool CustomisationPlayer::AttemptPurchase(int price, bool isCoins, bool isStars) {
    // Stars are a requirement and not a currency: the total is compared with the price and nothing
    // is deducted, so nothing needs saving. This test comes first, so isCoins has no effect when
    // isStars is set.
    if (isStars) return LevelProgressionData::GetTotalStarCount() >= price;
    int& balance = isCoins ? currentCoins : currentGold;
    if (balance < price) return false;
    balance -= price;
    // The revive button and the slot machine only pay: their spending must be saved too.
    isSaveDirty = true;
    return true;
}

// True means the perk is not owned. Sameness is decided by IsTheSameAs and not by pointer, because
// Translate supplies the upgrade being tested. The argument must not be null.
bool CustomisationPlayer::EnsurePermanentUpgradeNotOwned(const IUpgrade* testUpgrade) const {
    for (const auto& held : permanentUpgrades)
        if (held && testUpgrade->IsTheSameAs(held.get())) return false;
    return true;
}

// Answers whether the shop may offer the item, without paying or granting anything.
bool CustomisationPlayer::CanItemBeBought(ConsumedEffect groupEffect, const ConsumableType* consumable) {
    if (!consumable || consumable->comingSoon) return false;
    std::shared_ptr<BaseUpgrade> upgrade = Translate(groupEffect, consumable);
    if (!upgrade) return false;
    // A stamina refill is refused while stamina is already full, as it would be paid for with no
    // gain.
    if (dynamic_cast<const StaminaUpgrade*>(upgrade.get())) {
        StaminaBridge* stamina = StaminaBridge::Instance();
        if (stamina && stamina->CurrentStamina() == stamina->MaxStamina()) return false;
    }
    if (!EnsurePermanentUpgradeNotOwned(upgrade.get())) return false;
    // With neither lifetime the perk would be permanent, and ownership was ruled out just above,
    // so no stacking limit applies.
    if (consumable->lifetimeMinutes <= 0 && consumable->lifetimeFloors <= 0) return true;
    // The floors left and the new ones together may reach the cap but not pass it. With 4 left,
    // buying 3 is allowed only if the cap is at least 7.
    if (auto held = same_perk(temporaryUpgrades, upgrade.get()))
        return held->numOfLimit + consumable->lifetimeFloors <= maxFloorUsesStacked;
    return true;
}

// Turns a found perk into a used one by removing its tag. False only means the perk had not been
// found, which is the ordinary case for a plain purchase, so the granting methods ignore the
// result. The consumable must not be null.
bool CustomisationPlayer::RedeemFoundUpgrade(const ConsumableType* consumable) {
    auto it = std::find(foundUpgrades.begin(), foundUpgrades.end(), consumable->uniqueTag);
    if (it == foundUpgrades.end()) return false;
    foundUpgrades.erase(it);
    SendRedeemConsumableAnalytics(consumable);
    AnalyticsSubmitter::SubmitPerkRedeemed(consumable->uniqueTag);
    return true;
}

// Health, shield and stamina refills take effect at once and return early. Other perks pass the
// refusals, use up a matching found perk and are then stored: triggerable ones and those with
// floors in temporaryUpgrades, those with minutes in timeBasedUpgrades, and the rest in
// permanentUpgrades. False means the perk was not granted.
bool CustomisationPlayer::AcceptBoughtConsumable(ConsumedEffect groupEffect, const ConsumableType* consumable) {
    if (!consumable) return false;
    std::shared_ptr<BaseUpgrade> upgrade = Translate(groupEffect, consumable);
    if (!upgrade) return false;
    if (!EnsurePermanentUpgradeNotOwned(upgrade.get())) return false;

    // Immediate kinds: none redeems a found perk or marks the profile.
    if (const auto* health = dynamic_cast<const HealthUpgrade*>(upgrade.get())) {
        // The record carried between floors is topped up separately from the live player, so the
        // refill counts even when no player is spawned.
        if (PlayerSaveData* carried = SaveData::GetPlayerSaveData()) carried->AddHealth(float(health->healthPoints));
        // Never lowers the player's health: a small refill on a healthy player changes nothing.
        if (PlayerController* player = PlayerController::LocalPlayer()) {
            // The refill is a level to reach, not an amount to add. With a maximum of 100 and 50
            // points, health 40 becomes 50 and health 80 stays 80; 150 points would bring either
            // to 100.
            if (CombatHealth* h = player->m_CombatHealth.get())
                h->SetCurrentHealth(std::max(h->CurrentHealth(), std::min(float(health->healthPoints), h->MaxHealth)));
        }
        return true;
    }
    if (dynamic_cast<const ShieldRefillUpgrade*>(upgrade.get())) {
        PlayerController* player = PlayerController::LocalPlayer();
        PlayerStrikeReceiver* receiver = player ? player->m_PlayerStrikeReceiver.get() : nullptr;
        // The refill acts on the live player's vest only, so without a receiver there is nothing
        // to restore and the purchase is refused.
        if (!receiver) return false;
        receiver->ResetVestCondition();
        return true;
    }
    if (dynamic_cast<const AmmoBox*>(upgrade.get())) return false;
    if (const auto* stamina = dynamic_cast<const StaminaUpgrade*>(upgrade.get())) {
        if (StaminaBridge* bridge = StaminaBridge::Instance()) bridge->AddStamina(stamina->staminaPoints);
        return true;
    }

    const int floors = consumable->lifetimeFloors;
    const float minutes = consumable->lifetimeMinutes;
    // Decided once, because triggerable perks skip both the refusals below and the storage rules
    // based on lifetimes.
    const bool triggerable = dynamic_cast<const TriggerableUpgrade*>(upgrade.get()) != nullptr;
    // Refusals first, so a refused purchase keeps its found perk.
    if (!triggerable) {
        // A perk may be limited by floors or by time but not both. A perk lasting 3 floors is
        // refused if it also has minutes or if the same perk is already running on a timer.
        if (floors > 0 && (minutes > 0 || same_perk(timeBasedUpgrades, upgrade.get()))) return false;
        // The mirror case: a timed perk is refused while the same one is held in the temporary
        // list.
        if (floors <= 0 && minutes > 0 && same_perk(temporaryUpgrades, upgrade.get())) return false;
    }

    // From here on nothing refuses the purchase, so the found perk can be given up.
    RedeemFoundUpgrade(consumable);
    if (consumable->IsAvailableForMode(ConsumableType::Mode::Endless)) {
        ResolveEndlessUpgrade(groupEffect, consumable);
        if (endlessSaveData) endlessSaveData->RegisterEndlessPerkBought();
    }

    // The consumable's lifetimes are not used here. Each purchase adds its own entry, with both
    // limits at -1, instead of extending one already held.
    if (triggerable) {
        auto entry = std::make_shared<TemporaryUpgrade>();
        entry->upgrade = upgrade;
        entry->howLimited = TemporaryUpgrade::LimitedBy::Floors;
        entry->numOfLimit = -1;
        entry->originalLimit = -1;
        temporaryUpgrades.push_back(std::move(entry));
    } else if (floors > 0) {
        if (auto held = same_perk(temporaryUpgrades, upgrade.get())) {
            // Floors accumulate, while originalLimit records only the latest purchase: 2 left plus
            // 3 bought gives a limit of 5 and an original of 3.
            held->numOfLimit += floors;
            held->originalLimit = floors;
        } else {
            auto entry = std::make_shared<TemporaryUpgrade>();
            entry->upgrade = upgrade;
            if (groupEffect == ConsumedEffect::Modifier_Ammo_Pool && HasEquippedWeapon()) {
                // The tag is copied into a local string, so it does not depend on the weapon
                // record while ammunition is being applied.
                const std::string tag = equippedWeapon().weaponTag;
                // The last argument is the weapon's clip size raised by the modifier: 30 with a
                // modifier of 10 passes 40.
                ApplyBoughtAmmo(tag, equippedWeapon().level, consumable->modifierValue,
                                GetEquippedWeaponStats().maxClip + consumable->modifierValue);
            }
            const auto* m = dynamic_cast<const ModifierUpgrade*>(upgrade.get());
            // The order of these tests matters: extra level time is limited by uses even when it
            // comes from a vending machine. Its entry keeps the limits a new TemporaryUpgrade
            // starts with.
            if (m && m->toWhat == ModifierToWhat::ExtraLevelTime) {
                entry->howLimited = TemporaryUpgrade::LimitedBy::Uses;
            } else if (consumable->fromVendingMachine) {
                entry->howLimited = TemporaryUpgrade::LimitedBy::Waves;
                // The count comes from lifetimeWaves, yet lifetimeFloors must still be above 0 for
                // a vending machine perk to reach this branch.
                entry->numOfLimit = entry->originalLimit = consumable->lifetimeWaves;
            } else {
                entry->howLimited = TemporaryUpgrade::LimitedBy::Floors;
                entry->numOfLimit = entry->originalLimit = floors;
            }
            temporaryUpgrades.push_back(std::move(entry));
        }
    } else if (minutes > 0) {
        if (auto held = same_perk(timeBasedUpgrades, upgrade.get())) {
            // Added to the present expiry and not to the current time, so unused time is kept: a
            // perk ending at 12:30 that is bought again at 12:10 for 60 minutes ends at 13:30.
            held->expireTime = held->expireTime.add_seconds(double(minutes) * 60.0);
            held->originalMinutes = minutes;
        } else {
            auto entry = std::make_shared<TimeBasedUpgrade>();
            entry->upgrade = upgrade;
            // A new perk runs from the moment of purchase. Minutes may be fractional: 1.5 becomes
            // 90 seconds.
            entry->expireTime = UtcNow().add_seconds(double(minutes) * 60.0);
            entry->originalMinutes = minutes;
            timeBasedUpgrades.push_back(std::move(entry));
        }
    } else {
        // A permanent perk replaces its limited forms, so matching entries leave both lists before
        // it is added and the same perk is not held twice.
        const IsTheUpgrade is(upgrade);
        std::erase_if(timeBasedUpgrades, [&](const auto& u) { return is.PredicateTimeBased(u.get()); });
        std::erase_if(temporaryUpgrades, [&](const auto& u) { return is.PredicateTemporary(u.get()); });
        permanentUpgrades.push_back(upgrade);
    }
    upgradesUpdated = true;
    isSaveDirty = true;
    return true;
}

// The consumable is translated first because the lists hold upgrades, not consumables. The
// permanent flag selects which lists are searched: the owned ones, or the floor-limited and timed
// ones together.
bool CustomisationPlayer::IsUpgradeEquipped(ConsumedEffect groupEffect, const ConsumableType* consumable,
                                            bool permanent) const {
    std::shared_ptr<BaseUpgrade> upgrade = Translate(groupEffect, consumable);
    if (!upgrade) return false;
    if (permanent) return !EnsurePermanentUpgradeNotOwned(upgrade.get());
    return same_perk(temporaryUpgrades, upgrade.get()) || same_perk(timeBasedUpgrades, upgrade.get());
}

// Returns false when the index has no gift, the category is not handled, or the perk is missing
// from the catalogue or refused.
bool CustomisationPlayer::AcceptDailyGift(int whichGift) {
    const CustomisationMgr* catalogue = Catalogue();
    std::shared_ptr<catalogue::GiftItem> gift = catalogue ? catalogue->GetGiftByIndex(whichGift) : nullptr;
    if (!gift) return false;
    switch (gift->category) {
        case catalogue::GiftCategory::Cash: AddCoinEarned(gift->amount); break;
        case catalogue::GiftCategory::Gold: AddGoldEarned(gift->amount); break;
        case catalogue::GiftCategory::Perk: {
            std::shared_ptr<ConsumableType> consumable;
            std::shared_ptr<catalogue::ConsumableGroup> group;
            if (!catalogue->FindConsumableTypeAndGroup(gift->specificID, consumable, group)) return false;
            // A refused perk is no gift.
            if (!AcceptBoughtConsumable(group->effect, consumable.get())) return false;
            break;
        }
        default: return false;
    }
    // Marked here as well because AcceptBoughtConsumable returns without marking the profile when
    // the perk is a health, shield or stamina refill.
    isSaveDirty = true;
    return true;
}

// Finding a perk only records its tag; its effect starts when it is accepted later. A tag already
// in the list is refused, so at most one of each is added this way.
bool CustomisationPlayer::AcceptFoundConsumable(const ConsumableType* foundType) {
    if (!foundType || HasFoundUpgrade(foundType)) return false;
    foundUpgrades.push_back(foundType->uniqueTag);
    AnalyticsSubmitter::SubmitPerkCollected(foundType->uniqueTag);
    isSaveDirty = true;
    return true;
}

bool CustomisationPlayer::HasFoundUpgrade(const ConsumableType* consumable) const {
    return consumable &&
           std::find(foundUpgrades.begin(), foundUpgrades.end(), consumable->uniqueTag) != foundUpgrades.end();
}

void CustomisationPlayer::SendRedeemConsumableAnalytics(const ConsumableType* foundType) {
    if (!foundType) return;
    const PerkPurchaseTime* record = nullptr;
    for (const PerkPurchaseTime& p : AnalyticsSubmitter::PerksCollected()) {
        if (p.perkId == foundType->uniqueTag) {
            record = &p;
            break;
        }
    }
    // Without a record of when the perk was collected there are no times to report, so no event is
    // sent.
    if (!record) return;
    namespace Attr = AnalyticsAttributes;
    // Without a visited tower the floor is the unset record's, each index plus one.
    LevelManager::CurrentLevelData where(-1, -1, -1);
    if (LevelManager* manager = LevelManager::InstanceIfExists())
        if (std::optional<LevelManager::CurrentLevelData> visited = manager->LastTowerVisitedLevel()) where = *visited;
    // Indexes are reported counting from one: district 0, tower 2, floor 4 becomes 1, 3, 5, and
    // the unset -1 becomes 0. The collected times come from the record and the redeemed times are
    // the running totals now, so their difference is how long the perk was kept.
    AnalyticsSubmitter::Submit(EndlessModeRedeemMysteryItemEvent(
        Attr::SessionID::CurrentID(), Attr::InventoryItem(foundType->swrveID),
        Attr::FloorId(where.DistrictIndex + 1, where.TowerIndex + 1, where.FloorIndex + 1, where.IsEndless),
        Attr::PerkCollectedMissionTime(TimeSpanFromSeconds(record->missionTime)),
        Attr::PerkCollectedEndlessTime(TimeSpanFromSeconds(record->endlessModeTime)),
        Attr::PerkRedeemedMissionTime(TimeSpanFromSeconds(AnalyticsSubmitter::TotalMissionTimeSec())),
        Attr::PerkRedeemedEndlessTime(TimeSpanFromSeconds(AnalyticsSubmitter::TotalEndlessModeTimeSec()))));
}

// ---------------------------------------------------------------------------------------------
// Gear and tattoos

bool CustomisationPlayer::AcceptBoughtThing(std::vector<std::shared_ptr<OwnedGearItem>>& ownedThings,
                                            std::string_view uniqueTag, int charges, int shieldProtection) {
    // The tag identifies the item within the given list, and owning it already refuses the
    // purchase. Nothing is equipped here.
    for (const auto& thing : ownedThings)
        if (thing && thing->uniqueTag == uniqueTag) return false;
    auto thing = std::make_shared<OwnedGearItem>();
    thing->uniqueTag = uniqueTag;
    thing->charges = charges;
    thing->shieldProtection = shieldProtection;
    ownedThings.push_back(std::move(thing));
    isSaveDirty = true;
    return true;
}

// Keeps one item per body slot by rewriting the tag of the entry already there. It does not mark
// the profile for saving, so the caller has to.
void CustomisationPlayer::SetItemEquipped(std::vector<std::shared_ptr<EquippedThing>>& equippedThings,
                                          std::string_view uniqueTag, std::string_view bodySlot) {
    for (const auto& thing : equippedThings) {
        if (thing && thing->bodyPart == bodySlot) {
            thing->uniqueTag = uniqueTag;
            return;
        }
    }
    equippedThings.push_back(std::make_shared<EquippedThing>(std::string(uniqueTag), std::string(bodySlot)));
}

bool CustomisationPlayer::AcceptBoughtTattoo(std::string_view bodySlot, std::string_view uniqueTag, int slots,
                                             const std::vector<std::string>& defaultPerks) {
    CharacterDataEquipmentSet& set = GetCurrentModeEquipmentSet();
    for (const auto& tattoo : set.ownedTattoos)
        if (tattoo && tattoo->uniqueTag == uniqueTag) return false;
    auto tattoo = std::make_shared<OwnedTattooItem>(slots);
    tattoo->uniqueTag = uniqueTag;
    // Added before the default perks are placed, because AcceptBoughtTattooConsumable looks the
    // tattoo up by tag among the owned ones and refuses if it is not there.
    set.ownedTattoos.push_back(tattoo);

    if (const CustomisationMgr* catalogue = Catalogue()) {
        int slot = 0;
        for (const std::string& perk : defaultPerks) {
            // Perks beyond the slot count are dropped. With 2 slots and the tags A, one not in the
            // catalogue, B and C, A takes slot 0, B takes slot 1 and C is left out.
            if (slot >= slots) break;
            std::shared_ptr<ConsumableType> consumable;
            std::shared_ptr<catalogue::ConsumableGroup> group;
            // A tag the catalogue lacks uses no slot.
            if (!catalogue->FindConsumableTypeAndGroup(perk, consumable, group)) continue;
            // The result is not checked, so a perk refused here, for example one without minutes,
            // still uses up its slot number and the next perk goes one further.
            AcceptBoughtTattooConsumable(group->effect, consumable.get(), slot, uniqueTag);
            ++slot;
        }
    }
    SetItemEquipped(set.equippedTattoos, uniqueTag, bodySlot);
    SanityCheckAmmo();
    isSaveDirty = true;
    return true;
}

bool CustomisationPlayer::AcceptBoughtTattooConsumable(ConsumedEffect groupEffect, const ConsumableType* consumable,
                                                       int targetSlot, std::string_view targetTattoo) {
    if (!consumable) return false;
    std::shared_ptr<BaseUpgrade> upgrade = Translate(groupEffect, consumable);
    if (!upgrade) return false;
    std::shared_ptr<OwnedTattooItem> tattoo;
    for (const auto& t : ownedTattoos())
        if (t && t->uniqueTag == targetTattoo) tattoo = t;  // the last one
    // Valid slots run from 0 to Slots() - 1. This is checked before the found perk is redeemed, so
    // a wrong slot or tag costs nothing.
    if (targetSlot < 0 || !tattoo || targetSlot >= tattoo->Slots()) return false;
    // A perk without a lifetime would place nothing: no purchase, and the found perk is kept.
    if (consumable->lifetimeMinutes <= 0) return false;
    RedeemFoundUpgrade(consumable);
    auto perk = std::make_shared<TimeBasedUpgrade>();
    perk->upgrade = std::move(upgrade);
    perk->expireTime = UtcNow().add_seconds(double(consumable->lifetimeMinutes) * 60.0);
    perk->originalMinutes = consumable->lifetimeMinutes;
    tattoo->ApplyPerk(std::move(perk), targetSlot);
    upgradesUpdated = true;
    isSaveDirty = true;
    return true;
}

}  // namespace qs
