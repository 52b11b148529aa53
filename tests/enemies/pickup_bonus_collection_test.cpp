/*
 * Checks how a list of bonus bags totals, counts and purges its entries by type, and how items are
 * handed to the Custom bags and later found by slot name. Both tests fill a collection by hand,
 * with no world or simulation, and query it between calls, so each expectation depends on the
 * calls before it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "enemies/pickup_bonus_collection.hpp"

namespace {

using qs::PickupBonus;
using BagType = PickupBonus::BonusType;

std::shared_ptr<qs::catalogue::ConsumableType> BagItem(const char* slot) {
    auto item = std::make_shared<qs::catalogue::ConsumableType>();
    item->slot = slot;
    return item;
}

TEST(PickupBonusCollection, SumsCountsAndPurgesByType) {
    qs::PickupBonusCollection bags;
    bags.AddBonus(PickupBonus(BagType::Money, 10));
    bags.AddBonus(PickupBonus(BagType::XP, 5));
    bags.AddBonus(PickupBonus(BagType::Custom, 0));
    bags.AddBonus(PickupBonus(BagType::Money, 25));
    // 10 + 25 = 35; the XP bag's 5 belongs to another type and stays out.
    EXPECT_EQ(bags.GetTotalBonusType(BagType::Money), 35);
    EXPECT_EQ(bags.GetBonusTypeCount(BagType::XP), 1);
    EXPECT_EQ(bags.GetBonusTypeCount(BagType::Money), 2);

    bags.PurgeBonuses(BagType::Custom);
    // Four bags less the one Custom bag leave three, and those keep the order they were added in.
    ASSERT_EQ(bags.pickupBonuses.size(), 3u);
    EXPECT_EQ(bags.pickupBonuses[0].awardValue, 10);
    EXPECT_EQ(bags.pickupBonuses[1].awardType, BagType::XP);
    EXPECT_EQ(bags.pickupBonuses[2].awardValue, 25);
    bags.PurgeBonuses(BagType::Money);
    EXPECT_EQ(bags.GetTotalBonusType(BagType::Money), 0);
    EXPECT_EQ(bags.GetBonusTypeCount(BagType::XP), 1);
}

TEST(PickupBonusCollection, ItemsGoToTheItemBagsInOrder) {
    qs::PickupBonusCollection bags;
    bags.AddBonus(PickupBonus(BagType::Money, 10));
    bags.AddBonus(PickupBonus(BagType::Custom, 0));
    bags.AddBonus(PickupBonus(BagType::Custom, 0));
    EXPECT_FALSE(bags.AssignItemPickup(nullptr));
    EXPECT_FALSE(bags.CustomBonusCheck("Bonus_XP01"));  // a bag without its item matches nothing

    auto first = BagItem("Bonus_XP01"), second = BagItem("Bonus_Cash01");
    EXPECT_TRUE(bags.AssignItemPickup(first));
    EXPECT_TRUE(bags.AssignItemPickup(second));
    // Both Custom bags are filled by now and the Money bag takes no item, so a third item is
    // refused.
    EXPECT_FALSE(bags.AssignItemPickup(BagItem("Bonus_Gold01")));
    EXPECT_EQ(bags.GetAssignedBonusItems(),
              (std::vector<std::shared_ptr<qs::catalogue::ConsumableType>>{first, second}));
    EXPECT_TRUE(bags.CustomBonusCheck("Bonus_XP01"));
    EXPECT_TRUE(bags.CheckForOwnedBonus("Bonus_Cash01"));
    // Slot names are matched with regard to case.
    EXPECT_FALSE(bags.CustomBonusCheck("bonus_xp01"));
    EXPECT_FALSE(bags.CustomBonusCheck("Bonus_Gold01"));
}

}  // namespace
