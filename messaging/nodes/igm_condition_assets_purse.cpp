// The purse-and-shop conditions: what the player can afford of the catalogue, at the discount the
// graph names, and what the shops already offer.
#include <fmt/format.h>

#include <algorithm>

#include "analytics/core/analytics_submitter.hpp"
#include "catalogue/texts.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"
#include "messaging/igm_utils.hpp"
#include "messaging/nodes/igm_catalogue_search.hpp"
#include "messaging/nodes/igm_condition_assets.hpp"
#include "profile/customisation_player.hpp"
#include "shops/frontend_consumables_mediator.hpp"
#include "shops/frontend_discount_container.hpp"
#include "shops/frontend_dojo_mediator.hpp"
#include "shops/frontend_gear_mediator.hpp"
#include "shops/frontend_weapons_mediator.hpp"

namespace qs {

namespace {

namespace igs = igm_search;
using catalogue::DojoSkillData;

// True at the first item that is neither null nor owned and that the purse covers. The purse is
// read once before the walk, so every item is measured against the same balance. `items` comes
// from the catalogue, which is why callers fetch the catalogue before calling. An empty list gives
// false.
bool AnyGearInReach(const catalogue::List<catalogue::GearItem>& items, GearType type, float coinsDiscount,
                    float goldDiscount, bool byCoins, bool byGold, igs::PurseTest test) {
    CustomisationMgr* catalogue = nullptr;
    CustomisationPlayer* player = nullptr;
    if (!igs::CentreCatalogueAndProfile(catalogue, player)) return false;
    const igs::Purse purse = igs::PurseOf(*player);
    return std::any_of(items.begin(), items.end(), [&](const auto& item) {
        return item && !player->IsGearOwned(item->uniqueTag, type) &&
               igs::AffordableAtDiscount(*item, coinsDiscount, goldDiscount, purse, test, byCoins, byGold);
    });
}

// Shared by the attack and defence conditions. A fully maxed skill is refused first, since it has
// no next part to price.
bool NextDojoPartInReach(DojoSkillData::SkillType skill, float coinsDiscount, float goldDiscount) {
    FrontendDojoMediator* dojo = igs::CentreShop<FrontendDojoMediator>();
    CustomisationPlayer* player = igs::Profile();
    if (!dojo || !player || dojo->IsTotallyMaxed(skill)) return false;
    const igs::Purse purse = igs::PurseOf(*player);
    // The flag picks the currency: true for the coin price, false for the gold price. Each is
    // discounted by its own figure and compared with its own balance, and one affordable price is
    // enough. A player short of coins but with enough gold still gets true.
    return igs::Affordable(IGMUtils::GetDiscountedPrice(dojo->GetMoneyPrice(skill, true), coinsDiscount),
                           purse.coins) ||
           igs::Affordable(IGMUtils::GetDiscountedPrice(dojo->GetMoneyPrice(skill, false), goldDiscount), purse.gold);
}

}  // namespace

// Finds the ammo entry for the equipped weapon at its current level and compares its coin price
// with the player's coins; gold and discounts play no part. Without an equipped weapon, a known
// type or a matching entry the answer is false.
bool IGM_CanAffordAmmo::Evaluate(eng::Object*) const {
    CustomisationMgr* catalogue = nullptr;
    CustomisationPlayer* player = nullptr;
    if (!igs::CentreCatalogueAndProfile(catalogue, player) || !player->HasEquippedWeapon()) return false;
    std::shared_ptr<catalogue::WeaponType> type;
    if (!catalogue->FindWeaponType(player->GetEquippedWeaponTag(), type) || !type) return false;
    // Ammo entries are matched by exact string comparison, so the equipped tag is upper-cased
    // first. The type lookup above takes the tag as it is.
    const std::string tag = catalogue::ToUpperAscii(player->GetEquippedWeaponTag());
    // The profile gives the equipped level as an index while ammo entries carry level numbers, so
    // it is converted before the comparison.
    const int64_t level = igs::LevelNumberForIndex(*type, player->GetEquippedWeaponLevel());
    for (const auto& ammo : catalogue->allAmmoItems) {
        if (!ammo || ammo->weaponName != tag || ammo->level != level) continue;
        eng::Log::info(fmt::format("Ammo price: {}", ammo->coinPrice));
        // The first matching entry decides, even when it is too dear; later entries for the same
        // weapon and level are not tried.
        return igs::Affordable(ammo->coinPrice, player->GetCurrentCoins());
    }
    return false;
}

// Looks for a level in the category that is unlocked by the player's stars, not yet owned, and
// affordable at the discounts. The equipped weapon is not consulted, so "better" is not measured
// against it here.
bool IGM_CanAffordBetterWeaponInCategory::Evaluate(eng::Object*) const {
    CustomisationMgr* catalogue = nullptr;
    CustomisationPlayer* player = nullptr;
    if (!igs::CentreCatalogueAndProfile(catalogue, player)) return false;
    const igs::Purse purse = igs::PurseOf(*player);
    const int stars = igs::TotalStars();
    bool found = false;
    igs::ForEachTypeTagged(*catalogue, weaponCategory, [&](const catalogue::WeaponType& type) {
        igs::ForEachLevel(type, [&](const igs::WeaponLevel& l) {
            found = igs::Unlocked(*l.item, stars) && !player->IsWeaponUpgradeOwned(type.uniqueTag, l.index) &&
                    igs::AffordableAtDiscount(*l.item, coinsDiscount, goldDiscount, purse, igs::PurseTest::AtMost);
            // Returning !found ends this walk at the first hit, before the next level of the type
            // could overwrite it.
            return !found;
        });
    });
    return found;
}

bool IGM_CanAffordPerk::Evaluate(eng::Object*) const {
    CustomisationMgr* catalogue = nullptr;
    CustomisationPlayer* player = nullptr;
    // With both search flags off there is no currency to look in, so the answer is false before
    // the catalogue is walked.
    if (!igs::CentreCatalogueAndProfile(catalogue, player) || (!searchByCoins && !searchByGold)) return false;
    const igs::Purse purse = igs::PurseOf(*player);
    for (const auto& group : catalogue->FindAllPermanentConsumables()) {
        // Stamina is skipped as in IGM_HasAllPermanentPerks, so both conditions speak of the same
        // set of perks.
        if (!group || group->effect == catalogue::ConsumedEffect::Stamina) continue;
        for (const auto& perk : group->consumables) {
            if (!perk || !player->CanItemBeBought(group->effect, perk.get())) continue;
            // One nonzero lifetime in floors, minutes or waves makes a perk temporary. A perk with
            // lifetimes 0, 0, 0 passes; one with 0, 30, 0 is skipped when permanentPerksOnly is
            // set.
            if (permanentPerksOnly &&
                (perk->lifetimeFloors != 0 || perk->lifetimeMinutes != 0 || perk->lifetimeWaves != 0))
                continue;
            if (igs::AffordableAtDiscount(*perk, coinsDiscount, goldDiscount, purse, igs::PurseTest::AtMost,
                                          searchByCoins, searchByGold))
                return true;
        }
    }
    return false;
}

// The catalogue is fetched here only to reach its tattoo list; AnyGearInReach makes its own checks
// for the centre and the profile.
bool IGM_CanAffordTattoo::Evaluate(eng::Object*) const {
    CustomisationMgr* catalogue = igs::CentreCatalogue();
    return catalogue && AnyGearInReach(catalogue->allTattooItemTypes, GearType::Tattoos, coinsDiscount, goldDiscount,
                                       searchByCoins, searchByGold, igs::PurseTest::AtMost);
}

// Passes PurseTest::Below where the tattoo condition passes AtMost. Keep the two apart when
// merging code, as they do not ask for the same price comparison.
bool IGM_CanAffordVest::Evaluate(eng::Object*) const {
    CustomisationMgr* catalogue = igs::CentreCatalogue();
    return catalogue && AnyGearInReach(catalogue->allClothingItemTypes, GearType::Clothing, coinsDiscount, goldDiscount,
                                       searchByCoins, searchByGold, igs::PurseTest::Below);
}

// Judges one named weapon level, without asking whether it is owned or unlocked.
bool IGM_CanAffordWeapon::Evaluate(eng::Object*) const {
    CustomisationMgr* catalogue = nullptr;
    CustomisationPlayer* player = nullptr;
    if (!igs::CentreCatalogueAndProfile(catalogue, player)) return false;
    std::shared_ptr<catalogue::WeaponType> type;
    int coins = -1, gold = -1;
    // A level the catalogue does not have is a missing entry, not a free weapon.
    if (!catalogue->FindWeaponType(weaponUniqueTag, type) || !type ||
        !igs::PricesAtIndex(*type, weaponLevel, coins, gold))
        return false;
    const igs::Purse purse = igs::PurseOf(*player);
    const int c = IGMUtils::GetDiscountedPrice(coins, coinsDiscount);
    const int g = IGMUtils::GetDiscountedPrice(gold, goldDiscount);
    // Unlike the searches above, both currencies have to be covered; a price of -1 drops its
    // currency from the test. With c = 500 and g = -1, a purse of 500 coins passes. With c = 500
    // and g = 10, the same 500 coins and 9 gold fail.
    return (c == -1 || purse.coins >= c) && (g == -1 || purse.gold >= g);
}

// Considers attachments for the equipped weapon only. A failed search and an empty candidate list
// both give false.
bool IGM_CanAffordWeaponAttachment::Evaluate(eng::Object*) const {
    CustomisationMgr* catalogue = nullptr;
    CustomisationPlayer* player = nullptr;
    if (!igs::CentreCatalogueAndProfile(catalogue, player)) return false;
    std::vector<igs::AttachmentCandidate> candidates;
    if (!igs::EquippedWeaponAttachments(*player, candidates)) return false;
    const igs::Purse purse = igs::PurseOf(*player);
    return std::any_of(candidates.begin(), candidates.end(), [&](const igs::AttachmentCandidate& a) {
        return igs::AffordableAtDiscount(*a.attachment, coinsDiscount, goldDiscount, purse, igs::PurseTest::AtMost);
    });
}

// Derives reference prices from the equipped weapon's tag and config level, then asks the shared
// search for a better weapon within the purse and star total. When no reference can be found there
// is nothing to compare with, and the answer is false.
bool IGM_CanBuyBetterWeapon::Evaluate(eng::Object*) const {
    CustomisationMgr* catalogue = nullptr;
    CustomisationPlayer* player = nullptr;
    if (!igs::CentreCatalogueAndProfile(catalogue, player)) return false;
    const igs::Purse purse = igs::PurseOf(*player);
    const int stars = igs::TotalStars();
    int referenceCoins = 0, referenceGold = 0;
    if (!igs::ReferencePrices(*catalogue, player->GetEquippedWeaponTag(), player->GetEquippedWeaponConfigLevel(),
                              referenceCoins, referenceGold))
        return false;
    // Only whether the search found something matters here, so its result is reduced to a bool.
    return bool(igs::BetterWeapon(*catalogue, *player, purse, stars, referenceCoins, referenceGold, coinsDiscount,
                                  goldDiscount));
}

// Recognises the starting position of a skill, level 1 with part 0. No price or balance is
// checked, so true does not mean that the player can pay.
bool IGM_CanBuyFirstUpgrade::Evaluate(eng::Object*) const {
    CustomisationPlayer* player = igs::Profile();
    int level = 0, part = 0;
    return player && player->GetCurrentSkill(level, part, skillType) && level == 1 && part == 0;
}

bool IGM_CanBuyNextAttackUpgrade::Evaluate(eng::Object*) const {
    return NextDojoPartInReach(DojoSkillData::SkillType::Attack, coinsDiscount, goldDiscount);
}

bool IGM_CanBuyNextDefenceUpgrade::Evaluate(eng::Object*) const {
    return NextDojoPartInReach(DojoSkillData::SkillType::Defense, coinsDiscount, goldDiscount);
}

bool IGM_HasAnyDiscount::Evaluate(eng::Object*) const {
    // Perk discounts sit on the profile and are checked first, so they count even when the centre
    // is absent. The shops are reached through the centre and are asked only once it is known to
    // exist.
    if (CustomisationPlayer* player = igs::Profile()) {
        auto perks = player->GetPerkDiscountContainer();
        if (perks && perks->HasDiscounts()) return true;
    }
    if (!igs::HasCentre()) return false;
    // A shop that is not there has registered nothing.
    FrontendWeaponsMediator* weapons = FrontendWeaponsMediator::GetFromCustomisationCentral();
    FrontendGearMediator* gear = FrontendGearMediator::GetFromCustomisationCentral();
    FrontendDojoMediator* dojo = FrontendDojoMediator::GetFromCustomisationCentral();
    FrontendConsumablesMediator* supplies = FrontendConsumablesMediator::GetFromCustomisationCentral();
    // The weapon shop answers separately for weapons and for attachments, so both calls are
    // needed. One shop with a discount is enough.
    return (weapons && (weapons->HasDiscounts() || weapons->HasAttachmentDiscounts())) ||
           (gear && gear->HasDiscounts()) || (dojo && dojo->HasDiscounts()) || (supplies && supplies->HasDiscounts());
}

// Needs neither the profile nor the centre; the analytics submitter alone supplies the answer.
bool IGM_HasPurchasedIAP::Evaluate(eng::Object*) const { return AnalyticsSubmitter::ConvertedPlayer(); }

void IGM_CanAffordAmmo::describe(eng::TypeBuilder<IGM_CanAffordAmmo>& b) { b.base<IGMConditionEvent>(); }
void IGM_CanAffordBetterWeaponInCategory::describe(eng::TypeBuilder<IGM_CanAffordBetterWeaponInCategory>& b) {
    b.base<IGMConditionEvent>();
    b.field("weaponCategory", &IGM_CanAffordBetterWeaponInCategory::weaponCategory);
    // The shared helper takes the builder itself, which is why registration is split into
    // statements instead of one chain.
    igs::DescribeDiscountFields(b);
}
void IGM_CanAffordPerk::describe(eng::TypeBuilder<IGM_CanAffordPerk>& b) {
    b.base<IGMConditionEvent>();
    // Perk, tattoo and vest use the search variant because their Evaluate also reads searchByCoins
    // and searchByGold; the other discounted conditions use the plain one.
    igs::DescribeDiscountSearchFields(b);
    b.field("permanentPerksOnly", &IGM_CanAffordPerk::permanentPerksOnly);
}
void IGM_CanAffordTattoo::describe(eng::TypeBuilder<IGM_CanAffordTattoo>& b) {
    b.base<IGMConditionEvent>();
    igs::DescribeDiscountSearchFields(b);
}
void IGM_CanAffordVest::describe(eng::TypeBuilder<IGM_CanAffordVest>& b) {
    b.base<IGMConditionEvent>();
    igs::DescribeDiscountSearchFields(b);
}
void IGM_CanAffordWeapon::describe(eng::TypeBuilder<IGM_CanAffordWeapon>& b) {
    b.base<IGMConditionEvent>();
    b.field("weaponUniqueTag", &IGM_CanAffordWeapon::weaponUniqueTag)
        .field("weaponLevel", &IGM_CanAffordWeapon::weaponLevel);
    igs::DescribeDiscountFields(b);
}
void IGM_CanAffordWeaponAttachment::describe(eng::TypeBuilder<IGM_CanAffordWeaponAttachment>& b) {
    b.base<IGMConditionEvent>();
    igs::DescribeDiscountFields(b);
}
void IGM_CanBuyBetterWeapon::describe(eng::TypeBuilder<IGM_CanBuyBetterWeapon>& b) {
    b.base<IGMConditionEvent>();
    igs::DescribeDiscountFields(b);
}
void IGM_CanBuyFirstUpgrade::describe(eng::TypeBuilder<IGM_CanBuyFirstUpgrade>& b) {
    b.base<IGMConditionEvent>();
    b.field("skillType", &IGM_CanBuyFirstUpgrade::skillType);
}
void IGM_CanBuyNextAttackUpgrade::describe(eng::TypeBuilder<IGM_CanBuyNextAttackUpgrade>& b) {
    b.base<IGMConditionEvent>();
    igs::DescribeDiscountFields(b);
}
void IGM_CanBuyNextDefenceUpgrade::describe(eng::TypeBuilder<IGM_CanBuyNextDefenceUpgrade>& b) {
    b.base<IGMConditionEvent>();
    igs::DescribeDiscountFields(b);
}
void IGM_HasAnyDiscount::describe(eng::TypeBuilder<IGM_HasAnyDiscount>& b) { b.base<IGMConditionEvent>(); }
void IGM_HasPurchasedIAP::describe(eng::TypeBuilder<IGM_HasPurchasedIAP>& b) { b.base<IGMConditionEvent>(); }

}  // namespace qs
