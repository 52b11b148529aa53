/*
 * Holds catalogue content as plain values between the authored JSON and the code that builds the
 * catalogue. A row is a struct with starting values and a static describe function that names its
 * members to the engine. CatalogueTable wraps a list of one row type as an asset, and
 * CatalogueSource refers to those assets by type. Rows point to one another by text tags and
 * numbers and not by pointers, so they can be loaded separately, but nothing here checks that a
 * tag exists or that a number is in range.
 */
#pragma once
// The designer tables a catalogue is built from. One row record per building operation, whose
// fields are that operation's parameters; one table asset per kind holding its rows in order;
// and CatalogueSource, the root asset that names a catalogue's tables.
//
// Authored as content/assets/catalogue/<name>/<table>.json, e.g.
//   {"type": "catalogue.WeaponTable", "fields": {"rows": [{"tag": "PISTOL", ...}]}}
#include <string>
#include <vector>

#include "catalogue/currency_type.hpp"
#include "catalogue/records.hpp"
#include "engine/content/asset.hpp"
#include "frontend/slot_reel_distribution.hpp"
#include "profile/gear_type.hpp"

namespace eng {
// The describe declarations only take the builder by reference, for which a declared but undefined
// template is enough. rows.cpp includes the full definition, which it needs in order to call
// field.
template <class T>
class TypeBuilder;
}

namespace qs::catalogue {

struct XPTableRow {
    // The place in the list stands for the level, so order is part of the data: inserting a number
    // shifts the levels after it.
    std::vector<int> table;  // experience per level
    static void describe(eng::TypeBuilder<XPTableRow>& b);
};

struct SettingsRow {
    // Written as a percentage, so a quarter is 25 and not 0.25. Unlike the other numbers in these
    // rows, this one starts at a value other than zero.
    float mediumScoreThresholdPercent = 25;
    float lowScoreThresholdPercent = 0;
    static void describe(eng::TypeBuilder<SettingsRow>& b);
};

struct WeaponRow {
    std::string tag;
    std::string localisationKey;
    std::string buttonLocalisationKey;
    // Prices are whole numbers that start at 0, so the row itself cannot tell a price that was
    // left out from one authored as 0.
    int coinPrice = 0;
    int goldPrice = 0;
    int starPrice = 0;
    std::string iconName;
    std::string listIconName;
    std::string frontendModelName;
    std::string inGameModelName;
    // Starts at 0 and not 1, so a row that leaves it out looks the same as one that asks for no
    // models.
    int inGameModelCount = 0;
    WeaponFrontendTransform frontendTransform;
    float purchaseXPBonus = 0;
    WeaponStats stats;
    bool comingSoon = false;
    bool hidden = false;
    std::string purchaseAudio;
    std::string equipAudio;
    std::string buyAmmoAudio;
    std::string effectTable;
    std::string idleAnimation;
    std::string analyticsId;
    std::string recommendedGearIcon;
    // Independent of hidden and comingSoon: each of the three flags starts false, and setting one
    // does not set another.
    bool hiddenInShop = false;
    static void describe(eng::TypeBuilder<WeaponRow>& b);
};

struct WeaponUpgradeRow {
    std::string weaponTag;
    // The upgrade's number is thus level minus 1, so level 3 is the second upgrade. The starting
    // value 0 is not an upgrade level, which means an upgrade row has to set this.
    int level = 0;  // catalogue numbering: 2 is the first upgrade
    std::string localisationKey;
    int coinPrice = 0;
    int goldPrice = 0;
    int starPrice = 0;
    std::string listIconName;
    std::string frontendModelName;
    std::string inGameModelName;
    WeaponFrontendTransform frontendTransform;
    float purchaseXPBonus = 0;
    WeaponStats stats;
    bool comingSoon = false;
    std::string purchaseAudio;
    std::string equipAudio;
    std::string buyAmmoAudio;
    std::string effectTable;
    std::string idleAnimation;
    std::string analyticsId;
    std::string recommendedGearIcon;
    bool hiddenInShop = false;
    static void describe(eng::TypeBuilder<WeaponUpgradeRow>& b);
};

struct WeaponAttachmentRow {
    std::string attachmentTag;
    std::string weaponTag;
    // An attachment for the first upgrade therefore has level 2, the same number as that upgrade's
    // own row. Because 0 and 1 mean the same, a row may leave the level out when it is for the
    // plain weapon.
    int level = 0;  // catalogue numbering; 0 and 1 are the plain weapon
    std::string localisationKey;
    int coinPrice = 0;
    int goldPrice = 0;
    int starPrice = 0;
    std::string iconName;
    std::string attachmentModelName;
    float purchaseXPBonus = 0;
    WeaponStats stats;
    bool comingSoon = false;
    bool hidden = false;
    std::string effectTable;
    std::string analyticsId;
    std::string recommendedGearIcon;
    bool hiddenInShop = false;
    static void describe(eng::TypeBuilder<WeaponAttachmentRow>& b);
};

struct WeaponPatternRow {
    std::string patternTag;
    std::string weaponTag;
    int level = 0;
    std::string localisationKey;
    std::string buttonName;
    std::string buttonSprite;
    std::string inGameSkinName;
    std::string frontendSkinName;
    int coinPrice = 0;
    int goldPrice = 0;
    int starPrice = 0;
    float purchaseXPBonus = 0;
    bool comingSoon = false;
    bool hidden = false;
    std::string analyticsId;
    static void describe(eng::TypeBuilder<WeaponPatternRow>& b);
};

struct WeaponBundleRow {
    std::string weaponTag;
    std::string localisationKey;
    std::string buttonLocalisationKey;
    int coinPrice = 0;
    int goldPrice = 0;
    int starPrice = 0;
    std::string iconName;
    std::string listIconName;
    std::string modelName;
    float purchaseXPBonus = 0;
    bool comingSoon = false;
    bool hidden = false;
    std::string purchaseAudio;
    static void describe(eng::TypeBuilder<WeaponBundleRow>& b);
};

struct AmmoItemRow {
    // "PISTOL" is found and "Pistol" is not. The row keeps the text as authored and does not
    // change its case, so the data has to be right.
    std::string weaponName;  // found only when upper case
    int level = 0;
    int coinPrice = 0;
    int extraAmmo = 0;
    std::string analyticsId;
    static void describe(eng::TypeBuilder<AmmoItemRow>& b);
};

struct GearItemRow {
    std::string itemTag;
    std::string partTag;
    std::string localisationKey;
    std::string iconName;
    std::string modelName;
    std::string inGameMeshName;
    int coinPrice = 0;
    int goldPrice = 0;
    int starPrice = 0;
    float attackPower = 0;
    float defence = 0;
    // Clothing is the starting value, so a row without a gear type counts as clothing and not as
    // unset.
    GearType gearType = GearType::Clothing;
    int vanityTier = 0;
    float purchaseXPBonus = 0;
    bool comingSoon = false;
    bool hidden = false;
    std::string equipAnimation;
    std::string analyticsId;
    // Durability, shield protection and slots are whole numbers, while attackPower and defence are
    // floats: 12.5 fits in defence but not here.
    int durability = 0;
    int shieldProtection = 0;
    int maxSlots = 0;
    std::vector<std::string> defaultPerks;
    std::string recommendedGearIcon;
    static void describe(eng::TypeBuilder<GearItemRow>& b);
};

struct ConsumableRow {
    // There is no unset state: a row that does not name its effect is an Ammo row.
    ConsumedEffect effect = ConsumedEffect::Ammo;
    std::string localisationKey;
    // Since the row that makes a group supplies the group's text and icon, it matters which of the
    // group's rows comes first. Moving another row ahead of it can change what the group shows.
    std::string buttonLocalisationKey;  // the group's, when this row makes the group
    std::string slot;
    std::string iconName;  // the group's, when this row makes the group
    std::string hudIconName;
    std::string weaponName;
    int coinPrice = 0;
    int goldPrice = 0;
    int starPrice = 0;
    float multiplierValue = 0;
    int extraAmmo = 0;
    int modifierValue = 0;
    int lifetimeFloors = 0;
    // A float, so half a minute can be written as 0.5, while floors and waves are whole counts.
    float lifetimeMinutes = 0;
    float purchaseXPBonus = 0;
    bool comingSoon = false;
    bool hidden = false;
    std::vector<std::string> shopTags;
    std::vector<std::string> modeTags;
    bool fromVendingMachine = false;
    int lifetimeWaves = 0;
    float itemBagChanceTier1 = 0;
    float itemBagChanceTier2 = 0;
    float itemBagChanceTier3 = 0;
    std::string purchaseAudio;
    // A running number depends on the entries that came before, so adding or moving rows can
    // change such a tag. Give the row an analyticsId where its tag has to stay the same.
    std::string analyticsId;  // empty: the tag is the catalogue's running number
    static void describe(eng::TypeBuilder<ConsumableRow>& b);
};

struct DojoItemRow {
    // False is a real choice and not a missing value: a row that leaves this out lands on the
    // non-attack side.
    bool isAttack = false;
    int skillLevel = 0;
    int skillPart = 0;
    int coinPrice = 0;
    int goldPrice = 0;
    float multiplier = 0;
    float progressBarRatio = 0;
    std::string analyticsId;
    int displayValue = 0;
    static void describe(eng::TypeBuilder<DojoItemRow>& b);
};

// A challenge. The reward is the first of bonus multiplier, cash, gold and item that is set.
struct ChallengeItemRow {
    std::string name;
    std::string reference;
    std::string descriptionKey;  // empty: the row adds nothing
    // Starts false, so a row has to set it to be marked as used. This is separate from
    // descriptionKey, which must also be filled in for the row to add something.
    bool used = false;
    int order = 0;
    std::string category;
    int successesRequired = 0;
    int timeLimit = 0;
    std::string acceptTypes;
    std::string negateTypes;
    std::string specificTags;
    std::string allowedAttacks;
    std::string negateAttacks;
    // The reward fields are in order of precedence from here down to item. With this left unset,
    // cash 500 and gold 5 in one row give the cash, and the gold is passed over; a row meant to
    // give gold must leave cash unset.
    int bonusMultiplier = 0;
    int cash = 0;
    int gold = 0;
    std::string item;
    static void describe(eng::TypeBuilder<ChallengeItemRow>& b);
};

// An objective or an achievement: a challenge's fields, and points as the last reward.
struct ObjectiveItemRow {
    std::string name;
    std::string reference;
    std::string descriptionKey;
    bool used = false;
    int order = 0;
    std::string category;
    int successesRequired = 0;
    int timeLimit = 0;
    std::string acceptTypes;
    std::string negateTypes;
    std::string specificTags;
    std::string allowedAttacks;
    std::string negateAttacks;
    int bonusMultiplier = 0;
    int cash = 0;
    int gold = 0;
    std::string item;
    int points = 0;
    static void describe(eng::TypeBuilder<ObjectiveItemRow>& b);
};

struct ComboDefinitionRow {
    int id = 0;
    std::string name;
    std::string fancyNameKey;
    std::string follows;
    // The reward is one kind, given as text, with one amount beside it. Challenges instead have a
    // field per kind, so a combo row cannot name two rewards.
    std::string rewardType;
    int rewardAmount = 0;
    std::vector<std::string> attackTags;
    std::vector<std::string> attackFacings;
    bool hidden = false;
    static void describe(eng::TypeBuilder<ComboDefinitionRow>& b);
};

struct LevelObjectiveRow {
    int district = 0;
    int tower = 0;
    int floor = 0;
    // May be empty, in which case the row names a floor but no objectives for it.
    std::vector<std::string> objectiveReferences;
    static void describe(eng::TypeBuilder<LevelObjectiveRow>& b);
};

struct StarUnlockRow {
    int district = 0;
    int tower = 0;
    int starsRequired = 0;
    static void describe(eng::TypeBuilder<StarUnlockRow>& b);
};

struct RevivePriceRow {
    int purchasesMade = 0;
    int price = 0;
    std::string analyticsId;
    static void describe(eng::TypeBuilder<RevivePriceRow>& b);
};

struct EnemyIntroRow {
    std::string nameKey;
    std::string descriptionKey;
    std::string portraitPath;
    std::string outlinePath;
    int district = 0;
    int tower = 0;
    int floor = 0;
    bool endless = false;
    std::string enemyParamsToMatch;
    static void describe(eng::TypeBuilder<EnemyIntroRow>& b);
};

struct EnemyLootRow {
    std::string enemyType;
    // The rate and both chances are whole numbers, so a fraction such as 12.5 cannot be kept.
    int dropRate = 0;
    int cashChance = 0;
    int itemChance = 0;
    int baseCashAmount = 0;
    // Belongs to items alone: there is no matching flag for cash in this row.
    bool itemEndlessModeOnly = false;
    static void describe(eng::TypeBuilder<EnemyLootRow>& b);
};

struct ItemRewardRow {
    // Starts as Tattoo, so a row that leaves the type out counts as a tattoo reward.
    VanityType vanityType = VanityType::Tattoo;
    int tierNumber = 0;
    int bonusCoins = 0;
    static void describe(eng::TypeBuilder<ItemRewardRow>& b);
};

struct SlotProbabilitySetRow {
    std::vector<SlotReelDistribution> reelDistributions;
    static void describe(eng::TypeBuilder<SlotProbabilitySetRow>& b);
};

struct GiftItemRow {
    std::string analyticsId;
    // Starts empty, which is none of the three words, so a gift row has to name its category.
    std::string category;  // "Perk", "Gold" or "Cash"
    std::string specificId;
    int amount = 0;
    std::string iconName;
    static void describe(eng::TypeBuilder<GiftItemRow>& b);
};

struct RewardsBaseRow {
    int bountyBase = 0;
    int zeroStarBase = 0;
    int oneStarBase = 0;
    int twoStarBase = 0;
    int threeStarBase = 0;
    static void describe(eng::TypeBuilder<RewardsBaseRow>& b);
};

struct FloorRewardRow {
    int districtNumber = 0;
    int towerNumber = 0;
    int floorNumber = 0;
    float cashMultiplier = 0;
    float zeroStarMultiplier = 0;
    float oneStarMultiplier = 0;
    float twoStarMultiplier = 0;
    float threeStarMultiplier = 0;
    int districtCompleteGold = 0;
    int towerCompleteGold = 0;
    int bossCompleteGold = 0;
    // The divisors are whole numbers, unlike the multipliers above: 1.5 can be a multiplier but
    // not a divisor.
    int failureDivisor = 0;
    int replayDivisor = 0;
    static void describe(eng::TypeBuilder<FloorRewardRow>& b);
};

struct FloorRatingRow {
    int district = 0;
    int tower = 0;
    int floor = 0;
    int greatScoreCutoff = 0;
    float greatTimeCutoff = 0;
    int floorCompleteXP = 0;
    int legacyGreatScoreCutoff = 0;
    int legacyAverageScoreCutoff = 0;
    int legacyBadScoreCutoff = 0;
    static void describe(eng::TypeBuilder<FloorRatingRow>& b);
};

struct RecommendedGearRow {
    int district = 0;
    int tower = 0;
    int floor = 0;
    std::string attackPartId;
    std::string defencePartId;
    std::string weaponTag;
    // So 2 stands for the first upgrade, the same number as in WeaponUpgradeRow::level.
    int weaponLevel = 0;  // catalogue numbering
    std::vector<std::string> attachmentTags;
    std::string vestTag;
    static void describe(eng::TypeBuilder<RecommendedGearRow>& b);
};

struct ValuePackRow {
    std::string nameKey;
    std::string descriptionKey;
    std::string iconReference;
    CurrencyType currencyType = CurrencyType::Cash;
    // Text has to be parsed before prices are compared or added: as strings, "1000" sorts before
    // "500".
    std::string price;
    int starPrice = 0;
    bool canBuyMoreThanOnce = false;
    std::vector<std::string> contentIds;
    int goldContent = 0;
    int cashContent = 0;
    std::string analyticsId;
    std::string bottomSprite;
    std::string bottomDescription;
    std::string titleSprite;
    std::string titleDescription;
    static void describe(eng::TypeBuilder<ValuePackRow>& b);
};

// ---------------------------------------------------------------------------------------------

template <class Row>
class CatalogueTable : public eng::Asset {
public:
    // Rows are held by value, and an empty list is a valid table. Adding to the list can move its
    // rows in memory, so do not keep pointers to them while it grows.
    std::vector<Row> rows;
    // Defined in the class because it is a template and its body must be visible wherever a table
    // type is used. The builder's type depends on Row, so its full definition is needed only at
    // that point. One definition serves the different row types, whose own fields are named by
    // their own describe functions.
    static void describe(eng::TypeBuilder<CatalogueTable>& b) { b.field("rows", &CatalogueTable::rows); }
};

using XPTable = CatalogueTable<XPTableRow>;
using SettingsTable = CatalogueTable<SettingsRow>;
using WeaponTable = CatalogueTable<WeaponRow>;
using WeaponUpgradeTable = CatalogueTable<WeaponUpgradeRow>;
using WeaponAttachmentTable = CatalogueTable<WeaponAttachmentRow>;
using WeaponPatternTable = CatalogueTable<WeaponPatternRow>;
using WeaponBundleTable = CatalogueTable<WeaponBundleRow>;
using AmmoItemTable = CatalogueTable<AmmoItemRow>;
using GearItemTable = CatalogueTable<GearItemRow>;
using ConsumableTable = CatalogueTable<ConsumableRow>;
using DojoItemTable = CatalogueTable<DojoItemRow>;
using ChallengeItemTable = CatalogueTable<ChallengeItemRow>;
using ObjectiveItemTable = CatalogueTable<ObjectiveItemRow>;
using ComboDefinitionTable = CatalogueTable<ComboDefinitionRow>;
using LevelObjectiveTable = CatalogueTable<LevelObjectiveRow>;
using StarUnlockTable = CatalogueTable<StarUnlockRow>;
using RevivePriceTable = CatalogueTable<RevivePriceRow>;
using EnemyIntroTable = CatalogueTable<EnemyIntroRow>;
using EnemyLootTable = CatalogueTable<EnemyLootRow>;
using ItemRewardTable = CatalogueTable<ItemRewardRow>;
using SlotProbabilitySetTable = CatalogueTable<SlotProbabilitySetRow>;
// Win sets have no building operation: the table holds the records themselves.
using SlotWinSetTable = CatalogueTable<SlotMachineWinSet>;
using GiftItemTable = CatalogueTable<GiftItemRow>;
using RewardsBaseTable = CatalogueTable<RewardsBaseRow>;
using FloorRewardTable = CatalogueTable<FloorRewardRow>;
using FloorRatingTable = CatalogueTable<FloorRatingRow>;
using RecommendedGearTable = CatalogueTable<RecommendedGearRow>;
using ValuePackTable = CatalogueTable<ValuePackRow>;

// A catalogue's tables; any may be left out. The catalogue replays them in a fixed order (see
// CustomisationMgr::BuildFromSource), not in the order listed here.
class CatalogueSource : public eng::Asset {
public:
    // The table type is part of the reference's type, so a member for XP tables cannot be assigned
    // where a weapon table is wanted.
    eng::AssetRef<XPTable> xpTable;
    eng::AssetRef<SettingsTable> settings;
    eng::AssetRef<WeaponTable> weapons;
    eng::AssetRef<WeaponUpgradeTable> weaponUpgrades;
    eng::AssetRef<WeaponAttachmentTable> weaponAttachments;
    eng::AssetRef<WeaponPatternTable> weaponPatterns;
    eng::AssetRef<WeaponBundleTable> weaponBundles;
    eng::AssetRef<AmmoItemTable> ammoItems;
    eng::AssetRef<GearItemTable> gearItems;
    eng::AssetRef<ConsumableTable> consumables;
    eng::AssetRef<DojoItemTable> dojoItems;
    eng::AssetRef<ChallengeItemTable> challenges;
    eng::AssetRef<ObjectiveItemTable> objectives;
    // Has the same type as objectives, so the compiler cannot catch the two being swapped.
    eng::AssetRef<ObjectiveItemTable> achievements;
    eng::AssetRef<ComboDefinitionTable> combos;
    eng::AssetRef<LevelObjectiveTable> levelObjectives;
    eng::AssetRef<StarUnlockTable> starUnlocks;
    eng::AssetRef<RevivePriceTable> revivePrices;
    eng::AssetRef<EnemyIntroTable> enemyIntros;
    eng::AssetRef<EnemyLootTable> enemyLoot;
    eng::AssetRef<ItemRewardTable> itemRewards;
    eng::AssetRef<SlotProbabilitySetTable> slotProbabilitySets;
    // Its rows are SlotMachineWinSet records themselves, so changing that record also changes what
    // this table has to contain.
    eng::AssetRef<SlotWinSetTable> slotWinSets;
    eng::AssetRef<GiftItemTable> gifts;
    eng::AssetRef<RewardsBaseTable> rewardsBase;
    eng::AssetRef<FloorRewardTable> floorRewards;
    eng::AssetRef<FloorRatingTable> floorRatings;
    eng::AssetRef<RecommendedGearTable> recommendedGear;
    eng::AssetRef<ValuePackTable> valuePacks;

    static void describe(eng::TypeBuilder<CatalogueSource>& b);
};

}  // namespace qs::catalogue
