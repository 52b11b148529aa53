// A shop item's "buy" story is published for every known kind and never for an unknown one.
#include <gtest/gtest.h>

#include "engine/testkit/sim.hpp"
#include "social/open_graph_shop_item.hpp"

namespace {

TEST(OpenGraphShopItem, PublishesTheBuyStoryOfKnownKindsOnly) {
    eng::Sim sim;
    qs::OpenGraphShopItem("wpn_shotgun", qs::OpenGraphShopItemType::Weapon).Buy(false, nullptr);
    qs::OpenGraphShopItem("mystery", qs::OpenGraphShopItemType::Unknown).Buy(true, [](bool) {});
    qs::OpenGraphShopItem("vest_a", qs::OpenGraphShopItemType::Vest).Buy(true, [](bool) {});
    const auto& stories = qs::OpenGraphShopItem::Published();
    ASSERT_EQ(stories.size(), 2u);
    EXPECT_EQ(stories[0].id, "wpn_shotgun");
    EXPECT_EQ(stories[0].type, qs::OpenGraphShopItemType::Weapon);
    EXPECT_FALSE(stories[0].shared);
    EXPECT_FALSE(stories[0].hasCallback);
    EXPECT_EQ(stories[1].id, "vest_a");
    EXPECT_TRUE(stories[1].shared && stories[1].hasCallback);
}

}  // namespace
