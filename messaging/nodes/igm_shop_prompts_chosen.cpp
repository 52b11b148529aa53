// The offers whose item is chosen by rule over the catalogue. A chosen item gets its discount
// when both fractions are set, then its page; with nothing chosen no shop is touched.
#include <climits>
#include <vector>

#include "engine/types/types.hpp"
#include "messaging/nodes/igm_catalogue_search.hpp"
#include "messaging/nodes/igm_shop_prompts.hpp"
#include "profile/customisation_player.hpp"
#include "shops/frontend_consumables_mediator.hpp"
#include "shops/frontend_gear_mediator.hpp"
#include "shops/frontend_weapons_mediator.hpp"

namespace qs {

namespace {

namespace igs = igm_search;

// ---- Weapons

struct ChosenLevel {
    // A borrowed pointer into the catalogue. Null means no level has been picked yet, and callers
    // test this rather than the index.
    const catalogue::WeaponType* type = nullptr;
    // Only meaningful once type is set. The two are assigned together, so an index is never paired
    // with another type's pointer.
    int index = -1;
};

// The most-expensive rule over the unlocked, unowned levels of every weapon type, or of those
// tagged exactly `category` when one is given.
bool OfferDearestWeapon(const std::string* category, igs::PurseTest test, float coinsDiscount, float goldDiscount) {
    // The catalogue and profile are filled in by the check below, so neither may be read before it
    // has passed.
    CustomisationMgr* catalogue = nullptr;
    CustomisationPlayer* player = nullptr;
    FrontendWeaponsMediator* weapons = igs::CentreShop<FrontendWeaponsMediator>();
    if (!igs::CentreCatalogueAndProfile(catalogue, player) || !weapons) return false;
    // Read once, before the walk, so that every level is tested against the same star total.
    const int stars = igs::TotalStars();
    // The chooser carries the best price so far from one type to the next, so a single instance
    // has to serve the whole walk.
    igs::MostExpensiveChooser chooser(igs::PurseOf(*player), test);
    ChosenLevel chosen;
    for (const auto& type : catalogue->allWeaponTypes) {
        // The walk does not stop at the first match: if several types carry the category's tag,
        // their levels all compete.
        if (!type || (category && type->uniqueTag != *category)) continue;
        igs::ForEachLevel(*type, [&](const igs::WeaponLevel& l) {
            // Offer comes last because a true answer makes this level the pick to beat. If a
            // locked or owned level at 900 got that far, an open one at 500 could lose to
            // something that cannot be sold. The && chain stops before that happens.
            if (igs::Unlocked(*l.item, stars) && !player->IsWeaponUpgradeOwned(type->uniqueTag, l.index) &&
                chooser.Offer(l.item->coinPrice, l.item->goldPrice))
                chosen = {type.get(), l.index};
            // Keeps the walk going after a pick, since a later level may be dearer.
            return true;
        });
    }
    // Covers an unknown category, everything owned, everything locked and, under AtMost,
    // everything out of reach. All of them answer false before the shop is called.
    if (!chosen.type) return false;
    // Both branches give the same text when a category is set, since the filter above let through
    // only types with exactly that tag.
    const std::string& tag = category ? *category : chosen.type->uniqueTag;
    // The discount goes in before the page is opened. One fraction alone, such as 0.2 coins and 0
    // gold, registers nothing, but the page still opens at the call below.
    if (igs::BothDiscountsSet(coinsDiscount, goldDiscount))
        weapons->ApplyDiscount(tag, chosen.index, coinsDiscount, goldDiscount);
    weapons->PromptItem(tag, chosen.index, false);
    return true;
}

// The customiser on the dearest of `candidates` (the most-expensive rule); `none` when nothing is
// chosen. Candidates at a level index outside int cannot be opened and are passed over.
bool OfferDearestAttachment(FrontendWeaponsMediator& weapons, CustomisationPlayer& player, const std::string& tag,
                            const std::vector<igs::AttachmentCandidate>& candidates, igs::PurseTest test,
                            float coinsDiscount, float goldDiscount, bool none) {
    // A fresh chooser for each call, so no price carries over from an earlier offer.
    igs::MostExpensiveChooser chooser(igs::PurseOf(player), test);
    // Points into the caller's vector, which is const here and outlives the call, so the address
    // stays good after the loop.
    const igs::AttachmentCandidate* chosen = nullptr;
    for (const igs::AttachmentCandidate& c : candidates) {
        // Tested before Offer, so that a candidate that cannot be opened never sets the price to
        // beat. It also makes the narrowing to int further down lossless: with a 32-bit int,
        // 2147483647 passes and 2147483648 is skipped.
        if (c.levelIndex < INT_MIN || c.levelIndex > INT_MAX) continue;
        if (chooser.Offer(c.attachment->coinPrice, c.attachment->goldPrice)) chosen = &c;
    }
    // The caller decides what an empty result means: the equipped weapon's offer passes true and
    // the highest level's offer passes false.
    if (!chosen) return none;
    // The attachment call takes gold before coins, the reverse of ApplyDiscount for weapons. Both
    // are floats, so a swap would compile without complaint.
    if (igs::BothDiscountsSet(coinsDiscount, goldDiscount))
        weapons.ApplyAttachmentDiscount(chosen->attachment->uniqueTag, goldDiscount, coinsDiscount);
    // The weapon tag comes from the caller and only the level and attachment from the candidate,
    // so all candidates must belong to that one weapon.
    weapons.PromptAttachment(tag, int(chosen->levelIndex), chosen->attachment->uniqueTag, false);
    return true;
}

// Gathers the equipped weapon's attachments and hands them to OfferDearestAttachment. A missing
// service or a failed gathering answers false, while a list that yields no pick answers true, so
// the graph can go on when there is nothing to sell.
bool OfferEquippedWeaponAttachment(igs::PurseTest test, float coinsDiscount, float goldDiscount) {
    CustomisationMgr* catalogue = nullptr;
    CustomisationPlayer* player = nullptr;
    FrontendWeaponsMediator* weapons = igs::CentreShop<FrontendWeaponsMediator>();
    if (!igs::CentreCatalogueAndProfile(catalogue, player) || !weapons) return false;
    std::vector<igs::AttachmentCandidate> candidates;
    // A false here is a failure to gather, which is kept apart from a successful gathering with an
    // empty list. The empty list goes on to the call below and ends in true.
    if (!igs::EquippedWeaponAttachments(*player, candidates)) return false;
    return OfferDearestAttachment(*weapons, *player, player->GetEquippedWeaponTag(), candidates, test, coinsDiscount,
                                  goldDiscount, true);
}

// Finds the category's type, takes the highest level of it that the player owns and offers that
// level's attachments. Unlike the equipped weapon's offer, ending without a pick is false here.
bool OfferHighestLevelAttachment(const std::string& category, igs::PurseTest test, float coinsDiscount,
                                 float goldDiscount) {
    CustomisationMgr* catalogue = nullptr;
    CustomisationPlayer* player = nullptr;
    FrontendWeaponsMediator* weapons = igs::CentreShop<FrontendWeaponsMediator>();
    if (!igs::CentreCatalogueAndProfile(catalogue, player) || !weapons) return false;
    const catalogue::WeaponType* type = nullptr;
    // The callback has no way to end the walk, so the test on type keeps the first match and
    // ignores later ones. OfferDearestWeapon differs: there, types that share a tag compete.
    igs::ForEachTypeTagged(*catalogue, category, [&](const catalogue::WeaponType& t) {
        if (!type) type = &t;
    });
    // No type has this tag, so there is no level to look up.
    if (!type) return false;
    std::vector<igs::AttachmentCandidate> candidates;
    // No result is read from this call. If it leaves the list empty, the last argument of the next
    // call turns that into false.
    igs::HighestLevelAttachments(*player, *type, igs::HighestOwnedLevel(*player, *type), candidates);
    return OfferDearestAttachment(*weapons, *player, category, candidates, test, coinsDiscount, goldDiscount, false);
}

// ---- Perks

template <class Chooser>
bool OfferChosenPerk(Chooser&& chooser, CustomisationMgr& catalogue, CustomisationPlayer& player,
                     FrontendConsumablesMediator& supplies, float coinsDiscount, float goldDiscount) {
    // Stays null until an offer is accepted, and each accepted perk replaces the one before, so
    // the last accepted perk is the one opened.
    const catalogue::ConsumableType* chosen = nullptr;
    // Which perks may be offered is settled inside this walk, so the callback does no unlock or
    // ownership test of its own, unlike the gear loop.
    igs::ForEachPerkCandidate(catalogue, player,
                              [&](const catalogue::ConsumableGroup&, const catalogue::ConsumableType& p) {
                                  if (chooser.Offer(p.coinPrice, p.goldPrice)) chosen = &p;
                              });
    // With no perk left to offer the graph carries on as if the offer was made.
    if (chosen) igs::OfferShopItem(supplies, chosen->uniqueTag, coinsDiscount, goldDiscount);
    // Reached with or without a pick. Callers answer false only for a missing service, before they
    // get here.
    return true;
}

// Shared by the two dearest-perk nodes, which differ only in the purse test they pass.
bool OfferDearestPerk(igs::PurseTest test, float coinsDiscount, float goldDiscount) {
    CustomisationMgr* catalogue = nullptr;
    CustomisationPlayer* player = nullptr;
    FrontendConsumablesMediator* supplies = igs::CentreShop<FrontendConsumablesMediator>();
    if (!igs::CentreCatalogueAndProfile(catalogue, player) || !supplies) return false;
    // The purse is read from the player by reference, so the chooser can be built only after the
    // null check above.
    return OfferChosenPerk(igs::MostExpensiveChooser(igs::PurseOf(*player), test), *catalogue, *player, *supplies,
                           coinsDiscount, goldDiscount);
}

// ---- Gear

enum class GearFilter {
    // The hidden flag is not looked at under this filter, which the vest nodes use, so a hidden
    // vest can still be chosen.
    Unowned,       // unlocked, not owned
    ShownUnowned,  // unlocked, not hidden, not owned
    // Used by the closest-tattoo node, where a tattoo the player already has may win and be
    // opened.
    Shown,         // unlocked, not hidden, owned or not
};

// One loop for tattoos and vests. The filter decides which items may compete, the chooser decides
// which of them wins, and the winner goes to OfferShopItem with the same fractions.
template <class Chooser>
bool OfferChosenGear(Chooser&& chooser, GearType type, GearFilter filter, float coinsDiscount, float goldDiscount) {
    CustomisationMgr* catalogue = nullptr;
    CustomisationPlayer* player = nullptr;
    FrontendGearMediator* gear = igs::CentreShop<FrontendGearMediator>();
    if (!igs::CentreCatalogueAndProfile(catalogue, player) || !gear) return false;
    // Null, when the catalogue gives no list for this gear type, counts as nothing to offer.
    const catalogue::List<catalogue::GearItem>* items = catalogue->GetAllGearOfType(type);
    if (!items) return false;
    const int stars = igs::TotalStars();
    const catalogue::GearItem* chosen = nullptr;
    for (const auto& item : *items) {
        if (!item || !igs::Unlocked(*item, stars)) continue;
        // Applies to both tattoo filters and is skipped for Unowned.
        if (filter != GearFilter::Unowned && item->hidden) continue;
        // Ownership is looked up per gear type, so the type passed here has to be the one the list
        // was fetched for.
        if (filter != GearFilter::Shown && player->IsGearOwned(item->uniqueTag, type)) continue;
        // Only items that passed every test above may reach the chooser, because an accepted price
        // affects the offers after it.
        if (chooser.Offer(item->coinPrice, item->goldPrice)) chosen = item.get();
    }
    // Gear with nothing to offer fails the node, whereas perks in the same position succeed.
    if (!chosen) return false;
    igs::OfferShopItem(*gear, chosen->uniqueTag, coinsDiscount, goldDiscount);
    return true;
}

// Works for any node class with coinsDiscount and goldDiscount members. The profile is fetched
// here only because the purse is needed to build the chooser; OfferChosenGear makes its own checks
// on the profile, catalogue and shop.
template <class Member>
bool OfferDearestGear(const Member& m, GearType type, GearFilter filter, igs::PurseTest test) {
    CustomisationPlayer* player = igs::Profile();
    if (!player) return false;
    return OfferChosenGear(igs::MostExpensiveChooser(igs::PurseOf(*player), test), type, filter, m.coinsDiscount,
                           m.goldDiscount);
}

// The fractions go to the chooser as well as to the offer, so the ranking and the registered
// discount start from the same numbers.
template <class Member>
bool OfferClosestGear(const Member& m, GearType type, GearFilter filter) {
    CustomisationPlayer* player = igs::Profile();
    if (!player) return false;
    return OfferChosenGear(
        igs::ShortfallChooser(igs::PurseOf(*player), m.coinsDiscount, m.goldDiscount, m.searchByCoins, m.searchByGold),
        type, filter, m.coinsDiscount, m.goldDiscount);
}

// For node classes that have a weaponCategory beside the two fractions. A class without that
// member fails to compile here.
template <class T>
void ChosenCategoryFields(eng::TypeBuilder<T>& b) {
    b.field("weaponCategory", &T::weaponCategory);
    igs::DescribeDiscountFields(b);
}

}  // namespace

// A null category lets every weapon type compete.
bool IGM_PromptMostExpensiveWeapon::Execute() const {
    return OfferDearestWeapon(nullptr, igs::PurseTest::AtMost, coinsDiscount, goldDiscount);
}
bool IGM_PromptMostExpensiveWeaponDisregardMoney::Execute() const {
    return OfferDearestWeapon(nullptr, igs::PurseTest::None, coinsDiscount, goldDiscount);
}
// Passing the member's address switches on the tag test in OfferDearestWeapon.
bool IGM_PromptMostExpensiveWeaponByCategory::Execute() const {
    return OfferDearestWeapon(&weaponCategory, igs::PurseTest::AtMost, coinsDiscount, goldDiscount);
}
bool IGM_PromptMostExpensiveWeaponInCategoryDisregardMoney::Execute() const {
    return OfferDearestWeapon(&weaponCategory, igs::PurseTest::None, coinsDiscount, goldDiscount);
}

// Uses no chooser and no purse: the first type with this tag that still has a level to buy decides
// the result, even if the player cannot pay for it.
bool IGM_PromptLowestWeaponInCategory::Execute() const {
    CustomisationMgr* catalogue = nullptr;
    CustomisationPlayer* player = nullptr;
    FrontendWeaponsMediator* weapons = igs::CentreShop<FrontendWeaponsMediator>();
    if (!igs::CentreCatalogueAndProfile(catalogue, player) || !weapons) return false;
    const int stars = igs::TotalStars();
    ChosenLevel chosen;
    igs::ForEachTypeTagged(*catalogue, weaponCategory, [&](const catalogue::WeaponType& type) {
        // Once a level is found, the remaining types are passed over without being searched.
        if (chosen.type) return;
        const int index = igs::LowestLevelToBuy(*player, type, stars);
        // An index of -1 means this type has nothing to buy. The pick is then left unset, so
        // another type with the same tag can still supply one.
        if (index != -1) chosen = {&type, index};
    });
    if (!chosen.type) return false;
    if (igs::BothDiscountsSet(coinsDiscount, goldDiscount))
        weapons->ApplyDiscount(chosen.type->uniqueTag, chosen.index, coinsDiscount, goldDiscount);
    weapons->PromptItem(chosen.type->uniqueTag, chosen.index, false);
    return true;
}

bool IGM_PromptMostExpensiveAttachment::Execute() const {
    return OfferEquippedWeaponAttachment(igs::PurseTest::AtMost, coinsDiscount, goldDiscount);
}
bool IGM_PromptMostExpensiveAttachmentDisregardMoney::Execute() const {
    return OfferEquippedWeaponAttachment(igs::PurseTest::None, coinsDiscount, goldDiscount);
}
// Looks at the highest level owned in the category, which need not be the weapon the player has
// equipped.
bool IGM_PromptMostExpensiveAttachmentForHighestWeaponInCategory::Execute() const {
    return OfferHighestLevelAttachment(weaponCategory, igs::PurseTest::AtMost, coinsDiscount, goldDiscount);
}
bool IGM_PromptMostExpensiveAttachmentForHighestWeaponInCategoryDisregardMoney::Execute() const {
    return OfferHighestLevelAttachment(weaponCategory, igs::PurseTest::None, coinsDiscount, goldDiscount);
}

bool IGM_PromptMostExpensivePerk::Execute() const {
    return OfferDearestPerk(igs::PurseTest::AtMost, coinsDiscount, goldDiscount);
}
bool IGM_PromptMostExpensivePerkDisregardMoney::Execute() const {
    return OfferDearestPerk(igs::PurseTest::None, coinsDiscount, goldDiscount);
}
// Ranks by how far the purse falls short instead of by price. The two search flags are passed
// straight to the chooser.
bool IGM_PromptPerkWithLowestDifference::Execute() const {
    CustomisationMgr* catalogue = nullptr;
    CustomisationPlayer* player = nullptr;
    FrontendConsumablesMediator* supplies = igs::CentreShop<FrontendConsumablesMediator>();
    if (!igs::CentreCatalogueAndProfile(catalogue, player) || !supplies) return false;
    return OfferChosenPerk(
        igs::ShortfallChooser(igs::PurseOf(*player), coinsDiscount, goldDiscount, searchByCoins, searchByGold),
        *catalogue, *player, *supplies, coinsDiscount, goldDiscount);
}

bool IGM_PromptMostExpensiveTattoo::Execute() const {
    return OfferDearestGear(*this, GearType::Tattoos, GearFilter::ShownUnowned, igs::PurseTest::AtMost);
}
bool IGM_PromptMostExpensiveTattooDisregardMoney::Execute() const {
    return OfferDearestGear(*this, GearType::Tattoos, GearFilter::ShownUnowned, igs::PurseTest::None);
}
bool IGM_PromptTattooWithSmallestDifference::Execute() const {
    return OfferClosestGear(*this, GearType::Tattoos, GearFilter::Shown);
}
// The only node here with a strict test: at a balance of 500, a vest priced 500 is refused, while
// the tattoo node's AtMost would accept it.
bool IGM_PromptMostExpensiveVest::Execute() const {
    return OfferDearestGear(*this, GearType::Clothing, GearFilter::Unowned, igs::PurseTest::Below);
}
bool IGM_PromptMostExpensiveVestDisregardMoney::Execute() const {
    return OfferDearestGear(*this, GearType::Clothing, GearFilter::Unowned, igs::PurseTest::None);
}
bool IGM_PromptVestWithSmallestDifference::Execute() const {
    return OfferClosestGear(*this, GearType::Clothing, GearFilter::Unowned);
}

// The base is named first and the class's own fields follow, a pattern kept by every describe
// below.
void IGM_PromptMostExpensiveWeapon::describe(eng::TypeBuilder<IGM_PromptMostExpensiveWeapon>& b) {
    b.base<IGMActionEvent>();
    igs::DescribeDiscountFields(b);
}
void IGM_PromptMostExpensiveWeaponDisregardMoney::describe(
    eng::TypeBuilder<IGM_PromptMostExpensiveWeaponDisregardMoney>& b) {
    b.base<IGMActionEvent>();
    igs::DescribeDiscountFields(b);
}
void IGM_PromptMostExpensiveWeaponByCategory::describe(eng::TypeBuilder<IGM_PromptMostExpensiveWeaponByCategory>& b) {
    b.base<IGMActionEvent>();
    ChosenCategoryFields(b);
}
void IGM_PromptMostExpensiveWeaponInCategoryDisregardMoney::describe(
    eng::TypeBuilder<IGM_PromptMostExpensiveWeaponInCategoryDisregardMoney>& b) {
    b.base<IGMActionEvent>();
    ChosenCategoryFields(b);
}
void IGM_PromptLowestWeaponInCategory::describe(eng::TypeBuilder<IGM_PromptLowestWeaponInCategory>& b) {
    b.base<IGMActionEvent>();
    ChosenCategoryFields(b);
}
void IGM_PromptMostExpensiveAttachment::describe(eng::TypeBuilder<IGM_PromptMostExpensiveAttachment>& b) {
    b.base<IGMActionEvent>();
    igs::DescribeDiscountFields(b);
}
void IGM_PromptMostExpensiveAttachmentDisregardMoney::describe(
    eng::TypeBuilder<IGM_PromptMostExpensiveAttachmentDisregardMoney>& b) {
    b.base<IGMActionEvent>();
    igs::DescribeDiscountFields(b);
}
void IGM_PromptMostExpensiveAttachmentForHighestWeaponInCategory::describe(
    eng::TypeBuilder<IGM_PromptMostExpensiveAttachmentForHighestWeaponInCategory>& b) {
    b.base<IGMActionEvent>();
    ChosenCategoryFields(b);
}
void IGM_PromptMostExpensiveAttachmentForHighestWeaponInCategoryDisregardMoney::describe(
    eng::TypeBuilder<IGM_PromptMostExpensiveAttachmentForHighestWeaponInCategoryDisregardMoney>& b) {
    b.base<IGMActionEvent>();
    ChosenCategoryFields(b);
}
void IGM_PromptMostExpensivePerk::describe(eng::TypeBuilder<IGM_PromptMostExpensivePerk>& b) {
    b.base<IGMActionEvent>();
    igs::DescribeDiscountFields(b);
}
void IGM_PromptMostExpensivePerkDisregardMoney::describe(
    eng::TypeBuilder<IGM_PromptMostExpensivePerkDisregardMoney>& b) {
    b.base<IGMActionEvent>();
    igs::DescribeDiscountFields(b);
}
// Takes the search variant of the field helper because this class also has searchByCoins and
// searchByGold.
void IGM_PromptPerkWithLowestDifference::describe(eng::TypeBuilder<IGM_PromptPerkWithLowestDifference>& b) {
    b.base<IGMActionEvent>();
    igs::DescribeDiscountSearchFields(b);
}
void IGM_PromptMostExpensiveTattoo::describe(eng::TypeBuilder<IGM_PromptMostExpensiveTattoo>& b) {
    b.base<IGMActionEvent>();
    igs::DescribeDiscountFields(b);
}
void IGM_PromptMostExpensiveTattooDisregardMoney::describe(
    eng::TypeBuilder<IGM_PromptMostExpensiveTattooDisregardMoney>& b) {
    b.base<IGMActionEvent>();
    igs::DescribeDiscountFields(b);
}
void IGM_PromptTattooWithSmallestDifference::describe(eng::TypeBuilder<IGM_PromptTattooWithSmallestDifference>& b) {
    b.base<IGMActionEvent>();
    igs::DescribeDiscountSearchFields(b);
}
void IGM_PromptMostExpensiveVest::describe(eng::TypeBuilder<IGM_PromptMostExpensiveVest>& b) {
    b.base<IGMActionEvent>();
    igs::DescribeDiscountFields(b);
}
void IGM_PromptMostExpensiveVestDisregardMoney::describe(
    eng::TypeBuilder<IGM_PromptMostExpensiveVestDisregardMoney>& b) {
    b.base<IGMActionEvent>();
    igs::DescribeDiscountFields(b);
}
void IGM_PromptVestWithSmallestDifference::describe(eng::TypeBuilder<IGM_PromptVestWithSmallestDifference>& b) {
    b.base<IGMActionEvent>();
    igs::DescribeDiscountSearchFields(b);
}

}  // namespace qs
