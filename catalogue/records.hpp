#pragma once
// The records the item catalogue is made of. CustomisationMgr names each of them as a nested
// type (CustomisationMgr::WeaponType and so on).
//
// Every record is held by std::shared_ptr: the profile, the map economy and the score manager
// keep records of a catalogue whose scene object a later scene load destroys, so a record lives
// as long as anyone holds it. Records hold what the building operations and remote tuning give
// them; none of their operations checks values.
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/currency_type.hpp"
#include "engine/core/maths.hpp"
#include "frontend/slot_reel_distribution.hpp"
#include "profile/gear_type.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {
class CustomisationMgr;
}

namespace qs::catalogue {

template <class T>
using List = std::vector<std::shared_ptr<T>>;

// Analytics receive these names, misspellings included.
enum class ConsumedEffect : int {
    Ammo = 0,
    Health = 1,
    Stamina = 2,
    Multipler_XP = 3,
    Multipler_Cash = 4,
    Multipler_Attack = 5,
    Multipler_Defense = 6,
    Multipler_Tattoo = 7,
    Modifer_Time = 8,
    Modifer_Cooldown = 9,
    Modifier_Multiplier = 10,
    Modifier_Target_Count = 11,
    Multiplier_Combo_Score = 12,
    Multiplier_Health = 13,
    Multiplier_Durability = 14,
    Multiplier_Star_Requirement = 15,
    Multiplier_Punch_Power = 16,
    Multiplier_Kick_Power = 17,
    Bonus_Cash01 = 18,
    Bonus_XP01 = 19,
    Bonus_Gold01 = 20,
    Modifier_Endless_Start = 21,
    Multiplier_Cash_Bag_Rate = 22,
    Modifier_Revive_Price = 23,
    Multiplier_Cash_Bag_Contents = 24,
    Modifier_Change_Weapon = 25,
    Modifier_Shield = 26,
    Modifier_Cash = 27,
    Modifier_Ammo_Pool = 28,
    Multiplier_Vending_Prices = 29,
    Multiplier_Thug_Power = 30,
    Modifier_Reload_Weapon = 31,
    Multiplier_Defense_Triggered = 32,
};
inline constexpr int kConsumedEffectCount = 33;
// The value's own name ("Multipler_XP"); "" outside the enumeration.
std::string_view ConsumedEffectName(ConsumedEffect effect);

enum class VanityType : int { Tattoo = 0, Accessory = 1 };
enum class GiftCategory : int { Cash = 0, Gold = 1, Perk = 2 };

// ---------------------------------------------------------------------------------------------
// Shop items.

struct WeaponStats {
    int firePower = 0;
    int tagCount = 0;
    int cooldownSeconds = 0;
    int maxClip = 0;

    WeaponStats() = default;
    WeaponStats(int firePower, int tagCount, int cooldownSeconds, int maxClip)
        : firePower(firePower), tagCount(tagCount), cooldownSeconds(cooldownSeconds), maxClip(maxClip) {}

    // Fire power, tags and clip take the larger value, cooldown the smaller: the best of both.
    void MaxAgainst(const WeaponStats& other);
    void AddStats(const WeaponStats& other);

    bool operator==(const WeaponStats&) const = default;
    static void describe(eng::TypeBuilder<WeaponStats>& b);
};

struct WeaponFrontendTransform {
    eng::Vec3 MenuOffset{};
    eng::Vec3 CustomisationOffset{};
    float MenuScale = 0;
    float CustomisationScale = 0;

    WeaponFrontendTransform() = default;
    WeaponFrontendTransform(eng::Vec3 menuOffset, eng::Vec3 customisationOffset, float menuScale,
                            float customisationScale)
        : MenuOffset(menuOffset),
          CustomisationOffset(customisationOffset),
          MenuScale(menuScale),
          CustomisationScale(customisationScale) {}

    static void describe(eng::TypeBuilder<WeaponFrontendTransform>& b);
};

struct ShopItem {
    int coinPrice = 0;
    int goldPrice = 0;
    int starPrice = 0;
    float purchaseXPBonus = 0;
    std::string swrveID;
    std::string localisationKey;
};

struct WeaponAttachment : ShopItem {
    std::string uniqueTag;
    std::string iconName;
    std::string attachmentPrefab;
    bool comingSoon = false;
    bool hidden = false;
    std::string effectTableName;
    WeaponStats stats;
    std::string recommendedGearIcon;
    bool hiddenInShop = false;

    WeaponAttachment() = default;
    WeaponAttachment(std::string uniqueTag, std::string localisationKey, int coinPrice, int goldPrice, int starPrice,
                     std::string iconName, std::string attachmentPrefab, float purchaseXPBonus, bool comingSoon,
                     bool hidden, std::string effectTableName, WeaponStats stats, std::string swrveID,
                     std::string recommendedGearIcon, bool hiddenInShop);
};

struct WeaponPattern : ShopItem {
    std::string uniqueTag;
    std::string buttonName;
    std::string buttonSprite;
    std::string skinNameInGame;
    std::string skinNameFrontend;
    bool comingSoon = false;
    bool hidden = false;

    WeaponPattern() = default;
    WeaponPattern(std::string uniqueTag, std::string localisationKey, std::string buttonName, std::string buttonSprite,
                  std::string skinNameInGame, std::string skinNameFrontend, int coinPrice, int goldPrice, int starPrice,
                  float purchaseXPBonus, bool comingSoon, bool hidden, std::string swrveID);
};

struct WeaponBundle : ShopItem {
    std::string weaponTag;
    std::string buttonLocalisationKey;
    std::string iconName;
    std::string rowIconName;
    std::string weaponPrefab;
    std::string purchaseAudioName;
    bool comingSoon = false;
    bool hidden = false;
};

// What a weapon and each of its upgrade levels have in common.
struct WeaponShopItem : ShopItem {
    List<WeaponAttachment> attachments;
    List<WeaponPattern> patterns;
    WeaponStats stats;
    bool hiddenInShop = false;
};

struct WeaponUpgrade : WeaponShopItem {
    int level = 0;  // catalogue numbering: the plain weapon is 1, upgrade j (from 0) is j + 2
    std::string rowIconName;
    std::string upgradePrefab;
    std::string ingameUpgradePrefab;
    bool comingSoon = false;
    std::string purchaseAudioName;
    std::string equipAudioName;
    std::string buyAmmoAudioName;
    std::string effectTableName;
    std::string idleAnimName;
    std::string recommendedGearIcon;
    WeaponFrontendTransform frontendWeaponTransform;
};

// A weapon; its own fields describe level 0. Per-level operations take a level counted from 0
// (k > 0 is upgrades[k - 1]). A level outside 0..upgrades.size() is a data fault: it is logged
// as a warning naming the weapon and the level, and the operation gives its miss value.
struct WeaponType : WeaponShopItem {
    std::string uniqueTag;
    std::string buttonLocalisationKey;
    std::string iconName;
    std::string rowIconName;
    std::string weaponPrefab;
    std::string ingameWeaponPrefab;
    int ingameWeaponCount = 0;
    WeaponFrontendTransform frontendWeaponTransform;
    std::string purchaseAudioName;
    std::string equipAudioName;
    std::string buyAmmoAudioName;
    std::string effectTableName;
    std::string idleAnimName;
    List<WeaponUpgrade> upgrades;
    bool isBundleValid = false;
    std::shared_ptr<WeaponBundle> bundle;
    WeaponStats maxStats;
    bool comingSoon = false;
    bool hidden = false;
    std::string recommendedGearIcon;

    // A copy: changing it never changes the catalogue. Zeros outside the levels.
    WeaponStats GetStats(int level) const;
    std::chrono::seconds GetCooldown(int level) const;
    std::string GetEffectsTableName(int level) const;
    std::string GetIdleAnimName(int level) const;
    // The tag argument is not used; callers pass the weapon's tag.
    std::string GetFrontendName(std::string_view tag, int level) const;
    std::string GetInGameName(std::string_view tag, int level) const;
    std::string GetLocalisationKey(std::string_view tag, int level) const;
    std::string GetSwrveID(std::string_view tag, int level) const;
    // The first item of that exact tag at the level, or null.
    std::shared_ptr<WeaponAttachment> GetAttachment(std::string_view attachmentTag, int level) const;
    std::shared_ptr<WeaponPattern> GetPattern(std::string_view patternTag, int level) const;
    // A fresh zero record when the level has no such attachment.
    WeaponStats GetAttachmentStats(std::string_view attachmentTag, int level) const;
    std::string GetAttachmentEffectsTableName(std::string_view attachmentTag, int level) const;

    void SetWeaponBundle(std::shared_ptr<WeaponBundle> newBundle);
    std::shared_ptr<WeaponBundle> GetWeaponBundle() const;

    // The weapon or the upgrade at that level, or null (with the warning) outside the levels.
    const WeaponShopItem* AtLevel(int level) const;
    const WeaponUpgrade* UpgradeAt(int level) const;  // null for level 0 and outside
};

struct GearItem : ShopItem {
    std::string uniqueTag;
    std::string partTag;
    std::string iconName;
    std::string prefabName;
    std::string inGameMeshName;
    float attackPower = 0;
    float defence = 0;
    int vanityTier = 0;
    int durability = 0;
    int shieldProtection = 0;
    bool comingSoon = false;
    bool hidden = false;
    std::string equipAnimName;
    GearType gearType = GearType::Clothing;
    int maxSlots = 0;
    std::vector<std::string> defaultPerks;
    std::string recommendedGearIcon;

    // The localised texts of localisationKey + "Name" / + "Description".
    std::string name() const;
    std::string description() const;
};

struct ConsumableType : ShopItem {
    enum class Mode : int { Tower = 0, Endless = 1, Both = 2 };
    enum class Shop : int { None = 0, Tattoo = 1, OneShot = 2, Endless = 3, Refundable = 4 };

    std::string uniqueTag;
    std::string slot;
    std::string hudIconName;
    float multiplierValue = 0;
    std::string weaponName;
    int extraAmmo = 0;
    int modifierValue = 0;
    int lifetimeFloors = 0;
    float lifetimeMinutes = 0;
    std::chrono::milliseconds lifetimeTimespan{0};  // kept for the record layout; nothing sets or reads it
    std::string purchaseAudio;
    bool comingSoon = false;
    std::vector<std::string> shopTags;  // "Tattoos", "OneShot", "Endless", "Refundable"
    std::vector<std::string> modeTags;  // "Tower", "Endless"
    bool fromVendingMachine = false;
    int lifetimeWaves = 0;
    float itemBagChance_Tier1 = 0;
    float itemBagChance_Tier2 = 0;
    float itemBagChance_Tier3 = 0;

    // Exact, case-sensitive.
    static bool FindTag(const std::vector<std::string>& tags, std::string_view tag);
    bool IsAvailableForShop(Shop shop) const;
    bool IsAvailableForMode(Mode mode) const;
    bool IsRefundable() const;

    std::string name() const;
    std::string description() const;
};

// The consumables that share one effect.
struct ConsumableGroup {
    ConsumedEffect effect = ConsumedEffect::Ammo;
    std::string buttonIconName;
    std::string buttonLocalisationKey;
    List<ConsumableType> consumables;

    ConsumableGroup() = default;
    ConsumableGroup(ConsumedEffect effect, std::string buttonIconName, std::string buttonLocalisationKey)
        : effect(effect),
          buttonIconName(std::move(buttonIconName)),
          buttonLocalisationKey(std::move(buttonLocalisationKey)) {}

    bool IsTriggered() const { return effect == ConsumedEffect::Multiplier_Defense_Triggered; }
    // No consumable is an ordinary shop item (one-shot, endless or a bonus slot); true when empty.
    bool IsEmpty() const;

    // The effect a slot name stands for, and the weapon named inside it ("" when none). An
    // unknown name is logged as an error and gives Bonus_Cash01.
    static ConsumedEffect GetEffectFromSlot(std::string_view slotName, std::string& weaponName);
    // The same without the log line, for callers that only test names; false for an unknown one.
    static bool TryEffectFromSlot(std::string_view slotName, ConsumedEffect& effect, std::string& weaponName);
};

struct DojoSkillProp : ShopItem {
    std::string uniqueID;  // equal to swrveID
    int skillPart = 0;
    float multiplier = 0;
    float ratioUIBar = 0;
    int displayValue = 0;
};

struct DojoSkillData {
    enum class SkillType : int { Attack = 0, Defense = 1 };

    SkillType skillType = SkillType::Attack;
    int skillLevel = 0;
    std::string swrveID;
    List<DojoSkillProp> proportions;
};

struct AmmoItem : ShopItem {
    std::string weaponName;  // the upper-case weapon tag
    int level = 0;
    int extraAmmo = 0;
};

// ---------------------------------------------------------------------------------------------
// Other records.

struct ItemRewardData {
    VanityType vanity = VanityType::Tattoo;
    int tierNumber = 0;
    int bonusCoin = 0;
};

struct FloorRatingData {
    int floorNumber = 0;
    int greatScoreCutoff = 0;
    int mediumScoreCutoff = 0;
    int lowScoreCutoff = 0;
    float greatTimeCutoff = 0;
    int floorCompleteXP = 0;
    int legacyGreatScoreCutoff = 0;
    int legacyAverageScoreCutoff = 0;
    int legacyBadScoreCutoff = 0;
};

struct TowerRatingData {
    int towerNumber = 0;
    List<FloorRatingData> floorRatingDatas;
};

struct DistrictRatingData {
    int districtNumber = 0;
    List<TowerRatingData> towerRatingDatas;
};

struct ChallengeReward {
    enum class RewardType : int {
        Cash = 0,
        Gold = 1,
        Equipment = 2,
        Ammo = 3,
        XP = 4,
        TimeBonus = 5,
        Perk = 6,
        BonusMultiplier = 7,
        Points = 8,
    };
    RewardType type = RewardType::Cash;
    int rewardValue = 0;
    std::string perkName;
};

// The lists the challenge factory parses.
struct ChallengeDefinition {
    int successesRequired = 0;
    int timeLimit = 0;
    std::string acceptTypes;
    std::string negateTypes;
    std::string specificTags;
    std::string acceptAttacks;
    std::string negateAttacks;
};

// A challenge, an objective or an achievement.
struct ChallengeItem {
    std::string Name;
    std::string Reference;
    bool Used = false;
    int Order = 0;
    std::string DescriptionLocalisationKey;
    std::string Category;
    ChallengeReward reward;
    ChallengeDefinition definition;
};

struct ComboDefinition {
    int id = 0;
    std::string name;
    std::string fancyNameLocalisationKey;
    std::string follows;
    std::string rewardType;
    int rewardAmount = 0;
    std::vector<std::string> attackTags;
    std::vector<std::string> attackFacings;
    bool hidden = false;
};

struct LevelObjectiveItem {
    int district = 0;
    int tower = 0;
    int floor = 0;
    std::vector<std::string> objectiveReferences;
};

struct StarUnlockData {
    int district = 0;
    int tower = 0;
    int starsRequired = 0;
};

struct RevivePriceItem {
    int numPurchased = 0;
    int price = 0;
    std::string swrveID;
};

struct EnemyIntroItem {
    std::string nameLocalisationKey;
    std::string descriptionLocalisationKey;
    std::string portraitPath;
    std::string outlinePath;
    int district = 0;
    int tower = 0;
    int floor = 0;
    bool endless = false;
    std::string enemyParamsToMatch;
};

struct EnemyLoot {
    std::string enemyType;
    int dropRate = 0;
    int cashChance = 0;
    int itemChance = 0;
    int baseCashAmount = 0;
    bool itemEndlessModeOnly = false;
};

// Attachment arrays run parallel to attachmentIDs; an entry the build could not fill is "".
struct RecommendedGear {
    int floor = 0;
    std::string attackPowerID;
    float attackPower = 0;
    float attackDisplayValue = 0;
    std::string defensePowerID;
    float defensePower = 0;
    float defenseDisplayValue = 0;
    std::string weaponID;
    int weaponLevel = 0;  // catalogue numbering
    std::string weaponIconName;
    std::string weaponLocalizationKey;
    int weaponFirepower = 0;
    std::string weaponSwrveID;
    std::vector<std::string> attachmentIDs;
    std::vector<std::string> attachmentIconNames;
    std::vector<std::string> attachmentLocalizationKeys;
    std::vector<std::string> attachmentSwrveIDs;
    std::string vestID;
    std::string vestIconName;
    std::string vestLocalizationKey;
    std::string vestSwrveID;
};

struct TowerRecommendedGear {
    int tower = 0;
    List<RecommendedGear> floorGears;
};

struct DistrictRecommendedGear {
    int district = 0;
    List<TowerRecommendedGear> towerGears;
};

struct SlotMachineProbabilitySet {
    std::vector<SlotReelDistribution> distributions;
};

// Loaded as it is from the catalogue's win-set table.
struct SlotMachineWinSet {
    int reelA = 0;
    int reelB = 0;
    int reelC = 0;
    int winAmount = 0;
    CurrencyType currencyType = CurrencyType::Cash;
    std::string localisationKey;
    static void describe(eng::TypeBuilder<SlotMachineWinSet>& b);
};

struct GiftItem {
    std::string swrveID;
    GiftCategory category = GiftCategory::Cash;
    std::string specificID;
    int amount = 0;
    std::string icon;

    // "Perk" keeps the specific id, "Gold" and "Cash" the amount; any other text is a cash gift
    // of 0 with no specific id. Exact, case-sensitive.
    void SetCategory(std::string_view categoryText, std::string_view specificId, int giftAmount);
};

// A query of the reverse lookup, not catalogue content.
struct TestConsumable {
    ConsumedEffect effect = ConsumedEffect::Ammo;
    std::string weaponName;
    ConsumableType inner;  // lifetimeFloors and modifierValue are the query's
};

// A shop offer of several items for one price. The constructor resolves ContentSwrveIds against
// the catalogue being built into positions in its lists (value_pack.cpp), so those lists must
// be complete and keep their order afterwards.
struct ValuePack {
    static constexpr int ErrorFallbackPrice = 999999;

    ValuePack() = default;
    ValuePack(const CustomisationMgr& catalogue, std::string nameLocalisationKey,
              std::string descriptionLocalisationKey, std::string iconReference, CurrencyType currencyType,
              std::string price, int starPrice, bool canBuyMoreThanOnce, std::vector<std::string> contentSwrveIds,
              int goldContent, int cashContent, std::string swrveID, std::string bottomSprite,
              std::string bottomDescription, std::string titleSprite, std::string titleDescription);

    // Price as a plain number: blanks at the ends, a leading sign, "." and an exponent; no
    // grouping and no currency sign. ErrorFallbackPrice when it does not read.
    float PriceFloat() const { return ReadPriceFloat(Price); }
    // Price as a currency amount: blanks at the ends, a leading or trailing sign or parentheses,
    // "." for the fraction, "," grouping and the sign "¤"; no exponent. ErrorFallbackPrice when
    // it does not read.
    double PriceDecimal() const { return ReadPriceDecimal(Price); }
    // Vests, tattoos, weapon entries, attachments and patterns.
    int ItemCount() const;

    // Any bytes may reach these; neither throws.
    static float ReadPriceFloat(std::string_view text);
    static double ReadPriceDecimal(std::string_view text);

    std::string NameLocalisationKey;
    std::string DescriptionLocalisationKey;
    std::string IconReference;
    CurrencyType currencyType = CurrencyType::Cash;
    std::string Price;
    bool CanBuyMoreThanOnce = false;
    std::vector<std::string> ContentSwrveIds;
    int GoldContent = 0;
    int CashContent = 0;
    int StarPrice = 0;
    std::string SwrveID;
    std::string BottomSprite;
    std::string BottomDescription;
    std::string TitleSprite;
    std::string TitleDescription;
    std::vector<int> vestIndices;
    std::vector<int> tattooIndices;
    std::vector<int> weaponIndices;
    std::vector<int> weaponUpgradeIndices;
    std::vector<int> attachmentIndices;
    std::vector<int> patternIndices;
};

}  // namespace qs::catalogue
