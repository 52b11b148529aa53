#pragma once
// The read-only item and economy catalogue, a component on the scene object
// "CustomisationCentralStandalone". It is not kept across scene loads: each scene that brings
// one builds it afresh from its designer tables (`source`), applies remote tuning values and
// announces CustomisationLoaded; readers fetch it again after such a load. Records it handed
// out stay valid after it is gone (they are shared).
//
// Lists keep designer order and every lookup takes the first match. Weapon lookups by tag fold
// ASCII letter case; every other tag comparison is exact. Lookup misses give the result each
// operation names and log nothing.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "catalogue/records.hpp"
#include "catalogue/rows.hpp"
#include "catalogue/texts.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/delegate.hpp"
#include "engine/world/world.hpp"
#include "levels/floor_rewards.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class AbTestContainer;

class CustomisationMgr : public eng::Behaviour {
public:
    // Records, named as nested types.
    template <class T>
    using List = catalogue::List<T>;
    using ConsumedEffect = catalogue::ConsumedEffect;
    using VanityType = catalogue::VanityType;
    using GiftCategory = catalogue::GiftCategory;
    using WeaponStats = catalogue::WeaponStats;
    using WeaponFrontendTransform = catalogue::WeaponFrontendTransform;
    using ShopItem = catalogue::ShopItem;
    using WeaponShopItem = catalogue::WeaponShopItem;
    using WeaponUpgrade = catalogue::WeaponUpgrade;
    using WeaponType = catalogue::WeaponType;
    using WeaponAttachment = catalogue::WeaponAttachment;
    using WeaponPattern = catalogue::WeaponPattern;
    using WeaponBundle = catalogue::WeaponBundle;
    using GearItem = catalogue::GearItem;
    using ConsumableType = catalogue::ConsumableType;
    using ConsumableGroup = catalogue::ConsumableGroup;
    using DojoSkillProp = catalogue::DojoSkillProp;
    using DojoSkillData = catalogue::DojoSkillData;
    using AmmoItem = catalogue::AmmoItem;
    using ItemRewardData = catalogue::ItemRewardData;
    using FloorRatingData = catalogue::FloorRatingData;
    using TowerRatingData = catalogue::TowerRatingData;
    using DistrictRatingData = catalogue::DistrictRatingData;
    using ChallengeItem = catalogue::ChallengeItem;
    using ChallengeReward = catalogue::ChallengeReward;
    using ChallengeDefinition = catalogue::ChallengeDefinition;
    using ComboDefinition = catalogue::ComboDefinition;
    using LevelObjectiveItem = catalogue::LevelObjectiveItem;
    using StarUnlockData = catalogue::StarUnlockData;
    using RevivePriceItem = catalogue::RevivePriceItem;
    using EnemyIntroItem = catalogue::EnemyIntroItem;
    using EnemyLoot = catalogue::EnemyLoot;
    using RecommendedGear = catalogue::RecommendedGear;
    using TowerRecommendedGear = catalogue::TowerRecommendedGear;
    using DistrictRecommendedGear = catalogue::DistrictRecommendedGear;
    using SlotMachineProbabilitySet = catalogue::SlotMachineProbabilitySet;
    using SlotMachineWinSet = catalogue::SlotMachineWinSet;
    using GiftItem = catalogue::GiftItem;
    using TestConsumable = catalogue::TestConsumable;
    using ValuePack = catalogue::ValuePack;

    static constexpr std::string_view ObjectName = "CustomisationCentralStandalone";

    // The live catalogue on the active object of that name, or none. Found through the per-type
    // list, so that waiting for one every frame costs no scene search.
    static CustomisationMgr* Standalone();
    static constexpr std::string_view LocalisationSuffixName = "Name";
    static constexpr std::string_view LocalisationSuffixDescription = "Description";

    // Designer fields.
    eng::AssetRef<catalogue::CatalogueSource> source;
    eng::AssetRef<FloorRewards> FloorRewardsData;  // made in memory by the build when unset
    float mediumScoreThresholdPercent = 25;
    float lowScoreThresholdPercent = 0;

    int ConsumableInt = 0;
    // Filled only by AddWeapon and emptied only by Clear: they keep the tag index FindWeaponType reads.
    List<WeaponType> allWeaponTypes;
    List<GearItem> allClothingItemTypes;
    List<GearItem> allAccessoryItemTypes;
    List<GearItem> allTattooItemTypes;
    std::shared_ptr<List<ConsumableGroup>> allConsumableGroups = std::make_shared<List<ConsumableGroup>>();
    List<ValuePack> allValuePacks;
    List<ItemRewardData> allItemRewardDatas;
    List<DistrictRatingData> allDistrictRatingDatas;
    std::shared_ptr<std::vector<int>> xpToLevelTable = std::make_shared<std::vector<int>>();
    List<DojoSkillData> allDojoSkillDatas;
    List<ChallengeItem> allChallengeItems;
    List<ChallengeItem> allObjectiveItems;
    List<ChallengeItem> allAchievementItems;
    List<ComboDefinition> allComboDefinitions;
    std::map<std::string, std::shared_ptr<ChallengeItem>, std::less<>> allObjectiveItemsDict;
    List<LevelObjectiveItem> allLevelObjectiveItems;
    List<StarUnlockData> allStarUnlockDatas;
    List<RevivePriceItem> allRevivePriceItems;
    List<AmmoItem> allAmmoItems;
    List<EnemyIntroItem> allEnemyIntroItems;
    std::shared_ptr<List<EnemyLoot>> allEnemyLootTypes = std::make_shared<List<EnemyLoot>>();
    List<DistrictRecommendedGear> allRecommendedGearTypes;
    List<SlotMachineProbabilitySet> allSlotMachineProbabilitySets;
    List<SlotMachineWinSet> allSlotMachineWinSets;
    List<GiftItem> allGiftItems;
    float maxGearDefence = 1;

    // ---- Finding the catalogue and its events ----------------------------------------------
    static CustomisationMgr* GetFromCustomisationCentral();
    // Fired when a catalogue has been created and its tuning applied; one list per Engine.
    static eng::Event<>& CustomisationLoaded();
    static void AddCustomisationLoadedListener(eng::Event<>::Handler listener);
    static void RemoveCustomisationLoadedListener(const eng::Event<>::Handler& listener);

    // ---- Lifecycle -------------------------------------------------------------------------
    // Builds from `source`, applies tuning, subscribes to tuning changes, adds the revive price
    // modifier once, then fires CustomisationLoaded.
    void on_create() override;
    // Highest vest defence, the objective dictionary, the score manager's tables.
    void on_start() override;
    void on_destroy() override;

    // Clear, then every table of the source replayed in building order. Without a source the
    // catalogue stays empty and the fault is logged.
    void BuildFromSource();

    // ---- Tuning ----------------------------------------------------------------------------
    void UpdateWithAbTestData();
    bool UpdateABTestItem_RevivePriceModifier(int& price) const;
    void CalculateMaxGearDefence();
    float GetMaxGearDefence() const { return maxGearDefence; }

    // ---- Lists -----------------------------------------------------------------------------
    // Each weapon followed by its upgrades.
    List<WeaponShopItem> GetAllWeaponsAndUpgrades() const;
    // Null for a value outside the three gear types.
    const List<GearItem>* GetAllGearOfType(GearType gearType) const;
    const List<DistrictRatingData>& GetAllFloorRatingData() const { return allDistrictRatingDatas; }
    static int GetConsumableCount(const List<ConsumableGroup>& groups);
    // New groups holding the catalogue's own records; groups left empty are left out.
    List<ConsumableGroup> FindAllPermanentConsumables() const;
    List<ConsumableGroup> FindAllTattooConsumables() const;

    // ---- Lookups ---------------------------------------------------------------------------
    bool FindWeaponType(std::string_view tag, std::shared_ptr<WeaponType>& weapon) const;
    bool FindWeaponBundle(std::string_view weaponTag, std::shared_ptr<WeaponBundle>& bundle) const;
    bool FindAttachment(std::string_view weaponTag, int weaponLevel, std::string_view attachmentTag,
                        std::shared_ptr<WeaponAttachment>& attachment) const;
    bool FindAmmoType(std::string_view tag, int level, std::shared_ptr<AmmoItem>& ammo) const;
    bool FindGearItem(GearType gearType, std::string_view tag, std::shared_ptr<GearItem>& item) const;
    static bool FindGearItem(const List<GearItem>& list, std::string_view tag, std::shared_ptr<GearItem>& item);
    bool FindGearItemAndType(std::string_view tag, GearType& gearType, std::shared_ptr<GearItem>& item) const;
    std::string GetDefaultGearItemName(GearType gearType) const;
    static std::string GetDefaultGearItemName(const List<GearItem>& list);
    std::string GetDefaultWeaponTypeName() const;
    bool GetDefaultConsumables(ConsumedEffect& effect) const;
    bool FindConsumableType(std::string_view tag, std::shared_ptr<ConsumableType>& consumable) const;
    bool FindConsumableTypeAndGroup(std::string_view tag, std::shared_ptr<ConsumableType>& consumable,
                                    std::shared_ptr<ConsumableGroup>& group) const;
    bool FindConsumableTypeBySlot(std::string_view slotName, std::shared_ptr<ConsumableType>& consumable) const;
    bool FindConsumableTypePos(ConsumedEffect& effect, int& index, std::string_view tag) const;
    bool ReverseLookUpUniqueTag(std::string& tag, const TestConsumable& test, bool effectSet, bool weaponSet,
                                bool lifetimeFloorsSet, bool modifierValueSet) const;
    float FindDojoItemMultiplier(std::string_view partId) const;
    float FindDojoItemDisplayValue(std::string_view partId) const;
    bool FindDojoItem(std::shared_ptr<DojoSkillData>& item, int skillLevel, DojoSkillData::SkillType skillType) const;
    int FindMaxLevelForDojoSkill(DojoSkillData::SkillType skillType) const;
    float GetMaxDojoMultiplier(DojoSkillData::SkillType skillType) const;
    std::shared_ptr<GiftItem> GetGiftByIndex(int index) const;
    std::shared_ptr<StarUnlockData> GetStarUnlockData(int district, int tower) const;
    int GetStarRequirementForTower(int district, int tower) const;

    // ---- Floor economy (floor_economy.cpp) -----------------------------------------------------
    // Districts, towers and floors are numbers from 1. A floor's reward entry is found in the
    // reward tables at position floor - 1 when that entry carries the floor's number, else by
    // scanning; matching district and tower entries without it do not end the search.
    const FloorRewards::FloorRewardData* FindFloorRewardData(int districtNumber, int towerNumber,
                                                             int floorNumber) const;
    // 1 / divisor of the floor's entry; 1 when the floor has none. A divisor below 1 counts as 1
    // (one warning per entry).
    float GetReplayModifier(int districtNumber, int towerNumber, int floorNumber) const;
    float GetFailureModifier(int districtNumber, int towerNumber, int floorNumber) const;
    // 0 when the floor has no entry.
    int GetFloorBounty(int districtNumber, int towerNumber, int floorNumber, bool success, bool isRepeatPlay) const;
    // Cash for 0 to 3 stars; nothing when the floor has no entry.
    std::optional<std::array<int, 4>> GetStarBounty(int districtNumber, int towerNumber, int floorNumber) const;
    // Single precision, rounded down; results beyond the int range saturate and NaN gives 0.
    int CalculateFloorBounty(const FloorRewards::FloorRewardData& floorReward, bool success, bool isRepeatPlay) const;
    std::array<int, 4> CalculateStarBounty(const FloorRewards::FloorRewardData& floorReward) const;
    std::shared_ptr<RecommendedGear> GetRecommendedGear(int districtNumber, int towerNumber, int floorNumber) const;
    std::shared_ptr<FloorRatingData> GetFloorRatingData(int district, int tower, int floor) const;
    int GetFloorCompleteXP(int district, int tower, int floor) const;
    bool FindConsumableGroup(std::shared_ptr<ConsumableGroup>& consumableGroup, ConsumedEffect consumedEffect) const;
    // New groups holding the catalogue's own consumables of that shop; empty groups are left
    // out. The one-shot lists leave out Ammo, the endless lists keep it.
    List<ConsumableGroup> FindAllOneShotConsumables() const;
    List<ConsumableGroup> FindAllEndlessConsumables() const;
    // A copy of the first Ammo group with one-shot consumables; null when there is none.
    std::shared_ptr<ConsumableGroup> FindOneShotAmmoPerk() const;
    int GetTattooMoneyBonus(std::string_view tattooTag) const;

    // ---- Texts -----------------------------------------------------------------------------
    static std::string GetLocalisedName(std::string_view key);
    static std::string GetLocalisedDescription(std::string_view key);

    // ---- Building (the catalogue's import interface; each row names the parameters) --------
    void Clear();
    void GenerateMaxWeaponStats();
    // Sorts parts by skillPart, then items by skill type and level; a gap in the expected
    // sequences is logged as one warning.
    void FinaliseDojoItems();
    void AddLevelXPConversion(std::shared_ptr<std::vector<int>> table);

    void AddWeapon(const catalogue::WeaponRow& row);
    void AddWeaponUpgrade(const catalogue::WeaponUpgradeRow& row);
    void AddWeaponAttachment(const catalogue::WeaponAttachmentRow& row);
    void AddWeaponPattern(const catalogue::WeaponPatternRow& row);
    void AddWeaponBundle(const catalogue::WeaponBundleRow& row);
    void AddAmmoItem(const catalogue::AmmoItemRow& row);
    void AddGearItem(const catalogue::GearItemRow& row);
    std::shared_ptr<ConsumableGroup> FindCreateConsumableGroup(ConsumedEffect effect, std::string_view buttonIconName,
                                                               std::string_view buttonLocalisationKey);
    void AddConsumable(const catalogue::ConsumableRow& row);
    void AddDojoItem(const catalogue::DojoItemRow& row);
    void AddChallengeItem(const catalogue::ChallengeItemRow& row);
    void AddObjectiveItem(const catalogue::ObjectiveItemRow& row);
    void AddAchievementItem(const catalogue::ObjectiveItemRow& row);
    void AddComboDefinition(const catalogue::ComboDefinitionRow& row);
    void AddLevelObjectiveItem(const catalogue::LevelObjectiveRow& row);
    void AddStarUnlockData(const catalogue::StarUnlockRow& row);
    void AddRevivePriceItem(const catalogue::RevivePriceRow& row);
    void AddEnemyIntroItem(const catalogue::EnemyIntroRow& row);
    void AddEnemyLoot(const catalogue::EnemyLootRow& row);
    void AddItemReward(const catalogue::ItemRewardRow& row);
    void AddSlotMachineProbabilitySet(const std::vector<SlotReelDistribution>& distributions);
    void AddValuePack(std::shared_ptr<ValuePack> pack);
    void AddGiftItem(const catalogue::GiftItemRow& row);
    void AddRewardsBase(const catalogue::RewardsBaseRow& row);
    bool AddFloorReward(const catalogue::FloorRewardRow& row);
    bool AddDistrictRewardData(FloorRewards::TowerLookupData& district, const catalogue::FloorRewardRow& row) const;
    bool AddTowerRewardData(FloorRewards::FloorLookupData& tower, const catalogue::FloorRewardRow& row) const;
    bool AddFloorRewardData(FloorRewards::FloorRewardData& floor, const catalogue::FloorRewardRow& row) const;
    void AddFloorRating(const catalogue::FloorRatingRow& row);
    void AddRecommendedGear(const catalogue::RecommendedGearRow& row);

    static void describe(eng::TypeBuilder<CustomisationMgr>& b);

private:
    FloorRewards& EnsureFloorRewards();
    void AddGoalItem(List<ChallengeItem>& list, const catalogue::ObjectiveItemRow& row, bool hasPoints);

    int EffectiveDivisor(const FloorRewards::FloorRewardData& entry, int divisor) const;
    // Each weapon tag, case folded, to its first position in allWeaponTypes.
    std::unordered_map<std::string, size_t, catalogue::FoldedHashAscii, catalogue::FoldedEqualsAscii> weaponIndex_;
    // Reward entries already reported for a divisor below 1.
    mutable std::set<const FloorRewards::FloorRewardData*> warnedDivisors_;

    AbTestContainer* subscribed_ = nullptr;  // the container whose change event calls us
    eng::Event<>::Handler tuning_handler_;
};

}  // namespace qs
