/*
 * Grants the contents of a value pack to the player's profile. A pack holds positions into the
 * catalogue's lists, and each position is turned into an item, accepted by the profile and
 * equipped. BuyValuePack runs the steps in order: vests, tattoos, weapons, attachments, patterns,
 * then money and the bought mark. The steps share the catalogue and profile handles, which
 * Linked() fills in when needed. A position with no catalogue entry is logged and skipped, and the
 * rest of the pack goes on.
 */
#include "shops/value_pack_buyer.hpp"

#include <fmt/format.h>

#include "catalogue/customisation_mgr.hpp"
#include "core/event_distributor.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"
#include "frontend/frontend_character_weapon_equipper.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

using namespace catalogue;

namespace {

// The count is 0 for vests and tattoos. For weapons it is the upgrade position plus one, so a base
// weapon (-1) sends 0 and upgrade position 1 sends 2. With no distributor the event is dropped.
void SendPurchase(GameplayEvent::PurchasedThing thing, int count) {
    if (EventDistributor* bus = EventDistributor::Instance())
        bus->RecieveEvent(std::make_shared<GameplayEvent>(GameplayEvent::Type::Purchase, std::any(thing), count));
}

template <class Item>
const Item* At(const List<Item>& list, int index, const ValuePack& pack, const char* what) {
    // The sign is tested before the cast, since -1 as a size_t would be a huge number. An empty
    // slot counts as missing too. In a list of four, position 3 is the last valid one and 4 gives
    // the warning and null. The list keeps ownership of the returned item.
    if (index >= 0 && size_t(index) < list.size() && list[size_t(index)]) return list[size_t(index)].get();
    eng::Log::warning(
        fmt::format("Value pack \"{}\": {} position {} is not in the catalogue; skipped", pack.SwrveID, what, index));
    return nullptr;
}

std::string FirstPattern(const WeaponShopItem& level, const ValuePack& pack, std::string_view weaponTag) {
    // Only the first pattern is considered; if that slot is empty, later ones are not tried and
    // the weapon is granted without a pattern.
    if (!level.patterns.empty() && level.patterns.front()) return level.patterns.front()->uniqueTag;
    eng::Log::warning(
        fmt::format("Value pack \"{}\": weapon \"{}\" has no pattern; granted with none", pack.SwrveID, weaponTag));
    return {};
}

}  // namespace

void ValuePackBuyer::on_create() {
    customisationManager = eng::Ref<CustomisationMgr>(CustomisationMgr::GetFromCustomisationCentral());
    customisationPlayer = eng::Ref<CustomisationPlayer>(CustomisationPlayer::GetPersistentInstance());
}

// Looks up only the handles that are still unset, so repeated calls are cheap and each Buy method
// can start with one.
bool ValuePackBuyer::Linked() {
    // A scene may create the buyer before the catalogue or profile it needs.
    if (!customisationManager)
        customisationManager = eng::Ref<CustomisationMgr>(CustomisationMgr::GetFromCustomisationCentral());
    if (!customisationPlayer)
        customisationPlayer = eng::Ref<CustomisationPlayer>(CustomisationPlayer::GetPersistentInstance());
    return customisationManager && customisationPlayer;
}

int ValuePackBuyer::ValuePackCount() const {
    const CustomisationMgr* catalogue = customisationManager.get();
    return catalogue ? int(catalogue->allValuePacks.size()) : 0;
}

void ValuePackBuyer::RefreshWeaponDisplay() {
    if (FrontendCharacterWeaponEquipper* equipper = weaponEquipper.get()) equipper->ForceIdleWeaponRefresh();
}

// False means nothing was granted. True means the pack was processed, even if some positions were
// skipped or some items were already owned. Weapons go before attachments and patterns because
// those are added to the pack's first weapon.
bool ValuePackBuyer::BuyValuePack(const ValuePack& pack, int packIndex) {
    if (!Linked()) {
        eng::Log::error(fmt::format("Value pack \"{}\" not granted: no {}", pack.SwrveID,
                                    customisationManager ? "profile" : "catalogue"),
                        &object());
        return false;
    }
    BuyVests(pack);
    BuyTattoos(pack);
    BuyWeapons(pack);
    BuyAttachments(pack);
    BuyPatterns(pack);
    CustomisationPlayer& profile = *customisationPlayer;
    profile.AddCoinEarned(pack.CashContent);
    profile.AddGoldEarned(pack.GoldContent);
    profile.SetValuePackBought(packIndex, true);
    return true;
}

void ValuePackBuyer::BuyVests(const ValuePack& pack) {
    if (!Linked()) return;
    CustomisationPlayer& profile = *customisationPlayer;
    for (int index : pack.vestIndices) {
        const GearItem* vest = At(customisationManager->allClothingItemTypes, index, pack, "vest");
        // An owned vest is passed over entirely: it is not equipped again and sends no purchase
        // event. Tattoos follow the same rule, but weapons do not.
        if (!vest || profile.IsGearOwned(vest->uniqueTag, GearType::Clothing)) continue;
        profile.AcceptBoughtGear(vest->uniqueTag, GearType::Clothing, vest->partTag, vest->durability,
                                 vest->shieldProtection);
        profile.EquipGear(vest->uniqueTag, GearType::Clothing, vest->partTag);
        SendPurchase(GameplayEvent::PurchasedThing::Clothing, 0);
        profile.UpdateFrontendCharacterDatabase(vest->uniqueTag, GearType::Clothing);
    }
}

void ValuePackBuyer::BuyTattoos(const ValuePack& pack) {
    if (!Linked()) return;
    CustomisationPlayer& profile = *customisationPlayer;
    for (int index : pack.tattooIndices) {
        const GearItem* tattoo = At(customisationManager->allTattooItemTypes, index, pack, "tattoo");
        if (!tattoo || profile.IsGearOwned(tattoo->uniqueTag, GearType::Tattoos)) continue;
        profile.AcceptBoughtTattoo(tattoo->partTag, tattoo->uniqueTag, tattoo->maxSlots, tattoo->defaultPerks);
        profile.EquipGear(tattoo->uniqueTag, GearType::Tattoos, tattoo->partTag);
        SendPurchase(GameplayEvent::PurchasedThing::Tattoo, 0);
        profile.UpdateFrontendCharacterDatabase(tattoo->uniqueTag, GearType::Tattoos);
    }
}

void ValuePackBuyer::BuyWeapons(const ValuePack& pack) {
    if (!Linked()) return;
    CustomisationPlayer& profile = *customisationPlayer;
    for (size_t p = 0; p < pack.weaponIndices.size(); ++p) {
        const WeaponType* weapon = At(customisationManager->allWeaponTypes, pack.weaponIndices[p], pack, "weapon");
        if (!weapon) continue;
        // The two lists run in parallel, and a missing or -1 upgrade means the base weapon. With
        // weapons {2, 5} and upgrades {1}, weapon 2 gets its upgrade at position 1 and weapon 5
        // its base level.
        const int j = p < pack.weaponUpgradeIndices.size() ? pack.weaponUpgradeIndices[p] : -1;
        if (j != -1) {
            const WeaponUpgrade* upgrade = At(weapon->upgrades, j, pack, "weapon upgrade");
            if (!upgrade) continue;
            // The profile counts levels from 0, with 0 the base weapon, so an upgrade whose level
            // is 2 is stored as 1. This comes from the upgrade's own level, not from its position
            // j.
            const int level = upgrade->level - 1;
            if (!profile.IsWeaponUpgradeOwned(weapon->uniqueTag, level)) {
                profile.AcceptWeaponLevel(weapon->uniqueTag, level, FirstPattern(*upgrade, pack, weapon->uniqueTag),
                                          true);
                profile.EquipWeapon(weapon->uniqueTag, level);
                RefreshWeaponDisplay();
            }
        } else if (!profile.IsWeaponOwned(weapon->uniqueTag)) {
            profile.AcceptWeaponLevel(weapon->uniqueTag, 0, FirstPattern(*weapon, pack, weapon->uniqueTag), true);
            profile.EquipWeapon(weapon->uniqueTag, 0);
            RefreshWeaponDisplay();
        }
        // Sent for owned weapons too: challenges count the purchase, not the grant.
        SendPurchase(GameplayEvent::PurchasedThing::Weapon, j + 1);
    }
}

// Finds the weapon level that receives the pack's attachments and patterns, using the same -1 rule
// as BuyWeapons. Use the outputs only when it returns true, as a failed upgrade lookup leaves
// weapon set but level untouched. It reads the catalogue without a check, so callers run Linked()
// first.
bool ValuePackBuyer::FirstWeaponLevel(const ValuePack& pack, const WeaponType*& weapon, const WeaponShopItem*& level,
                                      int& profileLevel) const {
    if (pack.weaponIndices.empty()) return false;
    weapon = At(customisationManager->allWeaponTypes, pack.weaponIndices[0], pack, "weapon");
    if (!weapon) return false;
    const int j = pack.weaponUpgradeIndices.empty() ? -1 : pack.weaponUpgradeIndices[0];
    if (j == -1) {
        level = weapon;
        profileLevel = 0;
        return true;
    }
    const WeaponUpgrade* upgrade = At(weapon->upgrades, j, pack, "weapon upgrade");
    if (!upgrade) return false;
    level = upgrade;
    profileLevel = upgrade->level - 1;
    return true;
}

void ValuePackBuyer::BuyAttachments(const ValuePack& pack) {
    if (pack.attachmentIndices.empty() || !Linked()) return;
    const WeaponType* weapon = nullptr;
    const WeaponShopItem* level = nullptr;
    int profileLevel = 0;
    if (!FirstWeaponLevel(pack, weapon, level, profileLevel)) return;
    CustomisationPlayer& profile = *customisationPlayer;
    for (int index : pack.attachmentIndices) {
        // Positions refer to this level's own attachment list, so the same number can mean another
        // attachment at another level.
        const catalogue::WeaponAttachment* a = At(level->attachments, index, pack, "attachment");
        if (!a) continue;
        profile.AcceptWeaponAttachment(weapon->uniqueTag, profileLevel, a->uniqueTag);
        profile.EquipWeaponAttachment(weapon->uniqueTag, profileLevel, a->uniqueTag);
        profile.ApplyXPPurchaseBonus(a->purchaseXPBonus);
        RefreshWeaponDisplay();
    }
}

void ValuePackBuyer::BuyPatterns(const ValuePack& pack) {
    if (pack.patternIndices.empty() || !Linked()) return;
    const WeaponType* weapon = nullptr;
    const WeaponShopItem* level = nullptr;
    int profileLevel = 0;
    if (!FirstWeaponLevel(pack, weapon, level, profileLevel)) return;
    CustomisationPlayer& profile = *customisationPlayer;
    for (int index : pack.patternIndices) {
        const WeaponPattern* pattern = At(level->patterns, index, pack, "pattern");
        if (!pattern) continue;
        // Each pattern is accepted before it is equipped, and there is no ownership test, so its
        // XP bonus is applied on every grant. With several patterns the last valid one is equipped
        // last.
        profile.AcceptWeaponPattern(weapon->uniqueTag, profileLevel, pattern->uniqueTag);
        profile.EquipWeaponPattern(weapon->uniqueTag, profileLevel, pattern->uniqueTag);
        profile.ApplyXPPurchaseBonus(pattern->purchaseXPBonus);
        RefreshWeaponDisplay();
    }
}

void ValuePackBuyer::describe(eng::TypeBuilder<ValuePackBuyer>& b) {
    b.field("weaponEquipper", &ValuePackBuyer::weaponEquipper);
}

}  // namespace qs
