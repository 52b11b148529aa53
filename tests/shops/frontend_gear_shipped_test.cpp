// The shipped main menu carries the gear shop, over the shipped catalogue's gear.
#include <gtest/gtest.h>

#include <string>

#include "app/register_types.hpp"
#include "catalogue/customisation_mgr.hpp"
#include "engine/testkit/sim.hpp"
#include "messaging/legacy/igm_action.hpp"
#include "shops/frontend_gear_mediator.hpp"

namespace {

// Walks the three gear types and holds the shipped prices to one rule: -1 for not sold, or a
// positive number. The default clothing item is the one exception, at 0 coins and no gold price.
TEST(ShippedGearShop, EveryShippedPriceIsNotSoldOrAboveZeroButTheFreeDefaultVest) {
    eng::Sim sim((register_game_types(), eng::SimOptions{.content = std::string(QS_SOURCE_DIR) + "/content"}));
    sim.start();
    ASSERT_TRUE(sim.load_scene_now("MainMenu"));
    sim.steps(3);
    qs::FrontendGearMediator* gear = qs::FrontendGearMediator::GetFromCustomisationCentral();
    ASSERT_NE(gear, nullptr);
    // The cast makes both sides the same interface pointer, so the check proves the registered
    // shop is this very mediator.
    EXPECT_EQ(qs::IGMAction::GetShopInterface("GEARS"), static_cast<qs::IFrontendShopMediator*>(gear));
    qs::CustomisationMgr* mgr = gear->GetCustomisationMgr();
    ASSERT_NE(mgr, nullptr);
    const std::string freeVest = mgr->GetDefaultGearItemName(qs::GearType::Clothing);
    int items = 0;
    for (qs::GearType type : {qs::GearType::Clothing, qs::GearType::Accessories, qs::GearType::Tattoos}) {
        const auto* list = mgr->GetAllGearOfType(type);
        ASSERT_NE(list, nullptr);
        for (const auto& item : *list) {
            ASSERT_NE(item, nullptr);
            SCOPED_TRACE(item->uniqueTag);
            ++items;
            if (item->uniqueTag == freeVest) {
                EXPECT_EQ(item->coinPrice, 0);
                EXPECT_EQ(item->goldPrice, -1);
                continue;
            }
            // Zero is rejected because it marks neither a real price nor an item that is not sold.
            EXPECT_TRUE(item->coinPrice == -1 || item->coinPrice > 0) << item->coinPrice;
            EXPECT_TRUE(item->goldPrice == -1 || item->goldPrice > 0) << item->goldPrice;
            EXPECT_FALSE(item->name().empty());
        }
    }
    // Without this count, empty lists or a catalogue holding only the free vest would pass the
    // loop unnoticed.
    EXPECT_GT(items, 1);
    std::shared_ptr<qs::catalogue::GearItem> bandana;
    ASSERT_TRUE(mgr->FindGearItem(qs::GearType::Accessories, "CAP_BANDANA", bandana));
    EXPECT_EQ(bandana->coinPrice, 800);
}

}  // namespace
