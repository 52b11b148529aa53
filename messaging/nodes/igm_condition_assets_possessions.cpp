/*
 * Answers yes-or-no questions about what the player already has: weapons, attachments, gear, perks
 * and dojo skills. Conditions that need a whole range of items walk the catalogue and test its
 * entries against the player's profile, while the simpler ones put a single question to the
 * profile or the dojo shop. The pointers are fetched afresh on each evaluation and a missing one
 * answers false, so a false result can also mean that the question could not be asked.
 */
#include <memory>
#include <string_view>
#include <vector>

#include "engine/types/types.hpp"
#include "messaging/nodes/igm_catalogue_search.hpp"
#include "messaging/nodes/igm_condition_assets.hpp"
#include "profile/customisation_player.hpp"
#include "shops/frontend_dojo_mediator.hpp"

namespace qs {

namespace {

using catalogue::WeaponType;

// Null entries are passed over, and a list without a usable entry gives true because nothing
// unowned was found. Ownership is asked by tag and gear type together, so `type` must be the one
// that belongs to the list.
bool OwnsAllGear(const catalogue::List<catalogue::GearItem>& items, CustomisationPlayer& player, GearType type) {
    for (const auto& item : items)
        if (item && !player.IsGearOwned(item->uniqueTag, type)) return false;
    return true;
}

// The category's catalogue type, looked up without regard to case; null when there is none.
std::shared_ptr<WeaponType> CategoryType(const CustomisationMgr& catalogue, std::string_view category) {
    // The lookup hands its result back through `type`, which is passed on only when the call
    // reports success, so callers need just one null check.
    std::shared_ptr<WeaponType> type;
    return catalogue.FindWeaponType(category, type) ? type : nullptr;
}

bool OwnsAnyLevel(CustomisationPlayer& player, const WeaponType& type) {
    // `owned` holds the answer for the latest level visited, not a running total. Returning !owned
    // stops the walk at the first owned level, before a later unowned one could overwrite the
    // true. A type without levels leaves it false.
    bool owned = false;
    igm_search::ForEachLevel(type, [&](const igm_search::WeaponLevel& l) {
        owned = player.IsWeaponUpgradeOwned(type.uniqueTag, l.index);
        return !owned;
    });
    return owned;
}

// The designers' ladder of weapon categories; tags are compared exactly, as they are authored.
int CategoryPriority(std::string_view tag) {
    // Tags outside the ladder rank 0, below Pistol. Because case counts, "Shotgun" ranks 2 while
    // "shotgun" ranks 0.
    if (tag == "Pistol") return 1;
    if (tag == "Shotgun") return 2;
    if (tag == "ASSAULT_RIFLE") return 3;
    if (tag == "MINIGUN") return 4;
    if (tag == "RPG") return 5;
    return 0;
}

// No attachment still to buy at level number `level` of the type.
bool AttachmentsAllOwnedAt(CustomisationPlayer& player, const WeaponType& type, int64_t level) {
    // The search fills `missing` and only its emptiness is looked at, so a level with no
    // attachments to offer counts as complete. `level` is a level number, not the index that the
    // ownership checks take.
    std::vector<igm_search::AttachmentCandidate> missing;
    igm_search::HighestLevelAttachments(player, type, level, missing);
    return missing.empty();
}

}  // namespace

// Works by elimination: one perk that the profile says can still be bought makes the answer false.
// Stamina groups are left out, so stamina on sale does not spoil a full set. With no other perks
// in the catalogue the answer is true.
bool IGM_HasAllPermanentPerks::Evaluate(eng::Object*) const {
    CustomisationMgr* catalogue = igm_search::CentreCatalogue();
    CustomisationPlayer* player = igm_search::Profile();
    if (!catalogue || !player) return false;
    for (const auto& group : catalogue->FindAllPermanentConsumables()) {
        if (!group || group->effect == catalogue::ConsumedEffect::Stamina) continue;
        for (const auto& perk : group->consumables)
            if (perk && player->CanItemBeBought(group->effect, perk.get())) return false;
    }
    return true;
}

// Checks the centre and the profile before the list is touched, since the list belongs to the
// catalogue and OwnsAllGear takes the player by reference.
bool IGM_HasAllTattoos::Evaluate(eng::Object*) const {
    CustomisationMgr* catalogue = igm_search::CentreCatalogue();
    CustomisationPlayer* player = igm_search::Profile();
    return catalogue && player && OwnsAllGear(catalogue->allTattooItemTypes, *player, GearType::Tattoos);
}

bool IGM_HasAllVests::Evaluate(eng::Object*) const {
    CustomisationMgr* catalogue = igm_search::CentreCatalogue();
    CustomisationPlayer* player = igm_search::Profile();
    return catalogue && player && OwnsAllGear(catalogue->allClothingItemTypes, *player, GearType::Clothing);
}

// The dojo shop decides what counts as maxed for the chosen skill; without the shop the answer is
// false.
bool IGM_HasAllUpgrades::Evaluate(eng::Object*) const {
    const FrontendDojoMediator* dojo = FrontendDojoMediator::GetFromCustomisationCentral();
    return dojo && dojo->IsTotallyMaxed(skillType);
}

bool IGM_HasAllWeaponsInCategory::Evaluate(eng::Object*) const {
    CustomisationMgr* catalogue = igm_search::CentreCatalogue();
    CustomisationPlayer* player = igm_search::Profile();
    if (!catalogue || !player) return false;
    const std::shared_ptr<WeaponType> type = CategoryType(*catalogue, weaponCategory);
    if (!type) return false;
    // Mirror image of OwnsAnyLevel: it starts true and the walk stops at the first level not
    // owned. Owning levels 0 and 2 but not 1 gives true, then false, and level 2 is not visited. A
    // category without levels counts as fully owned, but an unknown category was already refused
    // above.
    bool all = true;
    igm_search::ForEachLevel(*type, [&](const igm_search::WeaponLevel& l) {
        all = player->IsWeaponUpgradeOwned(type->uniqueTag, l.index);
        return all;
    });
    return all;
}

bool IGM_HasAmmoForEquippedWeapon::Evaluate(eng::Object*) const {
    CustomisationPlayer* player = igm_search::Profile();
    return player && player->HasEquippedWeaponAmmo();
}

bool IGM_HasAnyPerk::Evaluate(eng::Object*) const {
    CustomisationPlayer* player = igm_search::Profile();
    return player && !player->GetPermanentBuffs().empty();
}

// Needs more than one owned tattoo: a count of 1 gives false, 2 gives true.
bool IGM_HasAnyTattoo::Evaluate(eng::Object*) const {
    CustomisationPlayer* player = igm_search::Profile();
    return player && player->GetNumOwnedTattoos() > 1;
}

// Uses the same threshold as the tattoo check, so a single owned item is not enough.
bool IGM_HasAnyVest::Evaluate(eng::Object*) const {
    CustomisationPlayer* player = igm_search::Profile();
    return player && player->GetNumOwnedClothes() > 1;
}

bool IGM_HasVestChargesRemaining::Evaluate(eng::Object*) const {
    CustomisationPlayer* player = igm_search::Profile();
    return player && player->GetEquippedVestDurability() > 0;
}

// Looks at the equipped weapon only; weapons that are owned but not equipped do not count here.
bool IGM_IsAnyWeaponOwned::Evaluate(eng::Object*) const {
    CustomisationPlayer* player = igm_search::Profile();
    return player && player->HasEquippedWeapon();
}

// `weaponLevel` goes in where the catalogue walks pass a level's index, so it must be authored as
// an index.
bool IGM_IsWeaponOwned::Evaluate(eng::Object*) const {
    CustomisationPlayer* player = igm_search::Profile();
    return player && player->IsWeaponUpgradeOwned(weaponUniqueTag, weaponLevel);
}

// The centre is checked although no catalogue pointer is used here. The config level, not
// GetEquippedWeaponLevel, is passed on because the attachment search works with level numbers.
bool IGM_IsEquippedWeaponFullyUpgraded::Evaluate(eng::Object*) const {
    CustomisationPlayer* player = igm_search::Profile();
    if (!igm_search::HasCentre() || !player || !player->HasEquippedWeapon()) return false;
    const std::shared_ptr<WeaponType> type = player->GetEquippedWeaponResource();
    return type && AttachmentsAllOwnedAt(*player, *type, player->GetEquippedWeaponConfigLevel());
}

// Same test as for the equipped weapon, but on the highest level the player owns in the named
// category, whatever is equipped.
bool IGM_IsHighestWeaponInCategoryFullyUpgraded::Evaluate(eng::Object*) const {
    CustomisationMgr* catalogue = igm_search::CentreCatalogue();
    CustomisationPlayer* player = igm_search::Profile();
    if (!catalogue || !player) return false;
    const std::shared_ptr<WeaponType> type = CategoryType(*catalogue, weaponCategory);
    if (!type) return false;
    return AttachmentsAllOwnedAt(*player, *type, igm_search::HighestOwnedLevel(*player, *type));
}

// False as soon as the player owns any level of a type ranked above the named category. For
// "Shotgun" (2), an owned ASSAULT_RIFLE (3) gives false while an owned Pistol (1) changes nothing.
// Ownership in the named category itself is not tested, so a player without weapons gets true. A
// category outside the ladder has rank 0 and is beaten by any owned type on the ladder.
bool IGM_IsWeaponCategoryHighest::Evaluate(eng::Object*) const {
    CustomisationMgr* catalogue = igm_search::CentreCatalogue();
    CustomisationPlayer* player = igm_search::Profile();
    if (!catalogue || !player) return false;
    const int priority = CategoryPriority(weaponCategory);
    for (const auto& type : catalogue->allWeaponTypes)
        if (type && CategoryPriority(type->uniqueTag) > priority && OwnsAnyLevel(*player, *type)) return false;
    return true;
}

// Conditions without designer fields register only their base; the others add the fields their
// Evaluate reads. A new field has to be added to its describe function as well.
void IGM_HasAllPermanentPerks::describe(eng::TypeBuilder<IGM_HasAllPermanentPerks>& b) { b.base<IGMConditionEvent>(); }
void IGM_HasAllTattoos::describe(eng::TypeBuilder<IGM_HasAllTattoos>& b) { b.base<IGMConditionEvent>(); }
void IGM_HasAllVests::describe(eng::TypeBuilder<IGM_HasAllVests>& b) { b.base<IGMConditionEvent>(); }
void IGM_HasAllUpgrades::describe(eng::TypeBuilder<IGM_HasAllUpgrades>& b) {
    b.base<IGMConditionEvent>().field("skillType", &IGM_HasAllUpgrades::skillType);
}
void IGM_HasAllWeaponsInCategory::describe(eng::TypeBuilder<IGM_HasAllWeaponsInCategory>& b) {
    b.base<IGMConditionEvent>().field("weaponCategory", &IGM_HasAllWeaponsInCategory::weaponCategory);
}
void IGM_HasAmmoForEquippedWeapon::describe(eng::TypeBuilder<IGM_HasAmmoForEquippedWeapon>& b) {
    b.base<IGMConditionEvent>();
}
void IGM_HasAnyPerk::describe(eng::TypeBuilder<IGM_HasAnyPerk>& b) { b.base<IGMConditionEvent>(); }
void IGM_HasAnyTattoo::describe(eng::TypeBuilder<IGM_HasAnyTattoo>& b) { b.base<IGMConditionEvent>(); }
void IGM_HasAnyVest::describe(eng::TypeBuilder<IGM_HasAnyVest>& b) { b.base<IGMConditionEvent>(); }
void IGM_HasVestChargesRemaining::describe(eng::TypeBuilder<IGM_HasVestChargesRemaining>& b) {
    b.base<IGMConditionEvent>();
}
void IGM_IsAnyWeaponOwned::describe(eng::TypeBuilder<IGM_IsAnyWeaponOwned>& b) { b.base<IGMConditionEvent>(); }
void IGM_IsWeaponOwned::describe(eng::TypeBuilder<IGM_IsWeaponOwned>& b) {
    b.base<IGMConditionEvent>()
        .field("weaponUniqueTag", &IGM_IsWeaponOwned::weaponUniqueTag)
        .field("weaponLevel", &IGM_IsWeaponOwned::weaponLevel);
}
void IGM_IsEquippedWeaponFullyUpgraded::describe(eng::TypeBuilder<IGM_IsEquippedWeaponFullyUpgraded>& b) {
    b.base<IGMConditionEvent>();
}
void IGM_IsHighestWeaponInCategoryFullyUpgraded::describe(
    eng::TypeBuilder<IGM_IsHighestWeaponInCategoryFullyUpgraded>& b) {
    b.base<IGMConditionEvent>().field("weaponCategory", &IGM_IsHighestWeaponInCategoryFullyUpgraded::weaponCategory);
}
void IGM_IsWeaponCategoryHighest::describe(eng::TypeBuilder<IGM_IsWeaponCategoryHighest>& b) {
    b.base<IGMConditionEvent>().field("weaponCategory", &IGM_IsWeaponCategoryHighest::weaponCategory);
}

}  // namespace qs
