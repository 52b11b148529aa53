// Building a catalogue row by row: where items land, what is derived, what is dropped.
#include <gtest/gtest.h>

#include <climits>

#include "catalogue/customisation_mgr.hpp"
#include "engine/core/log.hpp"
#include "tests/catalogue/catalogue_fixture.hpp"

namespace {

using namespace qs::catalogue;
using Mgr = qs::CustomisationMgr;

// The building operations need an engine (run-time assets) but no scene.
class Building : public ::testing::Test {
protected:
    // The members are constructed before this body runs, so the engine is already up when the
    // types are registered.
    Building() { catalogue_test::register_types(); }

    // Counts over the whole log of the current test, so the figure accumulates: a later
    // expectation includes the warnings of earlier steps. Each test gets a new fixture and starts
    // at zero.
    size_t warnings() const {
        size_t n = 0;
        for (const eng::LogRecord& r : sim.log())
            if (r.level == eng::LogLevel::Warning) ++n;
        return n;
    }

    // Adds a weapon and then its upgrades in the order given. The ids are derived from the tag:
    // add_weapon("SMG", {3}) gives the weapon "w_SMG" and the upgrade "SMG3".
    void add_weapon(const std::string& tag, std::initializer_list<int> upgrade_levels = {}) {
        mgr.AddWeapon({.tag = tag, .stats = WeaponStats(5, 1, 10, 4), .analyticsId = "w_" + tag});
        for (int level : upgrade_levels)
            mgr.AddWeaponUpgrade({.weaponTag = tag, .level = level, .analyticsId = tag + std::to_string(level)});
    }

    // Declared before mgr so that the engine exists before the manager is constructed and is
    // destroyed after it.
    eng::Sim sim;
    Mgr mgr;
};

TEST_F(Building, AttachmentsLandByLevelAndHiddenOnesAreDropped) {
    // The levels are given in reverse on purpose: if attachments were placed by position in the
    // upgrade list instead of by level, A2 and A3 would change places.
    add_weapon("SMG", {3, 2});
    for (auto [tag, level, hidden] : std::initializer_list<std::tuple<const char*, int, bool>>{{"A0", 0, false},
                                                                                               {"A1", 1, false},
                                                                                               {"A2", 2, false},
                                                                                               {"A3", 3, false},
                                                                                               {"A4", 4, false},
                                                                                               {"H1", 1, true}}) {
        mgr.AddWeaponAttachment({.attachmentTag = tag, .weaponTag = "SMG", .level = level, .hidden = hidden});
    }
    const WeaponType& w = *mgr.allWeaponTypes[0];
    // Levels 0 and 1 both mean the weapon itself, so A0 and A1 land here. A4 has no upgrade of its
    // level and H1 is hidden; both are dropped, and the warning count below shows that this
    // happens silently.
    ASSERT_EQ(w.attachments.size(), 2u);
    EXPECT_EQ(w.attachments[0]->uniqueTag, "A0");
    EXPECT_EQ(w.attachments[1]->uniqueTag, "A1");
    EXPECT_FALSE(w.attachments[1]->hidden);
    // Upgrades keep the order they were added in; the level field decides.
    ASSERT_EQ(w.upgrades[0]->level, 3);
    ASSERT_EQ(w.upgrades[0]->attachments.size(), 1u);
    EXPECT_EQ(w.upgrades[0]->attachments[0]->uniqueTag, "A3");
    ASSERT_EQ(w.upgrades[1]->attachments.size(), 1u);
    EXPECT_EQ(w.upgrades[1]->attachments[0]->uniqueTag, "A2");
    EXPECT_EQ(warnings(), 0u);

    // A tag repeated within one level's list is still added, and named with its place.
    mgr.AddWeaponAttachment({.attachmentTag = "A1", .weaponTag = "SMG", .level = 0});
    EXPECT_EQ(w.attachments.size(), 3u);
    EXPECT_EQ(warnings(), 1u);
    // The row said level 0 but the warning says level 1, because both levels share the weapon's
    // own list and the list is what gets named.
    EXPECT_TRUE(sim.logged("\"attachments of SMG level 1\": duplicate tag \"A1\""));
}

TEST_F(Building, AnUnplacedLevelTriesTheNextWeaponOfTheSameTag) {
    add_weapon("SMG", {2});
    add_weapon("SMG");
    // Upgrades always join the first weapon of a tag, so the second one's is set by hand.
    auto level3 = std::make_shared<WeaponUpgrade>();
    level3->level = 3;
    mgr.allWeaponTypes[1]->upgrades.push_back(level3);
    // The first SMG has just a level 2 upgrade, so the search doesn't stop at the first weapon
    // with a matching tag. It goes on to the second, whose level 3 takes the pattern.
    mgr.AddWeaponPattern({.patternTag = "P3", .weaponTag = "SMG", .level = 3});
    EXPECT_EQ(warnings(), 1u);  // the duplicate weapon tag
    EXPECT_TRUE(sim.logged("\"weapons\": duplicate tag \"SMG\""));
    EXPECT_TRUE(mgr.allWeaponTypes[0]->upgrades[0]->patterns.empty());
    ASSERT_EQ(level3->patterns.size(), 1u);
    EXPECT_EQ(level3->patterns[0]->uniqueTag, "P3");
}

// Upgrades and attachments need the weapon tag in its exact case, so the rows with "smg" find no
// weapon and vanish. The pattern for "sMg" is accepted, and the hidden one is dropped although its
// tag matches exactly.
TEST_F(Building, OnlyPatternsFoldTheWeaponTagsLetterCase) {
    add_weapon("SMG");
    mgr.AddWeaponUpgrade({.weaponTag = "smg", .level = 2});
    mgr.AddWeaponAttachment({.attachmentTag = "A", .weaponTag = "smg", .level = 1});
    mgr.AddWeaponPattern({.patternTag = "P", .weaponTag = "sMg", .level = 1});
    mgr.AddWeaponPattern({.patternTag = "HIDDEN", .weaponTag = "SMG", .level = 1, .hidden = true});
    const WeaponType& w = *mgr.allWeaponTypes[0];
    EXPECT_TRUE(w.upgrades.empty());
    EXPECT_TRUE(w.attachments.empty());
    ASSERT_EQ(w.patterns.size(), 1u);
    EXPECT_EQ(w.patterns[0]->uniqueTag, "P");
    EXPECT_FALSE(w.patterns[0]->hidden);
}

// A weapon holds one bundle, so the second row replaces the first: price 20 wins over 10. The row
// for the unknown weapon "NONE" has no effect on SMG.
TEST_F(Building, BundlesFindTheirWeaponIgnoringCaseAndReplaceEarlierOnes) {
    add_weapon("SMG");
    mgr.AddWeaponBundle({.weaponTag = "Smg", .goldPrice = 10});
    mgr.AddWeaponBundle({.weaponTag = "smg", .goldPrice = 20});
    mgr.AddWeaponBundle({.weaponTag = "NONE", .goldPrice = 30});
    auto b = mgr.allWeaponTypes[0]->GetWeaponBundle();
    ASSERT_TRUE(b);
    // The bundle keeps the tag as its row spelled it; it is not normalised to the weapon's "SMG".
    EXPECT_EQ(b->weaponTag, "smg");
    EXPECT_EQ(b->goldPrice, 20);
}

TEST_F(Building, MaxStatsCombineTheWeaponAndItsUpgradesOnly) {
    mgr.AddWeapon({.tag = "W", .stats = WeaponStats(10, 1, 30, 6)});
    mgr.AddWeaponUpgrade({.weaponTag = "W", .level = 2, .stats = WeaponStats(8, 2, 20, 12)});
    mgr.AddWeaponAttachment({.attachmentTag = "A", .weaponTag = "W", .level = 1, .stats = WeaponStats(50, 50, 0, 50)});
    mgr.GenerateMaxWeaponStats();
    // The first, second and fourth figures take the larger value: 10 over 8, 2 over 1, 12 over 6.
    // The third takes the smaller, 20 under 30. Had the attachment been counted, the result would
    // be 50, 50, 0, 50.
    EXPECT_EQ(mgr.allWeaponTypes[0]->maxStats, WeaponStats(10, 2, 20, 12));
    // The combined figures go to a separate field, so the weapon's own stats must come through
    // unchanged.
    EXPECT_EQ(mgr.allWeaponTypes[0]->stats, WeaponStats(10, 1, 30, 6));
}

// The counter goes up for each consumable that is added, including those that bring their own id,
// and it runs across groups. Here a, b and c use up 1 to 3, the hidden row is dropped without
// taking a number, and the next two rows become "4" and "5".
TEST_F(Building, ConsumablesWithoutIdsTakeTheRunningNumber) {
    for (const char* id : {"a", "b", "c"})
        mgr.AddConsumable({.effect = ConsumedEffect::Health, .iconName = "first", .analyticsId = id});
    mgr.AddConsumable({.effect = ConsumedEffect::Health, .hidden = true});
    mgr.AddConsumable({.effect = ConsumedEffect::Health, .buttonLocalisationKey = "second", .iconName = "second"});
    mgr.AddConsumable({.effect = ConsumedEffect::Stamina, .buttonLocalisationKey = "S", .iconName = "s"});
    ASSERT_EQ(mgr.allConsumableGroups->size(), 2u);
    const ConsumableGroup& health = *(*mgr.allConsumableGroups)[0];
    // A group takes its button icon and text from the item that created it. The later Health row
    // brings "second" for both and changes neither, not even the text that was left empty.
    EXPECT_EQ(health.buttonIconName, "first");
    EXPECT_EQ(health.buttonLocalisationKey, "");
    ASSERT_EQ(health.consumables.size(), 4u);
    EXPECT_EQ(health.consumables[2]->uniqueTag, "c");
    EXPECT_EQ(health.consumables[2]->swrveID, "c");
    EXPECT_EQ(health.consumables[3]->uniqueTag, "4");
    // The running number fills the tag alone. The analytics id stays empty, so an item without one
    // can still be recognised.
    EXPECT_EQ(health.consumables[3]->swrveID, "");
    EXPECT_EQ((*mgr.allConsumableGroups)[1]->consumables[0]->uniqueTag, "5");
    EXPECT_EQ((*mgr.allConsumableGroups)[1]->buttonLocalisationKey, "S");
    EXPECT_EQ(mgr.ConsumableInt, 5);
}

// The row that creates a district or tower sets its gold as given, even when negative. Later rows
// for the same one change it only with a positive value, so 0 and -1 leave the old figure alone.
TEST_F(Building, FloorRewardsNestAndKeepGoldUnlessAPositiveOneIsGiven) {
    EXPECT_TRUE(mgr.AddFloorReward(
        {.districtNumber = 1, .towerNumber = 1, .floorNumber = 1, .districtCompleteGold = 40, .towerCompleteGold = 5}));
    EXPECT_TRUE(mgr.AddFloorReward(
        {.districtNumber = 1, .towerNumber = 1, .floorNumber = 2, .districtCompleteGold = 0, .towerCompleteGold = -1}));
    EXPECT_TRUE(mgr.AddFloorReward({.districtNumber = 1, .towerNumber = 2, .floorNumber = 1, .towerCompleteGold = -3}));
    EXPECT_TRUE(
        mgr.AddFloorReward({.districtNumber = 2, .towerNumber = 1, .floorNumber = 1, .districtCompleteGold = -7}));
    EXPECT_TRUE(mgr.AddFloorReward(
        {.districtNumber = 1, .towerNumber = 1, .floorNumber = 2, .cashMultiplier = 3, .districtCompleteGold = 60}));
    ASSERT_TRUE(mgr.FloorRewardsData);
    const auto& districts = mgr.FloorRewardsData->AllFloorRewardDatas;
    ASSERT_EQ(districts.size(), 2u);
    // District 1 starts at 40, the row with 0 and the one that leaves the field out don't touch
    // it, and the last row raises it to 60.
    EXPECT_EQ(districts[0].CompleteGold, 60);
    EXPECT_EQ(districts[1].CompleteGold, -7);
    ASSERT_EQ(districts[0].TowerData.size(), 2u);
    // The first row sets 5. The -1 in the second is ignored because the tower already exists,
    // whereas the -3 of tower 2 below is kept because that row creates the tower.
    EXPECT_EQ(districts[0].TowerData[0].CompleteGold, 5);
    EXPECT_EQ(districts[0].TowerData[1].CompleteGold, -3);
    const auto& floors = districts[0].TowerData[0].FloorData;
    // Floors aren't merged: the second row for floor 2 is appended after the first, so the list
    // holds the numbers 1, 2, 2 and a search by number may meet more than one.
    ASSERT_EQ(floors.size(), 3u);
    EXPECT_EQ(floors[1].FloorNumber, 2);
    EXPECT_EQ(floors[2].FloorNumber, 2);
    EXPECT_EQ(floors[2].CashMultiplier, 3);

    mgr.AddRewardsBase({.bountyBase = 100, .zeroStarBase = 1, .oneStarBase = 2, .twoStarBase = 3, .threeStarBase = 4});
    EXPECT_EQ(mgr.FloorRewardsData->RewardsBaseDatas.Bounty, 100);
    EXPECT_EQ(mgr.FloorRewardsData->RewardsBaseDatas.ThreeStar, 4);
}

// Medium and low cutoffs are worked out from the great one when the row is added, using the
// percentages set at that moment. The percentages must therefore be set before the rows they are
// meant for.
TEST_F(Building, FloorRatingsDeriveCutoffsAndKeepTheFirstDefinition) {
    mgr.mediumScoreThresholdPercent = 25;
    mgr.lowScoreThresholdPercent = 0;
    mgr.AddFloorRating({.district = 1, .tower = 1, .floor = 1, .greatScoreCutoff = 1000, .greatTimeCutoff = 60});
    mgr.AddFloorRating({.district = 1, .tower = 1, .floor = 2, .greatScoreCutoff = 10001});
    mgr.AddFloorRating({.district = 1, .tower = 1, .floor = 1, .greatScoreCutoff = 5});
    // Changed between rows to show that earlier floors keep their figures: the first floor's low
    // cutoff stays 0, while the floor added next gets 33.3 percent.
    mgr.lowScoreThresholdPercent = 33.3f;
    mgr.AddFloorRating({.district = 1, .tower = 2, .floor = 1, .greatScoreCutoff = 999});
    ASSERT_EQ(mgr.allDistrictRatingDatas.size(), 1u);
    const auto& towers = mgr.allDistrictRatingDatas[0]->towerRatingDatas;
    ASSERT_EQ(towers.size(), 2u);
    const auto& floors = towers[0]->floorRatingDatas;
    // Three rows named this tower, but the second one for floor 1 is ignored. Its great cutoff of
    // 5 does not replace 1000.
    ASSERT_EQ(floors.size(), 2u);
    EXPECT_EQ(floors[0]->greatScoreCutoff, 1000);
    EXPECT_EQ(floors[0]->mediumScoreCutoff, 250);
    EXPECT_EQ(floors[0]->lowScoreCutoff, 0);
    // 25 percent of 10001 is 2500.25, and the fraction is cut off.
    EXPECT_EQ(floors[1]->mediumScoreCutoff, 2500);
    EXPECT_EQ(towers[1]->floorRatingDatas[0]->lowScoreCutoff, 332);  // 0.333 x 999, truncated

    // Absurd percentages saturate instead of converting out of range.
    mgr.mediumScoreThresholdPercent = 1e30f;
    mgr.lowScoreThresholdPercent = -1e30f;
    mgr.AddFloorRating({.district = 2, .tower = 1, .floor = 1, .greatScoreCutoff = 1000});
    const auto& absurd = mgr.allDistrictRatingDatas.back()->towerRatingDatas[0]->floorRatingDatas[0];
    // 1e30 percent of 1000 is about 1e31, far beyond an int. Converting that directly would be
    // undefined behaviour in C++, so the value has to be limited first.
    EXPECT_EQ(absurd->mediumScoreCutoff, INT_MAX);
    EXPECT_EQ(absurd->lowScoreCutoff, INT_MIN);
}

// A reward row may fill several fields, but one reward comes out. The order is bonus multiplier,
// cash, gold, item, then points, and a row with none of them gives zero cash.
TEST_F(Building, GoalRewardsTakeTheFirstThatApplies) {
    struct Case {
        int bonus, cash, gold;
        const char* item;
        int points;
        ChallengeReward::RewardType objective_type;
        int objective_value;
        ChallengeReward::RewardType challenge_type;
        int challenge_value;
    };
    using RT = ChallengeReward::RewardType;
    // Each row clears the field that won in the row before, so the next choice shows. Challenges
    // differ in the fifth row: they have no points field, so they already fall back to zero cash
    // where the objective takes 50 points.
    const Case cases[] = {
        {2, 10, 5, "perk", 50, RT::BonusMultiplier, 2, RT::BonusMultiplier, 2},
        {0, 10, 5, "perk", 50, RT::Cash, 10, RT::Cash, 10},
        {0, 0, 5, "perk", 50, RT::Gold, 5, RT::Gold, 5},
        {0, 0, 0, "perk", 50, RT::Equipment, 0, RT::Equipment, 0},
        {0, 0, 0, "", 50, RT::Points, 50, RT::Cash, 0},
        {0, 0, 0, "", 0, RT::Cash, 0, RT::Cash, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bonus << c.cash << c.gold << c.item << c.points);
        // Empties the lists so that index 0 is the item of the current case.
        mgr.Clear();
        mgr.AddObjectiveItem({.reference = "O",
                              .descriptionKey = "D",
                              .bonusMultiplier = c.bonus,
                              .cash = c.cash,
                              .gold = c.gold,
                              .item = c.item,
                              .points = c.points});
        mgr.AddAchievementItem({.reference = "A", .descriptionKey = "D", .item = c.item, .points = c.points});
        mgr.AddChallengeItem({.reference = "C",
                              .descriptionKey = "D",
                              .bonusMultiplier = c.bonus,
                              .cash = c.cash,
                              .gold = c.gold,
                              .item = c.item});
        ASSERT_EQ(mgr.allObjectiveItems.size(), 1u);
        EXPECT_EQ(mgr.allObjectiveItems[0]->reward.type, c.objective_type);
        EXPECT_EQ(mgr.allObjectiveItems[0]->reward.rewardValue, c.objective_value);
        // The item name is copied just when the item is the reward. In the first three cases it is
        // present in the row but loses to another field, and the perk name must stay empty.
        EXPECT_EQ(mgr.allObjectiveItems[0]->reward.perkName, c.objective_type == RT::Equipment ? "perk" : "");
        EXPECT_EQ(mgr.allChallengeItems[0]->reward.type, c.challenge_type);
        EXPECT_EQ(mgr.allChallengeItems[0]->reward.rewardValue, c.challenge_value);
        EXPECT_EQ(mgr.allAchievementItems.size(), 1u);
    }
    mgr.Clear();
    // Items without a description key are dropped, even when they carry a valid reward.
    mgr.AddObjectiveItem({.reference = "O", .descriptionKey = "", .points = 50});
    mgr.AddChallengeItem({.reference = "C", .descriptionKey = "", .cash = 5});
    EXPECT_TRUE(mgr.allObjectiveItems.empty());
    EXPECT_TRUE(mgr.allChallengeItems.empty());

    // Every field gets its own value so that a mix-up between similar ones shows.
    mgr.AddChallengeItem({.name = "N",
                          .reference = "R",
                          .descriptionKey = "D",
                          .used = true,
                          .order = 3,
                          .category = "K",
                          .successesRequired = 4,
                          .timeLimit = 60,
                          .acceptTypes = "Kill",
                          .negateTypes = "Evade",
                          .specificTags = "Thug",
                          .allowedAttacks = "Kick",
                          .negateAttacks = "Punch"});
    const ChallengeItem& item = *mgr.allChallengeItems[0];
    EXPECT_EQ(item.Name, "N");
    EXPECT_TRUE(item.Used);
    EXPECT_EQ(item.Order, 3);
    EXPECT_EQ(item.Category, "K");
    EXPECT_EQ(item.definition.successesRequired, 4);
    EXPECT_EQ(item.definition.timeLimit, 60);
    // The definition's accepted attacks come from allowedAttacks, "Kick", and not from
    // acceptTypes, which holds "Kill" here. In the same way the negated attacks are "Punch" and
    // not "Evade".
    EXPECT_EQ(item.definition.acceptAttacks, "Kick");
    EXPECT_EQ(item.definition.negateAttacks, "Punch");
    EXPECT_EQ(item.definition.specificTags, "Thug");
}

// Rows may arrive in any order. A level is created by its first row, further rows add parts to it,
// and FinaliseDojoItems then puts levels and parts in order and checks the numbering.
TEST_F(Building, DojoKeepsTheFirstPartAndFinalisingSortsAndChecksSequences) {
    mgr.AddDojoItem({.isAttack = false, .skillLevel = 1, .skillPart = 1, .analyticsId = "d11"});
    mgr.AddDojoItem({.isAttack = true, .skillLevel = 2, .skillPart = 1, .analyticsId = "a21"});
    mgr.AddDojoItem({.isAttack = true, .skillLevel = 2, .skillPart = 0, .multiplier = 1.5f, .analyticsId = "a20"});
    // Repeats attack level 2, part 0. The row is ignored without a warning, so the multiplier
    // checked below is still 1.5 and the level has two parts.
    mgr.AddDojoItem({.isAttack = true, .skillLevel = 2, .skillPart = 0, .multiplier = 9, .analyticsId = "again"});
    mgr.AddDojoItem({.isAttack = true,
                     .skillLevel = 1,
                     .skillPart = 1,
                     .coinPrice = 7,
                     .goldPrice = 8,
                     .progressBarRatio = 0.5f,
                     .analyticsId = "a11",
                     .displayValue = 3});
    // Sorting puts attack before defense, then orders by level, then by part. The check accepts
    // parts that start at 1 on level 1 and at 0 on level 2, which is why these rows give no
    // warning.
    mgr.FinaliseDojoItems();
    EXPECT_EQ(warnings(), 0u);
    const auto& items = mgr.allDojoSkillDatas;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->skillType, DojoSkillData::SkillType::Attack);
    EXPECT_EQ(items[0]->skillLevel, 1);
    EXPECT_EQ(items[1]->skillLevel, 2);
    EXPECT_EQ(items[1]->swrveID, "a21");  // the call that made the level names it
    ASSERT_EQ(items[1]->proportions.size(), 2u);
    // Part 1 was added before part 0, so finding "a20" first shows that the parts inside a level
    // are sorted as well.
    EXPECT_EQ(items[1]->proportions[0]->uniqueID, "a20");
    EXPECT_EQ(items[1]->proportions[0]->multiplier, 1.5f);
    EXPECT_EQ(items[2]->skillType, DojoSkillData::SkillType::Defense);
    const DojoSkillProp& p = *items[0]->proportions[0];
    EXPECT_EQ(p.swrveID, "a11");
    EXPECT_EQ(p.coinPrice, 7);
    EXPECT_EQ(p.goldPrice, 8);
    EXPECT_EQ(p.starPrice, 0);
    EXPECT_EQ(p.ratioUIBar, 0.5f);
    EXPECT_EQ(p.displayValue, 3);

    // A level-1 part numbered from 0 and a missing level 2 are two breaks; one warning names the first.
    mgr.AddDojoItem({.isAttack = false, .skillLevel = 3, .skillPart = 0});
    // Joins the existing defense level 1 and sorts ahead of its part 1, so the check meets this
    // break before it gets to the gap between levels 1 and 3.
    mgr.AddDojoItem({.isAttack = false, .skillLevel = 1, .skillPart = 0});
    mgr.FinaliseDojoItems();
    EXPECT_EQ(warnings(), 1u);
    EXPECT_TRUE(sim.logged("Defense level 1 has part 0 where part 1 was expected"));
}

// Recommended gear copies its names and figures from items that are already in the catalogue, so
// the dojo parts, weapons, attachments and gear are added first.
TEST_F(Building, RecommendedGearDerivesNamesAndFiguresAtTheWeaponLevel) {
    mgr.AddDojoItem({.isAttack = true,
                     .skillLevel = 1,
                     .skillPart = 1,
                     .multiplier = 1.1f,
                     .analyticsId = "atk",
                     .displayValue = 10});
    mgr.AddDojoItem({.isAttack = false,
                     .skillLevel = 1,
                     .skillPart = 1,
                     .multiplier = 1.2f,
                     .analyticsId = "def",
                     .displayValue = 20});
    mgr.AddWeapon({.tag = "SMG",
                   .localisationKey = "K1",
                   .stats = WeaponStats(8, 0, 0, 0),
                   .analyticsId = "s1",
                   .recommendedGearIcon = "rg_smg"});
    mgr.AddWeaponUpgrade({.weaponTag = "SMG",
                          .level = 2,
                          .localisationKey = "K2",
                          .stats = WeaponStats(12, 0, 0, 0),
                          .analyticsId = "s2",
                          .recommendedGearIcon = "rg_smg_2"});
    mgr.AddWeaponAttachment({.attachmentTag = "GRIP",
                             .weaponTag = "SMG",
                             .level = 1,
                             .localisationKey = "KG",
                             .analyticsId = "g",
                             .recommendedGearIcon = "rg_grip"});
    mgr.AddWeaponAttachment({.attachmentTag = "SCOPE",
                             .weaponTag = "SMG",
                             .level = 2,
                             .localisationKey = "KS",
                             .analyticsId = "sc",
                             .recommendedGearIcon = "rg_scope"});
    mgr.AddGearItem({.itemTag = "VEST",
                     .localisationKey = "KV",
                     .gearType = qs::GearType::Clothing,
                     .analyticsId = "v",
                     .recommendedGearIcon = "rg_vest"});

    // The weapon tag is in lower case on purpose: the weapon is still found, but the record keeps
    // the row's spelling as its id.
    mgr.AddRecommendedGear({.district = 1,
                            .tower = 1,
                            .floor = 1,
                            .attackPartId = "atk",
                            .defencePartId = "def",
                            .weaponTag = "smg",
                            .weaponLevel = 2,
                            .attachmentTags = {"SCOPE", "GRIP"},
                            .vestTag = "VEST"});
    mgr.AddRecommendedGear(
        {.district = 1, .tower = 1, .floor = 2, .weaponTag = "SMG", .weaponLevel = 0, .attachmentTags = {"GRIP"}});
    mgr.AddRecommendedGear(
        {.district = 1, .tower = 1, .floor = 3, .weaponTag = "NONE", .weaponLevel = 2, .attachmentTags = {"GRIP"}});
    // A second row for floor 1 is dropped without a warning. The first floor's weapon level stays
    // 2, as checked below.
    mgr.AddRecommendedGear({.district = 1, .tower = 1, .floor = 1, .weaponTag = "SMG", .weaponLevel = 1});
    EXPECT_EQ(warnings(), 0u);

    ASSERT_EQ(mgr.allRecommendedGearTypes.size(), 1u);
    const auto& floors = mgr.allRecommendedGearTypes[0]->towerGears[0]->floorGears;
    ASSERT_EQ(floors.size(), 3u);
    const RecommendedGear& g = *floors[0];
    EXPECT_EQ(g.floor, 1);
    EXPECT_EQ(g.attackPower, 1.1f);
    EXPECT_EQ(g.attackDisplayValue, 10);
    EXPECT_EQ(g.defensePowerID, "def");
    EXPECT_EQ(g.defensePower, 1.2f);
    EXPECT_EQ(g.weaponID, "smg");
    EXPECT_EQ(g.weaponLevel, 2);
    // Level 2 reads the upgrade, so the firepower is 12 and not the weapon's 8; the localisation
    // key and analytics id come from the same upgrade.
    EXPECT_EQ(g.weaponFirepower, 12);
    EXPECT_EQ(g.weaponLocalizationKey, "K2");
    EXPECT_EQ(g.weaponSwrveID, "s2");
    EXPECT_EQ(g.weaponIconName, "rg_smg");  // the weapon's own icon, not the upgrade's
    EXPECT_EQ(g.attachmentIDs, (std::vector<std::string>{"SCOPE", "GRIP"}));
    // Attachments are looked up at the row's weapon level. SCOPE belongs to level 2 and is found;
    // GRIP belongs to level 1 and leaves a blank. The blank keeps the four attachment lists the
    // same length, so one index fits them all.
    EXPECT_EQ(g.attachmentIconNames, (std::vector<std::string>{"rg_scope", ""}));
    EXPECT_EQ(g.attachmentLocalizationKeys, (std::vector<std::string>{"KS", ""}));
    EXPECT_EQ(g.attachmentSwrveIDs, (std::vector<std::string>{"sc", ""}));
    EXPECT_EQ(g.vestIconName, "rg_vest");
    EXPECT_EQ(g.vestLocalizationKey, "KV");
    EXPECT_EQ(g.vestSwrveID, "v");

    // Level 0 matches neither the weapon's own level 1 nor an upgrade. The icon is still filled
    // because it depends on the tag alone, while firepower, text and attachment details stay
    // empty. Here 0 does not stand for level 1 as it does when attachments are added.
    const RecommendedGear& level0 = *floors[1];
    EXPECT_EQ(level0.weaponIconName, "rg_smg");
    EXPECT_EQ(level0.weaponFirepower, 0);
    EXPECT_EQ(level0.weaponLocalizationKey, "");
    EXPECT_EQ(level0.attachmentIDs, (std::vector<std::string>{"GRIP"}));
    EXPECT_EQ(level0.attachmentIconNames, (std::vector<std::string>{""}));
    EXPECT_EQ(level0.attackPower, 0);

    // With an unknown weapon the record is still made, and even the icon is empty. The attachment
    // list keeps one blank entry for the one tag that was asked for.
    const RecommendedGear& unknown = *floors[2];
    EXPECT_EQ(unknown.weaponIconName, "");
    EXPECT_EQ(unknown.weaponFirepower, 0);
    EXPECT_EQ(unknown.attachmentSwrveIDs, (std::vector<std::string>{""}));
}

// Gear differs from attachments and patterns in that a hidden item is kept with its flag set, and
// a repeated tag is reported but still added.
TEST_F(Building, GearGoesToTheListOfItsTypeAndDuplicatesAreReported) {
    mgr.AddGearItem({.itemTag = "V", .gearType = qs::GearType::Clothing, .hidden = true});
    mgr.AddGearItem({.itemTag = "A", .gearType = qs::GearType::Accessories});
    mgr.AddGearItem({.itemTag = "T", .gearType = qs::GearType::Tattoos, .defaultPerks = {"p"}});
    mgr.AddGearItem({.itemTag = "T", .gearType = qs::GearType::Tattoos});
    // The value 7 names none of the three types used above. The item ends up in none of their
    // lists, and the single warning below, which belongs to the duplicate tattoo, shows that this
    // isn't reported.
    mgr.AddGearItem({.itemTag = "X", .gearType = static_cast<qs::GearType>(7)});
    EXPECT_EQ(mgr.allClothingItemTypes.size(), 1u);
    EXPECT_TRUE(mgr.allClothingItemTypes[0]->hidden);
    EXPECT_EQ(mgr.allAccessoryItemTypes.size(), 1u);
    ASSERT_EQ(mgr.allTattooItemTypes.size(), 2u);
    EXPECT_EQ(mgr.allTattooItemTypes[0]->defaultPerks, std::vector<std::string>{"p"});
    EXPECT_EQ(warnings(), 1u);
    EXPECT_TRUE(sim.logged("\"tattoos\": duplicate tag \"T\""));
}

// The category decides which fields are copied. A perk takes the specific id and leaves the amount
// at 0; gold and cash take the amount.
TEST_F(Building, GiftsKeepIdAndIconWhateverTheCategory) {
    mgr.AddGiftItem({.analyticsId = "g1", .category = "Perk", .specificId = "perk", .amount = 5, .iconName = "i1"});
    mgr.AddGiftItem({.analyticsId = "g2", .category = "Gold", .specificId = "perk", .amount = 5, .iconName = "i2"});
    mgr.AddGiftItem({.analyticsId = "g3", .category = "Cash", .specificId = "perk", .amount = 6, .iconName = "i3"});
    mgr.AddGiftItem({.analyticsId = "g4", .category = "Other", .specificId = "perk", .amount = 7, .iconName = "i4"});
    ASSERT_EQ(mgr.allGiftItems.size(), 4u);
    EXPECT_EQ(mgr.allGiftItems[0]->category, GiftCategory::Perk);
    EXPECT_EQ(mgr.allGiftItems[0]->specificID, "perk");
    EXPECT_EQ(mgr.allGiftItems[0]->amount, 0);
    EXPECT_EQ(mgr.allGiftItems[1]->category, GiftCategory::Gold);
    EXPECT_EQ(mgr.allGiftItems[1]->amount, 5);
    EXPECT_EQ(mgr.allGiftItems[2]->category, GiftCategory::Cash);
    EXPECT_EQ(mgr.allGiftItems[2]->amount, 6);
    // An unknown category falls back to cash, but the amount of 7 is not carried over, so such a
    // gift is worth nothing. Its id and icon are still there to identify it.
    EXPECT_EQ(mgr.allGiftItems[3]->category, GiftCategory::Cash);
    EXPECT_EQ(mgr.allGiftItems[3]->amount, 0);
    EXPECT_EQ(mgr.allGiftItems[3]->specificID, "");
    EXPECT_EQ(mgr.allGiftItems[3]->swrveID, "g4");
    EXPECT_EQ(mgr.allGiftItems[3]->icon, "i4");
}

// Clear treats shared data in different ways: some lists are emptied in place, the level table is
// swapped for a new one, and a few members are left as they were. Code that holds on to these
// pointers depends on which is which.
TEST_F(Building, ClearEmptiesTheListsButKeepsDictionaryBaseRewardsAndCounter) {
    add_weapon("SMG");
    mgr.AddConsumable({.effect = ConsumedEffect::Health});
    mgr.AddRewardsBase({.bountyBase = 100});
    mgr.AddFloorReward({.districtNumber = 1, .towerNumber = 1, .floorNumber = 1});
    mgr.AddEnemyLoot({.enemyType = "Thug"});
    auto xp = std::make_shared<std::vector<int>>(std::vector<int>{0, 100});
    mgr.AddLevelXPConversion(xp);
    // The manager keeps the very table it was given, so it is shared with the caller and not
    // copied.
    EXPECT_EQ(mgr.xpToLevelTable, xp);
    auto kept = std::make_shared<ChallengeItem>();
    mgr.allObjectiveItemsDict["O"] = kept;
    // A second holder of the same list, taken before Clear so that the effect on outside holders
    // can be seen.
    auto loot = mgr.allEnemyLootTypes;

    mgr.Clear();
    EXPECT_TRUE(mgr.allWeaponTypes.empty());
    EXPECT_TRUE(mgr.allConsumableGroups->empty());
    EXPECT_TRUE(mgr.FloorRewardsData->AllFloorRewardDatas.empty());
    EXPECT_EQ(mgr.FloorRewardsData->RewardsBaseDatas.Bounty, 100);
    EXPECT_TRUE(loot->empty());  // emptied in place: holders of the list see it
    EXPECT_EQ(mgr.allObjectiveItemsDict.at("O"), kept);
    // The level table is replaced, unlike the loot list. The caller's table is therefore left with
    // its two entries, and the manager points to a new empty one.
    EXPECT_NE(mgr.xpToLevelTable, xp);
    EXPECT_TRUE(mgr.xpToLevelTable->empty());
    EXPECT_EQ(xp->size(), 2u);  // an old holder keeps its table
    mgr.AddConsumable({.effect = ConsumedEffect::Health});
    // The consumable added before Clear took number 1. The counter isn't reset, so the first one
    // afterwards is "2" and numbers aren't handed out twice across a rebuild.
    EXPECT_EQ((*mgr.allConsumableGroups)[0]->consumables[0]->uniqueTag, "2");
}

}  // namespace
