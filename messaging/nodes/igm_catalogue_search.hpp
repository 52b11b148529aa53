#pragma once
// The catalogue rules that the message graphs' purse, possession and shop-offer assets share:
// where the catalogue and the purse come from, which prices count as affordable, how a weapon's
// levels are walked, and the three ways an offer picks its item. Each asset is a thin class over
// these, so a rule is written once however many assets ask it.
//
// Weapon levels are addressed by index: 0 the base weapon, k the k-th upgrade in catalogue order
// (locked ones counted). A catalogue upgrade's `level` number is designer data meant to be its
// index + 1; arithmetic on it is done in 64 bits so that no designer value can overflow here.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "catalogue/customisation_mgr.hpp"
#include "catalogue/records.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class CustomisationPlayer;
class IFrontendShopMediator;

namespace igm_search {

using catalogue::ConsumableGroup;
using catalogue::ConsumableType;
using catalogue::GearItem;
using catalogue::ShopItem;
using catalogue::WeaponAttachment;
using catalogue::WeaponShopItem;
using catalogue::WeaponType;
using catalogue::WeaponUpgrade;

inline constexpr std::string_view CentreName = "CustomisationCentral";

// Whether the active "CustomisationCentral" is in the loaded scenes.
bool HasCentre();
// The standalone catalogue when the centre is there; null otherwise (or without a catalogue).
CustomisationMgr* CentreCatalogue();
// The persistent profile, or null.
CustomisationPlayer* Profile();
// The catalogue and the profile that every centre member needs; false when either is missing.
bool CentreCatalogueAndProfile(CustomisationMgr*& catalogue, CustomisationPlayer*& player);
// A shop mediator under the centre, or null (also when the centre is absent).
template <class Mediator>
Mediator* CentreShop() {
    return HasCentre() ? Mediator::GetFromCustomisationCentral() : nullptr;
}

struct Purse {
    int coins = 0;
    int gold = 0;
};
Purse PurseOf(const CustomisationPlayer& player);
int TotalStars();

// How a price is tested against its balance; -1 (not sold) never passes either test.
enum class PurseTest {
    AtMost,  // price <= balance
    Below,   // price < balance (clothing)
    None,    // the purse plays no part
};
bool PassesPurse(int price, int balance, PurseTest test);
inline bool Affordable(int price, int balance) { return PassesPurse(price, balance, PurseTest::AtMost); }
// Either discounted price passes its balance (coins only with `byCoins`, gold only with `byGold`).
bool AffordableAtDiscount(const ShopItem& item, float coinsDiscount, float goldDiscount, const Purse& purse,
                          PurseTest test, bool byCoins = true, bool byGold = true);
inline bool Unlocked(const ShopItem& item, int stars) { return item.starPrice <= stars; }
inline bool Sold(const ShopItem& item) { return item.coinPrice != -1 || item.goldPrice != -1; }

// ---- Weapon levels ------------------------------------------------------------------------

struct WeaponLevel {
    const WeaponShopItem* item = nullptr;
    const WeaponUpgrade* upgrade = nullptr;  // null for the base level
    int index = 0;
};
// The base level, then every upgrade with its index over all upgrades; null upgrades are skipped
// but still counted. `visit` returns false to stop the walk.
template <class Visit>
void ForEachLevel(const WeaponType& type, Visit&& visit) {
    if (!visit(WeaponLevel{&type, nullptr, 0})) return;
    for (size_t i = 0; i < type.upgrades.size(); ++i) {
        const WeaponUpgrade* upgrade = type.upgrades[i].get();
        if (upgrade && !visit(WeaponLevel{upgrade, upgrade, int(i + 1)})) return;
    }
}
// Ownership at a 64-bit index: an index outside int is owned by no one.
bool OwnedAt(CustomisationPlayer& player, std::string_view tag, int64_t index);

// The prices of the equipped weapon that a better one must beat (not discounted): 0 and 0 with
// no tag; the type's own at configuration level 0; else the last upgrade whose `level` equals
// the configuration level, -1 and -1 when none does. False when the tag is in no catalogue type.
bool ReferencePrices(const CustomisationMgr& catalogue, std::string_view tag, int configLevel, int& coins, int& gold);
// The prices of level index `index`: the type's own at 0, else those of the last upgrade whose
// `level` - 1 equals it; false (and -1, -1) when none does.
bool PricesAtIndex(const WeaponType& type, int index, int& coins, int& gold);
// The `level` number of the ammo and attachment rules for a level index: 1 at index <= 0, the
// `level` of upgrade index when the type has that many upgrades, else the index itself.
int64_t LevelNumberForIndex(const WeaponType& type, int index);

// The highest owned level L of a weapon type: 1 when index 0 is owned, else -1; then every
// upgrade in order whose index (`level` - 1) is owned sets L to its `level`.
int64_t HighestOwnedLevel(CustomisationPlayer& player, const WeaponType& type);

// The weapon types whose tag equals `tag` exactly (case-sensitive), in catalogue order.
template <class Visit>
void ForEachTypeTagged(const CustomisationMgr& catalogue, std::string_view tag, Visit&& visit) {
    for (const auto& type : catalogue.allWeaponTypes)
        if (type && type->uniqueTag == tag) visit(*type);
}

// The lowest level of the type still to buy: the base when unlocked, sold and not owned, else
// the first upgrade so. -1 when none; the purse plays no part.
int LowestLevelToBuy(CustomisationPlayer& player, const WeaponType& type, int stars);

// ---- Attachments --------------------------------------------------------------------------

struct AttachmentCandidate {
    const WeaponAttachment* attachment = nullptr;
    int64_t levelIndex = 0;  // the level index the customiser opens on
};
// The equipped weapon's attachments: at configuration level 1 the type's attachments that the
// base weapon does not own; at any other level L those of every upgrade whose `level` is L,
// owned or not. Empty (and false) without an equipped weapon type.
bool EquippedWeaponAttachments(CustomisationPlayer& player, std::vector<AttachmentCandidate>& out);
// The attachments still to buy for a category's highest owned level L (HighestOwnedLevel): at
// L = 1 the type's attachments not owned at index 0; else those of the upgrades whose `level` is
// L not owned at index L - 1; nothing at L = -1.
void HighestLevelAttachments(CustomisationPlayer& player, const WeaponType& type, int64_t highestLevel,
                             std::vector<AttachmentCandidate>& out);

// ---- Perks --------------------------------------------------------------------------------

// The offerable perks, in group and list order: no Stamina group, nothing of the one-shot or
// endless shop, no "Bonus_Cash01", "Bonus_XP01" or "Bonus_Gold01" slot, only what the profile
// can still buy.
template <class Visit>
void ForEachPerkCandidate(const CustomisationMgr& catalogue, CustomisationPlayer& player, Visit&& visit);
bool IsPerkCandidate(const ConsumableGroup& group, const ConsumableType& perk, CustomisationPlayer& player);

// ---- Offers -------------------------------------------------------------------------------

// An offer discounts its item only when both fractions are set.
inline bool BothDiscountsSet(float coinsDiscount, float goldDiscount) {
    return coinsDiscount != 0 && goldDiscount != 0;
}
// A gear or supplies offer: the discount when both fractions are set, then the item's page.
void OfferShopItem(IFrontendShopMediator& shop, std::string_view reference, float coinsDiscount, float goldDiscount);

// The authored discount fractions of a purse condition or an offer, and with them the currencies
// it searches.
template <class T>
void DescribeDiscountFields(eng::TypeBuilder<T>& b) {
    b.field("coinsDiscount", &T::coinsDiscount).field("goldDiscount", &T::goldDiscount);
}
template <class T>
void DescribeDiscountSearchFields(eng::TypeBuilder<T>& b) {
    DescribeDiscountFields(b);
    b.field("searchByCoins", &T::searchByCoins).field("searchByGold", &T::searchByGold);
}

// ---- Choosers -----------------------------------------------------------------------------

// The most-expensive rule over catalogue prices as they are. A candidate that beats the running
// best in either currency (passing the purse test) becomes the choice, and both best prices take
// its own two; equal prices never replace.
class MostExpensiveChooser {
public:
    MostExpensiveChooser(const Purse& purse, PurseTest test) : purse_(purse), test_(test) {}
    bool Offer(int coinPrice, int goldPrice);
    int bestCoins() const { return bestCoins_; }
    int bestGold() const { return bestGold_; }

private:
    Purse purse_;
    PurseTest test_;
    int bestCoins_ = -1;
    int bestGold_ = -1;
};

// The shortfall rule over discounted prices: the item the player cannot yet pay for and is
// closest to, by 64-bit gaps (balance - price), each currency only when searched.
class ShortfallChooser {
public:
    static constexpr int64_t StartGap = -2147483647;
    ShortfallChooser(const Purse& purse, float coinsDiscount, float goldDiscount, bool byCoins, bool byGold)
        : purse_(purse),
          coinsDiscount_(coinsDiscount),
          goldDiscount_(goldDiscount),
          byCoins_(byCoins),
          byGold_(byGold) {}
    bool Offer(int coinPrice, int goldPrice);
    int64_t bestCoinGap() const { return bestCoinGap_; }
    int64_t bestGoldGap() const { return bestGoldGap_; }

private:
    Purse purse_;
    float coinsDiscount_;
    float goldDiscount_;
    bool byCoins_;
    bool byGold_;
    int64_t bestCoinGap_ = StartGap;
    int64_t bestGoldGap_ = StartGap;
};

// ---- The better-weapon search -------------------------------------------------------------

struct WeaponChoice {
    const WeaponType* type = nullptr;
    int index = -1;
    explicit operator bool() const { return type && !type->uniqueTag.empty() && index != -1; }
};
// An unowned, unlocked, affordable weapon level dearer than the reference prices in the same
// currency, by the step-by-step rule of the better-weapon condition.
WeaponChoice BetterWeapon(const CustomisationMgr& catalogue, CustomisationPlayer& player, const Purse& purse, int stars,
                          int referenceCoins, int referenceGold, float coinsDiscount, float goldDiscount);

// ---- Template bodies ----------------------------------------------------------------------

template <class Visit>
void ForEachPerkCandidate(const CustomisationMgr& catalogue, CustomisationPlayer& player, Visit&& visit) {
    for (const auto& group : catalogue.FindAllPermanentConsumables()) {
        if (!group) continue;
        for (const auto& perk : group->consumables)
            if (perk && IsPerkCandidate(*group, *perk, player)) visit(*group, *perk);
    }
}

}  // namespace igm_search
}  // namespace qs
