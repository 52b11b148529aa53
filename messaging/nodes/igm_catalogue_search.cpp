/*
 * Searches the catalogue for items a message can offer, filtering by stars, ownership, price and
 * purse, with choosers that remember the best candidate so far. Callers get the catalogue and
 * profile first, then pass them down with a snapshot of the balances. Two numberings meet here:
 * ownership is asked by index, where the base weapon is 0 and an upgrade of `level` L is L - 1,
 * while level 1 means the base. A price of -1 never passes a purse test.
 */
#include "messaging/nodes/igm_catalogue_search.hpp"

#include <climits>

#include "engine/world/engine.hpp"
#include "levels/level_progression_data.hpp"
#include "messaging/igm_utils.hpp"
#include "profile/customisation_player.hpp"
#include "shops/frontend_shop_mediator.hpp"

namespace qs::igm_search {

namespace {

// Upgrade levels are widened to 64 bits before 1 is subtracted, so an index has to pass this check
// before it is narrowed to int.
bool InIntRange(int64_t v) { return v >= INT_MIN && v <= INT_MAX; }

}  // namespace

bool HasCentre() {
    eng::Engine* engine = eng::Engine::current_or_null();
    return engine && engine->world().find(CentreName) != nullptr;
}

// The manager is asked for only once the centre object is known to be in the world; otherwise the
// result is null.
CustomisationMgr* CentreCatalogue() { return HasCentre() ? CustomisationMgr::GetFromCustomisationCentral() : nullptr; }

CustomisationPlayer* Profile() { return CustomisationPlayer::GetPersistentInstance(); }

// Both outputs are written even when this returns false, so one of them may be non-null then.
bool CentreCatalogueAndProfile(CustomisationMgr*& catalogue, CustomisationPlayer*& player) {
    catalogue = CentreCatalogue();
    player = Profile();
    return catalogue && player;
}

Purse PurseOf(const CustomisationPlayer& player) { return {player.GetCurrentCoins(), player.GetCurrentGold()}; }

int TotalStars() { return LevelProgressionData::GetTotalStarCount(); }

// A price of -1 fails even the test None. A price of 100 against a balance of 100 passes AtMost
// but fails Below.
bool PassesPurse(int price, int balance, PurseTest test) {
    if (price == -1) return false;
    switch (test) {
        case PurseTest::AtMost: return price <= balance;
        case PurseTest::Below: return price < balance;
        case PurseTest::None: return true;
    }
    return false;
}

// One currency is enough. Each price is discounted before it meets its own balance, and gold is
// looked at only when coins did not already succeed.
bool AffordableAtDiscount(const ShopItem& item, float coinsDiscount, float goldDiscount, const Purse& purse,
                          PurseTest test, bool byCoins, bool byGold) {
    if (byCoins && PassesPurse(IGMUtils::GetDiscountedPrice(item.coinPrice, coinsDiscount), purse.coins, test))
        return true;
    return byGold && PassesPurse(IGMUtils::GetDiscountedPrice(item.goldPrice, goldDiscount), purse.gold, test);
}

// An index outside int counts as not owned instead of wrapping round to some other level.
bool OwnedAt(CustomisationPlayer& player, std::string_view tag, int64_t index) {
    return InIntRange(index) && player.IsWeaponUpgradeOwned(tag, int(index));
}

bool ReferencePrices(const CustomisationMgr& catalogue, std::string_view tag, int configLevel, int& coins, int& gold) {
    coins = gold = 0;
    // No reference weapon is a success with both prices 0, so a later "dearer than the reference"
    // test needs a price above 0. An unknown tag also leaves zeros but returns false.
    if (tag.empty()) return true;
    std::shared_ptr<WeaponType> type;
    if (!catalogue.FindWeaponType(tag, type) || !type) return false;
    if (configLevel == 0) {
        coins = type->coinPrice;
        gold = type->goldPrice;
        return true;
    }
    // A known weapon without an upgrade of this level still returns true, with both prices left at
    // -1.
    coins = gold = -1;
    for (const auto& upgrade : type->upgrades) {
        if (upgrade && upgrade->level == configLevel) {
            coins = upgrade->coinPrice;
            gold = upgrade->goldPrice;
        }
    }
    return true;
}

// Index 2 finds the upgrade whose `level` is 3. When nothing matches, the prices stay -1 and the
// result is false, unlike ReferencePrices.
bool PricesAtIndex(const WeaponType& type, int index, int& coins, int& gold) {
    if (index == 0) {
        coins = type.coinPrice;
        gold = type.goldPrice;
        return true;
    }
    coins = gold = -1;
    bool found = false;
    for (const auto& upgrade : type.upgrades) {
        if (upgrade && int64_t(upgrade->level) - 1 == index) {
            coins = upgrade->coinPrice;
            gold = upgrade->goldPrice;
            found = true;
        }
    }
    return found;
}

int64_t LevelNumberForIndex(const WeaponType& type, int index) {
    if (index <= 0) return 1;
    if (size_t(index) <= type.upgrades.size()) {
        // The upgrade is taken by its position in the list, not by a search on `level`: index 1
        // reads the first entry.
        const auto& upgrade = type.upgrades[size_t(index) - 1];
        return upgrade ? upgrade->level : index;
    }
    return index;
}

// Gives -1 when nothing is owned. Each owned upgrade overwrites the result, so the list has to be
// in ascending level order: with indices 0 and 2 owned the answer is 3.
int64_t HighestOwnedLevel(CustomisationPlayer& player, const WeaponType& type) {
    int64_t level = player.IsWeaponUpgradeOwned(type.uniqueTag, 0) ? 1 : -1;
    for (const auto& upgrade : type.upgrades)
        if (upgrade && OwnedAt(player, type.uniqueTag, int64_t(upgrade->level) - 1)) level = upgrade->level;
    return level;
}

int LowestLevelToBuy(CustomisationPlayer& player, const WeaponType& type, int stars) {
    int chosen = -1;
    ForEachLevel(type, [&](const WeaponLevel& l) {
        if (Unlocked(*l.item, stars) && Sold(*l.item) && !player.IsWeaponUpgradeOwned(type.uniqueTag, l.index)) {
            chosen = l.index;
            // Returning false ends the walk, so the first level that is unlocked, sold and unowned
            // is kept.
            return false;
        }
        return true;
    });
    return chosen;
}

namespace {

// The attachments of every upgrade whose `level` is L, at index L - 1; `unownedOnly` drops the
// ones owned there.
void UpgradeAttachments(CustomisationPlayer& player, const WeaponType& type, int64_t level, bool unownedOnly,
                        std::vector<AttachmentCandidate>& out) {
    const int64_t index = level - 1;
    for (const auto& upgrade : type.upgrades) {
        if (!upgrade || upgrade->level != level) continue;
        for (const auto& a : upgrade->attachments) {
            if (!a) continue;
            if (unownedOnly && InIntRange(index) &&
                player.IsWeaponAttachmentOwned(type.uniqueTag, int(index), a->uniqueTag))
                continue;
            // The candidate gets a raw pointer, so it must not outlive the upgrade that holds the
            // attachment.
            out.push_back({a.get(), index});
        }
    }
}

void BaseAttachments(CustomisationPlayer& player, const WeaponType& type, std::vector<AttachmentCandidate>& out) {
    for (const auto& a : type.attachments)
        if (a && !player.IsWeaponAttachmentOwned(type.uniqueTag, 0, a->uniqueTag)) out.push_back({a.get(), 0});
}

}  // namespace

// False means no usable equipped weapon; true can still come with an empty list. At level 1 owned
// attachments are dropped, at other levels they are kept.
bool EquippedWeaponAttachments(CustomisationPlayer& player, std::vector<AttachmentCandidate>& out) {
    out.clear();
    std::shared_ptr<WeaponType> type = player.GetEquippedWeaponResource();
    if (!player.HasEquippedWeapon() || !type) return false;
    const int level = player.GetEquippedWeaponConfigLevel();
    if (level == 1)
        BaseAttachments(player, *type, out);
    else
        UpgradeAttachments(player, *type, level, false, out);
    return true;
}

void HighestLevelAttachments(CustomisationPlayer& player, const WeaponType& type, int64_t highestLevel,
                             std::vector<AttachmentCandidate>& out) {
    out.clear();
    // -1 is what HighestOwnedLevel gives for a weapon with no owned level, so nothing is offered
    // for it.
    if (highestLevel == -1) return;
    if (highestLevel == 1)
        BaseAttachments(player, type, out);
    else
        UpgradeAttachments(player, type, highestLevel, true, out);
}

// The exclusions by effect, shop and slot come first; only a perk that survives them is put to the
// profile.
bool IsPerkCandidate(const ConsumableGroup& group, const ConsumableType& perk, CustomisationPlayer& player) {
    if (group.effect == catalogue::ConsumedEffect::Stamina) return false;
    if (perk.IsAvailableForShop(ConsumableType::Shop::OneShot) ||
        perk.IsAvailableForShop(ConsumableType::Shop::Endless))
        return false;
    if (perk.slot == "Bonus_Cash01" || perk.slot == "Bonus_XP01" || perk.slot == "Bonus_Gold01") return false;
    return player.CanItemBeBought(group.effect, &perk);
}

// The discount goes in before the prompt, and only when BothDiscountsSet accepts the pair.
// ApplyDiscount takes gold before coins, the reverse of this function's parameters.
void OfferShopItem(IFrontendShopMediator& shop, std::string_view reference, float coinsDiscount, float goldDiscount) {
    if (BothDiscountsSet(coinsDiscount, goldDiscount)) shop.ApplyDiscount(reference, goldDiscount, coinsDiscount);
    shop.PromptItem(reference);
}

// Winning in one currency is enough, and both records are then replaced. With a best of 100 coins
// and 5 gold, an affordable offer of 200 and 3 wins on coins and lowers the gold record to 3.
bool MostExpensiveChooser::Offer(int coinPrice, int goldPrice) {
    const bool byCoins = coinPrice > bestCoins_ && PassesPurse(coinPrice, purse_.coins, test_);
    const bool byGold = goldPrice > bestGold_ && PassesPurse(goldPrice, purse_.gold, test_);
    if (!byCoins && !byGold) return false;
    bestCoins_ = coinPrice;
    bestGold_ = goldPrice;
    return true;
}

bool ShortfallChooser::Offer(int coinPrice, int goldPrice) {
    const int discountedCoins = IGMUtils::GetDiscountedPrice(coinPrice, coinsDiscount_);
    const int discountedGold = IGMUtils::GetDiscountedPrice(goldPrice, goldDiscount_);
    // The profile allows negative balances, so a gap can pass below INT_MIN.
    const int64_t coinGap = int64_t(purse_.coins) - discountedCoins;
    const int64_t goldGap = int64_t(purse_.gold) - discountedGold;
    // A negative gap is what the player lacks, and the one nearest zero wins: 80 coins against a
    // price of 100 gives -20, which beats -50. The -1 check is needed because a balance of -5 less
    // a price of -1 gives -4, which would pass for a shortfall.
    const bool byCoins = byCoins_ && discountedCoins != -1 && coinGap < 0 && coinGap > bestCoinGap_;
    const bool byGold = byGold_ && discountedGold != -1 && goldGap < 0 && goldGap > bestGoldGap_;
    if (!byCoins && !byGold) return false;
    bestCoinGap_ = coinGap;
    bestGoldGap_ = goldGap;
    return true;
}

// Walks every non-null weapon type and keeps the dearest unlocked, unowned level that the purse
// covers and that costs more than the reference in the same currency. If none qualifies, the
// default choice is returned.
WeaponChoice BetterWeapon(const CustomisationMgr& catalogue, CustomisationPlayer& player, const Purse& purse, int stars,
                          int referenceCoins, int referenceGold, float coinsDiscount, float goldDiscount) {
    WeaponChoice choice;
    int bestCoins = -1;
    int bestGold = -1;
    for (const auto& typePtr : catalogue.allWeaponTypes) {
        if (!typePtr) continue;
        const WeaponType& type = *typePtr;
        ForEachLevel(type, [&](const WeaponLevel& l) {
            if (!Unlocked(*l.item, stars)) return true;
            const int c = IGMUtils::GetDiscountedPrice(l.item->coinPrice, coinsDiscount);
            const int g = IGMUtils::GetDiscountedPrice(l.item->goldPrice, goldDiscount);
            const auto choose = [&] {
                // Ownership is asked only after a price test has passed, and an owned level leaves
                // the records untouched, so it cannot block a cheaper one.
                if (player.IsWeaponUpgradeOwned(type.uniqueTag, l.index)) return;
                bestCoins = c;
                bestGold = g;
                choice = {&type, l.index};
            };
            // Strict comparisons keep the earlier level on a tie.
            const auto coinTest = [&] { return c != -1 && c <= purse.coins && c > bestCoins && c > referenceCoins; };
            const auto goldTest = [&] { return g != -1 && g <= purse.gold && g > bestGold && g > referenceGold; };
            if (!l.upgrade) {
                // The base level makes the gold test only when the coin test failed.
                if (coinTest())
                    choose();
                else if (goldTest())
                    choose();
                return true;
            }
            // The tests read the records by reference. When the coin test has just chosen this
            // level, bestGold already equals its gold price, so the gold test fails and the level
            // is not chosen twice.
            if (coinTest()) choose();
            if (goldTest()) choose();
            return true;
        });
    }
    return choice;
}

}  // namespace qs::igm_search
