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

namespace s = igm_search;

bool BothSet(float coinsDiscount, float goldDiscount) { return coinsDiscount != 0 && goldDiscount != 0; }

// ---- Weapons

struct ChosenLevel {
    const catalogue::WeaponType* type = nullptr;
    int index = -1;
};

// The most-expensive rule over the unlocked, unowned levels of every weapon type, or of those
// tagged exactly `category` when one is given.
bool OfferDearestWeapon(const std::string* category, s::PurseTest test, float coinsDiscount, float goldDiscount) {
    CustomisationMgr* catalogue = nullptr;
    CustomisationPlayer* player = nullptr;
    FrontendWeaponsMediator* weapons = s::CentreShop<FrontendWeaponsMediator>();
    if (!s::CentreCatalogueAndProfile(catalogue, player) || !weapons) return false;
    const int stars = s::TotalStars();
    s::MostExpensiveChooser chooser(s::PurseOf(*player), test);
    ChosenLevel chosen;
    for (const auto& type : catalogue->allWeaponTypes) {
        if (!type || (category && type->uniqueTag != *category)) continue;
        s::ForEachLevel(*type, [&](const s::WeaponLevel& l) {
            if (s::Unlocked(*l.item, stars) && !player->IsWeaponUpgradeOwned(type->uniqueTag, l.index) &&
                chooser.Offer(l.item->coinPrice, l.item->goldPrice))
                chosen = {type.get(), l.index};
            return true;
        });
    }
    if (!chosen.type) return false;
    const std::string& tag = category ? *category : chosen.type->uniqueTag;
    if (BothSet(coinsDiscount, goldDiscount)) weapons->ApplyDiscount(tag, chosen.index, coinsDiscount, goldDiscount);
    weapons->PromptItem(tag, chosen.index, false);
    return true;
}

// The customiser on the dearest of `candidates` (the most-expensive rule); `none` when nothing is
// chosen. Candidates at a level index outside int cannot be opened and are passed over.
bool OfferDearestAttachment(FrontendWeaponsMediator& weapons, CustomisationPlayer& player, const std::string& tag,
                            const std::vector<s::AttachmentCandidate>& candidates, s::PurseTest test,
                            float coinsDiscount, float goldDiscount, bool none) {
    s::MostExpensiveChooser chooser(s::PurseOf(player), test);
    const s::AttachmentCandidate* chosen = nullptr;
    for (const s::AttachmentCandidate& c : candidates) {
        if (c.levelIndex < INT_MIN || c.levelIndex > INT_MAX) continue;
        if (chooser.Offer(c.attachment->coinPrice, c.attachment->goldPrice)) chosen = &c;
    }
    if (!chosen) return none;
    if (BothSet(coinsDiscount, goldDiscount))
        weapons.ApplyAttachmentDiscount(chosen->attachment->uniqueTag, goldDiscount, coinsDiscount);
    weapons.PromptAttachment(tag, int(chosen->levelIndex), chosen->attachment->uniqueTag, false);
    return true;
}

bool OfferEquippedWeaponAttachment(s::PurseTest test, float coinsDiscount, float goldDiscount) {
    CustomisationMgr* catalogue = nullptr;
    CustomisationPlayer* player = nullptr;
    FrontendWeaponsMediator* weapons = s::CentreShop<FrontendWeaponsMediator>();
    if (!s::CentreCatalogueAndProfile(catalogue, player) || !weapons) return false;
    std::vector<s::AttachmentCandidate> candidates;
    if (!s::EquippedWeaponAttachments(*player, candidates)) return false;
    return OfferDearestAttachment(*weapons, *player, player->GetEquippedWeaponTag(), candidates, test, coinsDiscount,
                                  goldDiscount, true);
}

bool OfferHighestLevelAttachment(const std::string& category, s::PurseTest test, float coinsDiscount,
                                 float goldDiscount) {
    CustomisationMgr* catalogue = nullptr;
    CustomisationPlayer* player = nullptr;
    FrontendWeaponsMediator* weapons = s::CentreShop<FrontendWeaponsMediator>();
    if (!s::CentreCatalogueAndProfile(catalogue, player) || !weapons) return false;
    const catalogue::WeaponType* type = nullptr;
    s::ForEachTypeTagged(*catalogue, category, [&](const catalogue::WeaponType& t) {
        if (!type) type = &t;
    });
    if (!type) return false;
    std::vector<s::AttachmentCandidate> candidates;
    s::HighestLevelAttachments(*player, *type, s::HighestOwnedLevel(*player, *type), candidates);
    return OfferDearestAttachment(*weapons, *player, category, candidates, test, coinsDiscount, goldDiscount, false);
}

// ---- Perks

bool OfferPerk(FrontendConsumablesMediator& supplies, const catalogue::ConsumableType& perk, float coinsDiscount,
               float goldDiscount) {
    if (BothSet(coinsDiscount, goldDiscount)) supplies.ApplyDiscount(perk.uniqueTag, goldDiscount, coinsDiscount);
    supplies.PromptItem(perk.uniqueTag);
    return true;
}

template <class Chooser>
bool OfferChosenPerk(Chooser&& chooser, CustomisationMgr& catalogue, CustomisationPlayer& player,
                     FrontendConsumablesMediator& supplies, float coinsDiscount, float goldDiscount) {
    const catalogue::ConsumableType* chosen = nullptr;
    s::ForEachPerkCandidate(catalogue, player,
                            [&](const catalogue::ConsumableGroup&, const catalogue::ConsumableType& p) {
                                if (chooser.Offer(p.coinPrice, p.goldPrice)) chosen = &p;
                            });
    // With no perk left to offer the graph carries on as if the offer was made.
    return chosen ? OfferPerk(supplies, *chosen, coinsDiscount, goldDiscount) : true;
}

bool OfferDearestPerk(s::PurseTest test, float coinsDiscount, float goldDiscount) {
    CustomisationMgr* catalogue = nullptr;
    CustomisationPlayer* player = nullptr;
    FrontendConsumablesMediator* supplies = s::CentreShop<FrontendConsumablesMediator>();
    if (!s::CentreCatalogueAndProfile(catalogue, player) || !supplies) return false;
    return OfferChosenPerk(s::MostExpensiveChooser(s::PurseOf(*player), test), *catalogue, *player, *supplies,
                           coinsDiscount, goldDiscount);
}

// ---- Gear

enum class GearFilter {
    Unowned,       // unlocked, not owned
    ShownUnowned,  // unlocked, not hidden, not owned
    Shown,         // unlocked, not hidden, owned or not
};

template <class Chooser>
bool OfferChosenGear(Chooser&& chooser, GearType type, GearFilter filter, float coinsDiscount, float goldDiscount) {
    CustomisationMgr* catalogue = nullptr;
    CustomisationPlayer* player = nullptr;
    FrontendGearMediator* gear = s::CentreShop<FrontendGearMediator>();
    if (!s::CentreCatalogueAndProfile(catalogue, player) || !gear) return false;
    const catalogue::List<catalogue::GearItem>* items = catalogue->GetAllGearOfType(type);
    if (!items) return false;
    const int stars = s::TotalStars();
    const catalogue::GearItem* chosen = nullptr;
    for (const auto& item : *items) {
        if (!item || !s::Unlocked(*item, stars)) continue;
        if (filter != GearFilter::Unowned && item->hidden) continue;
        if (filter != GearFilter::Shown && player->IsGearOwned(item->uniqueTag, type)) continue;
        if (chooser.Offer(item->coinPrice, item->goldPrice)) chosen = item.get();
    }
    if (!chosen) return false;
    if (BothSet(coinsDiscount, goldDiscount)) gear->ApplyDiscount(chosen->uniqueTag, goldDiscount, coinsDiscount);
    gear->PromptItem(chosen->uniqueTag);
    return true;
}

template <class Member>
bool OfferDearestGear(const Member& m, GearType type, GearFilter filter, s::PurseTest test) {
    CustomisationPlayer* player = s::Profile();
    if (!player) return false;
    return OfferChosenGear(s::MostExpensiveChooser(s::PurseOf(*player), test), type, filter, m.coinsDiscount,
                           m.goldDiscount);
}

template <class Member>
bool OfferClosestGear(const Member& m, GearType type, GearFilter filter) {
    CustomisationPlayer* player = s::Profile();
    if (!player) return false;
    return OfferChosenGear(
        s::ShortfallChooser(s::PurseOf(*player), m.coinsDiscount, m.goldDiscount, m.searchByCoins, m.searchByGold),
        type, filter, m.coinsDiscount, m.goldDiscount);
}

template <class T>
void ChosenDiscountFields(eng::TypeBuilder<T>& b) {
    b.field("coinsDiscount", &T::coinsDiscount).field("goldDiscount", &T::goldDiscount);
}
template <class T>
void ChosenCategoryFields(eng::TypeBuilder<T>& b) {
    b.field("weaponCategory", &T::weaponCategory);
    ChosenDiscountFields(b);
}
template <class T>
void ChosenSearchFields(eng::TypeBuilder<T>& b) {
    ChosenDiscountFields(b);
    b.field("searchByCoins", &T::searchByCoins).field("searchByGold", &T::searchByGold);
}

}  // namespace

bool IGM_PromptMostExpensiveWeapon::Execute() const {
    return OfferDearestWeapon(nullptr, s::PurseTest::AtMost, coinsDiscount, goldDiscount);
}
bool IGM_PromptMostExpensiveWeaponDisregardMoney::Execute() const {
    return OfferDearestWeapon(nullptr, s::PurseTest::None, coinsDiscount, goldDiscount);
}
bool IGM_PromptMostExpensiveWeaponByCategory::Execute() const {
    return OfferDearestWeapon(&weaponCategory, s::PurseTest::AtMost, coinsDiscount, goldDiscount);
}
bool IGM_PromptMostExpensiveWeaponInCategoryDisregardMoney::Execute() const {
    return OfferDearestWeapon(&weaponCategory, s::PurseTest::None, coinsDiscount, goldDiscount);
}

bool IGM_PromptLowestWeaponInCategory::Execute() const {
    CustomisationMgr* catalogue = nullptr;
    CustomisationPlayer* player = nullptr;
    FrontendWeaponsMediator* weapons = s::CentreShop<FrontendWeaponsMediator>();
    if (!s::CentreCatalogueAndProfile(catalogue, player) || !weapons) return false;
    const int stars = s::TotalStars();
    ChosenLevel chosen;
    s::ForEachTypeTagged(*catalogue, weaponCategory, [&](const catalogue::WeaponType& type) {
        if (chosen.type) return;
        const int index = s::LowestLevelToBuy(*player, type, stars);
        if (index != -1) chosen = {&type, index};
    });
    if (!chosen.type) return false;
    if (BothSet(coinsDiscount, goldDiscount))
        weapons->ApplyDiscount(chosen.type->uniqueTag, chosen.index, coinsDiscount, goldDiscount);
    weapons->PromptItem(chosen.type->uniqueTag, chosen.index, false);
    return true;
}

bool IGM_PromptMostExpensiveAttachment::Execute() const {
    return OfferEquippedWeaponAttachment(s::PurseTest::AtMost, coinsDiscount, goldDiscount);
}
bool IGM_PromptMostExpensiveAttachmentDisregardMoney::Execute() const {
    return OfferEquippedWeaponAttachment(s::PurseTest::None, coinsDiscount, goldDiscount);
}
bool IGM_PromptMostExpensiveAttachmentForHighestWeaponInCategory::Execute() const {
    return OfferHighestLevelAttachment(weaponCategory, s::PurseTest::AtMost, coinsDiscount, goldDiscount);
}
bool IGM_PromptMostExpensiveAttachmentForHighestWeaponInCategoryDisregardMoney::Execute() const {
    return OfferHighestLevelAttachment(weaponCategory, s::PurseTest::None, coinsDiscount, goldDiscount);
}

bool IGM_PromptMostExpensivePerk::Execute() const {
    return OfferDearestPerk(s::PurseTest::AtMost, coinsDiscount, goldDiscount);
}
bool IGM_PromptMostExpensivePerkDisregardMoney::Execute() const {
    return OfferDearestPerk(s::PurseTest::None, coinsDiscount, goldDiscount);
}
bool IGM_PromptPerkWithLowestDifference::Execute() const {
    CustomisationMgr* catalogue = nullptr;
    CustomisationPlayer* player = nullptr;
    FrontendConsumablesMediator* supplies = s::CentreShop<FrontendConsumablesMediator>();
    if (!s::CentreCatalogueAndProfile(catalogue, player) || !supplies) return false;
    return OfferChosenPerk(
        s::ShortfallChooser(s::PurseOf(*player), coinsDiscount, goldDiscount, searchByCoins, searchByGold), *catalogue,
        *player, *supplies, coinsDiscount, goldDiscount);
}

bool IGM_PromptMostExpensiveTattoo::Execute() const {
    return OfferDearestGear(*this, GearType::Tattoos, GearFilter::ShownUnowned, s::PurseTest::AtMost);
}
bool IGM_PromptMostExpensiveTattooDisregardMoney::Execute() const {
    return OfferDearestGear(*this, GearType::Tattoos, GearFilter::ShownUnowned, s::PurseTest::None);
}
bool IGM_PromptTattooWithSmallestDifference::Execute() const {
    return OfferClosestGear(*this, GearType::Tattoos, GearFilter::Shown);
}
bool IGM_PromptMostExpensiveVest::Execute() const {
    return OfferDearestGear(*this, GearType::Clothing, GearFilter::Unowned, s::PurseTest::Below);
}
bool IGM_PromptMostExpensiveVestDisregardMoney::Execute() const {
    return OfferDearestGear(*this, GearType::Clothing, GearFilter::Unowned, s::PurseTest::None);
}
bool IGM_PromptVestWithSmallestDifference::Execute() const {
    return OfferClosestGear(*this, GearType::Clothing, GearFilter::Unowned);
}

void IGM_PromptMostExpensiveWeapon::describe(eng::TypeBuilder<IGM_PromptMostExpensiveWeapon>& b) {
    ChosenDiscountFields(b);
}
void IGM_PromptMostExpensiveWeaponDisregardMoney::describe(
    eng::TypeBuilder<IGM_PromptMostExpensiveWeaponDisregardMoney>& b) {
    ChosenDiscountFields(b);
}
void IGM_PromptMostExpensiveWeaponByCategory::describe(eng::TypeBuilder<IGM_PromptMostExpensiveWeaponByCategory>& b) {
    ChosenCategoryFields(b);
}
void IGM_PromptMostExpensiveWeaponInCategoryDisregardMoney::describe(
    eng::TypeBuilder<IGM_PromptMostExpensiveWeaponInCategoryDisregardMoney>& b) {
    ChosenCategoryFields(b);
}
void IGM_PromptLowestWeaponInCategory::describe(eng::TypeBuilder<IGM_PromptLowestWeaponInCategory>& b) {
    ChosenCategoryFields(b);
}
void IGM_PromptMostExpensiveAttachment::describe(eng::TypeBuilder<IGM_PromptMostExpensiveAttachment>& b) {
    ChosenDiscountFields(b);
}
void IGM_PromptMostExpensiveAttachmentDisregardMoney::describe(
    eng::TypeBuilder<IGM_PromptMostExpensiveAttachmentDisregardMoney>& b) {
    ChosenDiscountFields(b);
}
void IGM_PromptMostExpensiveAttachmentForHighestWeaponInCategory::describe(
    eng::TypeBuilder<IGM_PromptMostExpensiveAttachmentForHighestWeaponInCategory>& b) {
    ChosenCategoryFields(b);
}
void IGM_PromptMostExpensiveAttachmentForHighestWeaponInCategoryDisregardMoney::describe(
    eng::TypeBuilder<IGM_PromptMostExpensiveAttachmentForHighestWeaponInCategoryDisregardMoney>& b) {
    ChosenCategoryFields(b);
}
void IGM_PromptMostExpensivePerk::describe(eng::TypeBuilder<IGM_PromptMostExpensivePerk>& b) {
    ChosenDiscountFields(b);
}
void IGM_PromptMostExpensivePerkDisregardMoney::describe(
    eng::TypeBuilder<IGM_PromptMostExpensivePerkDisregardMoney>& b) {
    ChosenDiscountFields(b);
}
void IGM_PromptPerkWithLowestDifference::describe(eng::TypeBuilder<IGM_PromptPerkWithLowestDifference>& b) {
    ChosenSearchFields(b);
}
void IGM_PromptMostExpensiveTattoo::describe(eng::TypeBuilder<IGM_PromptMostExpensiveTattoo>& b) {
    ChosenDiscountFields(b);
}
void IGM_PromptMostExpensiveTattooDisregardMoney::describe(
    eng::TypeBuilder<IGM_PromptMostExpensiveTattooDisregardMoney>& b) {
    ChosenDiscountFields(b);
}
void IGM_PromptTattooWithSmallestDifference::describe(eng::TypeBuilder<IGM_PromptTattooWithSmallestDifference>& b) {
    ChosenSearchFields(b);
}
void IGM_PromptMostExpensiveVest::describe(eng::TypeBuilder<IGM_PromptMostExpensiveVest>& b) {
    ChosenDiscountFields(b);
}
void IGM_PromptMostExpensiveVestDisregardMoney::describe(
    eng::TypeBuilder<IGM_PromptMostExpensiveVestDisregardMoney>& b) {
    ChosenDiscountFields(b);
}
void IGM_PromptVestWithSmallestDifference::describe(eng::TypeBuilder<IGM_PromptVestWithSmallestDifference>& b) {
    ChosenSearchFields(b);
}

}  // namespace qs
