// The hub's report of an in-game purchase (the events of each kind, in order, under one purchase
// number; the generic ammunition resolved; converted players), the ids of what the player has
// equipped, and the time spent on a menu item.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/menu_item_event.hpp"
#include "catalogue/customisation_map_data.hpp"
#include "engine/testkit/sim.hpp"
#include "levels/level_manager.hpp"
#include "tests/analytics/analytics_session.hpp"
#include "tests/profile/equip_fixture.hpp"

namespace {

using qs::AnalyticsSubmitter;
using Kind = qs::AnalyticsSubmitter::PurchaseStatType;
using qs_analytics_test::AnalyticsSession;

using qs_analytics_test::AttributeValue;

std::vector<std::string> Names(const AnalyticsSession& analytics) {
    std::vector<std::string> names;
    for (const qs::RecordedAnalyticsEvent& e : analytics.Named()) names.push_back(e.name);
    return names;
}

// A profile holding 500 coins and 40 gold, its dojo attack skill at level 3.
struct Shop {
    equip_test::EquipSim equip;
    // The session is built on the simulation that equip provides, so equip has to be declared
    // first: members are constructed in this order and destroyed in the reverse.
    AnalyticsSession analytics{equip.sim()};
    Shop() {
        equip.profile().currentCoins = 500;
        equip.profile().currentGold = 40;
        equip.profile().dojoSkills->attackLevel = 3;
        // District, tower and floor count from zero here, while the reported id counts from one:
        // (1, 0, 2) becomes D02_T01_F03.
        qs::LevelManager::Instance()->SetLastCompletedLevelData(1, 0, 2);
        // Drops whatever the setup above may have recorded, so that a test sees only its own
        // calls.
        analytics.record.clear();
    }
};

TEST(PurchaseReports, EachKindSendsItsEventsInOrderUnderOnePurchaseNumber) {
    struct Case {
        Kind kind;
        std::vector<std::string> names;
    };
    // Vests, guns, tattoos, accessories and supplies send an event named after the item, one for
    // the kind and the general one. Upgrades put the dojo level in place of the item name: attack
    // was set to 3, and defence, left alone, reports L1. Perks, ammunition, revives and value
    // packs skip the item-named event, and attachments and patterns send just the general one.
    const Case cases[] = {
        {Kind::Vest_Any, {"game_purchase.ITEM", "game_purchase.Vest_Any", "game_purchase.Item_Any"}},
        {Kind::Gun_Any, {"game_purchase.ITEM", "game_purchase.Gun_Any", "game_purchase.Item_Any"}},
        {Kind::Tattoo_Any, {"game_purchase.ITEM", "game_purchase.Tattoo_Any", "game_purchase.Item_Any"}},
        {Kind::Accessory_Any, {"game_purchase.ITEM", "game_purchase.Accessory_Any", "game_purchase.Item_Any"}},
        {Kind::Supply_Any, {"game_purchase.ITEM", "game_purchase.Supply_Any", "game_purchase.Item_Any"}},
        {Kind::Gun_Attachment_Any, {"game_purchase.Item_Any"}},
        {Kind::Gun_Pattern_Any, {"game_purchase.Item_Any"}},
        {Kind::Upgrade_Attack_Any,
         {"game_purchase.Upgrade_Attack_L3", "game_purchase.Upgrade_Attack_Any", "game_purchase.Item_Any"}},
        {Kind::Upgrade_Defense_Any,
         {"game_purchase.Upgrade_Defense_L1", "game_purchase.Upgrade_Defense_Any", "game_purchase.Item_Any"}},
        {Kind::Perk_Any, {"game_purchase.Perk_Any", "game_purchase.Item_Any"}},
        {Kind::Gun_Ammo_Any, {"game_purchase.Gun_Ammo_Any", "game_purchase.Item_Any"}},
        {Kind::Supply_Revive, {"game_purchase.Supply_Revive", "game_purchase.Item_Any"}},
        {Kind::Value_Pack_Any, {"game_purchase.Value_Pack_Any", "game_purchase.Item_Any"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qs::PurchaseStatTypeName(c.kind));
        // A fresh shop for each case restarts the purchase number, so each one expects 1.
        Shop shop;
        AnalyticsSubmitter::SubmitAnyPurchase(c.kind, "ITEM", 2, true, 150, qs::OriginType::Shop, false);
        EXPECT_EQ(AnalyticsSubmitter::PurchaseID(), 1);
        EXPECT_EQ(Names(shop.analytics), c.names);
        for (const qs::RecordedAnalyticsEvent& e : shop.analytics.Named()) {
            EXPECT_EQ(AttributeValue(e, "purchase_id"), "1") << e.name;
            EXPECT_EQ(AttributeValue(e, "inventory_item"), "ITEM") << e.name;
        }
        const qs::RecordedAnalyticsEvent any = shop.analytics.Named().back();
        EXPECT_EQ(AttributeValue(any, "currency_type_used"), "Cash");
        // The balance is still 500 after a purchase of 150: reporting reads the profile and takes
        // nothing from it.
        EXPECT_EQ(AttributeValue(any, "total_current_currency"), "500");
        EXPECT_EQ(AttributeValue(any, "floor_id"), "D02_T01_F03");  // the floor last completed
        // Only the item event reports the spend, with the count and the price.
        const int spends = shop.analytics.Count(qs::AnalyticsProviderOperation::SubmitCurrencySpend);
        // A list of one name means an attachment or a pattern, and those make no spend call from
        // here. The other kinds make exactly one, whether they send two events or three.
        EXPECT_EQ(spends, c.names.size() > 1 ? 1 : 0);
        for (const qs::RecordedAnalyticsCall& call : shop.analytics.record)
            if (call.operation == qs::AnalyticsProviderOperation::SubmitCurrencySpend) {
                EXPECT_EQ(call.item, "ITEM");
                EXPECT_EQ(call.currency, "Cash");
                // The price goes through as given: 150 for the pair, not multiplied by the count
                // of 2.
                EXPECT_EQ(call.cost, 150);
                EXPECT_EQ(call.quantity, 2);
            }
    }
}

TEST(PurchaseReports, PaidInGoldTheAnyPurchaseCarriesTheGoldBalance) {
    Shop shop;
    // The false before the price means paid in gold. The purchase number rises once per call,
    // although a call sends more than one event, so two calls end at 2. Below, the last event
    // belongs to the second purchase and the first event to the first one; the gold balance stays
    // at 40 throughout.
    AnalyticsSubmitter::SubmitAnyPurchase(Kind::Supply_Revive, "REVIVE", 1, false, 5, qs::OriginType::IGM, false);
    AnalyticsSubmitter::SubmitAnyPurchase(Kind::Supply_Revive, "REVIVE", 1, false, 5, qs::OriginType::IGM, false);
    EXPECT_EQ(AnalyticsSubmitter::PurchaseID(), 2);
    const qs::RecordedAnalyticsEvent any = shop.analytics.Named().back();
    EXPECT_EQ(AttributeValue(any, "currency_type_used"), "Gold");
    EXPECT_EQ(AttributeValue(any, "total_current_currency"), "40");
    EXPECT_EQ(AttributeValue(any, "purchase_id"), "2");
    EXPECT_EQ(AttributeValue(shop.analytics.Named()[0], "purchase_origin_type"), "IGM");
}

TEST(PurchaseReports, AGunUpgradeSendsTheAnyPurchaseThenTheUpgradeAndItsKind) {
    Shop shop;
    AnalyticsSubmitter::SubmitGunUpgradePurchase("GUN_A", Kind::Gun_Pattern_Any, "PAT_1", 1, true, 90,
                                                 qs::OriginType::Shop);
    EXPECT_EQ(AnalyticsSubmitter::PurchaseID(), 1);
    // The general event comes first here, not last as in a plain purchase. The second event is
    // named after the gun, but its inventory_item is the pattern's id. One purchase number covers
    // the whole group.
    EXPECT_EQ(Names(shop.analytics), (std::vector<std::string>{"game_purchase.Item_Any", "game_purchase.GUN_A_Upgrade",
                                                               "game_purchase.Gun_Pattern_Any"}));
    EXPECT_EQ(AttributeValue(shop.analytics.Named()[1], "inventory_item"), "PAT_1");
    EXPECT_EQ(AttributeValue(shop.analytics.Named()[1], "purchase_id"), "1");
}

TEST(PurchaseReports, TheGenericAmmunitionIsTheEquippedWeaponsSingleRound) {
    struct Case {
        const char* what;
        bool ammoItem;
        bool isPerk;
        const char* item;
    };
    // PRK_AMMO stands for a round of whatever weapon is equipped. It is replaced only when the map
    // holds a round for that weapon and the item is not bought as a perk; otherwise it is sent
    // unchanged.
    const Case cases[] = {{"with the weapon's round", true, false, "AMMO_P1"},
                          {"without a round for the weapon", false, false, "PRK_AMMO"},
                          {"bought as a perk", true, true, "PRK_AMMO"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shop shop;
        shop.equip.weapon("PISTOL", {});
        ASSERT_TRUE(shop.equip.profile().AcceptWeaponLevel("PISTOL", 0, "", false));
        // The map is created in each case, so the second case tests a missing round rather than a
        // missing map.
        auto* map = shop.equip.sim()
                        .world()
                        .create_object(std::string(qs::CustomisationMapData::ObjectName))
                        ->add<qs::CustomisationMapData>();
        if (c.ammoItem) {
            auto round = std::make_shared<qs::catalogue::AmmoItem>();
            round->weaponName = "PISTOL";
            round->level = 1;
            round->swrveID = "AMMO_P1";
            map->allAmmoItems.push_back(round);
        }
        AnalyticsSubmitter::SubmitAnyPurchase(Kind::Perk_Any, "PRK_AMMO", 1, true, 10, qs::OriginType::PerkScreen,
                                              c.isPerk);
        // The replacement must come before the first event is sent, since each one is checked for
        // the resolved id.
        for (const qs::RecordedAnalyticsEvent& e : shop.analytics.Named())
            EXPECT_EQ(AttributeValue(e, "inventory_item"), c.item) << e.name;
    }
}

TEST(PurchaseReports, WithoutAProfileTheEventsStillGoWithNoBalance) {
    // This plain simulation is given no player profile. PRK_AMMO then stays as it is, because
    // there is no equipped weapon to resolve it by, and the balance is reported as 0.
    eng::Sim sim;
    AnalyticsSession analytics(sim);
    AnalyticsSubmitter::SubmitAnyPurchase(Kind::Perk_Any, "PRK_AMMO", 1, true, 10, qs::OriginType::Shop, false);
    EXPECT_EQ(Names(analytics), (std::vector<std::string>{"game_purchase.Perk_Any", "game_purchase.Item_Any"}));
    EXPECT_EQ(AttributeValue(analytics.Named()[1], "inventory_item"), "PRK_AMMO");
    EXPECT_EQ(AttributeValue(analytics.Named()[1], "total_current_currency"), "0");
}

TEST(PurchaseReports, APlayerWhoPaidRealMoneyReportsConvertedPurchasesFromTheNextOn) {
    Shop shop;
    // The three counters get different values so that the assertions show which one each reported
    // field comes from.
    AnalyticsSubmitter::PurchaseID() = 7;
    AnalyticsSubmitter::ConvertedGoldID() = 3;
    AnalyticsSubmitter::ConvertedCashID() = 4;
    AnalyticsSubmitter::SubmitGoldBought(4.99f);
    EXPECT_TRUE(shop.analytics.hub->PersistentStorage()->HasBoughtCashOrGold());
    EXPECT_TRUE(AnalyticsSubmitter::ConvertedPlayer());
    // The offset takes the purchase number current when real money was paid, here 7, so purchases
    // up to that number stay out of the converted count.
    EXPECT_EQ(AnalyticsSubmitter::ConvertedPurchaseOffset(), 7);
    EXPECT_FLOAT_EQ(AnalyticsSubmitter::UKPriceSpent(), 4.99f);

    // This purchase gets number 8, and 8 less the offset 7 is 1. Being paid in gold, it takes
    // converted_guid from the gold counter, 3.
    AnalyticsSubmitter::SubmitAnyPurchase(Kind::Supply_Revive, "REVIVE", 1, false, 5, qs::OriginType::IGM, false);
    ASSERT_EQ(shop.analytics.Named().back().name, "game_purchase.Converted_User_Purchase");
    EXPECT_EQ(AttributeValue(shop.analytics.Named().back(), "converted_purchase_id"), "1");
    EXPECT_EQ(AttributeValue(shop.analytics.Named().back(), "converted_guid"), "3");
    EXPECT_EQ(AttributeValue(shop.analytics.Named().back(), "total_current_currency"), "40");

    // A second purchase of currency keeps the count going from the first.
    AnalyticsSubmitter::SubmitGoldBought(0.99f);
    EXPECT_EQ(AnalyticsSubmitter::ConvertedPurchaseOffset(), 7);
    // Number 9 less 7 is 2, and paying in coins switches converted_guid to the cash counter, 4.
    AnalyticsSubmitter::SubmitAnyPurchase(Kind::Supply_Any, "SUP", 1, true, 5, qs::OriginType::Shop, false);
    EXPECT_EQ(AttributeValue(shop.analytics.Named().back(), "converted_purchase_id"), "2");
    EXPECT_EQ(AttributeValue(shop.analytics.Named().back(), "converted_guid"), "4");

    // The flag stored on an earlier run without an offset: the offset starts here.
    AnalyticsSubmitter::ConvertedPurchaseOffset() = -1;
    AnalyticsSubmitter::SubmitGoldBought(0.99f);
    // Numbers 8 and 9 went to the two purchases above, so the new offset is 9.
    EXPECT_EQ(AnalyticsSubmitter::ConvertedPurchaseOffset(), AnalyticsSubmitter::PurchaseID());
}

TEST(PurchaseReports, APlayerNotConvertedGetsNoConvertedEvent) {
    Shop shop;
    // Nothing was bought with real money first, so no event in the whole group may have the
    // converted name.
    AnalyticsSubmitter::SubmitAnyPurchase(Kind::Supply_Any, "SUP", 1, true, 5, qs::OriginType::Shop, false);
    for (const std::string& name : Names(shop.analytics)) EXPECT_NE(name, "game_purchase.Converted_User_Purchase");
}

// Tattoo T, vest V with 3 charges, accessory A, a pistol at level 2 with its pattern and one
// attachment, and one permanent supply.
struct Equipped : Shop {
    // Items are first added to the catalogue, then given the ids that analytics should report, and
    // last accepted by the profile. GoogleTest's ASSERT macros return from the function and cannot
    // be used in a constructor, so the checks are EXPECT and the pointers are tested by hand
    // before use.
    Equipped() {
        using qs::GearType;
        equip.gear("V", GearType::Clothing, "Torso", 3);
        equip.gear("A", GearType::Accessories, "Head");
        equip.gear("T", GearType::Tattoos, "Arm", 0, 0, 1, "", 2);
        for (const char* tag : {"V", "A", "T"}) {
            GearType kind = GearType::Clothing;
            std::shared_ptr<qs::catalogue::GearItem> item;
            // The starting kind does not limit the search: A and T are not clothing and are
            // expected to be found too.
            EXPECT_TRUE(equip.cat().FindGearItemAndType(tag, kind, item));
            if (item) item->swrveID = std::string(tag) + "_ID";
        }
        EXPECT_TRUE(equip.profile().AcceptBoughtGear("V", GearType::Clothing, "Torso", 3, 0));
        EXPECT_TRUE(equip.profile().AcceptBoughtGear("A", GearType::Accessories, "Head", 0, 0));
        equip_test::wear_tattoo(equip.profile(), "T", 2);

        equip.weapon("PISTOL", {});
        // The fixture numbers weapon levels from 1 and the profile from 0. Upgrade 3 is therefore
        // upgrades[1] and profile level 2, which gives PISTOL_L2; the pattern and attachment added
        // at 3 are looked up at 2 for the same reason.
        equip.upgrade("PISTOL", 2, {});
        equip.upgrade("PISTOL", 3, {});
        equip.pattern("PISTOL", "PAT", 3);
        equip.attachment("PISTOL", "ATT", 3, {});
        std::shared_ptr<qs::catalogue::WeaponType> pistol;
        EXPECT_TRUE(equip.cat().FindWeaponType("PISTOL", pistol));
        if (pistol && pistol->upgrades.size() == 2) {
            pistol->swrveID = "PISTOL_L0";
            pistol->upgrades[0]->swrveID = "PISTOL_L1";
            pistol->upgrades[1]->swrveID = "PISTOL_L2";
            if (auto pattern = pistol->GetPattern("PAT", 2)) pattern->swrveID = "PAT_ID";
            if (auto attachment = pistol->GetAttachment("ATT", 2)) attachment->swrveID = "ATT_ID";
        }
        qs::CustomisationPlayer& p = equip.profile();
        EXPECT_TRUE(p.AcceptWeaponLevel("PISTOL", 2, "PAT", false));
        EXPECT_TRUE(p.AcceptWeaponAttachment("PISTOL", 2, "ATT"));

        qs::catalogue::ConsumableRow supply;
        supply.effect = qs::catalogue::ConsumedEffect::Multipler_Cash;
        supply.multiplierValue = 1.5f;
        supply.analyticsId = "SUP_CASH";
        const equip_test::Perk perk = equip.perk(supply);
        // The type is tested first, so the profile is not handed a null one when the perk could
        // not be made.
        EXPECT_TRUE(perk.type && p.AcceptBoughtConsumable(perk.effect, perk.type));
    }
};

TEST(EquippedIds, TheItemsListHoldsWornWieldedAndPermanentItemsInOrder) {
    Equipped e;
    AnalyticsSubmitter::UpdateItemSwrveIDs();
    // Clothing comes first, then tattoos, the weapon with its pattern and attachment, and the
    // permanent supply. The vest's 3 charges become the prefix 3x. Accessory A is worn too, yet
    // its id is in none of the lists checked here.
    EXPECT_EQ(AnalyticsSubmitter::EquippedItemSwrveIDs(),
              (std::vector<std::string>{"3xV_ID", "T_ID", "PISTOL_L2", "PAT_ID", "ATT_ID", "SUP_CASH"}));
    EXPECT_EQ(AnalyticsSubmitter::EquippedTattooSwrveIDs(), (std::vector<std::string>{"T_ID"}));
    EXPECT_EQ(AnalyticsSubmitter::EquippedClothingSwrveIDs(), (std::vector<std::string>{"3xV_ID"}));
    EXPECT_EQ(AnalyticsSubmitter::EquippedGunSwrveID(), "PISTOL_L2");
}

TEST(EquippedIds, AWeaponTheCatalogueDoesNotKnowLeavesGearAndSupplies) {
    Equipped e;
    // Only the weapon's entries depend on finding this tag: the gun, its pattern and its
    // attachment drop out together, and the gun id reads empty.
    e.equip.profile().equippedWeapon().weaponTag = "GHOST";
    AnalyticsSubmitter::UpdateItemSwrveIDs();
    EXPECT_EQ(AnalyticsSubmitter::EquippedItemSwrveIDs(), (std::vector<std::string>{"3xV_ID", "T_ID", "SUP_CASH"}));
    EXPECT_EQ(AnalyticsSubmitter::EquippedGunSwrveID(), "");
}

TEST(EquippedIds, NothingChangesWithoutASessionOrAProfile) {
    {
        equip_test::EquipSim equip;
        // The first block has a profile but no session, the second a session but no profile, so
        // each condition is tested alone.
        AnalyticsSession analytics(equip.sim(), false);
        // The accessors return references, so a test can plant a value. That "kept" survives shows
        // the update gives up before it clears anything.
        AnalyticsSubmitter::EquippedItemSwrveIDs() = {"kept"};
        AnalyticsSubmitter::AttackPowerSwrveID() = "kept";
        AnalyticsSubmitter::UpdateItemSwrveIDs();
        AnalyticsSubmitter::UpdateDojoSwrveIDs();
        EXPECT_EQ(AnalyticsSubmitter::EquippedItemSwrveIDs(), (std::vector<std::string>{"kept"}));
        EXPECT_EQ(AnalyticsSubmitter::AttackPowerSwrveID(), "kept");
    }
    {
        eng::Sim sim;
        AnalyticsSession analytics(sim);
        AnalyticsSubmitter::EquippedItemSwrveIDs() = {"kept"};
        AnalyticsSubmitter::EquippedPerkSwrveIDs() = {"kept"};
        AnalyticsSubmitter::UpdateItemSwrveIDs();
        AnalyticsSubmitter::UpdatePerkSwrveIDs();
        EXPECT_EQ(AnalyticsSubmitter::EquippedItemSwrveIDs(), (std::vector<std::string>{"kept"}));
        EXPECT_EQ(AnalyticsSubmitter::EquippedPerkSwrveIDs(), (std::vector<std::string>{"kept"}));
    }
}

TEST(EquippedIds, TheDojoIdsComeFromTheProfileAndEmptyIdsAreNeverAdded) {
    Shop shop;
    AnalyticsSubmitter::UpdateDojoSwrveIDs();
    std::string attack, defense;
    // The expected ids are asked of the profile itself, so the test checks that they are passed
    // on, not what they are.
    shop.equip.profile().GetCurrentSwrveIDs(attack, defense);
    EXPECT_EQ(AnalyticsSubmitter::AttackPowerSwrveID(), attack);
    EXPECT_EQ(AnalyticsSubmitter::DefensePowerSwrveID(), defense);
    AnalyticsSubmitter::ClearItemIDs();
    AnalyticsSubmitter::ClearPerkIDs();
    // The four adders share a signature, which lets the braced list have one pointer type. Each
    // must drop an empty id; otherwise its list would hold an entry.
    for (auto add : {&AnalyticsSubmitter::AddItemID, &AnalyticsSubmitter::AddTattooID,
                     &AnalyticsSubmitter::AddClothingID, &AnalyticsSubmitter::AddPerkID})
        add("");
    EXPECT_TRUE(AnalyticsSubmitter::EquippedItemSwrveIDs().empty());
    EXPECT_TRUE(AnalyticsSubmitter::EquippedTattooSwrveIDs().empty());
    EXPECT_TRUE(AnalyticsSubmitter::EquippedClothingSwrveIDs().empty());
    EXPECT_TRUE(AnalyticsSubmitter::EquippedPerkSwrveIDs().empty());
}

TEST(MenuItemAnalyticsEvent, NamesTheItemAndListsSessionTimeLevelAndProgress) {
    eng::Sim sim;
    namespace Attr = qs::AnalyticsAttributes;
    // Campaign progress takes its numbers as given: 1, 2, 3 becomes D01_T02_F03, without the step
    // up from zero-based numbers that the last completed floor gets. The 2.5 seconds are reported
    // as a plain number without a unit.
    const qs::RecordedAnalyticsEvent made = qs::RecordingAnalyticsProvider::Record(qs::MenuItemAnalyticsEvent(
        "wpn_shotgun", Attr::SessionID(7), Attr::TimeSpentInMenu(qs::TimeSpanFromSeconds(2.5)), Attr::PlayerLevel(4),
        Attr::CampaignProgress(1, 2, 3)));
    EXPECT_EQ(made.name, "Menu.wpn_shotgun");
    // A vector of pairs rather than a map, so the order of the attributes is checked as well.
    const std::vector<std::pair<std::string, std::string>> expected = {{"session_id", "7"},
                                                                       {"time_spent_in_menu", "2.5"},
                                                                       {"player_level", "4"},
                                                                       {"campaign_progress", "D01_T02_F03"}};
    EXPECT_EQ(made.attributes, expected);
}

}  // namespace
