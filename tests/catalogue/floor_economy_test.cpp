// The floor economy: the catalogue's reward formulas and floor look-ups, and the map built from
// them with its tower requirements and the prices quoted in play.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "catalogue/customisation_map_data.hpp"
#include "catalogue/customisation_mgr.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_progression_data.hpp"
#include "profile/customisation_player.hpp"
#include "tests/catalogue/catalogue_fixture.hpp"
#include "tests/catalogue/economy_fixture.hpp"

namespace {

using namespace qs::catalogue;
using economy_test::EconomySetup;
using economy_test::table;
using qs::CustomisationMapData;
using qs::CustomisationMgr;
using qs::FloorRewards;

// Matches by substring and ignores other log levels, so a test can count a message without knowing
// its full wording.
size_t warnings(eng::Sim& sim, std::string_view text) {
    size_t n = 0;
    for (const eng::LogRecord& r : sim.log())
        if (r.level == eng::LogLevel::Warning && r.text.find(text) != std::string::npos) ++n;
    return n;
}

// Makes a reward entry directly, so tests can use values and list orders without going through the
// catalogue's add method. The divisors default to 1, which leaves a bounty unchanged.
FloorRewards::FloorRewardData Reward(int floor, float cash, int failure = 1, int replay = 1) {
    FloorRewards::FloorRewardData r;
    r.FloorNumber = floor;
    r.CashMultiplier = cash;
    r.FailureDivisor = failure;
    r.ReplayDivisor = replay;
    return r;
}

// A catalogue filled by hand, with no scene loaded. Its only reward entry is district 1, tower 1,
// floor 1, and its fractional multipliers are picked so that rounding shows in the results.
struct Formulas : ::testing::Test {
    Formulas() {
        catalogue_test::register_types();
        mgr.AddRewardsBase(
            {.bountyBase = 100, .zeroStarBase = 10, .oneStarBase = 20, .twoStarBase = 40, .threeStarBase = 80});
        mgr.AddFloorReward({.districtNumber = 1,
                            .towerNumber = 1,
                            .floorNumber = 1,
                            .cashMultiplier = 1.5f,
                            .zeroStarMultiplier = 0.55f,
                            .oneStarMultiplier = 1,
                            .twoStarMultiplier = 1,
                            .threeStarMultiplier = 1.01f,
                            .failureDivisor = 3,
                            .replayDivisor = 2});
    }
    // Declared before the catalogue, so the simulation exists when the catalogue is constructed
    // and outlives it. Its log is also where the warnings are counted.
    eng::Sim sim;
    CustomisationMgr mgr;
};

TEST_F(Formulas, BountiesModifiersAndStarBounties) {
    // The last two arguments are whether the floor was completed and whether it is a replay. The
    // full bounty is 100 * 1.5 = 150; failure divides it by 3, a replay by 2, and both together by
    // 6, which gives 25.
    EXPECT_EQ(mgr.GetFloorBounty(1, 1, 1, true, false), 150);
    EXPECT_EQ(mgr.GetFloorBounty(1, 1, 1, false, false), 50);
    EXPECT_EQ(mgr.GetFloorBounty(1, 1, 1, true, true), 75);
    EXPECT_EQ(mgr.GetFloorBounty(1, 1, 1, false, true), 25);
    EXPECT_FLOAT_EQ(mgr.GetFailureModifier(1, 1, 1), 1.0f / 3);
    EXPECT_FLOAT_EQ(mgr.GetReplayModifier(1, 1, 1), 0.5f);
    // The array index is the number of stars. Fractions are cut off, not rounded: 10 * 0.55 = 5.5
    // gives 5, and 80 * 1.01 = 80.8 gives 80.
    EXPECT_EQ(mgr.GetStarBounty(1, 1, 1), (std::array<int, 4>{5, 20, 40, 80}));

    // 10 * 1.25 = 12.5 pays 12, so the floor bounty is cut off in the same way as the star
    // bounties.
    mgr.FloorRewardsData->RewardsBaseDatas.Bounty = 10;
    EXPECT_EQ(mgr.CalculateFloorBounty(Reward(1, 1.25f), true, false), 12);

    // A floor the tables do not have.
    EXPECT_EQ(mgr.GetReplayModifier(1, 1, 2), 1.0f);
    EXPECT_EQ(mgr.GetFailureModifier(1, 2, 1), 1.0f);
    EXPECT_EQ(mgr.GetFloorBounty(2, 1, 1, true, false), 0);
    EXPECT_FALSE(mgr.GetStarBounty(1, 1, 2).has_value());
}

TEST_F(Formulas, DivisorsBelowOneCountAsOneAndFiguresSaturate) {
    // A reference into the catalogue's own data, so the edits below are seen by the look-ups that
    // follow.
    FloorRewards::FloorRewardData& f = mgr.FloorRewardsData->AllFloorRewardDatas[0].TowerData[0].FloorData[0];
    f.FailureDivisor = 0;
    f.ReplayDivisor = -4;
    EXPECT_EQ(mgr.GetFailureModifier(1, 1, 1), 1.0f);
    EXPECT_EQ(mgr.GetReplayModifier(1, 1, 1), 1.0f);
    // A failed replay would normally be divided twice; with both divisors counted as 1 it pays the
    // full 150.
    EXPECT_EQ(mgr.GetFloorBounty(1, 1, 1, false, true), 150);
    EXPECT_EQ(warnings(sim, "divisor below 1"), 1u);  // one per entry, however often it is read

    // Converting a float outside the range of int is undefined in C++, so the result has to be
    // limited before the cast. Figures too large stop at the nearest int limit, and not-a-number
    // becomes 0.
    EXPECT_EQ(mgr.CalculateFloorBounty(Reward(1, 1e30f), true, false), INT_MAX);
    EXPECT_EQ(mgr.CalculateFloorBounty(Reward(1, -1e30f), true, false), INT_MIN);
    EXPECT_EQ(mgr.CalculateFloorBounty(Reward(1, std::nanf("")), true, false), 0);
    FloorRewards::FloorRewardData stars = Reward(1, 1);
    stars.ThreeStarCashMultiplier = INFINITY;
    EXPECT_EQ(mgr.CalculateStarBounty(stars)[3], INT_MAX);
    // 30 * 0.75 = 22.5 is cut off to 22. Star requirements saturate like the bounties do.
    EXPECT_EQ(CustomisationMapData::ScaleStarRequirement(30, 0.75f), 22);
    EXPECT_EQ(CustomisationMapData::ScaleStarRequirement(INT_MAX, 4.0f), INT_MAX);
}

TEST_F(Formulas, RewardEntryByPositionElseByScan) {
    FloorRewards::FloorLookupData& tower = mgr.FloorRewardsData->AllFloorRewardDatas[0].TowerData[0];
    // The floors are stored as 2, 1, 3 with multipliers 2, 3 and 4. With the base bounty set to 1
    // below, the bounty equals the multiplier and so tells which entry was used.
    tower.FloorData = {Reward(2, 2), Reward(1, 3), Reward(3, 4)};
    mgr.FloorRewardsData->RewardsBaseDatas.Bounty = 1;
    EXPECT_EQ(mgr.GetFloorBounty(1, 1, 1, true, false), 3);  // position 0 holds floor 2: scanned
    EXPECT_EQ(mgr.GetFloorBounty(1, 1, 3, true, false), 4);  // at its position
    tower.FloorData.push_back(Reward(9, 5));
    EXPECT_EQ(mgr.GetFloorBounty(1, 1, 9, true, false), 5);  // beyond the list: scanned
    EXPECT_EQ(mgr.GetFloorBounty(1, 1, -1, true, false), 0);

    // A later tower entry of the same number still counts.
    FloorRewards::FloorLookupData again;
    again.TowerNumber = 1;
    again.FloorData = {Reward(7, 6)};
    mgr.FloorRewardsData->AllFloorRewardDatas[0].TowerData.push_back(again);
    // Floor 7 exists only in the second entry for tower 1, so the search must go on after a
    // matching tower that lacks the floor.
    EXPECT_EQ(mgr.GetFloorBounty(1, 1, 7, true, false), 6);
}

TEST_F(Formulas, CatalogueLookupsOfTheEconomy) {
    // Consumables are grouped by effect, so the two Ammo items share a group. Only the first of
    // them is tagged for one-shot play, which the ammo perk check below depends on.
    mgr.AddConsumable({.effect = ConsumedEffect::Ammo,
                       .slot = "Ammo_SMG",
                       .shopTags = {"OneShot", "Endless"},
                       .analyticsId = "ammo1"});
    mgr.AddConsumable(
        {.effect = ConsumedEffect::Ammo, .slot = "Ammo_SMG", .shopTags = {"Endless"}, .analyticsId = "ammo2"});
    mgr.AddConsumable(
        {.effect = ConsumedEffect::Health, .slot = "Health", .shopTags = {"OneShot"}, .analyticsId = "hp"});
    mgr.AddConsumable({.effect = ConsumedEffect::Modifer_Time, .shopTags = {"Tattoos"}, .analyticsId = "time"});
    // The group list leaves Ammo out although one of its items has the OneShot tag; one-shot
    // ammunition is fetched through its own method instead. The endless list does include Ammo.
    List<ConsumableGroup> oneShot = mgr.FindAllOneShotConsumables();
    ASSERT_EQ(oneShot.size(), 1u);  // Ammo and the group with nothing for the shop are left out
    EXPECT_EQ(oneShot[0]->effect, ConsumedEffect::Health);
    List<ConsumableGroup> endless = mgr.FindAllEndlessConsumables();
    ASSERT_EQ(endless.size(), 1u);
    EXPECT_EQ(endless[0]->effect, ConsumedEffect::Ammo);
    EXPECT_EQ(endless[0]->consumables.size(), 2u);

    std::shared_ptr<ConsumableGroup> ammoGroup;
    ASSERT_TRUE(mgr.FindConsumableGroup(ammoGroup, ConsumedEffect::Ammo));
    // The returned group is new and holds only the items tagged OneShot, here one of two. The
    // items themselves are shared with the catalogue, so changing one through the copy changes it
    // for everyone.
    std::shared_ptr<ConsumableGroup> ammo = mgr.FindOneShotAmmoPerk();
    ASSERT_NE(ammo, nullptr);
    EXPECT_NE(ammo, ammoGroup);  // a copy
    ASSERT_EQ(ammo->consumables.size(), 1u);
    EXPECT_EQ(ammo->consumables[0], ammoGroup->consumables[0]);
    // A failed search also clears the output pointer, so a group found earlier can't be mistaken
    // for this result.
    EXPECT_FALSE(mgr.FindConsumableGroup(ammoGroup, ConsumedEffect::Stamina));
    EXPECT_EQ(ammoGroup, nullptr);

    // The bonus goes from the tag to the gear item's vanity tier, then to the first Tattoo reward
    // of that tier. The Accessory reward of tier 2 is passed over, and 40 wins over the later 50.
    // An empty or unknown tag gives 0.
    mgr.AddGearItem({.itemTag = "TAT_2", .gearType = qs::GearType::Tattoos, .vanityTier = 2});
    mgr.AddItemReward({.vanityType = VanityType::Accessory, .tierNumber = 2, .bonusCoins = 1});
    mgr.AddItemReward({.vanityType = VanityType::Tattoo, .tierNumber = 2, .bonusCoins = 40});
    mgr.AddItemReward({.vanityType = VanityType::Tattoo, .tierNumber = 2, .bonusCoins = 50});
    EXPECT_EQ(mgr.GetTattooMoneyBonus("TAT_2"), 40);
    EXPECT_EQ(mgr.GetTattooMoneyBonus(""), 0);
    EXPECT_EQ(mgr.GetTattooMoneyBonus("TAT_9"), 0);

    // Rating data: a later tower entry of the same number is searched too.
    mgr.AddFloorRating({.district = 1, .tower = 1, .floor = 1, .floorCompleteXP = 5});
    auto extra = std::make_shared<TowerRatingData>();
    extra->towerNumber = 1;
    extra->floorRatingDatas.push_back(
        std::make_shared<FloorRatingData>(FloorRatingData{.floorNumber = 2, .floorCompleteXP = 9}));
    mgr.allDistrictRatingDatas[0]->towerRatingDatas.push_back(extra);
    // Floor 1 comes from the first tower entry and floor 2 from the added one. A missing floor
    // gives 0 experience, while the look-up of the rating itself gives null.
    EXPECT_EQ(mgr.GetFloorCompleteXP(1, 1, 1), 5);
    EXPECT_EQ(mgr.GetFloorCompleteXP(1, 1, 2), 9);
    EXPECT_EQ(mgr.GetFloorCompleteXP(1, 1, 3), 0);
    EXPECT_EQ(mgr.GetFloorRatingData(2, 1, 1), nullptr);

    // Recommended gear: a later district entry of the same number is searched too, and the
    // first match wins.
    mgr.AddRecommendedGear({.district = 1, .tower = 1, .floor = 1});
    ASSERT_EQ(mgr.allRecommendedGearTypes.size(), 1u);
    // Kept so that the check below compares identity: the later district also has a floor 1, and
    // equal contents would not show which of the two was returned.
    std::shared_ptr<RecommendedGear> first = mgr.allRecommendedGearTypes[0]->towerGears.at(0)->floorGears.at(0);
    auto district = std::make_shared<DistrictRecommendedGear>();
    district->district = 1;
    auto tower = std::make_shared<TowerRecommendedGear>();
    tower->tower = 1;
    // Floor 1 duplicates the earlier entry to test the order of the search; floor 2 exists only
    // here, so finding it proves that the search goes past the first district.
    for (int floor : {1, 2})
        tower->floorGears.push_back(std::make_shared<RecommendedGear>(RecommendedGear{.floor = floor}));
    district->towerGears.push_back(tower);
    mgr.allRecommendedGearTypes.push_back(district);
    EXPECT_EQ(mgr.GetRecommendedGear(1, 1, 1), first);
    EXPECT_EQ(mgr.GetRecommendedGear(1, 1, 2), tower->floorGears[1]);
    EXPECT_EQ(mgr.GetRecommendedGear(1, 1, 3), nullptr);
    EXPECT_EQ(mgr.GetRecommendedGear(1, 2, 1), nullptr);
}

// ---- The map ---------------------------------------------------------------------------------

EconomySetup MapSetup() {
    // Tables shared by several map tests. Most contain a deliberate mismatch: ratings numbered 5
    // and 6 against rewards numbered 1 and 2, a tower without parameters, a gap in the revive
    // tiers, and stamina items that must be passed over.
    EconomySetup s;
    s.districts = economy_test::districts({{"Tower1"}});  // district 1 has only tower 1
    s.tables = {
        {"rewardsBase", table("RewardsBase", R"({"bountyBase": 100, "zeroStarBase": 10})")},
        {"floorRewards", table("FloorReward", R"(
            {"districtNumber": 1, "towerNumber": 1, "floorNumber": 1, "cashMultiplier": 1, "zeroStarMultiplier": 1,
             "failureDivisor": 2, "replayDivisor": 4},
            {"districtNumber": 1, "towerNumber": 1, "floorNumber": 2, "cashMultiplier": 3, "failureDivisor": 1, "replayDivisor": 1})")},
        // Tower 1 lists floor 5 first: it takes the rewards of position 1.
        {"floorRatings", table("FloorRating", R"(
            {"district": 1, "tower": 1, "floor": 5, "floorCompleteXP": 50},
            {"district": 1, "tower": 1, "floor": 6},
            {"district": 1, "tower": 2, "floor": 1})")},
        {"recommendedGear",
         table("RecommendedGear", R"({"district": 1, "tower": 1, "floor": 1, "attackPartId": "atk"})")},
        {"starUnlocks", table("StarUnlock", R"({"district": 1, "tower": 1, "starsRequired": 30},
                                              {"district": 1, "tower": 2, "starsRequired": 9})")},
        {"revivePrices", table("RevivePrice", R"({"purchasesMade": 0, "price": 5, "analyticsId": "r0"},
                                                {"purchasesMade": 1, "price": 10, "analyticsId": "r1"},
                                                {"purchasesMade": 3, "price": 20, "analyticsId": "r3"})")},
        {"consumables", table("Consumable", R"(
            {"effect": "Stamina", "modifierValue": 6, "analyticsId": "st_free"},
            {"effect": "Stamina", "modifierValue": 10, "coinPrice": 3, "analyticsId": "st_10"},
            {"effect": "Stamina", "modifierValue": 6, "goldPrice": 5, "analyticsId": "st_6"},
            {"effect": "Stamina", "modifierValue": 6, "coinPrice": 7, "goldPrice": 1, "analyticsId": "st_late"},
            {"effect": "Health", "shopTags": ["OneShot"], "analyticsId": "hp"},
            {"effect": "Ammo", "slot": "Ammo_SMG", "shopTags": ["OneShot", "Endless"], "analyticsId": "ammo"})")},
    };
    return s;
}

TEST(MapData, BuildsFloorsByPositionAndLooksThemUpByNumber) {
    // Rewards and recommended gear are joined to a floor by its place in the ratings list, and
    // only afterwards is the floor looked up by its number. Floor 5 is first and takes the rewards
    // of floor 1; floor 6 is second and takes those of floor 2.
    auto sim = economy_test::start(MapSetup());
    CustomisationMapData* map = CustomisationMapData::GetPersistentInstance();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->mapDistricts.has_value());

    auto five = map->GetFloorData(1, 1, 5);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->floorData->floorCompleteXP, 50);
    EXPECT_EQ(five->floorBounty, 100);  // reward-table floor 1
    EXPECT_FLOAT_EQ(five->failureModifier, 0.5f);
    EXPECT_FLOAT_EQ(five->replayModifier, 0.25f);
    // Only the zero-star base is set, so 10 * 1 = 10 and the other three come out as 0.
    EXPECT_EQ(five->starBounty, (std::array<int, 4>{10, 0, 0, 0}));
    // Second in the list, so 100 * 3 = 300.
    EXPECT_EQ(map->GetFloorData(1, 1, 6)->floorBounty, 300);
    ASSERT_NE(map->GetRecommendedGear(1, 1, 5), nullptr);  // recommended for position 1 too
    EXPECT_EQ(map->GetRecommendedGear(1, 1, 5)->attackPowerID, "atk");
    EXPECT_EQ(map->GetRecommendedGear(1, 1, 6), nullptr);
    EXPECT_EQ(map->GetFloorData(1, 1, 1), nullptr);  // numbers, not positions
    EXPECT_EQ(map->GetStarRequirementForTower(1, 1), 30);

    // Tower 2 has no parameters: it stays without floors and requirement.
    const auto& towers = (*map->mapDistricts)[0]->towers;
    // The ratings alone bring tower 2 into the map. Its star unlock row asks for 9 stars, but
    // without tower parameters that row is not applied and the requirement reads 0.
    ASSERT_EQ(towers.size(), 2u);
    EXPECT_TRUE(towers[1]->floors.empty());
    EXPECT_EQ(map->GetStarRequirementForTower(1, 2), 0);
    EXPECT_EQ(map->GetFloorData(1, 2, 1), nullptr);

    // Prices: the first modifier-6 stamina item with a price; perk groups; revive tiers.
    EXPECT_EQ(map->GetTenStaminaPrice()->GetAmount(), 5);
    EXPECT_FALSE(map->GetTenStaminaPrice()->IsCoins());
    // st_free has no price and st_10 has a modifier of 10, so both are passed over. st_6 costs 5
    // gold and comes before st_late, which would also qualify.
    EXPECT_EQ(map->tenStaminaItem->swrveID, "st_6");
    // The one group here is Health, since one-shot ammunition is kept apart and checked below.
    ASSERT_EQ(map->GetAllOneShotPerks().size(), 1u);
    EXPECT_EQ(map->GetAllEndlessPerks().size(), 1u);
    ASSERT_NE(map->GetOneShotAmmoPerk(), nullptr);

    std::string id;
    // Pairs of revives already bought and expected price. The tier used is the last one whose
    // purchase count has been reached, so 2 still costs 10 because the next tier starts at 3, and
    // 7 stays on the final tier.
    const int expected[][2] = {{0, 5}, {1, 10}, {2, 10}, {3, 20}, {7, 20}};
    for (const auto& [revives, price] : expected) {
        EXPECT_EQ(map->GetRevivePrice(revives, id), price) << revives;
    }
    // The id is an output of the same call, so here it belongs to the last pair of the loop.
    EXPECT_EQ(id, "r3");
    map->reviveCosts.erase(map->reviveCosts.begin());  // the first tier now needs a purchase
    // No remaining tier is reached with 0 purchases, so the first one left is used instead of
    // giving no price.
    EXPECT_EQ(map->GetRevivePrice(0, id), 10);
    EXPECT_EQ(id, "r1");
    map->reviveCosts.clear();
    EXPECT_EQ(map->GetRevivePrice(4, id), 0);
    // With no tiers the id is still overwritten, so the one from the previous call doesn't linger.
    EXPECT_EQ(id, "-1");
}

TEST(MapData, CoinsWinWhenBothPricesAreSet) {
    EconomySetup s;
    // The single item costs 2 coins or 7 gold; the price carries one currency only.
    s.tables = {{"consumables", table("Consumable", R"({"effect": "Stamina", "modifierValue": 6, "coinPrice": 2,
                                                        "goldPrice": 7, "analyticsId": "st"})")}};
    auto sim = economy_test::start(s);
    auto price = CustomisationMapData::GetPersistentInstance()->GetTenStaminaPrice();
    EXPECT_EQ(price->GetAmount(), 2);
    EXPECT_TRUE(price->IsCoins());
}

TEST(MapData, TwoDistrictEntriesOfOneNumber) {
    catalogue_test::register_types();
    eng::Sim sim;
    CustomisationMapData map;
    // The district list is optional and absent until a map is built, so a map made by hand has to
    // create it before adding to it.
    map.mapDistricts.emplace();
    // Each pass adds another district 1 with a tower 2. The requirement doubles as the floor
    // number, so 4 and 8 identify the entry that answered. Floors are found in either entry,
    // whereas the requirement is taken from the later one.
    for (int requirement : {4, 8}) {
        auto d = std::make_shared<CustomisationMapData::MapDistrict>(1);
        auto t = std::make_shared<CustomisationMapData::MapTower>(2);
        t->starRequirement = requirement;
        auto f = std::make_shared<CustomisationMapData::MapFloor>();
        f->floorData = std::make_shared<FloorRatingData>(FloorRatingData{.floorNumber = requirement});
        t->floors.push_back(f);
        d->towers.push_back(t);
        map.mapDistricts->push_back(d);
    }
    EXPECT_NE(map.GetFloorData(1, 2, 4), nullptr);
    EXPECT_NE(map.GetFloorData(1, 2, 8), nullptr);
    EXPECT_EQ(map.GetStarRequirementForTower(1, 2), 8);  // the last matching tower
}

TEST(MapData, OneMapBuiltOnceAndNotAfterTuning) {
    auto sim = economy_test::start(MapSetup());
    CustomisationMapData* first = CustomisationMapData::GetPersistentInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(CustomisationMapData::OnlyOne());

    // Tuning is addressed by analytics id and field name. Both values feed figures the map has
    // already read, a stamina price and a revive price.
    catalogue_test::install_tuning({{"st_6", "goldPrice", "50"}, {"r0", "price", "70"}});
    std::shared_ptr<ConsumableGroup> stamina;
    ASSERT_TRUE(catalogue_test::catalogue().FindConsumableGroup(stamina, ConsumedEffect::Stamina));
    // Index 2 is st_6, the third stamina row, as a group keeps its items in table order.
    EXPECT_EQ(stamina->consumables[2]->goldPrice, 50);       // the catalogue took the tuning
    EXPECT_EQ(first->GetTenStaminaPrice()->GetAmount(), 5);  // the map did not

    // A later scene brings its own copy, which goes; the first map stays as built.
    ASSERT_TRUE(sim->load_scene_now("EconomyScene"));
    // The duplicate map is counted only after this step, so the new scene's objects have had a
    // frame to run.
    sim->step();
    int maps = 0;
    for (eng::Object* o : sim->world().roots())
        if (o->name() == "CustomisationMapData") ++maps;
    EXPECT_EQ(maps, 1);
    EXPECT_EQ(CustomisationMapData::GetPersistentInstance(), first);
    // Three tiers, not six: the second scene didn't add its tiers to the surviving map.
    EXPECT_EQ(first->reviveCosts.size(), 3u);
}

TEST(MapData, WithoutACatalogueTheMapStaysNothing) {
    EconomySetup s;
    s.catalogue = false;
    auto sim = economy_test::start(s);
    CustomisationMapData* map = CustomisationMapData::GetPersistentInstance();
    ASSERT_NE(map, nullptr);
    // An absent list means the map was not built, which is different from a built map with no
    // districts. The look-ups must cope with it, giving null or 0.
    EXPECT_FALSE(map->mapDistricts.has_value());
    EXPECT_EQ(map->GetFloorData(1, 1, 1), nullptr);
    EXPECT_EQ(map->GetRecommendedGear(1, 1, 1), nullptr);
    EXPECT_EQ(map->GetStarRequirementForTower(1, 1), 0);
    // The price object exists even here, with an amount of 0, so callers can read it without a
    // null check.
    EXPECT_EQ(map->GetTenStaminaPrice()->GetAmount(), 0);
    EXPECT_TRUE(map->reviveCosts.empty());
}

TEST(MapData, AmmunitionFollowsTheEquippedWeaponsUpgrades) {
    // The weapon has two upgrades, at levels 4 and 5, and the ammunition rows are out of level
    // order, so an item has to be found by its level and not by its position.
    EconomySetup s;
    s.profile = true;
    s.tables = {
        {"weapons", table("Weapon", R"({"tag": "SMG", "analyticsId": "smg"})")},
        {"weaponUpgrades",
         table("WeaponUpgrade", R"({"weaponTag": "SMG", "level": 4}, {"weaponTag": "SMG", "level": 5})")},
        {"ammoItems", table("AmmoItem", R"({"weaponName": "SMG", "level": 1, "coinPrice": 3, "analyticsId": "a1"},
                                           {"weaponName": "SMG", "level": 4, "coinPrice": 6, "analyticsId": "a4"},
                                           {"weaponName": "SMG", "level": 2, "coinPrice": 8, "analyticsId": "a2"},
                                           {"weaponName": "SMG", "level": 7, "coinPrice": 9, "analyticsId": "a7"},
                                           {"weaponName": "pistol", "level": 1, "coinPrice": 1, "analyticsId": "p1"})")},
    };
    auto sim = economy_test::start(s);
    CustomisationMapData* map = CustomisationMapData::GetPersistentInstance();
    qs::CustomisationPlayer* profile = qs::CustomisationPlayer::GetPersistentInstance();
    ASSERT_TRUE(map && profile);

    // No equipped weapon type: an index stands for itself.
    EXPECT_EQ(map->GetSingleAmmoCost("smg", 2), 8);
    // Passes if the weapon is granted now or the profile owns it already; equipping it needs only
    // the ownership.
    ASSERT_TRUE(profile->AcceptWeaponLevel("SMG", 0, "", true) || profile->IsWeaponOwned("SMG"));
    ASSERT_TRUE(profile->EquipWeapon("SMG", 0));
    ASSERT_NE(profile->GetEquippedWeaponResource(), nullptr);

    EXPECT_EQ(map->GetSingleAmmoCost("smg", 0), 3);  // index 0: ammunition level 1
    EXPECT_EQ(map->GetSingleAmmoCost("SMG", 1), 6);  // index 1: upgrade 0's level 4
    EXPECT_EQ(map->GetSingleAmmoCost("SMG", 7), 9);  // beyond the upgrades: itself
    EXPECT_EQ(map->GetSingleAmmoSwrveID("SMG", 1), "a4");
    // Filling from 2 to 10 takes 8 rounds at 6 each, which is 48.
    EXPECT_EQ(map->GetCurrentAmmoRefillCost("SMG", 1, 2, 10), 48);
    // Index 3 lies beyond the two upgrades and so means level 3, which has no item. The -1 is
    // passed through as it is, not multiplied by the missing rounds.
    EXPECT_EQ(map->GetCurrentAmmoRefillCost("SMG", 3, 0, 10), -1);
    EXPECT_EQ(map->GetSingleAmmoCost("SMG", 3), -1);
    EXPECT_EQ(map->GetSingleAmmoSwrveID("SMG", 3), std::nullopt);
    // The tag asked for is turned to upper case but the stored one is not, so an item entered as
    // "pistol" can't be found.
    EXPECT_EQ(map->GetSingleAmmoCost("pistol", 0), -1);  // items carry upper-case tags
    // The difference between the two counts alone doesn't fit in an int, so both the subtraction
    // and the product with the price of 3 need a wider type before the result is limited.
    EXPECT_EQ(map->GetCurrentAmmoRefillCost("SMG", 0, INT_MIN, INT_MAX), INT_MAX);
}

TEST(MapData, StarRequirementThroughTheProfileMultiplier) {
    EconomySetup s = MapSetup();
    s.profile = true;
    auto sim = economy_test::start(s);
    // With a profile present the requirement is scaled by its multiplier; an unmodified profile
    // leaves the 30 stars as they are.
    EXPECT_EQ(CustomisationMapData::GetPersistentInstance()->GetStarRequirementForTower(1, 1), 30);
}

TEST(MapData, RevivePricesAddTheProfilesModifier) {
    EconomySetup s = MapSetup();
    s.profile = true;
    auto sim = economy_test::start(s);
    qs::CustomisationPlayer* profile = qs::CustomisationPlayer::GetPersistentInstance();
    ASSERT_NE(profile, nullptr);
    auto modifier = std::make_shared<qs::CustomisationPlayer::ModifierUpgrade>();
    modifier->toWhat = qs::profile::ModifierToWhat::RevivePrice;
    modifier->modifier = 4;
    auto held = std::make_shared<qs::CustomisationPlayer::TemporaryUpgrade>();
    held->upgrade = modifier;
    // Replaces the whole loadout, so this is the only temporary upgrade that can affect the price.
    profile->temporaryUpgradeLoadout = {held};

    CustomisationMapData* map = CustomisationMapData::GetPersistentInstance();
    std::string id;
    // The modifier is added after the tier is picked: 5 + 4 = 9 for no revives, and 10 + 4 = 14
    // for two, which still use the tier r1.
    EXPECT_EQ(map->GetRevivePrice(0, id), 9);
    EXPECT_EQ(map->GetRevivePrice(2, id), 14);
    EXPECT_EQ(id, "r1");
    map->reviveCosts.clear();
    EXPECT_EQ(map->GetRevivePrice(2, id), 0);  // no tiers: the modifier is not added either
    EXPECT_EQ(id, "-1");
}

TEST(MapData, TheShippedTemplatesBuildTogether) {
    auto files = catalogue_test::shipped_files();
    // The fixture's own catalogue scene has no map, so this one places both shipped templates side
    // by side.
    files["scenes/MapScene.json"] = R"({"roots": [
        {"$template": "CustomisationCentralStandalone", "name": "CustomisationCentralStandalone"},
        {"$template": "CustomisationMapData", "name": "CustomisationMapData"}]})";
    auto sim = catalogue_test::make_sim(std::move(files));
    ASSERT_TRUE(sim->load_scene_now("MapScene"));
    sim->step();
    CustomisationMapData* map = CustomisationMapData::GetPersistentInstance();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->mapDistricts.has_value());
    // The map checks ask only that something was built, so they don't depend on how many rows the
    // shipped tables have.
    EXPECT_FALSE(map->mapDistricts->empty());
    EXPECT_FALSE(map->reviveCosts.empty());

    // The sample pack names a vest, the SMG, one of its attachments and one of its patterns.
    const ValuePack& pack = *catalogue_test::catalogue().allValuePacks.at(0);
    // Each name in the pack must resolve to exactly one index. A name that matches nothing in the
    // shipped tables would leave its list empty.
    EXPECT_EQ(pack.vestIndices.size(), 1u);
    EXPECT_EQ(pack.weaponIndices.size(), 1u);
    EXPECT_EQ(pack.attachmentIndices.size(), 1u);
    EXPECT_EQ(pack.patternIndices.size(), 1u);
    EXPECT_EQ(pack.PriceDecimal(), 99);
}

TEST(LevelServices, TowerParametersByIndexAndTheMainMenuNeedsTheBridge) {
    EconomySetup s;
    // District 0 has two towers and district 1 has none. The checks cover an index just past the
    // end, an empty district and negative values, all of which give null.
    s.districts = economy_test::districts({{"A", "B"}, {}});
    auto sim = economy_test::start(s);
    qs::LevelManager* levels = qs::LevelManager::InstanceIfExists();
    ASSERT_NE(levels, nullptr);
    EXPECT_NE(levels->FindTowerParameters(0, 1), nullptr);
    EXPECT_EQ(levels->FindTowerParameters(0, 2), nullptr);
    EXPECT_EQ(levels->FindTowerParameters(1, 0), nullptr);
    EXPECT_EQ(levels->FindTowerParameters(-1, 0), nullptr);
    EXPECT_EQ(levels->FindTowerParameters(0, -1), nullptr);
    EXPECT_EQ(levels->FindTowerParameters(2, 0), nullptr);

    bool called = false;
    levels->LoadMainMenu([&] { called = true; });
    // Several steps give a delayed load time to happen before the test concludes that none does. A
    // MainMenu scene is among the files, so a missing scene is not the reason.
    sim->steps(3);
    EXPECT_FALSE(called);  // no menu bridge: nothing happens
    EXPECT_EQ(sim->engine().active_scene(), "EconomyScene");
}

TEST(LevelServices, LegacyFloorRecordsTakeTheirStarsFromTheStarRuleWhenTheMapStarts) {
    EconomySetup s;
    // Cut-offs 1000/600/300 and 90 s; the legacy band (3 stars for floor 1) goes unused.
    s.tables = {
        {"settings", table("Settings", R"({"mediumScoreThresholdPercent": 60, "lowScoreThresholdPercent": 30})")},
        {"floorRatings", table("FloorRating", R"(
        {"district": 1, "tower": 1, "floor": 1, "greatScoreCutoff": 1000, "greatTimeCutoff": 90,
         "legacyGreatScoreCutoff": 100},
        {"district": 1, "tower": 1, "floor": 2, "greatScoreCutoff": 1000, "greatTimeCutoff": 90})")}};
    // Floors without stars, as saves from before stars were stored hold them; floor 3 has no
    // map entry.
    const std::string pairs = "|BonusClaimed|False|PerfectRun|False";
    // Names and values alternate, and a new Floor name begins the next record. Saved indices count
    // from 0, so floor 0 is rated by the table's floor 1. Times are in milliseconds: 89000 is just
    // inside the 90 s cut-off and 91000 just outside.
    const std::string stored = "|World|-1|City|0|District|0|Tower|0|Floor|0|Time|89000|Score|650" + pairs +
                               "|Floor|1|Time|91000|Score|650|BonusClaimed|False|PerfectRun|True" +
                               "|Floor|2|Time|1000|Score|5000" + pairs;
    auto sim = catalogue_test::make_sim(economy_test::files(s));
    // The save must be stored before the simulation starts, which is why this test doesn't use the
    // helper that creates and starts it in one go.
    sim->prefs().set_string("LevelProgressionData", stored);
    sim->start();
    using P = qs::LevelProgressionData;
    sim->step();
    // A score of 650 passes the 600 cut-off but not 1000, for two stars, and the time adds the
    // third.
    EXPECT_EQ(P::GetFloorCompletionData(0, 0, 0, 0)->NumStars, 3);
    EXPECT_EQ(P::GetFloorCompletionData(0, 0, 0, 1)->NumStars, 3);  // 2, no time star, perfect
    // A high score and a short time earn nothing here, because without a rating there are no
    // cut-offs to compare with.
    EXPECT_EQ(P::GetFloorCompletionData(0, 0, 0, 2)->NumStars, 0);
    EXPECT_EQ(sim->prefs().get_string("LevelDataUpgraded"), "True");
    // The upgraded records are written back at once, so the stored text already matches what is
    // held in memory.
    EXPECT_EQ(sim->prefs().get_string("LevelProgressionData"), P::GetProgressionDataToSave());
    EXPECT_NE(P::GetProgressionDataToSave().find("|Floor|0|Time|89000|Score|650" + pairs + "|NumStars|3"),
              std::string::npos);

    // Once per save: a floor that loses its stars keeps the loss.
    P::GetFloor(0, 0, 0, 0)->FloorData.NumStars = 0;
    // The time and score still qualify for three stars, so running the conversion again would
    // restore them. The mark stored in the preferences shows that this save was already converted.
    P::UpgradeLegacySaveData();
    EXPECT_EQ(P::GetFloorCompletionData(0, 0, 0, 0)->NumStars, 0);
}

}  // namespace
