// The weapons shop over a small catalogue with the shipped weapon tags: item references,
// discounts, prices and item status.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>

#include "catalogue/rows.hpp"
#include "messaging/legacy/igm_action.hpp"
#include "shops/frontend_weapons_customiser.hpp"
#include "shops/frontend_weapons_mediator.hpp"
#include "shops/frontend_weapons_widgets.hpp"
#include "social/network/facebook_proxy.hpp"
#include "tests/shops/weapons_shop_fixture.hpp"
#include "tests/social/open_graph_fixture.hpp"

namespace {

using qs::FrontendWeaponsMediator;
using weapons_shop_test::WeaponsShop;
using Status = FrontendWeaponsMediator::InteractionStatus;

TEST_F(WeaponsShop, ReferencesResolveOnlyTheDocumentedFormsInTheCataloguesSpelling) {
    struct Case {
        const char* reference;
        bool resolves;
        const char* tag;
        bool isWeapon;
        bool isAmmo;
        int level;
    };
    // The prefixes are matched with their case and the weapon tag without it, and the tag comes
    // back in the catalogue's spelling. For ammunition the number is looked up among the equipped
    // pistol's refills, and level returns the position found: 6 gives 0 and 12 gives 1, while 7
    // matches none. Spaces around the number are ignored, and a number too large for an int fails
    // like text.
    const Case cases[] = {
        {"WEAPON_SHOTGUN", true, "SHOTGUN", true, false, 0},
        {"WEAPON_shotgun", true, "SHOTGUN", true, false, 0},
        {"WEAPON_minigun", true, "MINIGUN", true, false, 0},
        {"WEAPON_RPG", true, "RPG", true, false, 0},  // not in the catalogue: kept as named
        {"weapon_SHOTGUN", false, "", false, false, -1},
        {"WEAPON_LASER", false, "", false, false, -1},
        {"WEAPON_", false, "", false, false, -1},
        {"", false, "", false, false, -1},
        {"EQUIPPED_AMMO_6", true, "PISTOL", false, true, 0},
        {"EQUIPPED_AMMO_12", true, "PISTOL", false, true, 1},
        {"EQUIPPED_AMMO_ 12 ", true, "PISTOL", false, true, 1},
        {"EQUIPPED_AMMO_7", false, "", false, false, -1},
        {"EQUIPPED_AMMO_abc", false, "", false, false, -1},
        {"EQUIPPED_AMMO_99999999999", false, "", false, false, -1},
        {"equipped_ammo_12", false, "", false, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        // The outputs start with values that are wrong for a failure, so a failed lookup must
        // reset all four to empty, false, false and -1 and cannot leave the caller's old values in
        // place.
        std::string tag = "stale";
        bool isWeapon = true, isAmmo = true;
        int level = 99;
        EXPECT_EQ(mediator->DoItemReferenceLookUp(tag, c.reference, isWeapon, isAmmo, level), c.resolves);
        EXPECT_EQ(tag, c.tag);
        EXPECT_EQ(isWeapon, c.isWeapon);
        EXPECT_EQ(isAmmo, c.isAmmo);
        EXPECT_EQ(level, c.level);
    }
}

TEST(WeaponsShopAmmoAmount, IsASignedIntegerWithinRangeOrMinusOne) {
    // Blanks around the number are dropped and one sign is allowed; other text, or a value past
    // INT_MAX, gives -1. A result below zero is not in itself a failure, since "-3" comes back as
    // -3.
    const std::pair<const char*, int> cases[] = {
        {"12", 12},
        {" 12\t", 12},
        {"+7", 7},
        {"-3", -3},
        {"0", 0},
        {"2147483647", INT_MAX},
        {"", -1},
        {"   ", -1},
        {"abc", -1},
        {"12a", -1},
        {"99999999999", -1},
        {"+-1", -1},
        {"++1", -1},
        {"1 2", -1},
        {"-", -1},
    };
    for (const auto& [text, amount] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(FrontendWeaponsMediator::ParseAmmoAmount(text), amount);
    }
}

TEST_F(WeaponsShop, AGiftAddsOneRecordInTheCataloguesSpellingWithItsFirstPatternAndNoExperience) {
    const int xpBefore = shop.profile().playerXPState->currentXP;
    mediator->GiftItem("WEAPON_shotgun");
    // The second gift spells the tag differently and must find the record made by the first, not
    // add another.
    mediator->GiftItem("WEAPON_SHOTGUN");
    EXPECT_EQ(ownedRecordsOf("SHOTGUN"), 1);
    EXPECT_TRUE(shop.profile().IsWeaponUpgradeOwned("SHOTGUN", 0));
    EXPECT_FALSE(shop.profile().IsWeaponUpgradeOwned("SHOTGUN", 1));
    EXPECT_TRUE(shop.profile().IsWeaponPatternEquipped("SHOTGUN", 0, "SHOTGUN_PLAIN"));
    EXPECT_EQ(shop.profile().playerXPState->currentXP, xpBefore);

    const size_t owned = shop.profile().ownedWeapons().size();
    // Three references that deliver nothing: RPG resolves but is not in the catalogue, ammunition
    // is not given as a gift, so the pistol keeps its 5 rounds, and LASER does not resolve.
    mediator->GiftItem("WEAPON_RPG");
    mediator->GiftItem("EQUIPPED_AMMO_12");
    mediator->GiftItem("WEAPON_LASER");
    EXPECT_EQ(shop.profile().ownedWeapons().size(), owned);
    EXPECT_EQ(shop.profile().GetWeaponUses("PISTOL", 0), 5);
}

TEST_F(WeaponsShop, DiscountsAreValidOnlyWhileTheItemCanStillBeBought) {
    EXPECT_TRUE(mediator->IsDiscountValid("WEAPON_SHOTGUN"));
    // The reference names the base weapon, so owning level 0 is enough to end the discount even
    // though upgrades are still for sale.
    mediator->GiftItem("WEAPON_SHOTGUN");
    EXPECT_FALSE(mediator->IsDiscountValid("WEAPON_SHOTGUN"));
    EXPECT_FALSE(mediator->IsDiscountValid("WEAPON_LASER"));
    EXPECT_FALSE(mediator->IsDiscountValid(""));

    // The gift equipped the shotgun, which has no ammunition consumable.
    EXPECT_FALSE(mediator->IsDiscountValid("EQUIPPED_AMMO_12"));
    // The refill tops up the equipped pistol (5 of 20 rounds), whatever the consumable position.
    ASSERT_TRUE(shop.profile().EquipWeapon("PISTOL", 0));
    EXPECT_TRUE(mediator->IsDiscountValid("EQUIPPED_AMMO_12"));
    // Asking for 100 rounds with a limit of 20 fills the pistol from 5 to 20, and a full weapon
    // has no refill left to discount.
    shop.profile().AcceptWeaponAmmo("PISTOL", 0, 100, 20);
    EXPECT_FALSE(mediator->IsDiscountValid("EQUIPPED_AMMO_12")) << "full";
    shop.profile().FindWeaponLevel("PISTOL", 0)->usesLeft = -1;
    EXPECT_FALSE(mediator->IsDiscountValid("EQUIPPED_AMMO_12")) << "unlimited";
}

TEST(WeaponsShopDiscountedPrice, TakesTheFractionRoundedUpInSinglePrecisionAndNeverGoesBelowOne) {
    struct Case {
        int price;
        float fraction;
        int paid;
    };
    // The amount taken off is rounded up: 150 * 0.25 = 37.5 becomes 38, leaving 112. Single
    // precision decides the close cases: 100 * 0.3f lands just above 30 and takes off 31, while
    // 500 * 0.15f comes to exactly 75. Worked out in double precision, the second would also land
    // just above and give 424. A result below one is raised to 1, as with 40 at 0.99, but a price
    // of -1 passes through unchanged.
    const Case cases[] = {{150, 0.25f, 112}, {40, 0.99f, 1}, {100, 0.3f, 69}, {500, 0.15f, 425},
                          {0, 0.5f, 1},      {0, 0.f, 1},    {-1, 0.5f, -1},  {80, 0.25f, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.price << " at " << c.fraction);
        EXPECT_EQ(FrontendWeaponsMediator::DiscountedPrice(c.price, c.fraction), c.paid);
    }
}

TEST_F(WeaponsShop, EachDiscountOverloadTakesItsFractionsInItsOwnOrder) {
    show("SHOTGUN");
    // This overload takes the gold fraction first: 0.1 of 25 gold is 2.5, rounded up to 3, which
    // leaves 22, and 0.2 of 2500 coins leaves 2000. Both fractions are floats, so the compiler
    // does not notice when they are swapped.
    mediator->ApplyDiscount("WEAPON_SHOTGUN", 0.1f, 0.2f);
    EXPECT_EQ(mediator->GetMoneyPrice(false, 0, false), 22);  // 25 less 2.5 rounded up
    EXPECT_EQ(mediator->GetMoneyPrice(true, 0, false), 2000);
    mediator->ClearDiscounts();
    // This overload names the type and level and takes the coin fraction first: 2500 less 250 is
    // 2250, and 25 less 5 is 20. The tag is stored in the catalogue's spelling.
    mediator->ApplyDiscount("Shotgun", 0, 0.1f, 0.2f);
    ASSERT_EQ(mediator->discounts.size(), 1u);
    EXPECT_EQ(mediator->discounts[0].weaponName, "SHOTGUN");
    EXPECT_EQ(mediator->GetMoneyPrice(true, 0, false), 2250);
    EXPECT_EQ(mediator->GetMoneyPrice(false, 0, false), 20);
    int coin = -1, gold = -1;
    // The outputs are whole percentages, so 0.1 and 0.2 read 10 and 20.
    EXPECT_TRUE(mediator->IsDiscounted(0, coin, gold));
    EXPECT_EQ(coin, 10);
    EXPECT_EQ(gold, 20);
    mediator->ApplyDiscount("WEAPON_LASER", 0.5f, 0.5f);
    EXPECT_EQ(mediator->discounts.size(), 1u);
}

TEST_F(WeaponsShop, ADiscountChangesOnlyItsOwnLevelAndNeverTheStarPrice) {
    show("SHOTGUN");
    // Only level 2 is halved, from 6000 to 3000 coins. Its star price of 6 stays, and so does its
    // gold price of -1, which means not for sale and must not be turned into a real price.
    mediator->discounts.push_back({"SHOTGUN", 2, false, 0.5f, 0.5f});
    EXPECT_EQ(mediator->GetMoneyPrice(true, 1, false), 4000);
    EXPECT_EQ(mediator->GetMoneyPrice(true, 2, false), 3000);
    EXPECT_EQ(mediator->GetMoneyPrice(true, 3, false), 9000);
    EXPECT_EQ(mediator->GetMoneyPrice(false, 2, true), 6);
    EXPECT_EQ(mediator->GetMoneyPrice(false, 2, false), -1) << "not sold for gold";

    // Case is ignored for the price, not for the badge.
    mediator->discounts.push_back({"shotgun", 1, false, 0.25f, 0.25f});
    EXPECT_EQ(mediator->GetMoneyPrice(true, 1, false), 3000);
    // The outputs begin at -1 and must come back as 0, so a caller that ignores the result still
    // shows no percentage.
    int coin = -1, gold = -1;
    EXPECT_FALSE(mediator->IsDiscounted(1, coin, gold));
    EXPECT_EQ(coin, 0);
    EXPECT_EQ(gold, 0);
}

TEST_F(WeaponsShop, AnAmmunitionDiscountPricesTheRefillAndNoWeaponLevel) {
    show("PISTOL");
    // For ammunition the discount's weaponLevel holds the refill's position among the consumables,
    // not a level of the weapon, and isAmmo keeps the two meanings apart. A quarter off takes the
    // refill from 80 to 60.
    mediator->ApplyDiscount("EQUIPPED_AMMO_12", 0.25f, 0.25f);
    ASSERT_EQ(mediator->discounts.size(), 1u);
    ASSERT_TRUE(mediator->discounts[0].isAmmo);
    ASSERT_EQ(mediator->discounts[0].weaponLevel, 1);
    shop.cat().FindWeaponType("PISTOL", mediator->activeItem.weaponType);
    // The 0 also shows that no discount was applied, since DiscountedPrice would have raised it to
    // 1.
    EXPECT_EQ(mediator->GetMoneyPrice(true, 0, false), 0) << "the pistol row is free";
    EXPECT_EQ(mediator->GetAmmoRefillPrice(80), 60);
    show("SHOTGUN");
    EXPECT_EQ(mediator->GetAmmoRefillPrice(80), 80) << "another type's refill";
}

TEST_F(WeaponsShop, OutOfRangeItemsAndEmptyCustomiserPagesPriceMinusOne) {
    show("SHOTGUN");
    // Item 0 is the plain shotgun, 1 to 3 are its upgrades and 4 is the bundle, so these indexes
    // name nothing. Each query must answer with its empty value and not read past the lists.
    for (int index : {-1, 6, 99}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(mediator->GetMoneyPrice(true, index, false), -1);
        EXPECT_EQ(mediator->GetMoneyPrice(false, index, true), -1);
        EXPECT_FALSE(mediator->activeItem.IsComingSoon(index));
        EXPECT_TRUE(mediator->activeItem.GetWeaponPatterns(index).empty());
    }
    EXPECT_EQ(mediator->GetMoneyPrice(false, 4, false), 150) << "the valid bundle";
    EXPECT_EQ(mediator->activeItem.GetNumSelectionItems(), 5);

    mediator->currentSelectedItemIndex = 0;
    // The page flags change what GetMoneyPrice prices: with the pattern page on it is the selected
    // pattern, and with none selected the answer is -1, even though item 0 itself has a price.
    mediator->isOptionPatternsActive = true;
    EXPECT_EQ(mediator->GetMoneyPrice(true, 0, false), -1);
    mediator->selectedPatternIndex = 1;
    mediator->discounts.push_back({"SHOTGUN", 0, false, 0.5f, 0.5f});
    EXPECT_EQ(mediator->GetMoneyPrice(true, 0, false), 0) << "patterns are never discounted";

    mediator->isOptionPatternsActive = false;
    mediator->isOptionAttachmentsActive = true;
    EXPECT_EQ(mediator->GetMoneyPrice(true, 0, false), -1);
    mediator->selectedAttachmentIndex = 0;
    // Attachments have discounts of their own: 900 coins less a quarter is 675. The half-price
    // entry for level 0 is still in the list and must not count here.
    mediator->ApplyAttachmentDiscount("SCOPE", 0.25f, 0.25f);
    EXPECT_EQ(mediator->GetMoneyPrice(true, 0, false), 675);
    EXPECT_EQ(mediator->GetMoneyPrice(false, 0, false), -1);
}

TEST_F(WeaponsShop, VisiblePositionsSkipRecordsHiddenInTheShop) {
    EXPECT_EQ(mediator->activeItem.ItemIndexAt(0), -1) << "nothing shown";
    EXPECT_EQ(mediator->activeItem.PositionOf(0), -1);
    show("SHOTGUN");
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(mediator->activeItem.ItemIndexAt(i), i) << "nothing hidden";
        EXPECT_EQ(mediator->activeItem.PositionOf(i), i);
    }
    // Item 0 is the weapon type itself and the upgrades follow from item 1, so an upgrade's item
    // index is one more than its place in the list.
    mediator->activeItem.GetWeaponType()->upgrades[1]->hiddenInShop = true;  // item 2
    ASSERT_EQ(mediator->activeItem.GetNumSelectionItems(), 4);
    struct Case {
        int at;
        int itemIndexAt;
        int positionOf;
    };
    // The number in "at" is used as a position for ItemIndexAt and as an item index for
    // PositionOf. With item 2 hidden, positions 0 to 3 hold items 0, 1, 3 and 4, so position 2
    // gives item 3, item 2 has no position, and item 4 stands at position 3.
    const Case cases[] = {{-1, -1, -1}, {0, 0, 0}, {1, 1, 1}, {2, 3, -1}, {3, 4, 2}, {4, -1, 3}, {5, -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        EXPECT_EQ(mediator->activeItem.ItemIndexAt(c.at), c.itemIndexAt);
        EXPECT_EQ(mediator->activeItem.PositionOf(c.at), c.positionOf);
    }
    // The flag on the type hides only its base item, not the upgrades or the bundle, which leaves
    // items 1, 3 and 4.
    mediator->activeItem.GetWeaponType()->hiddenInShop = true;
    EXPECT_EQ(mediator->activeItem.ItemIndexAt(0), 1);
    EXPECT_EQ(mediator->activeItem.PositionOf(4), 2) << "the bundle stays last";
}

TEST_F(WeaponsShop, StatusFollowsOwnershipOrderAndStars) {
    struct Case {
        const char* what;
        const char* tag;
        int index;
        std::vector<int> owned;
        Status status;
    };
    // The rows show which answer wins where several could apply. Coming soon locks even the base
    // item, the bundle sells out once the last level is owned, and levels must be bought in order.
    // Where levels 0 and 1 are owned, level 1 is the equipped one because it was accepted last.
    // Level 2 costs 6 stars, more than this player has.
    const Case cases[] = {
        {"coming soon", "MINIGUN", 0, {}, Status::Locked},
        {"bundle, last level owned", "SHOTGUN", 4, {0, 1, 2, 3}, Status::Soldout},
        {"bundle, otherwise", "SHOTGUN", 4, {0}, Status::Buyable},
        {"owned and equipped", "SHOTGUN", 1, {0, 1}, Status::Equipped},
        {"owned", "SHOTGUN", 0, {0, 1}, Status::Equippable},
        {"base", "SHOTGUN", 0, {}, Status::Buyable},
        {"next upgrade", "SHOTGUN", 1, {0}, Status::Buyable},
        {"previous level unowned", "SHOTGUN", 1, {}, Status::Locked},
        {"stars short", "SHOTGUN", 2, {0, 1}, Status::InsufficientStars},
        {"out of range", "SHOTGUN", 9, {}, Status::Locked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one profile, so the shotgun's record is removed before each; levels owned
        // in the row before would otherwise carry over. The check on w skips empty entries in the
        // list.
        shop.profile().ownedWeapons().erase(
            std::remove_if(shop.profile().ownedWeapons().begin(), shop.profile().ownedWeapons().end(),
                           [](const auto& w) { return w && w->uniqueTag == "SHOTGUN"; }),
            shop.profile().ownedWeapons().end());
        for (int level : c.owned) shop.profile().AcceptWeaponLevel("SHOTGUN", level, "", 8, true);
        mediator->activeItem.Clear();
        show(c.tag);
        int coin = 0, gold = 0, star = 0;
        EXPECT_EQ(mediator->GetInteractionStatus(c.index, coin, gold, star), c.status);
    }
}

TEST_F(WeaponsShop, BuyingTheBaseChargesItsPriceDeliversItAndClearsOnlyItsOwnDiscount) {
    own({}, 2000, 0);
    shop.cat().FindWeaponType("SHOTGUN", mediator->activeItem.weaponType);
    mediator->activeItem.weaponType->purchaseXPBonus = 0.5f;
    shop.profile().playerXPState->currentXP = 100;
    // The 0.5 here is the gold fraction, because in these entries gold stands before coins. The
    // coin price therefore stays 2500, which is why 2000 coins fall short and 3000 leave 500.
    mediator->discounts.push_back({"SHOTGUN", 0, false, 0.5f, 0.f});
    mediator->discounts.push_back({"SHOTGUN", 1, false, 0.5f, 0.5f});
    using R = FrontendWeaponsMediator::PurchaseResult;
    EXPECT_EQ(mediator->RequestPurchase(true, 0, 0, false, false), R::Fail_NotEnoughCash);
    EXPECT_EQ(shop.profile().currentCoins, 2000);
    EXPECT_EQ(ownedRecordsOf("SHOTGUN"), 0);
    EXPECT_EQ(mediator->discounts.size(), 2u);
    EXPECT_TRUE(takePurchaseEvents().empty());

    shop.profile().currentCoins = 3000;
    EXPECT_EQ(mediator->RequestPurchase(true, 0, 0, false, false), R::Success);
    EXPECT_EQ(shop.profile().currentCoins, 500);
    EXPECT_TRUE(shop.profile().IsWeaponEquipped("SHOTGUN", 0));
    EXPECT_TRUE(shop.profile().IsWeaponPatternEquipped("SHOTGUN", 0, "SHOTGUN_PLAIN"));
    // A purchaseXPBonus of 0.5 takes 100 to 150. The bundle test below gains the same 50 at a
    // price of 150 gold, so the gain does not follow the price.
    EXPECT_EQ(shop.profile().playerXPState->currentXP, 150);
    EXPECT_TRUE(shop.profile().HasMadeWeaponPurchase());
    ASSERT_EQ(mediator->discounts.size(), 1u);
    EXPECT_EQ(mediator->discounts[0].weaponLevel, 1);
    int coin = 0, gold = 0, star = 0;
    EXPECT_EQ(mediator->GetInteractionStatus(1, coin, gold, star), Status::Buyable);
    // Reading the events also clears them, which later tests use to drop old ones. The event named
    // after the weapon carries the price paid, 2500, while the two general ones carry none.
    EXPECT_EQ(takePurchaseEvents(), (std::vector<std::string>{"game_purchase.wpn_SHOTGUN wpn_SHOTGUN 1 2500",
                                                              "game_purchase.Gun_Any wpn_SHOTGUN - -",
                                                              "game_purchase.Item_Any wpn_SHOTGUN - -"}));
    eng::FakeSocialSdk& social = shop.sim().fakes().social;
    shop.sim().steps(12);
    EXPECT_TRUE(open_graph_test::Posts(social).empty()) << "the story waits for a logged-in player";

    open_graph_test::LogInWithPublishPermission(social);
    shop.profile().currentCoins = 4000;
    EXPECT_EQ(mediator->RequestPurchase(true, 1, 0, false, false), R::Success);
    shop.sim().steps(12);  // the permission check, then the post
    // The base was bought before the login and does not appear in the posts; only this upgrade
    // does. The suffix counts levels from one, so level 1 is posted as wpn_SHOTGUN_2.
    EXPECT_EQ(open_graph_test::Posts(social),
              std::vector<std::string>{
                  "/me/dadivudedaru:buy weapon=https://www.quellstar.invalid/api/og?weapon=wpn_SHOTGUN_2"});
}

TEST_F(WeaponsShop, TheBundleAddsTheMissingLevelsAndLeavesTheHighestEquipped) {
    // Two of the four levels are owned already, yet the bundle costs its full 150 gold and adds
    // levels 2 and 3. The levels of a weapon live in one record, so the count stays 1.
    own({0, 1}, 0, 200);
    shop.cat().FindWeaponType("SHOTGUN", mediator->activeItem.weaponType);
    mediator->activeItem.weaponType->bundle->purchaseXPBonus = 0.5f;
    shop.profile().playerXPState->currentXP = 100;
    EXPECT_EQ(mediator->RequestPurchase(false, 4, 0, false, false), FrontendWeaponsMediator::PurchaseResult::Success);
    EXPECT_EQ(shop.profile().currentGold, 50);
    for (int level : {0, 1, 2, 3}) EXPECT_TRUE(shop.profile().IsWeaponUpgradeOwned("SHOTGUN", level)) << level;
    EXPECT_TRUE(shop.profile().IsWeaponEquipped("SHOTGUN", 3));
    EXPECT_EQ(ownedRecordsOf("SHOTGUN"), 1);
    EXPECT_EQ(shop.profile().playerXPState->currentXP, 150);
    int coin = 0, gold = 0, star = 0;
    EXPECT_EQ(mediator->GetInteractionStatus(4, coin, gold, star), Status::Soldout);
    EXPECT_TRUE(takePurchaseEvents().empty()) << "a bundle is not reported";
}

TEST_F(WeaponsShop, AmmunitionIsChargedAtItsRefillPriceAndCappedAtTheDeliveredLevel) {
    own({0, 1}, 100, 0);
    // Level 1 (a larger clip) is selected while level 0 is topped up.
    mediator->currentSelectedItemIndex = 1;
    // Two quarter discounts are in force, one on the weapon's level 0 and one on ammunition. Only
    // the second may touch the refill: 80 less 20 is 60, which takes the coins from 100 to 40, and
    // only that entry is used up.
    mediator->ApplyDiscount("WEAPON_SHOTGUN", 0.25f, 0.25f);
    mediator->discounts.push_back({"SHOTGUN", 1, true, 0.25f, 0.25f});
    using R = FrontendWeaponsMediator::PurchaseResult;
    EXPECT_EQ(mediator->RequestPurchase(true, 0, 0, false, true), R::Success);
    EXPECT_EQ(shop.profile().currentCoins, 40) << "80 less a quarter";
    // 3 + 10 would be 13, more than level 0's clip of 8. The limit must come from the level being
    // topped up, since the selected level 1 has a larger clip and would let more through.
    EXPECT_EQ(shop.profile().GetWeaponUses("SHOTGUN", 0), 8) << "3 + 10 capped at level 0's clip";
    ASSERT_EQ(mediator->discounts.size(), 1u) << "the weapon discount stays";
    EXPECT_FALSE(mediator->discounts[0].isAmmo);

    takePurchaseEvents();
    // This refill adds 4 rounds at no cost and stays below the limit, ending at 7. The event names
    // level 1 as ammo_shotgun_2, again counting from one.
    EXPECT_EQ(mediator->RequestPurchase(true, 1, 0, false, true), R::Success);
    EXPECT_EQ(shop.profile().currentCoins, 40) << "a free refill";
    EXPECT_EQ(shop.profile().GetWeaponUses("SHOTGUN", 1), 7);
    EXPECT_EQ(takePurchaseEvents(), (std::vector<std::string>{"game_purchase.Gun_Ammo_Any ammo_shotgun_2 4 0",
                                                              "game_purchase.Item_Any ammo_shotgun_2 - -"}));
}

TEST_F(WeaponsShop, APurchaseThatCouldNotBeDeliveredIsRefusedBeforeAnythingIsSpent) {
    using R = FrontendWeaponsMediator::PurchaseResult;
    struct Case {
        const char* what;
        std::function<void(WeaponsShop&)> setup;
        bool isCoins;
        int index;
        bool isAmmo;
        R result;
    };
    // Each row holds enough coins and gold that a refusal cannot come from lack of money. The
    // result is Fail_ErrorRefund although nothing was spent, except for ammunition of an unowned
    // level, which has a result of its own.
    const Case cases[] = {
        {"owned level", [](WeaponsShop& t) { t.own({0}, 9999, 999); }, true, 0, false, R::Fail_ErrorRefund},
        {"bundle all owned",
         [](WeaponsShop& t) {
             t.own({0, 1, 2, 3}, 9999, 999);
         },
         false, 4, false, R::Fail_ErrorRefund},
        {"out of range", [](WeaponsShop& t) { t.own({}, 9999, 999); }, true, 9, false, R::Fail_ErrorRefund},
        {"not sold for gold",
         [](WeaponsShop& t) {
             t.own({0, 1}, 9999, 999);
         },
         false, 2, false, R::Fail_ErrorRefund},
        {"ammo of an unowned level", [](WeaponsShop& t) { t.own({}, 9999, 999); }, true, 0, true,
         R::Fail_AmmoForUnownedWeapon},
        {"ammo without a record",
         [](WeaponsShop& t) {
             t.own({0, 1, 2}, 9999, 999);
         },
         true, 2, true, R::Fail_ErrorRefund},
        {"ammo full", [](WeaponsShop& t) { t.own({0}, 9999, 999, 8); }, true, 0, true, R::Fail_ErrorRefund},
        {"ammo unlimited",
         [](WeaponsShop& t) {
             t.own({0}, 9999, 999);
             // The level has to be owned before this line, because the value is written straight
             // into the record that FindWeaponLevel returns. A usesLeft of -1 means unlimited
             // rounds, so there is nothing to refill.
             t.shop.profile().FindWeaponLevel("SHOTGUN", 0)->usesLeft = -1;
         },
         true, 0, true, R::Fail_ErrorRefund},
        {"pattern page, nothing selected",
         [](WeaponsShop& t) {
             t.own({0}, 9999, 999);
             t.mediator->currentSelectedItemIndex = 0;
             t.mediator->isOptionPatternsActive = true;
         },
         true, 0, false, R::Fail_ErrorRefund},
        {"pattern owned",
         [](WeaponsShop& t) {
             t.own({0}, 9999, 999);
             t.mediator->currentSelectedItemIndex = 0;
             t.mediator->isOptionPatternsActive = true;
             t.mediator->selectedPatternIndex = 0;
         },
         true, 0, false, R::Fail_ErrorRefund},
        {"attachment of an unowned level",
         [](WeaponsShop& t) {
             t.own({}, 9999, 999);
             t.mediator->currentSelectedItemIndex = 0;
             t.mediator->isOptionAttachmentsActive = true;
             t.mediator->selectedAttachmentIndex = 0;
         },
         true, 0, false, R::Fail_ErrorRefund},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shop.profile().ownedWeapons().erase(
            std::remove_if(shop.profile().ownedWeapons().begin(), shop.profile().ownedWeapons().end(),
                           [](const auto& w) { return w && w->uniqueTag == "SHOTGUN"; }),
            shop.profile().ownedWeapons().end());
        // The page flags and selections are reset as well as the record, because RequestPurchase
        // buys from whichever customiser page is active. A flag left on by the pattern rows would
        // turn a later row into a pattern purchase.
        mediator->currentSelectedItemIndex = -1;
        mediator->isOptionPatternsActive = mediator->isOptionAttachmentsActive = false;
        mediator->selectedPatternIndex = mediator->selectedAttachmentIndex = -1;
        c.setup(*this);
        const int uses = shop.profile().GetWeaponUses("SHOTGUN", c.index);
        EXPECT_EQ(mediator->RequestPurchase(c.isCoins, c.index, 0, false, c.isAmmo), c.result);
        EXPECT_EQ(shop.profile().currentCoins, 9999);
        EXPECT_EQ(shop.profile().currentGold, 999);
        EXPECT_EQ(shop.profile().GetWeaponUses("SHOTGUN", c.index), uses);
    }
}

TEST_F(WeaponsShop, TheCustomiserPagesBuyTheSelectedPatternOrAttachment) {
    eng::World& w = shop.sim().world();
    auto* patterns = w.create_object("Patterns")->add<qs::FrontendWeaponsPatternsPopulator>();
    auto* attachments = w.create_object("Attachments")->add<qs::FrontendWeaponsAttachmentsPopulator>();
    auto* info = w.create_object("Info")->add<qs::FrontendWeaponsCustomisationInformationPanel>();
    shop.sim().step();
    // Cleared after the first frame, so that finding it true later shows that a purchase asked for
    // the refresh.
    info->forceRefresh = false;
    // One cell on each ribbon, whose tick shows the ownership the panels were told to refresh.
    auto cellTick = [&](eng::Object* grid, const char* name) {
        eng::Object* cell = w.create_object(name, grid);
        eng::Object* tick = w.create_object("Sprite_TICK", cell);
        tick->set_active(false);
        return std::pair{cell, tick};
    };
    auto [patternCell, patternTick] = cellTick(&patterns->object(), "SHOTGUN_TIGER_0");
    patternCell->add<qs::FrontendWeaponsPatternsButton>()->Initialise("SHOTGUN_TIGER", patterns);
    auto [attachmentCell, attachmentTick] = cellTick(&attachments->object(), "SCOPE");
    attachmentCell->add<qs::FrontendWeaponsAttachmentButton>()->Initialise("SCOPE", attachments);
    own({0}, 1000, 0);
    takePurchaseEvents();
    mediator->currentSelectedItemIndex = 0;
    mediator->isOptionPatternsActive = true;
    mediator->isOptionAttachmentsActive = false;  // the attachment ribbon turned it on as it started
    // Index 1 is SHOTGUN_TIGER, which is free, so the 1000 coins are still whole when the
    // attachment is bought: 1000 less 900 leaves 100.
    mediator->selectedPatternIndex = 1;
    using R = FrontendWeaponsMediator::PurchaseResult;
    EXPECT_EQ(mediator->RequestPurchase(true, 0, 0, false, false), R::Success);
    EXPECT_TRUE(shop.profile().IsWeaponPatternEquipped("SHOTGUN", 0, "SHOTGUN_TIGER"));
    EXPECT_TRUE(patternTick->active_self());
    EXPECT_FALSE(attachmentTick->active_self());
    EXPECT_EQ(takePurchaseEvents(),
              (std::vector<std::string>{"game_purchase.Item_Any  - -", "game_purchase.wpn_SHOTGUN_Upgrade  1 0",
                                        "game_purchase.Gun_Pattern_Any  - -"}));

    mediator->isOptionPatternsActive = false;
    mediator->isOptionAttachmentsActive = true;
    mediator->selectedAttachmentIndex = 0;
    EXPECT_EQ(mediator->RequestPurchase(true, 0, 0, false, false), R::Success);
    EXPECT_EQ(shop.profile().currentCoins, 100);
    EXPECT_TRUE(shop.profile().IsWeaponAttachmentOwned("SHOTGUN", 0, "SCOPE"));
    EXPECT_TRUE(attachmentTick->active_self());
    EXPECT_TRUE(info->forceRefresh);
    EXPECT_EQ(takePurchaseEvents(),
              (std::vector<std::string>{"game_purchase.Item_Any  - -", "game_purchase.wpn_SHOTGUN_Upgrade  1 900",
                                        "game_purchase.Gun_Attachment_Any  - -"}));
    // The selection has not changed since the purchase, so the same call asks for the attachment
    // just bought and must be refused.
    EXPECT_EQ(mediator->RequestPurchase(true, 0, 0, false, false), R::Fail_ErrorRefund) << "owned now";
}

TEST_F(WeaponsShop, InGameMessagesFindOnlyTheWeaponsShopByItsMenuName) {
    EXPECT_EQ(qs::IGMAction::GetShopInterface("weapons"), static_cast<qs::IFrontendShopMediator*>(mediator));
    EXPECT_EQ(qs::IGMAction::GetShopInterface("WEAPONS"), static_cast<qs::IFrontendShopMediator*>(mediator));
    // The name must match in full, though not in case, so the shorter WEAPON finds nothing.
    for (const char* name : {"", "SHOP", "GEARS", "WEAPON"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(qs::IGMAction::GetShopInterface(name), nullptr);
    }
    // destroy_now acts at once, without a frame, so the lookup right after it shows that the shop
    // stops answering as soon as its object is gone. A pointer kept beyond that would dangle.
    shop.sim().world().destroy_now(&mediator->object());
    EXPECT_EQ(qs::IGMAction::GetShopInterface("WEAPONS"), nullptr);
}

TEST_F(WeaponsShop, PromptsHoldBackMessagesAndRecordTheResolvedItem) {
    mediator->PromptItem("WEAPON_LASER");
    // Even a prompt that does not resolve holds messages back; only the recorded item depends on
    // the lookup. The hold is lifted by UnsuppressIGM, and a new prompt sets it again.
    EXPECT_TRUE(mediator->DoesSuppressIGM());
    EXPECT_TRUE(mediator->promptedItem.empty());
    mediator->UnsuppressIGM();
    EXPECT_FALSE(mediator->DoesSuppressIGM());
    mediator->PromptItem("WEAPON_shotgun");
    EXPECT_TRUE(mediator->DoesSuppressIGM());
    EXPECT_EQ(mediator->promptedItem, "SHOTGUN");
    EXPECT_EQ(mediator->promptedItemLevel, 0);
}

}  // namespace
