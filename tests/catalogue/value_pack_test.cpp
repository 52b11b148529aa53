// Value packs: their price texts, the contents they resolve against the catalogue, and what
// granting one gives the profile.
#include <gtest/gtest.h>

#include "analytics/core/analytics_submitter.hpp"
#include "assets/custom_character_assembler.hpp"
#include "catalogue/customisation_mgr.hpp"
#include "core/event_distributor.hpp"
#include "frontend/frontend_character_weapon_equipper.hpp"
#include "frontend/frontend_menu_bridge.hpp"
#include "profile/customisation_player.hpp"
#include "shops/value_pack_buyer.hpp"
#include "tests/analytics/analytics_session.hpp"
#include "tests/catalogue/catalogue_fixture.hpp"
#include "tests/catalogue/economy_fixture.hpp"

namespace {

using namespace qs::catalogue;
using economy_test::table;
using qs::CustomisationMgr;
using qs::CustomisationPlayer;
using qs::GameplayEvent;
using qs::GearType;

// Follows value packs from their texts to the player's profile. The first test parses price texts,
// and the Contents tests build packs against a small hand-filled CustomisationMgr to see which
// positions the content ids resolve to. The Granting tests start a whole simulation from catalogue
// tables, let ValuePackBuyer grant a pack, and compare profile, money, XP and the reported
// purchases. Purchases travel as events that arrive at the end of a frame, so the fixture steps
// the simulation before it reads them.
TEST(ValuePackPrice, PlainAndCurrencyReadings) {
    struct Case {
        const char* text;
        // What PriceDecimal must give. It understands grouping commas, brackets or a trailing
        // minus for negatives, and a leading currency sign, but no exponent. In this table 999999
        // is the answer for a text that cannot be read.
        double decimal;
        // What PriceFloat must give. It takes exponents but no grouping or currency forms, so
        // "1,000" reads as 1000 in one and 999999 in the other, and "1e3" the other way round. The
        // 32-digit price is too large for the decimal but fits a float.
        float number;
    };
    const Case cases[] = {
        {"1,000", 1000, 999999},
        {"1e3", 999999, 1000},
        {" 12.5 ", 12.5, 12.5},
        {"(5)", -5, 999999},
        {"5-", -5, 999999},
        {"\xc2\xa4"
         "3",
         3, 999999},
        {"abc", 999999, 999999},
        {"", 999999, 999999},
        {"-2.25", -2.25, -2.25},
        {"3 \xc2\xa4", 999999, 999999},
        {"1,2,3", 123, 999999},
        {",5", 999999, 999999},
        {"(-5)", 999999, 999999},
        {"1e99", 999999, 999999},
        {"99999999999999999999999999999999", 999999, 1e32f},
    };
    for (const Case& c : cases) {
        ValuePack pack;
        pack.Price = c.text;
        EXPECT_EQ(pack.PriceDecimal(), c.decimal) << '"' << c.text << '"';
        EXPECT_EQ(pack.PriceFloat(), c.number) << '"' << c.text << '"';
    }
}

// A catalogue filled by hand, where the order of the Add calls decides the positions that packs
// resolve to. Changing that order changes the indices expected below.
struct Contents : ::testing::Test {
    Contents() {
        catalogue_test::register_types();
        mgr.AddWeapon({.tag = "PISTOL", .analyticsId = "wpn_pistol"});
        // The second weapon added, hence position 1.
        mgr.AddWeapon({.tag = "SMG", .analyticsId = "wpn_smg"});
        // Authored as level 2, yet it is position 0 in the weapon's list of upgrades.
        mgr.AddWeaponUpgrade({.weaponTag = "SMG", .level = 2, .analyticsId = "wpn_smg_2"});
        mgr.AddWeaponAttachment({.attachmentTag = "GRIP", .weaponTag = "SMG", .level = 2, .analyticsId = "att_grip"});
        mgr.AddWeaponAttachment({.attachmentTag = "SCOPE", .weaponTag = "SMG", .level = 2, .analyticsId = "att_scope"});
        // Shares its analytics id with the level 2 GRIP, so the test can show that att_grip is
        // looked up in the list of the level the pack names.
        mgr.AddWeaponAttachment({.attachmentTag = "GRIP1", .weaponTag = "SMG", .level = 1, .analyticsId = "att_grip"});
        mgr.AddWeaponPattern({.patternTag = "DESERT", .weaponTag = "SMG", .level = 2, .analyticsId = "pat_desert"});
        mgr.AddGearItem({.itemTag = "VEST_A", .gearType = GearType::Clothing, .analyticsId = "vest"});
        // Two vests with one analytics id: a single content id must then yield both.
        mgr.AddGearItem({.itemTag = "VEST_B", .gearType = GearType::Clothing, .analyticsId = "vest"});
        mgr.AddGearItem({.itemTag = "TAT", .gearType = GearType::Tattoos, .analyticsId = "tat"});
    }
    // Fixes all the other fields so that the packs in this test differ in their content ids alone.
    // Resolving happens while the pack is constructed, so mgr must be filled first.
    ValuePack Pack(std::vector<std::string> ids) {
        return ValuePack(mgr, "n", "d", "i", qs::CurrencyType::Gold, "10", 0, false, std::move(ids), 0, 0, "pack", "",
                         "", "", "");
    }
    // Declared before mgr, so it is built first and destroyed last.
    eng::Sim sim;
    CustomisationMgr mgr;
};

// The order of the ids matters: attachments and patterns belong to the weapon entry that came
// before them.
TEST_F(Contents, IdsResolveInOrderAgainstTheFirstWeaponEntry) {
    ValuePack p = Pack({"wpn_smg_2", "att_grip", "att_scope", "pat_desert"});
    EXPECT_EQ(p.weaponIndices, std::vector<int>{1});
    // The two weapon lists run side by side: weapon 1 with upgrade 0 is the SMG at its first
    // upgrade, while -1 stands for the weapon without an upgrade.
    EXPECT_EQ(p.weaponUpgradeIndices, std::vector<int>{0});
    EXPECT_EQ(p.attachmentIndices, (std::vector<int>{0, 1}));  // the upgrade's own list
    EXPECT_EQ(p.patternIndices, std::vector<int>{0});
    // The weapon and its upgrade count as one item: 1 weapon, 2 attachments and 1 pattern make 4.
    EXPECT_EQ(p.ItemCount(), 4);

    ValuePack three = Pack({"wpn_smg_2", "att_grip", "att_scope"});
    EXPECT_EQ(three.ItemCount(), 3);

    ValuePack early = Pack({"att_grip", "wpn_smg"});  // the attachment comes before its weapon
    EXPECT_TRUE(early.attachmentIndices.empty());
    EXPECT_EQ(early.weaponUpgradeIndices, std::vector<int>{-1});

    ValuePack vests = Pack({"vest", "tat", "nothing"});
    EXPECT_EQ(vests.vestIndices, (std::vector<int>{0, 1}));
    EXPECT_EQ(vests.tattooIndices, std::vector<int>{0});
    // The shared vest id counts twice and the tattoo once; the unknown id "nothing" adds no item.
    EXPECT_EQ(vests.ItemCount(), 3);
}

// ---- Granting --------------------------------------------------------------------------------

economy_test::EconomySetup GrantSetup() {
    economy_test::EconomySetup s;
    s.profile = true;
    s.tables = {
        {"weapons",
         table("Weapon", R"({"tag": "SMG", "analyticsId": "wpn_smg"}, {"tag": "RPG", "analyticsId": "wpn_rpg"})")},
        {"weaponUpgrades", table("WeaponUpgrade", R"({"weaponTag": "SMG", "level": 2, "analyticsId": "wpn_smg_2"})")},
        {"weaponAttachments", table("WeaponAttachment", R"(
            {"attachmentTag": "GRIP", "weaponTag": "SMG", "level": 2, "purchaseXPBonus": 0.1, "analyticsId": "att_grip"},
            {"attachmentTag": "SCOPE", "weaponTag": "SMG", "level": 2, "purchaseXPBonus": 0.1, "analyticsId": "att_scope"})")},
        {"weaponPatterns", table("WeaponPattern", R"(
            {"patternTag": "CAMO", "weaponTag": "SMG", "level": 2, "analyticsId": "pat_camo"},
            {"patternTag": "DESERT", "weaponTag": "SMG", "level": 2, "purchaseXPBonus": 0.5, "analyticsId": "pat_desert"},
            {"patternTag": "PLAIN", "weaponTag": "SMG", "level": 1, "analyticsId": "pat_plain"})")},
        // The first of each kind is the default the profile starts with.
        {"gearItems", table("GearItem", R"(
            {"itemTag": "VEST_0", "gearType": "Clothing"}, {"itemTag": "TAT_0", "gearType": "Tattoos"},
            {"itemTag": "VEST_A", "partTag": "Torso", "gearType": "Clothing", "durability": 3, "analyticsId": "vest_a"},
            {"itemTag": "TAT_A", "partTag": "Arm", "gearType": "Tattoos", "maxSlots": 2, "analyticsId": "tat_a"})")},
        {"valuePacks", table("ValuePack", R"(
            {"contentIds": ["vest_a", "tat_a", "wpn_smg_2", "att_grip", "att_scope", "pat_desert"],
             "cashContent": 100, "goldContent": 5, "analyticsId": "big"},
            {"contentIds": ["wpn_smg", "pat_plain"], "analyticsId": "patterns_only"})")},
    };
    // The leading comma is needed because this text continues a JSON list of root objects. Tests
    // later find the object by the name Packs.
    s.extraRoots = R"(,{"name": "Packs", "components": [{"type": "frontend.FrontendCharacterWeaponEquipper"},
                      {"type": "shops.ValuePackBuyer"}, {"type": "assets.CustomCharacterAssembler"}]})";
    return s;
}

// Starts the simulation from GrantSetup and records the purchases it reports. The simulation must
// run before the session, the profile and the buyer can be fetched.
struct Granting : ::testing::Test {
    Granting() {
        sim = economy_test::start(GrantSetup());
        session = std::make_unique<qs_analytics_test::AnalyticsSession>(*sim);
        profile = CustomisationPlayer::GetPersistentInstance();
        eng::Object* packs = sim->world().find("Packs");
        buyer = packs->get<qs::ValuePackBuyer>();
        buyer->weaponEquipper =
            eng::Ref<qs::FrontendCharacterWeaponEquipper>(packs->get<qs::FrontendCharacterWeaponEquipper>());
        qs::EventDistributor::Instance()->RegisterDelegate([this](qs::GameplayEventPtr e) {
            if (e->type != GameplayEvent::Type::Purchase) return;
            // The pointer form of any_cast gives null when the payload has another type, which is
            // recorded as -1 instead of throwing.
            const auto* thing = std::any_cast<GameplayEvent::PurchasedThing>(&e->additionalInfo);
            // The second number is the weapon level counted from 0, as the expectations show: 1
            // for the SMG upgrade, 0 for a weapon without one.
            purchases.emplace_back(thing ? int(*thing) : -1, e->secondarySuccesses);
        });
    }
    const ValuePack& Pack(int index) { return *catalogue_test::catalogue().allValuePacks[size_t(index)]; }
    // Returns the purchases since the last call and empties the list, so each check sees just its
    // own grant.
    std::vector<std::pair<int, int>> Bought() {
        sim->step();  // events arrive at the end of the frame
        return std::exchange(purchases, {});
    }

    std::unique_ptr<eng::Sim> sim;
    // Declared after sim, which it was built on, so it is destroyed before it.
    std::unique_ptr<qs_analytics_test::AnalyticsSession> session;
    CustomisationPlayer* profile = nullptr;
    qs::ValuePackBuyer* buyer = nullptr;
    std::vector<std::pair<int, int>> purchases;
};

// Kept as plain integers so they compare directly with the recorded pairs.
constexpr int kWeapon = int(GameplayEvent::PurchasedThing::Weapon);
constexpr int kClothing = int(GameplayEvent::PurchasedThing::Clothing);
constexpr int kTattoo = int(GameplayEvent::PurchasedThing::Tattoo);

// Grants the same pack twice. The first grant shows all its effects; the second shows which of
// them repeat when the player already owns the contents.
TEST_F(Granting, GrantsEquipsReportsAndMarksThePack) {
    ASSERT_TRUE(profile && buyer);
    EXPECT_EQ(buyer->ValuePackCount(), 2);
    profile->playerXPState->SetXPRaw(100);
    const int coins = profile->currentCoins, gold = profile->currentGold;
    auto* frontend = sim->world().find("Packs")->get<qs::CustomCharacterAssembler>();
    const int assembled = frontend->assembleCount;

    ASSERT_TRUE(buyer->BuyValuePack(Pack(0), 0));
    // Vest, tattoo and weapon are reported in this order. The two attachments and the pattern in
    // the pack raise no purchase of their own.
    EXPECT_EQ(Bought(), (std::vector<std::pair<int, int>>{{kClothing, 0}, {kTattoo, 0}, {kWeapon, 1}}));
    EXPECT_TRUE(profile->IsGearOwned("VEST_A", GearType::Clothing));
    EXPECT_TRUE(profile->IsGearEquipped("VEST_A", GearType::Clothing));
    EXPECT_TRUE(profile->IsGearOwned("TAT_A", GearType::Tattoos));
    EXPECT_TRUE(profile->IsGearEquipped("TAT_A", GearType::Tattoos));
    EXPECT_EQ(frontend->assembleCount - assembled, 2);  // the front-end character shows the vest, then the tattoo
    EXPECT_TRUE(profile->IsWeaponEquipped("SMG", 1));
    EXPECT_TRUE(profile->IsWeaponPatternOwned("SMG", 1, "CAMO"));  // the level's first pattern
    EXPECT_TRUE(profile->IsWeaponAttachmentEquipped("SMG", 1, "GRIP"));
    EXPECT_TRUE(profile->IsWeaponAttachmentEquipped("SMG", 1, "SCOPE"));
    // The level came with CAMO, its first pattern, but the pack's DESERT is the one that ends up
    // equipped.
    EXPECT_TRUE(profile->IsWeaponPatternEquipped("SMG", 1, "DESERT"));
    EXPECT_EQ(profile->currentCoins, coins + 100);
    EXPECT_EQ(profile->currentGold, gold + 5);
    EXPECT_TRUE(profile->GetValuePackBought(0));
    const int xpAfterFirst = profile->playerXPState->GetXPRaw();
    EXPECT_GT(xpAfterFirst, 100);
    EXPECT_GT(buyer->weaponEquipper->RefreshCount(), 0);

    // Again: owned vests, tattoos and levels are skipped (nothing is re-equipped), the weapon
    // is still reported, and attachments and patterns are granted again with their bonus.
    ASSERT_TRUE(profile->AcceptWeaponLevel("RPG", 0, "", true));
    ASSERT_TRUE(profile->EquipWeapon("RPG", 0));
    // Puts on a different vest, so that equipping the pack's vest again would be noticed.
    ASSERT_TRUE(profile->AcceptBoughtGear("VEST_B", GearType::Clothing, "Torso", 2, 0));
    ASSERT_TRUE(profile->EquipGear("VEST_B", GearType::Clothing, "Torso"));
    // Read again here because the steps above may have assembled the character too.
    const int assembledBefore = frontend->assembleCount;
    ASSERT_TRUE(buyer->BuyValuePack(Pack(0), 0));
    EXPECT_EQ(Bought(), (std::vector<std::pair<int, int>>{{kWeapon, 1}}));
    EXPECT_TRUE(profile->IsWeaponEquipped("RPG", 0));
    EXPECT_TRUE(profile->IsGearEquipped("VEST_B", GearType::Clothing));
    EXPECT_EQ(frontend->assembleCount, assembledBefore);
    EXPECT_GT(profile->playerXPState->GetXPRaw(), xpAfterFirst);
    // Money is paid on each grant: 100 coins twice.
    EXPECT_EQ(profile->currentCoins, coins + 200);
}

// This pack has no money content and names the plain weapon, so its pattern must be found at the
// weapon's own level rather than on an upgrade.
TEST_F(Granting, PatternsWithoutAttachmentsAndEmptyMoney) {
    const int coins = profile->currentCoins;
    // Remembers how many events were sent before the grant, so that earlier ones are left out
    // below.
    const size_t before = session->Named().size();
    ASSERT_TRUE(buyer->BuyValuePack(Pack(1), 1));
    const std::vector<qs::RecordedAnalyticsEvent> sent = session->Named();
    // Both earnings are reported, with 0.
    std::vector<std::string> earned;
    // Collects the currency events as name=value, with the value taken from the second attribute.
    for (size_t i = before; i < sent.size(); ++i)
        if (sent[i].name.starts_with("currency_given."))
            earned.push_back(sent[i].name + "=" + sent[i].attributes.at(1).second);
    EXPECT_EQ(earned, (std::vector<std::string>{"currency_given.Cash=0", "currency_given.Gold=0"}));
    EXPECT_EQ(Bought(), (std::vector<std::pair<int, int>>{{kWeapon, 0}}));
    // The pattern table says level 1, which the profile counts as level 0.
    EXPECT_TRUE(profile->IsWeaponPatternEquipped("SMG", 0, "PLAIN"));
    EXPECT_EQ(profile->currentCoins, coins);
    EXPECT_TRUE(profile->GetValuePackBought(1));
}

TEST_F(Granting, StalePositionsAreSkippedAndAWeaponWithoutPatternGetsNone) {
    // A copy, so the catalogue's own pack stays as it was loaded.
    ValuePack stale = Pack(0);
    // Two bad positions come before a good one: 7 is past the end and -1 is before the start, but
    // position 1, VEST_A, must still be granted.
    stale.vestIndices = {7, -1, 1};
    stale.tattooIndices = {3};
    // The catalogue has two weapons, so 9 names none.
    stale.weaponIndices = {1, 9};  // RPG has no pattern
    stale.weaponUpgradeIndices = {-1, -1};
    stale.attachmentIndices = {5};
    stale.patternIndices = {};
    // Skipped contents do not make the grant fail; the call still returns true.
    ASSERT_TRUE(buyer->BuyValuePack(stale, 4));
    EXPECT_EQ(Bought(), (std::vector<std::pair<int, int>>{{kClothing, 0}, {kWeapon, 0}}));
    EXPECT_TRUE(profile->IsGearOwned("VEST_A", GearType::Clothing));
    EXPECT_TRUE(profile->IsWeaponOwned("RPG"));
    EXPECT_TRUE(sim->logged("weapon \"RPG\" has no pattern"));
    EXPECT_TRUE(sim->logged("vest position 7 is not in the catalogue"));
    EXPECT_TRUE(sim->logged("attachment position 5 is not in the catalogue"));

    ValuePack staleUpgrade = Pack(0);
    // The SMG has a single upgrade, at position 0. With position 4 nothing is granted or reported,
    // and the weapon is not handed out at a lower level instead.
    staleUpgrade.weaponUpgradeIndices = {4};
    staleUpgrade.vestIndices = staleUpgrade.tattooIndices = {};
    // The steps are called directly, without the money and bookkeeping of a full grant.
    buyer->BuyWeapons(staleUpgrade);
    buyer->BuyAttachments(staleUpgrade);
    EXPECT_TRUE(Bought().empty());
    EXPECT_FALSE(profile->IsWeaponUpgradeOwned("SMG", 1));
}

// Without a catalogue the grant stops before it changes anything: no coins, no mark as bought, and
// false as the result.
TEST(ValuePackBuyer, WithoutACatalogueNothingIsGranted) {
    economy_test::EconomySetup s = GrantSetup();
    s.catalogue = false;
    auto sim = economy_test::start(s);
    sim->expect_error("not granted: no catalogue");
    CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    auto* buyer = sim->world().find("Packs")->get<qs::ValuePackBuyer>();
    ValuePack pack;
    // The coins need no catalogue, so a grant that failed halfway would show up in the balance.
    pack.CashContent = 50;
    pack.vestIndices = {0};
    const int coins = profile->currentCoins;
    EXPECT_FALSE(buyer->BuyValuePack(pack, 0));
    EXPECT_EQ(profile->currentCoins, coins);
    EXPECT_FALSE(profile->GetValuePackBought(0));
}

}  // namespace
