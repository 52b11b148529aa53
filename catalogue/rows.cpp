/*
 * Gives the engine's type system a name and a member pointer for the fields of the catalogue rows,
 * so that authored data can be matched to C++ members. Each describe function takes the builder
 * for its own type and makes one chain of field calls; it needs no row object, keeps no state and
 * calls none of the others. CatalogueSource comes last and names the tables, while the table
 * template describes its own row list in the header. The quoted names are the authoring format and
 * must stay in step with the JSON, whereas a C++ member can be renamed if its pointer here changes
 * too.
 */
#include "catalogue/rows.hpp"

#include "engine/types/types.hpp"

namespace qs::catalogue {

// The name maps to a whole list, so the figures sit inside one row and are not spread one per row:
// {"rows": [{"table": [0, 100, 250]}]} gives a single XPTableRow holding three numbers.
void XPTableRow::describe(eng::TypeBuilder<XPTableRow>& b) { b.field("table", &XPTableRow::table); }

// Settings take the same row-and-table form as the other data, so the two values are written as
// fields of a row and not at the top of the asset.
void SettingsRow::describe(eng::TypeBuilder<SettingsRow>& b) {
    // The result of field takes a further field call, which is what lets the chain run on. A new
    // setting needs its member in SettingsRow and another link here, before the closing semicolon.
    b.field("mediumScoreThresholdPercent", &SettingsRow::mediumScoreThresholdPercent)
        .field("lowScoreThresholdPercent", &SettingsRow::lowScoreThresholdPercent);
}

// A member added to WeaponRow alone gets no name here, and the compiler does not report it, so the
// authored data would have nothing to match it with. Add the field call in the same change.
void WeaponRow::describe(eng::TypeBuilder<WeaponRow>& b) {
    // This tag is the text that weaponTag repeats in the upgrade, attachment, pattern and bundle
    // rows. frontendTransform and stats are nested records: each takes one name here, and their
    // inner members are not part of this chain.
    b.field("tag", &WeaponRow::tag)
        .field("localisationKey", &WeaponRow::localisationKey)
        .field("buttonLocalisationKey", &WeaponRow::buttonLocalisationKey)
        .field("coinPrice", &WeaponRow::coinPrice)
        .field("goldPrice", &WeaponRow::goldPrice)
        .field("starPrice", &WeaponRow::starPrice)
        .field("iconName", &WeaponRow::iconName)
        .field("listIconName", &WeaponRow::listIconName)
        .field("frontendModelName", &WeaponRow::frontendModelName)
        .field("inGameModelName", &WeaponRow::inGameModelName)
        .field("inGameModelCount", &WeaponRow::inGameModelCount)
        .field("frontendTransform", &WeaponRow::frontendTransform)
        .field("purchaseXPBonus", &WeaponRow::purchaseXPBonus)
        .field("stats", &WeaponRow::stats)
        .field("comingSoon", &WeaponRow::comingSoon)
        .field("hidden", &WeaponRow::hidden)
        .field("purchaseAudio", &WeaponRow::purchaseAudio)
        .field("equipAudio", &WeaponRow::equipAudio)
        .field("buyAmmoAudio", &WeaponRow::buyAmmoAudio)
        .field("effectTable", &WeaponRow::effectTable)
        .field("idleAnimation", &WeaponRow::idleAnimation)
        .field("analyticsId", &WeaponRow::analyticsId)
        .field("recommendedGearIcon", &WeaponRow::recommendedGearIcon)
        .field("hiddenInShop", &WeaponRow::hiddenInShop);
}

// An upgrade is told apart by weaponTag and level together, since one weapon can have several. It
// repeats many of WeaponRow's names but has no hidden, iconName, buttonLocalisationKey or
// inGameModelCount, so those cannot be given per level.
void WeaponUpgradeRow::describe(eng::TypeBuilder<WeaponUpgradeRow>& b) {
    // The text and the pointer in a call are not compared with each other. Pairing "goldPrice"
    // with the coinPrice member would still compile, as both are int, so check both halves of each
    // line when copying a block to start a new row type.
    b.field("weaponTag", &WeaponUpgradeRow::weaponTag)
        .field("level", &WeaponUpgradeRow::level)
        .field("localisationKey", &WeaponUpgradeRow::localisationKey)
        .field("coinPrice", &WeaponUpgradeRow::coinPrice)
        .field("goldPrice", &WeaponUpgradeRow::goldPrice)
        .field("starPrice", &WeaponUpgradeRow::starPrice)
        .field("listIconName", &WeaponUpgradeRow::listIconName)
        .field("frontendModelName", &WeaponUpgradeRow::frontendModelName)
        .field("inGameModelName", &WeaponUpgradeRow::inGameModelName)
        .field("frontendTransform", &WeaponUpgradeRow::frontendTransform)
        .field("purchaseXPBonus", &WeaponUpgradeRow::purchaseXPBonus)
        .field("stats", &WeaponUpgradeRow::stats)
        .field("comingSoon", &WeaponUpgradeRow::comingSoon)
        .field("purchaseAudio", &WeaponUpgradeRow::purchaseAudio)
        .field("equipAudio", &WeaponUpgradeRow::equipAudio)
        .field("buyAmmoAudio", &WeaponUpgradeRow::buyAmmoAudio)
        .field("effectTable", &WeaponUpgradeRow::effectTable)
        .field("idleAnimation", &WeaponUpgradeRow::idleAnimation)
        .field("analyticsId", &WeaponUpgradeRow::analyticsId)
        .field("recommendedGearIcon", &WeaponUpgradeRow::recommendedGearIcon)
        .field("hiddenInShop", &WeaponUpgradeRow::hiddenInShop);
}

// An attachment has its own tag as well as the weapon and level it goes with. The row form
// therefore lets one attachmentTag appear for PISTOL at level 2 and again at level 3 with other
// prices; uniqueness is not checked here.
void WeaponAttachmentRow::describe(eng::TypeBuilder<WeaponAttachmentRow>& b) {
    // attachmentModelName is the one model name in this row. There is no in-game and frontend pair
    // as in WeaponRow, so those two keys have no counterpart here.
    b.field("attachmentTag", &WeaponAttachmentRow::attachmentTag)
        .field("weaponTag", &WeaponAttachmentRow::weaponTag)
        .field("level", &WeaponAttachmentRow::level)
        .field("localisationKey", &WeaponAttachmentRow::localisationKey)
        .field("coinPrice", &WeaponAttachmentRow::coinPrice)
        .field("goldPrice", &WeaponAttachmentRow::goldPrice)
        .field("starPrice", &WeaponAttachmentRow::starPrice)
        .field("iconName", &WeaponAttachmentRow::iconName)
        .field("attachmentModelName", &WeaponAttachmentRow::attachmentModelName)
        .field("purchaseXPBonus", &WeaponAttachmentRow::purchaseXPBonus)
        .field("stats", &WeaponAttachmentRow::stats)
        .field("comingSoon", &WeaponAttachmentRow::comingSoon)
        .field("hidden", &WeaponAttachmentRow::hidden)
        .field("effectTable", &WeaponAttachmentRow::effectTable)
        .field("analyticsId", &WeaponAttachmentRow::analyticsId)
        .field("recommendedGearIcon", &WeaponAttachmentRow::recommendedGearIcon)
        .field("hiddenInShop", &WeaponAttachmentRow::hiddenInShop);
}

// Patterns carry no stats, effectTable or audio fields. The in-game and frontend skins have
// separate names, and neither is filled in from the other here, even where both hold the same
// text.
void WeaponPatternRow::describe(eng::TypeBuilder<WeaponPatternRow>& b) {
    // There is no iconName or hiddenInShop in this row. The button is given by buttonName and
    // buttonSprite, and hidden is the single hiding flag.
    b.field("patternTag", &WeaponPatternRow::patternTag)
        .field("weaponTag", &WeaponPatternRow::weaponTag)
        .field("level", &WeaponPatternRow::level)
        .field("localisationKey", &WeaponPatternRow::localisationKey)
        .field("buttonName", &WeaponPatternRow::buttonName)
        .field("buttonSprite", &WeaponPatternRow::buttonSprite)
        .field("inGameSkinName", &WeaponPatternRow::inGameSkinName)
        .field("frontendSkinName", &WeaponPatternRow::frontendSkinName)
        .field("coinPrice", &WeaponPatternRow::coinPrice)
        .field("goldPrice", &WeaponPatternRow::goldPrice)
        .field("starPrice", &WeaponPatternRow::starPrice)
        .field("purchaseXPBonus", &WeaponPatternRow::purchaseXPBonus)
        .field("comingSoon", &WeaponPatternRow::comingSoon)
        .field("hidden", &WeaponPatternRow::hidden)
        .field("analyticsId", &WeaponPatternRow::analyticsId);
}

// A bundle names its weapon but has no tag, level or analyticsId of its own, so two bundles for
// one weapon differ only in values such as price or icon.
void WeaponBundleRow::describe(eng::TypeBuilder<WeaponBundleRow>& b) {
    // The key is modelName, where WeaponRow has frontendModelName and inGameModelName, so JSON
    // copied from a weapon row needs that key changed.
    b.field("weaponTag", &WeaponBundleRow::weaponTag)
        .field("localisationKey", &WeaponBundleRow::localisationKey)
        .field("buttonLocalisationKey", &WeaponBundleRow::buttonLocalisationKey)
        .field("coinPrice", &WeaponBundleRow::coinPrice)
        .field("goldPrice", &WeaponBundleRow::goldPrice)
        .field("starPrice", &WeaponBundleRow::starPrice)
        .field("iconName", &WeaponBundleRow::iconName)
        .field("listIconName", &WeaponBundleRow::listIconName)
        .field("modelName", &WeaponBundleRow::modelName)
        .field("purchaseXPBonus", &WeaponBundleRow::purchaseXPBonus)
        .field("comingSoon", &WeaponBundleRow::comingSoon)
        .field("hidden", &WeaponBundleRow::hidden)
        .field("purchaseAudio", &WeaponBundleRow::purchaseAudio);
}

// Ammo refers to its weapon under the key "weaponName", not "weaponTag" as the upgrade, attachment
// and bundle rows do, so entries cannot be copied between those tables unchanged. coinPrice is the
// only price it has.
void AmmoItemRow::describe(eng::TypeBuilder<AmmoItemRow>& b) {
    // level stands beside the weapon name so that a weapon can have one ammo row per level, each
    // with its own price and amount: say level 1 with coinPrice 50 and extraAmmo 10, then level 2
    // with 80 and 15.
    b.field("weaponName", &AmmoItemRow::weaponName)
        .field("level", &AmmoItemRow::level)
        .field("coinPrice", &AmmoItemRow::coinPrice)
        .field("extraAmmo", &AmmoItemRow::extraAmmo)
        .field("analyticsId", &AmmoItemRow::analyticsId);
}

// Clothing and other gear share this row type, with gearType telling them apart. Nothing here ties
// fields such as shieldProtection or vanityTier to a particular gearType, so a row can fill in
// values that do not suit its kind.
void GearItemRow::describe(eng::TypeBuilder<GearItemRow>& b) {
    // defaultPerks is a list, so it is authored as an array even when the item has a single perk.
    b.field("itemTag", &GearItemRow::itemTag)
        .field("partTag", &GearItemRow::partTag)
        .field("localisationKey", &GearItemRow::localisationKey)
        .field("iconName", &GearItemRow::iconName)
        .field("modelName", &GearItemRow::modelName)
        .field("inGameMeshName", &GearItemRow::inGameMeshName)
        .field("coinPrice", &GearItemRow::coinPrice)
        .field("goldPrice", &GearItemRow::goldPrice)
        .field("starPrice", &GearItemRow::starPrice)
        .field("attackPower", &GearItemRow::attackPower)
        .field("defence", &GearItemRow::defence)
        .field("gearType", &GearItemRow::gearType)
        .field("vanityTier", &GearItemRow::vanityTier)
        .field("purchaseXPBonus", &GearItemRow::purchaseXPBonus)
        .field("comingSoon", &GearItemRow::comingSoon)
        .field("hidden", &GearItemRow::hidden)
        .field("equipAnimation", &GearItemRow::equipAnimation)
        .field("analyticsId", &GearItemRow::analyticsId)
        .field("durability", &GearItemRow::durability)
        .field("shieldProtection", &GearItemRow::shieldProtection)
        .field("maxSlots", &GearItemRow::maxSlots)
        .field("defaultPerks", &GearItemRow::defaultPerks)
        .field("recommendedGearIcon", &GearItemRow::recommendedGearIcon);
}

// One row type serves the different consumables, and effect says which one a row is.
// multiplierValue, extraAmmo and modifierValue are present whatever the effect, and this
// description does not check that the one filled in suits it.
void ConsumableRow::describe(eng::TypeBuilder<ConsumableRow>& b) {
    // A lifetime can be given in floors, minutes or waves, under three separate names. More than
    // one can be set in the same row and nothing here picks between them. lifetimeWaves is listed
    // apart from the other two, so look for all three when changing how long an item lasts.
    b.field("effect", &ConsumableRow::effect)
        .field("localisationKey", &ConsumableRow::localisationKey)
        .field("buttonLocalisationKey", &ConsumableRow::buttonLocalisationKey)
        .field("slot", &ConsumableRow::slot)
        .field("iconName", &ConsumableRow::iconName)
        .field("hudIconName", &ConsumableRow::hudIconName)
        .field("weaponName", &ConsumableRow::weaponName)
        .field("coinPrice", &ConsumableRow::coinPrice)
        .field("goldPrice", &ConsumableRow::goldPrice)
        .field("starPrice", &ConsumableRow::starPrice)
        .field("multiplierValue", &ConsumableRow::multiplierValue)
        .field("extraAmmo", &ConsumableRow::extraAmmo)
        .field("modifierValue", &ConsumableRow::modifierValue)
        .field("lifetimeFloors", &ConsumableRow::lifetimeFloors)
        .field("lifetimeMinutes", &ConsumableRow::lifetimeMinutes)
        .field("purchaseXPBonus", &ConsumableRow::purchaseXPBonus)
        .field("comingSoon", &ConsumableRow::comingSoon)
        .field("hidden", &ConsumableRow::hidden)
        .field("shopTags", &ConsumableRow::shopTags)
        .field("modeTags", &ConsumableRow::modeTags)
        .field("fromVendingMachine", &ConsumableRow::fromVendingMachine)
        .field("lifetimeWaves", &ConsumableRow::lifetimeWaves)
        .field("itemBagChanceTier1", &ConsumableRow::itemBagChanceTier1)
        .field("itemBagChanceTier2", &ConsumableRow::itemBagChanceTier2)
        .field("itemBagChanceTier3", &ConsumableRow::itemBagChanceTier3)
        .field("purchaseAudio", &ConsumableRow::purchaseAudio)
        .field("analyticsId", &ConsumableRow::analyticsId);
}

// Three values place a dojo item: isAttack, skillLevel and skillPart. The flag picks one of two
// sides, so attack level 2 part 1 and non-attack level 2 part 1 are different items that share
// their numbers.
void DojoItemRow::describe(eng::TypeBuilder<DojoItemRow>& b) {
    // multiplier and displayValue are authored separately and neither is worked out from the other
    // here, so after changing one, check whether the other still agrees with it.
    b.field("isAttack", &DojoItemRow::isAttack)
        .field("skillLevel", &DojoItemRow::skillLevel)
        .field("skillPart", &DojoItemRow::skillPart)
        .field("coinPrice", &DojoItemRow::coinPrice)
        .field("goldPrice", &DojoItemRow::goldPrice)
        .field("multiplier", &DojoItemRow::multiplier)
        .field("progressBarRatio", &DojoItemRow::progressBarRatio)
        .field("analyticsId", &DojoItemRow::analyticsId)
        .field("displayValue", &DojoItemRow::displayValue);
}

// These names also occur in ObjectiveItemRow, but the two structs are unrelated in C++. A rename
// or a new field has to be made in both chains to keep the two authoring forms alike.
void ChallengeItemRow::describe(eng::TypeBuilder<ChallengeItemRow>& b) {
    // acceptTypes, negateTypes, specificTags, allowedAttacks and negateAttacks are each one
    // string, so the JSON gives text for them and not an array, unlike attackTags in the combo
    // rows.
    b.field("name", &ChallengeItemRow::name)
        .field("reference", &ChallengeItemRow::reference)
        .field("descriptionKey", &ChallengeItemRow::descriptionKey)
        .field("used", &ChallengeItemRow::used)
        .field("order", &ChallengeItemRow::order)
        .field("category", &ChallengeItemRow::category)
        .field("successesRequired", &ChallengeItemRow::successesRequired)
        .field("timeLimit", &ChallengeItemRow::timeLimit)
        .field("acceptTypes", &ChallengeItemRow::acceptTypes)
        .field("negateTypes", &ChallengeItemRow::negateTypes)
        .field("specificTags", &ChallengeItemRow::specificTags)
        .field("allowedAttacks", &ChallengeItemRow::allowedAttacks)
        .field("negateAttacks", &ChallengeItemRow::negateAttacks)
        .field("bonusMultiplier", &ChallengeItemRow::bonusMultiplier)
        .field("cash", &ChallengeItemRow::cash)
        .field("gold", &ChallengeItemRow::gold)
        .field("item", &ChallengeItemRow::item);
}

// This description serves two tables, because CatalogueSource uses the same row type for
// objectives and achievements. A field added here becomes part of both authoring forms.
void ObjectiveItemRow::describe(eng::TypeBuilder<ObjectiveItemRow>& b) {
    // points is the one name that a challenge lacks. As the last reward in the order, it counts
    // only when the other four are unset: a row with gold 2 and points 10 gives the gold.
    b.field("name", &ObjectiveItemRow::name)
        .field("reference", &ObjectiveItemRow::reference)
        .field("descriptionKey", &ObjectiveItemRow::descriptionKey)
        .field("used", &ObjectiveItemRow::used)
        .field("order", &ObjectiveItemRow::order)
        .field("category", &ObjectiveItemRow::category)
        .field("successesRequired", &ObjectiveItemRow::successesRequired)
        .field("timeLimit", &ObjectiveItemRow::timeLimit)
        .field("acceptTypes", &ObjectiveItemRow::acceptTypes)
        .field("negateTypes", &ObjectiveItemRow::negateTypes)
        .field("specificTags", &ObjectiveItemRow::specificTags)
        .field("allowedAttacks", &ObjectiveItemRow::allowedAttacks)
        .field("negateAttacks", &ObjectiveItemRow::negateAttacks)
        .field("bonusMultiplier", &ObjectiveItemRow::bonusMultiplier)
        .field("cash", &ObjectiveItemRow::cash)
        .field("gold", &ObjectiveItemRow::gold)
        .field("item", &ObjectiveItemRow::item)
        .field("points", &ObjectiveItemRow::points);
}

// id is a number while follows is text, so a follows value cannot be compared with an id directly.
void ComboDefinitionRow::describe(eng::TypeBuilder<ComboDefinitionRow>& b) {
    // attackTags and attackFacings are two separate lists, and nothing here keeps them the same
    // length: three tags with two facings still make a row as far as this chain goes.
    b.field("id", &ComboDefinitionRow::id)
        .field("name", &ComboDefinitionRow::name)
        .field("fancyNameKey", &ComboDefinitionRow::fancyNameKey)
        .field("follows", &ComboDefinitionRow::follows)
        .field("rewardType", &ComboDefinitionRow::rewardType)
        .field("rewardAmount", &ComboDefinitionRow::rewardAmount)
        .field("attackTags", &ComboDefinitionRow::attackTags)
        .field("attackFacings", &ComboDefinitionRow::attackFacings)
        .field("hidden", &ComboDefinitionRow::hidden);
}

// One row covers one floor, found by district, tower and floor together. Its objectives are named
// by plain text, so a misspelt reference is not caught by this description.
void LevelObjectiveRow::describe(eng::TypeBuilder<LevelObjectiveRow>& b) {
    b.field("district", &LevelObjectiveRow::district)
        .field("tower", &LevelObjectiveRow::tower)
        .field("floor", &LevelObjectiveRow::floor)
        .field("objectiveReferences", &LevelObjectiveRow::objectiveReferences);
}

// There is no floor field: the requirement is one number for a whole tower, found by district and
// tower.
void StarUnlockRow::describe(eng::TypeBuilder<StarUnlockRow>& b) {
    b.field("district", &StarUnlockRow::district)
        .field("tower", &StarUnlockRow::tower)
        .field("starsRequired", &StarUnlockRow::starsRequired);
}

// The price goes with the number of purchases already made, so a rising price is authored as
// several rows, for instance purchasesMade 0 with price 1 and purchasesMade 1 with price 2. The
// row does not name a currency.
void RevivePriceRow::describe(eng::TypeBuilder<RevivePriceRow>& b) {
    b.field("purchasesMade", &RevivePriceRow::purchasesMade)
        .field("price", &RevivePriceRow::price)
        .field("analyticsId", &RevivePriceRow::analyticsId);
}

// endless is a flag of its own beside district, tower and floor, so an endless intro does not need
// a special floor number to mark it.
void EnemyIntroRow::describe(eng::TypeBuilder<EnemyIntroRow>& b) {
    // portraitPath and outlinePath are plain text and not asset references, so their type does not
    // tie them to an asset and a wrong path goes unnoticed here.
    b.field("nameKey", &EnemyIntroRow::nameKey)
        .field("descriptionKey", &EnemyIntroRow::descriptionKey)
        .field("portraitPath", &EnemyIntroRow::portraitPath)
        .field("outlinePath", &EnemyIntroRow::outlinePath)
        .field("district", &EnemyIntroRow::district)
        .field("tower", &EnemyIntroRow::tower)
        .field("floor", &EnemyIntroRow::floor)
        .field("endless", &EnemyIntroRow::endless)
        .field("enemyParamsToMatch", &EnemyIntroRow::enemyParamsToMatch);
}

// dropRate, cashChance and itemChance are three separate numbers, and nothing here makes them add
// up to a fixed total. Changing one leaves the others as they were.
void EnemyLootRow::describe(eng::TypeBuilder<EnemyLootRow>& b) {
    b.field("enemyType", &EnemyLootRow::enemyType)
        .field("dropRate", &EnemyLootRow::dropRate)
        .field("cashChance", &EnemyLootRow::cashChance)
        .field("itemChance", &EnemyLootRow::itemChance)
        .field("baseCashAmount", &EnemyLootRow::baseCashAmount)
        .field("itemEndlessModeOnly", &EnemyLootRow::itemEndlessModeOnly);
}

// The tier's key is "tierNumber" in this row but "vanityTier" in GearItemRow, so take care when
// matching the two tables by hand.
void ItemRewardRow::describe(eng::TypeBuilder<ItemRewardRow>& b) {
    b.field("vanityType", &ItemRewardRow::vanityType)
        .field("tierNumber", &ItemRewardRow::tierNumber)
        .field("bonusCoins", &ItemRewardRow::bonusCoins);
}

// Each row is a whole set, so the data nests one step deeper than in a flat table: rows, then
// reelDistributions, then the single distributions.
void SlotProbabilitySetRow::describe(eng::TypeBuilder<SlotProbabilitySetRow>& b) {
    b.field("reelDistributions", &SlotProbabilitySetRow::reelDistributions);
}

// category is text and not an enum, so a misspelling such as "perk" for "Perk" passes through this
// description unnoticed.
void GiftItemRow::describe(eng::TypeBuilder<GiftItemRow>& b) {
    b.field("analyticsId", &GiftItemRow::analyticsId)
        .field("category", &GiftItemRow::category)
        .field("specificId", &GiftItemRow::specificId)
        .field("amount", &GiftItemRow::amount)
        .field("iconName", &GiftItemRow::iconName);
}

// No district, tower or floor is named here, so these amounts are not tied to a place.
// FloorRewardRow, which is, has multipliers for the same four star results.
void RewardsBaseRow::describe(eng::TypeBuilder<RewardsBaseRow>& b) {
    b.field("bountyBase", &RewardsBaseRow::bountyBase)
        .field("zeroStarBase", &RewardsBaseRow::zeroStarBase)
        .field("oneStarBase", &RewardsBaseRow::oneStarBase)
        .field("twoStarBase", &RewardsBaseRow::twoStarBase)
        .field("threeStarBase", &RewardsBaseRow::threeStarBase);
}

// The place is given by districtNumber, towerNumber and floorNumber, where the rating, recommended
// gear and level objective rows use district, tower and floor. The short keys do not match a name
// in this chain.
void FloorRewardRow::describe(eng::TypeBuilder<FloorRewardRow>& b) {
    b.field("districtNumber", &FloorRewardRow::districtNumber)
        .field("towerNumber", &FloorRewardRow::towerNumber)
        .field("floorNumber", &FloorRewardRow::floorNumber)
        .field("cashMultiplier", &FloorRewardRow::cashMultiplier)
        .field("zeroStarMultiplier", &FloorRewardRow::zeroStarMultiplier)
        .field("oneStarMultiplier", &FloorRewardRow::oneStarMultiplier)
        .field("twoStarMultiplier", &FloorRewardRow::twoStarMultiplier)
        .field("threeStarMultiplier", &FloorRewardRow::threeStarMultiplier)
        .field("districtCompleteGold", &FloorRewardRow::districtCompleteGold)
        .field("towerCompleteGold", &FloorRewardRow::towerCompleteGold)
        .field("bossCompleteGold", &FloorRewardRow::bossCompleteGold)
        .field("failureDivisor", &FloorRewardRow::failureDivisor)
        .field("replayDivisor", &FloorRewardRow::replayDivisor);
}

// The legacy cutoffs have names of their own, so changing greatScoreCutoff leaves
// legacyGreatScoreCutoff as it was. Decide for each whether a rebalance should reach it.
void FloorRatingRow::describe(eng::TypeBuilder<FloorRatingRow>& b) {
    b.field("district", &FloorRatingRow::district)
        .field("tower", &FloorRatingRow::tower)
        .field("floor", &FloorRatingRow::floor)
        .field("greatScoreCutoff", &FloorRatingRow::greatScoreCutoff)
        .field("greatTimeCutoff", &FloorRatingRow::greatTimeCutoff)
        .field("floorCompleteXP", &FloorRatingRow::floorCompleteXP)
        .field("legacyGreatScoreCutoff", &FloorRatingRow::legacyGreatScoreCutoff)
        .field("legacyAverageScoreCutoff", &FloorRatingRow::legacyAverageScoreCutoff)
        .field("legacyBadScoreCutoff", &FloorRatingRow::legacyBadScoreCutoff);
}

// A recommendation gathers names that belong to other tables, such as weapons and attachments.
// They are plain text here, so renaming a tag in its own table means changing it in these rows as
// well.
void RecommendedGearRow::describe(eng::TypeBuilder<RecommendedGearRow>& b) {
    b.field("district", &RecommendedGearRow::district)
        .field("tower", &RecommendedGearRow::tower)
        .field("floor", &RecommendedGearRow::floor)
        .field("attackPartId", &RecommendedGearRow::attackPartId)
        .field("defencePartId", &RecommendedGearRow::defencePartId)
        .field("weaponTag", &RecommendedGearRow::weaponTag)
        .field("weaponLevel", &RecommendedGearRow::weaponLevel)
        .field("attachmentTags", &RecommendedGearRow::attachmentTags)
        .field("vestTag", &RecommendedGearRow::vestTag);
}

// price is text while starPrice is a whole number, so the first is authored in quotes and the
// second without: "price": "500", "starPrice": 3.
void ValuePackRow::describe(eng::TypeBuilder<ValuePackRow>& b) {
    // goldContent and cashContent stand apart from contentIds, so a pack can hold items, currency
    // or both.
    b.field("nameKey", &ValuePackRow::nameKey)
        .field("descriptionKey", &ValuePackRow::descriptionKey)
        .field("iconReference", &ValuePackRow::iconReference)
        .field("currencyType", &ValuePackRow::currencyType)
        .field("price", &ValuePackRow::price)
        .field("starPrice", &ValuePackRow::starPrice)
        .field("canBuyMoreThanOnce", &ValuePackRow::canBuyMoreThanOnce)
        .field("contentIds", &ValuePackRow::contentIds)
        .field("goldContent", &ValuePackRow::goldContent)
        .field("cashContent", &ValuePackRow::cashContent)
        .field("analyticsId", &ValuePackRow::analyticsId)
        .field("bottomSprite", &ValuePackRow::bottomSprite)
        .field("bottomDescription", &ValuePackRow::bottomDescription)
        .field("titleSprite", &ValuePackRow::titleSprite)
        .field("titleDescription", &ValuePackRow::titleDescription);
}

// The root holds references to tables and not their rows, so each table stays an asset of its own
// and can be edited without touching this one.
void CatalogueSource::describe(eng::TypeBuilder<CatalogueSource>& b) {
    // A new kind of table needs more than a name here: a row type with its describe function, a
    // CatalogueTable alias, a member in CatalogueSource and a place in the build order.
    b.field("xpTable", &CatalogueSource::xpTable)
        .field("settings", &CatalogueSource::settings)
        .field("weapons", &CatalogueSource::weapons)
        .field("weaponUpgrades", &CatalogueSource::weaponUpgrades)
        .field("weaponAttachments", &CatalogueSource::weaponAttachments)
        .field("weaponPatterns", &CatalogueSource::weaponPatterns)
        .field("weaponBundles", &CatalogueSource::weaponBundles)
        .field("ammoItems", &CatalogueSource::ammoItems)
        .field("gearItems", &CatalogueSource::gearItems)
        .field("consumables", &CatalogueSource::consumables)
        .field("dojoItems", &CatalogueSource::dojoItems)
        .field("challenges", &CatalogueSource::challenges)
        .field("objectives", &CatalogueSource::objectives)
        .field("achievements", &CatalogueSource::achievements)
        .field("combos", &CatalogueSource::combos)
        .field("levelObjectives", &CatalogueSource::levelObjectives)
        .field("starUnlocks", &CatalogueSource::starUnlocks)
        .field("revivePrices", &CatalogueSource::revivePrices)
        .field("enemyIntros", &CatalogueSource::enemyIntros)
        .field("enemyLoot", &CatalogueSource::enemyLoot)
        .field("itemRewards", &CatalogueSource::itemRewards)
        .field("slotProbabilitySets", &CatalogueSource::slotProbabilitySets)
        .field("slotWinSets", &CatalogueSource::slotWinSets)
        .field("gifts", &CatalogueSource::gifts)
        .field("rewardsBase", &CatalogueSource::rewardsBase)
        .field("floorRewards", &CatalogueSource::floorRewards)
        .field("floorRatings", &CatalogueSource::floorRatings)
        .field("recommendedGear", &CatalogueSource::recommendedGear)
        .field("valuePacks", &CatalogueSource::valuePacks);
}

}  // namespace qs::catalogue
