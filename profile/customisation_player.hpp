#pragma once
// The player profile: everything the player owns and has achieved. One component on the scene
// object "CustomisationPlayerState", kept across scene loads, one per engine; a duplicate that a
// later scene brings destroys itself. Every subsystem reaches it through GetPersistentInstance.
//
// The profile marks itself changed on every change of saved state and writes itself only at its
// save points (application paused or resumed, quit, each scene load, its destruction, ForceSave
// and a few direct calls), enciphered under "CustomisationState". Nothing saves on a timer.
//
// Its operations are spread over files by topic: its life cycle, save points, character
// managers and endless records (customisation_player.cpp), the save text (save_format.cpp),
// currencies, experience and dojo skills (currencies.cpp), earnings (earnings.cpp), purchases
// (purchases.cpp), weapons (weapons.cpp), gear and dressing (gear.cpp), what perks multiply
// (multipliers.cpp), the perk loadout and life cycle (perk_loadout.cpp) and the upgrade records
// it names as nested types (upgrades.hpp).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/fwd.hpp"
#include "assets/fwd.hpp"
#include "catalogue/fwd.hpp"
#include "catalogue/records.hpp"
#include "combat/fwd.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"
#include "engine/time/wall_clock.hpp"
#include "engine/world/world.hpp"
#include "levels/level_types.hpp"
#include "profile/endless_records.hpp"
#include "profile/equipment.hpp"
#include "profile/fwd.hpp"
#include "profile/gear_type.hpp"
#include "profile/owned_items.hpp"
#include "profile/progress_records.hpp"
#include "profile/upgrades.hpp"
#include "shops/frontend_discount_container.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class CustomisationPlayer : public eng::Behaviour {
public:
    // Nested record types.
    using MultiplierToWhat = profile::MultiplierToWhat;
    using ModifierToWhat = profile::ModifierToWhat;
    using IUpgrade = profile::IUpgrade;
    using UpgradeBase = profile::UpgradeBase;
    using BaseUpgrade = profile::BaseUpgrade;
    using MultiplierUpgrade = profile::MultiplierUpgrade;
    using ModifierUpgrade = profile::ModifierUpgrade;
    using TriggerableUpgrade = profile::TriggerableUpgrade;
    using WeaponCooldownUpgrade = profile::WeaponCooldownUpgrade;
    using AmmoBox = profile::AmmoBox;
    using HealthUpgrade = profile::HealthUpgrade;
    using ShieldRefillUpgrade = profile::ShieldRefillUpgrade;
    using StaminaUpgrade = profile::StaminaUpgrade;
    using WeaponChangeUpgrade = profile::WeaponChangeUpgrade;
    using Upgrade = profile::Upgrade;
    using TemporaryUpgrade = profile::TemporaryUpgrade;
    using CountdownUpgrade = profile::CountdownUpgrade;
    using TimeBasedUpgrade = profile::TimeBasedUpgrade;
    using IsTheUpgrade = profile::IsTheUpgrade;
    using OwnedGearItem = profile::OwnedGearItem;
    using OwnedTattooItem = profile::OwnedTattooItem;
    using OwnedWeapon = profile::OwnedWeapon;
    using OwnedWeaponLevel = profile::OwnedWeaponLevel;
    using OwnedWeaponAttachment = profile::OwnedWeaponAttachment;
    using WeaponCooldown = profile::WeaponCooldown;
    using EquippedWeapon = profile::EquippedWeapon;
    using EquippedThing = profile::EquippedThing;
    using CharacterDataEquipmentSet = profile::CharacterDataEquipmentSet;
    using CharacterDataEquipmentSetContainer = profile::CharacterDataEquipmentSetContainer;
    using PlayerXPState = profile::PlayerXPState;
    using DojoSkills = profile::DojoSkills;
    using EndlessSaveData = profile::EndlessSaveData;
    using ReimbursementSaveData = profile::ReimbursementSaveData;
    using ConsumedEffect = catalogue::ConsumedEffect;
    using ConsumableType = catalogue::ConsumableType;

    enum class RateMyAppStatus : int { NeverAsked = 0, RemindLater = 1, HasReviewed = 2 };

    static constexpr std::string_view ObjectName = "CustomisationPlayerState";
    static constexpr std::string_view CustomisationPlayerPrefKey = "CustomisationState";
    static constexpr std::string_view EncryptedPrefix = "Encrypted|";
    static constexpr std::string_view AnyWeaponKey = "ANY";
    static constexpr std::string_view DefaultVestMeshName = "heavyHero_vest_01-00";
    static constexpr int maxFloorUsesStacked = 10;
    static constexpr int c_ammoChangeVersion = 7;
    static constexpr int c_equippedItemChangeVersion = 8;
    static constexpr int c_weaponCustomisationVersion = 9;
    static constexpr int c_weaponAttachmentVersion = 10;
    static constexpr int c_equippedItemDataNarrowVersion = 12;
    static constexpr int c_currentHighestVersion = 13;
    // The cipher's pass phrase, a build setting.
    static std::string_view c_superSecretKey();

    // ---- Fields ------------------------------------------------------------------------------
    // Currencies and progress.
    int currentCoins = 0;
    int currentGold = 0;
    std::shared_ptr<PlayerXPState> playerXPState;
    std::shared_ptr<DojoSkills> dojoSkills;
    RateMyAppStatus playerAppRateState = RateMyAppStatus::NeverAsked;
    bool hasCompletedFirstTwentyMinutes = false;
    bool hasUsedVendingMachines = false;

    // Equipment.
    std::shared_ptr<CharacterDataEquipmentSetContainer> equipmentSetContainer;

    // Upgrades.
    std::vector<std::shared_ptr<IUpgrade>> permanentUpgrades;
    std::vector<std::shared_ptr<TemporaryUpgrade>> temporaryUpgrades;
    std::vector<std::shared_ptr<TimeBasedUpgrade>> timeBasedUpgrades;
    std::vector<std::shared_ptr<Upgrade>> temporaryUpgradeLoadout;
    std::vector<std::string> foundUpgrades;
    bool upgradesUpdated = true;

    // Records.
    std::shared_ptr<EndlessSaveData> endlessSaveData;
    std::shared_ptr<ReimbursementSaveData> reimbursementSaveData;
    std::map<int, bool> valuePacksBought;
    std::shared_ptr<FrontendPerkDiscountContainer> perkDiscountContainer;
    std::shared_ptr<FrontendDiscountContainer> boostDiscountContainer;

    // Per-level flags.
    bool isLevelHealthLocked = false;
    bool weaponUsedLastLevel = false;
    bool weaponPurchasedSinceLastLevel = false;
    bool upgradePurchasedSinceLastLevel = false;
    int m_WeaponUsesThisLevel = 0;

    // Links.
    eng::Ref<CustomisationMgr> customisationMgr;
    eng::AssetRef<CharacterNameContainer> characterNames;  // designer-set

    // State.
    bool isSaveDirty = false;
    bool oneTimeInit = false;
    bool IsLoaded = false;
    bool isCharacterModelDirty = false;
    bool isCharacterRegeneratedGearDirty = false;

    // Every record pointer above but the experience state, which creation makes, starts on a
    // default record.
    CustomisationPlayer();

    // ---- Finding the profile -----------------------------------------------------------------
    // The profile on the scene object "CustomisationPlayerState", or null. Cheap enough for
    // every frame: the found profile is kept per engine and searched for again only once it is
    // gone or inactive.
    static CustomisationPlayer* GetPersistentInstance();
    // Lets the next profile component created take the role, as the first one of a run does.
    // For harnesses that read many stored profiles on one engine, once the last profile is gone;
    // the game never calls it, so a profile a later scene brings still destroys itself.
    static void ForgetOnlyOne();

    // ---- Lifecycle ---------------------------------------------------------------------------
    void on_create() override;
    void on_destroy() override;
    void on_update() override;
    void on_pause(bool paused) override;
    void on_quit() override;

    // Writes the profile when it is marked changed.
    void Save();
    void ForceSave() { Save(); }
    // Starts the repeating "ResolveTattooUpgrades" timer: first after 3 s, then every 1 s of
    // scaled time.
    void Init();
    void BuildCharacterManagers();
    void LoadSavedCustomCharacter();

    // ---- Endless records ---------------------------------------------------------------------
    int EndlessHighestLevel() const { return endlessSaveData->HighestWaveReached; }
    void SetEndlessHighestLevel(int value);
    int LastHighestWaveReached() const { return endlessSaveData->LastHighestWaveReached; }
    eng::DateTime TimeHighestWaveReached() const { return endlessSaveData->TimeHighestWaveReached; }
    int SessionsSinceHighestWaveReached() const { return endlessSaveData->SessionsSinceHighestWaveReached; }
    eng::DateTime TimeLastEndlessPerkBought() const { return endlessSaveData->TimeLastEndlessPerkBought; }
    int SessionsSinceLastEndlessPerkBought() const { return endlessSaveData->SessionsSinceLastEndlessPerkBought; }
    eng::DateTime LastEndlessPlayTime() const { return endlessSaveData->LastEndlessPlayTime; }
    int HighestEndlessRank() const { return endlessSaveData->HighestRank; }
    void SetHighestEndlessRank(int value);
    int WeeklyEndlessHighestWaveReached() const { return endlessSaveData->WeeklyHighestWaveReached; }
    int WeeklyEndlessHighestEnemiesKilled() const { return endlessSaveData->WeeklyHighestEnemiesKilled; }
    int WeeklyEndlessPerksUsed() const { return endlessSaveData->WeeklyPerksUsed; }
    eng::DateTime WeeklyEndlessLastSubmitTime() const { return endlessSaveData->WeeklySubmitTimestamp; }
    void RegisterWeeklyEndlessData(int waveReached, int enemiesKilled, int perksUsed);
    bool IsWeeklyEndlessDataValid() const { return endlessSaveData->IsWeeklyDataStillValid(); }

    // ---- Refunds and value packs -------------------------------------------------------------
    int ReimbursementOutstandingCoins() const { return reimbursementSaveData->CoinsOutstanding; }
    int ReimbursementOutstandingGold() const { return reimbursementSaveData->GoldOutstanding; }
    void DoReimbursement();
    // Does not mark the profile changed: the buyer's currency change does.
    void SetValuePackBought(int index, bool bought) { valuePacksBought[index] = bought; }
    bool GetValuePackBought(int index) const;

    // ---- Equipment views (the current game mode's set) ---------------------------------------
    CharacterDataEquipmentSet& GetAuthoritativeEquipmentSet() {
        return equipmentSetContainer->GetAuthoritativeEquipmentSet();
    }
    CharacterDataEquipmentSet& GetCurrentModeEquipmentSet() {
        return equipmentSetContainer->GetCurrentModeEquipmentSet();
    }
    std::vector<std::shared_ptr<OwnedWeapon>>& ownedWeapons() { return GetCurrentModeEquipmentSet().ownedWeapons; }
    EquippedWeapon& equippedWeapon() { return *GetCurrentModeEquipmentSet().equippedWeapon; }
    std::vector<std::shared_ptr<WeaponCooldown>>& weaponCooldowns() {
        return GetCurrentModeEquipmentSet().weaponCooldowns;
    }
    std::vector<std::shared_ptr<OwnedGearItem>>& ownedClothing() { return GetCurrentModeEquipmentSet().ownedClothing; }
    std::vector<std::shared_ptr<OwnedGearItem>>& ownedAccessories() {
        return GetCurrentModeEquipmentSet().ownedAccessories;
    }
    std::vector<std::shared_ptr<OwnedTattooItem>>& ownedTattoos() { return GetCurrentModeEquipmentSet().ownedTattoos; }
    std::vector<std::shared_ptr<EquippedThing>>& equippedClothing() {
        return GetCurrentModeEquipmentSet().equippedClothing;
    }
    std::vector<std::shared_ptr<EquippedThing>>& equippedAccessories() {
        return GetCurrentModeEquipmentSet().equippedAccessories;
    }
    std::vector<std::shared_ptr<EquippedThing>>& equippedTattoos() {
        return GetCurrentModeEquipmentSet().equippedTattoos;
    }
    std::vector<std::shared_ptr<OwnedTattooItem>>& GetAllOwnedTattoos() { return ownedTattoos(); }

    bool IsEquippedWeaponOnCooldown();
    std::shared_ptr<WeaponCooldown> EquippedWeaponCooldown() { return equippedWeapon().weaponCooldown; }
    float EquippedWeaponCooldownLeft();

    bool HasCompletedFirstTwentyMinutes() const { return hasCompletedFirstTwentyMinutes; }
    // Debug: records the first floors as completed.
    void CompleteFirstTwentyMinutes();

    // ---- Save text (save_format.cpp) ---------------------------------------------------------
    // Where an unreadable stored value is kept before anything can overwrite it.
    static constexpr std::string_view UnreadableBackupKey = "CustomisationState.unreadable";

    // The plain version 13 text of the saved set and the profile's records.
    std::string BuildSaveString();
    // Reads the stored value. Nothing stored gives the default profile; versions 11 and 12 are
    // upgraded, older ones cleared; a value that does not decipher or names no known version is
    // kept under UnreadableBackupKey and the default profile loaded.
    void Load();
    void Load_V13(std::string_view loadStr);
    void Load_V12(std::string_view loadStr);
    void Load_V11(std::string_view loadStr) { Load_V12(loadStr); }
    void Load_V10(std::string_view) { ClearAll(); }
    void Load_V9(std::string_view) { ClearAll(); }
    void Load_V8(std::string_view) { ClearAll(); }
    void Load_V7(std::string_view) { ClearAll(); }
    void Load_V6(std::string_view) { ClearAll(); }
    void Load_V5(std::string_view) { ClearAll(); }
    void Load_V4(std::string_view) { ClearAll(); }
    void Load_V2(std::string_view) { ClearAll(); }
    void Load_V1(std::string_view) { ClearAll(); }
    // The catalogue's default clothing, accessory and tattoo, owned and worn.
    void LoadAndEquipDefaultCustomisationSet();

    // Resets the profile, writes it and reads it back.
    void ClearAll();
    void ClearMoney();
    void ClearWeapons();
    void ClearClothes();
    void ClearAccessories();
    void ClearTattoos();
    void ClearBuffs();
    void ClearXP();
    void ClearDojo();
    void ClearFirstTwentyMinutes();
    void ClearEndlessProgress();
    // Profiles of version 6 and below held ammunition as AmmoBox perks: they become uses.
    void DoAmmoChangeVersionChangeOver();

    // index "=" flag per value pack in index order, joined by ";" (2=True;5=False).
    std::string GetValuePacksBoughtSaveString() const;
    // Adds the pairs of such a text; a pair that does not read is dropped, a repeated index
    // takes the later flag.
    void SetValuePacksBought(std::string_view saveString);

    // ---- Weapons (weapons.cpp) ---------------------------------------------------------------
    // Levels are addressed by the weapon's tag and an index: 0 the base weapon, n its n-th upgrade.
    using WeaponStats = catalogue::WeaponStats;
    using AttachmentList = std::vector<std::shared_ptr<OwnedWeaponAttachment>>;

    // Tags compared ignoring case.
    bool IsWeaponOwned(std::string_view tag);
    bool IsWeaponUpgradeOwned(std::string_view tag, int level);
    OwnedWeaponLevel* FindWeaponLevel(std::string_view tag, int levelIndex);
    // Starts with a full clip.
    bool AcceptWeaponLevel(std::string_view tag, int newLevel, std::string_view defaultPatternTag,
                           bool applyToAuthoritative);
    // False when the level is owned already; otherwise added, given its pattern, equipped and saved.
    bool AcceptWeaponLevel(std::string_view tag, int newLevel, std::string_view defaultPatternTag, int initalUses,
                           bool applyToAuthoritative);
    int GetInitialAmmo(std::string_view tag, int newLevel);

    bool AcceptWeaponPattern(std::string_view tag, int level, std::string_view patternTag);
    bool EquipWeaponPattern(std::string_view tag, int level, std::string_view patternTag);
    bool IsWeaponPatternEquipped(std::string_view tag, int level, std::string_view patternTag);
    bool IsWeaponPatternOwned(std::string_view tag, int level, std::string_view patternTag);
    std::string GetEquippedWeaponPattern(std::string_view weaponName, int level);
    bool AcceptWeaponAttachment(std::string_view tag, int level, std::string_view attachmentTag);
    // Every owned attachment counts as equipped.
    bool EquipWeaponAttachment(std::string_view tag, int level, std::string_view attachmentTag);
    bool IsWeaponAttachmentOwned(std::string_view tag, int level, std::string_view attachmentTag);
    bool IsWeaponAttachmentEquipped(std::string_view tag, int level, std::string_view attachmentTag);
    // -1 when the level is not owned.
    int GetWeaponAttachmentsOwnedCount(std::string_view tag, int level);
    // The level's live list; an empty one when the level is not owned.
    AttachmentList& GetOwnedAttachments(std::string_view tag, int level);
    AttachmentList& GetEquippedWeaponAttachments(std::string_view weaponName, int level) {
        return GetOwnedAttachments(weaponName, level);
    }

    WeaponStats GetWeaponStats(std::string_view tag, int level);
    // With the ammunition pool on the clip; zeros (and the cooldown modifier) with no weapon type.
    WeaponStats GetEquippedWeaponStats();
    WeaponStats GetEquippedWeaponBaseStats();
    int GetWeaponDamage(std::string_view tag, int level);
    int GetTargetCount(std::string_view tag, int level);
    int GetCooldownAmount(std::string_view tag, int level);
    // Minus the last WeaponReload modifier of the worn tattoo's perks; 0 with none.
    int GetWeaponCooldownModifier();

    int GetWeaponUses(std::string_view weaponType, int level);
    void DecrementWeaponUses(std::string_view weaponType, int level);
    // Adds bought shots to a level of an owned weapon ("ANY": the equipped one), capped at the
    // clip; extraAmmo 0 or less makes the level unlimited. False when the level is not owned or
    // is unlimited already.
    bool ApplyBoughtAmmo(std::string_view weaponName, int level, int extraAmmo, int maxAmmoClip);
    bool AcceptWeaponAmmo(std::string_view weaponName, int level, int extraAmmo, int maxAmmoClip) {
        return ApplyBoughtAmmo(weaponName, level, extraAmmo, maxAmmoClip);
    }
    // Caps every level's ammunition at its clip.
    void SanityCheckAmmo();
    bool HasEquippedWeaponAmmo();
    // Unlimited reads as 2147483647.
    int GetEquippedWeaponAmmo();
    bool CanEquippedWeaponBeUsed() const { return true; }
    int GetEquippedWeaponCooldownReduction();
    void UseEquippedWeapon();
    void ResetWeaponUses() { m_WeaponUsesThisLevel = 0; }

    bool EquipWeapon(std::string_view uniqueTag, int level);
    bool HasEquippedWeapon() { return !equippedWeapon().weaponTag.empty(); }
    const std::string& GetEquippedWeaponTag() { return equippedWeapon().weaponTag; }
    int GetEquippedWeaponLevel() { return equippedWeapon().level; }
    std::shared_ptr<catalogue::WeaponType> GetEquippedWeaponResource() { return equippedWeapon().weaponType; }
    bool IsWeaponEquipped(std::string_view tag) { return equippedWeapon().weaponTag == tag; }
    bool IsWeaponEquipped(std::string_view tag, int level) {
        return equippedWeapon().weaponTag == tag && equippedWeapon().level == level;
    }
    // "" or 0 with no weapon type.
    std::string GetEquippedInGameWeaponName();
    std::string GetEquippedFrontendWeaponName();
    int GetEquippedInGameWeaponCount();
    std::string GetEquippedWeaponLocalisationKey();
    std::string GetEquippedWeaponPurchseAudio(bool isAmmo);
    // The designer's level number; 1 with no weapon type or an index out of range.
    int GetEquippedWeaponConfigLevel();
    std::vector<std::string> GetEquippedWeaponEffectsTableNames();
    void ConfigureInGameWeapon();

    std::shared_ptr<WeaponCooldown> FindWeaponCooldown(std::string_view weaponTag, int level);
    bool DoesWeaponCooldownExist(std::string_view weaponTag, int level) {
        return FindWeaponCooldown(weaponTag, level) != nullptr;
    }
    // Appends without looking for an existing record.
    std::shared_ptr<WeaponCooldown> AddWeaponCooldown(std::string_view weaponTag, int level);
    std::shared_ptr<WeaponCooldown> GetOrAddWeaponCooldown(std::string_view weaponTag, int level);
    bool IsWeaponOnCooldown(std::string_view weaponTag, int level);
    void SetWeaponCooldown(std::string_view weaponTag, int level, int fromNow);
    void ResetWeaponCooldown(std::string_view weaponTag, int level) { SetWeaponCooldown(weaponTag, level, 0); }
    void ResetEquippedWeaponCoolDown();
    void ReduceCooldownOnAllWeapons();

    // ---- Gear (gear.cpp) ---------------------------------------------------------------------
    // The element category read from a model name: of two "_" pieces the first, of three the
    // second, otherwise "".
    static std::string GetCategory(std::string_view objName);
    bool EquipGear(std::string_view uniqueTag, GearType gearType, std::string_view bodySlot);
    // Clothing or an accessory: owned with `durability` charges and worn on the body slot.
    // False when owned already, and always for tattoos.
    bool AcceptBoughtGear(std::string_view uniqueTag, GearType gearType, std::string_view bodySlot, int durability,
                          int shieldProtection);
    // The catalogue's default item of the type, owned and worn; nothing without one.
    void EquipDefaultGearItem(GearType gearType);
    bool IsGearOwned(std::string_view uniqueTag, GearType gearType);
    bool IsGearEquipped(std::string_view uniqueTag, GearType gearType);
    std::vector<std::string> GetEquippedGearTags(GearType gearType);
    std::vector<std::string> GetEquippedGearTags();
    std::shared_ptr<OwnedTattooItem> GetEquippedTattoo();
    int GetRemainingSlotsOnTattoo(std::string_view tattooID);
    int GetRemainingSlotsOnEquippedTattoo();
    std::shared_ptr<TimeBasedUpgrade> GetUpgradeOnEquippedTattooAtIndex(int index);

    int GetNumWornClothes() { return int(equippedClothing().size()); }
    int GetNumOwnedClothes() { return int(ownedClothing().size()); }
    int GetNumWornAccessories() { return int(equippedAccessories().size()); }
    int GetNumOwnedAccessories() { return int(ownedAccessories().size()); }
    int GetNumActiveTattoos() { return int(equippedTattoos().size()); }
    int GetNumOwnedTattoos() { return int(ownedTattoos().size()); }
    // "" out of range.
    std::string GetWornClothes(int index);
    std::string GetWornAccessory(int index);
    std::string GetActiveTattoo(int index);

    int GetEquippedVestDurability();
    int GetEquippedVestHealthCap();
    int GetSpecificVestDurability(std::string_view vestTag);
    void UpdateDurability(std::string_view clothesTag, int newDurability);
    bool IsArmourOwned();
    void ConsumeLevelUsageCharges() { RegisterVestUse(); }
    void RegisterVestUse();
    void RefreshCharacterGear();
    void RegenerateGear();

    void SetLevelHealthLock() {
        isLevelHealthLocked = true;
        isSaveDirty = true;
    }
    void ClearLevelHealthLock() {
        isLevelHealthLocked = false;
        isSaveDirty = true;
    }
    bool IsLevelHealthLocked() const { return isLevelHealthLocked; }

    void FillPlayerInitializationData(PlayerInitializationData& data);
    void FillPlayerInitializationData(PlayerInitializationData& data, const DefaultPlayerConfiguration& defConfig);
    void DoSpecificPlayerSetup();
    void RegisterEndlessPlay();

    void TriggerModeSwitch();
    void BuildCurrentEquipmentSet();
    std::string GetFrontendCharacterName() const;
    std::string GetInGameCharacterName() const;
    void AssembleCharacter();
    void ReassembleCharacter() {
        UnloadCharacter();
        AssembleCharacter();
    }
    void UnloadCharacter();
    static void UnloadCharacterEquippedGears(std::string_view character);
    static void UnloadCharacterEquippedGears(std::string_view character, std::string_view forCategory);
    void ConfigCharacterDatabase(std::string_view character, std::string_view gearTag, GearType gearType);
    void ConfigCharacterEquippedGears(std::string_view characterName);
    static void LoadCharacterEquippedGearFor(std::string_view characterName);
    void AssembleFrontendCharacter();
    void UpdateFrontendCharacterDatabase(std::string_view gearTag, GearType gearType);
    eng::Ref<CustomCharacterAssembler> frontendCharacter;

    // ---- Purchases (purchases.cpp) -----------------------------------------------------------
    // False when the list holds exactly that tag already.
    bool AcceptBoughtThing(std::vector<std::shared_ptr<OwnedGearItem>>& ownedThings, std::string_view uniqueTag,
                           int charges, int shieldProtection);
    // One item per body slot: replaces the slot's item or adds the slot.
    static void SetItemEquipped(std::vector<std::shared_ptr<EquippedThing>>& equippedThings, std::string_view uniqueTag,
                                std::string_view bodySlot);
    // Tags compared ignoring letter case.
    template <class Item>
    static bool IsThingOwned(const std::vector<std::shared_ptr<Item>>& ownedThings, std::string_view uniqueTag);
    // A new tattoo with that many slots, its default perks (catalogue tags) in the first slots,
    // worn on the body slot. False when owned already.
    bool AcceptBoughtTattoo(std::string_view bodySlot, std::string_view uniqueTag, int slots,
                            const std::vector<std::string>& defaultPerks);
    // Puts the consumable's perk into a slot of an owned tattoo (current set).
    bool AcceptBoughtTattooConsumable(ConsumedEffect groupEffect, const ConsumableType* consumable, int targetSlot,
                                      std::string_view targetTattoo);

    // ---- Upgrades ----------------------------------------------------------------------------
    std::shared_ptr<BaseUpgrade> Translate(ConsumedEffect groupEffect, const ConsumableType* originalType) const {
        return profile::Translate(groupEffect, originalType);
    }
    ConsumedEffect TranslateGroupFromEffect(const IUpgrade* upgrade) const {
        return profile::TranslateGroupFromEffect(upgrade);
    }
    float GetUpgradeModifier(ConsumedEffect groupEffect, const ConsumableType* originalType) const {
        return profile::GetUpgradeModifier(groupEffect, originalType);
    }

    // ---- Purchases (purchases.cpp, earnings in earnings.cpp) ---------------------------------
    // Stars: the campaign's star total is compared, nothing is spent. Coins or gold: paid when
    // there is enough, and the profile is marked changed (some payers accept nothing after).
    bool AttemptPurchase(int price, bool isCoins, bool isStars);
    bool CanItemBeBought(ConsumedEffect groupEffect, const ConsumableType* consumable);
    bool AcceptBoughtConsumable(ConsumedEffect groupEffect, const ConsumableType* consumable);
    bool EnsurePermanentUpgradeNotOwned(const IUpgrade* testUpgrade) const;
    bool IsUpgradeEquipped(ConsumedEffect groupEffect, const ConsumableType* consumable, bool permanent) const;
    bool AcceptDailyGift(int whichGift);
    bool AcceptFoundConsumable(const ConsumableType* foundType);
    bool HasFoundUpgrade(const ConsumableType* consumable) const;
    static void SendRedeemConsumableAnalytics(const ConsumableType* foundType);
    void AddCoinEarned(int amount);
    void AddGoldEarned(int amount);
    std::vector<std::shared_ptr<IUpgrade>>& GetPermanentBuffs() { return permanentUpgrades; }
    std::vector<std::shared_ptr<TemporaryUpgrade>>& GetTemporaryBuffs() { return temporaryUpgrades; }
    std::vector<std::shared_ptr<TimeBasedUpgrade>>& GetTimeBasedBuffs() { return timeBasedUpgrades; }
    std::vector<std::shared_ptr<Upgrade>>& GetTemporaryBuffsLoadout() { return temporaryUpgradeLoadout; }

    // ---- Figure queries (multipliers.cpp) ----------------------------------------------------
    float GetStatsMultiplier(MultiplierToWhat multipliedStat) const;
    float GetHealthMultiplier() const;
    float GetPunchPowerMultiplier() const;
    float GetKickPowerMultiplier() const;
    float GetEnemyStrengthModifier() const;
    float GetCashBagDropRateMultiplier() const;
    float GetCashBagContentsMultiplier() const;
    float GetVendingPricesDiscount() const;
    float GetDurabilityMultiplier();
    float GetTattooCashMultiplier() const;
    float GetComboScoreMultiplier() const { return 1; }
    float GetStarRequirementMultiplier() const { return 1; }
    float GetMultiplierModifier() const;
    int GetWeaponTargetCountModifier() const;
    int GetDisplayWeaponTargetCountModifier() const;
    int GetEndlessStartModifier() const;
    int GetRevivePriceModifier() const;
    float GetCashEndModifier();
    int GetExtraTimeModifier() const;
    int GetAmmoPoolModifier();
    void UseExtraTimeModifier();
    bool HasTemporaryUpgrade(ConsumedEffect groupEffect, const ConsumableType* originalType) const;
    bool HasTattooBuff(std::string& iconName) const;
    bool HasTotalCashBuff(std::string& iconName) const;
    static bool IsValidMultiplier(float possible) { return possible != 1 && possible > 0; }
    bool HasTriggerableInvincibility() const;
    void TriggerInvincibility();
    bool IsPlayerInvincible() const;
    int GetInvincibilityTimeRemaining() const;
    float GetEquippedItemsDefenseMultiplier();
    float GetDojoSkillsAttackMultiplier() const;
    float GetDojoSkillsDefenseMultiplier() const;
    bool ShouldBuffViewUpdate() const { return upgradesUpdated; }
    void BuffViewUpdated() { upgradesUpdated = false; }
    std::shared_ptr<FrontendPerkDiscountContainer> GetPerkDiscountContainer() { return perkDiscountContainer; }
    std::shared_ptr<FrontendDiscountContainer> GetDiscountContainer() { return boostDiscountContainer; }

    // ---- Perk life cycle (perk_loadout.cpp) --------------------------------------------------
    void DoPerksLoadout(LevelType levelType);
    void ResolveTemporaryUpgrades();
    void RemoveExpiredWaveBasedUpgrades();
    void ResolveEndlessUpgrade(ConsumedEffect groupEffect, const ConsumableType* type);
    // Drops the running invincibility countdowns; the level manager calls it when a level ends.
    void SanityCheckTemporaryUpgrades();
    static bool IsUpgradeUsedUp(const TemporaryUpgrade* rhs);
    // Runs the loadout's countdowns down by the frame's scaled step.
    void ReduceAllCountdownUpgrades();
    // Empties tattoo slots whose perk has expired.
    void ResolveTattooUpgrades();
    std::vector<std::shared_ptr<Upgrade>> GetEquippedTattooBuffs();
    void AwardingFloorBonuses(float& xpMultiplier, float& cashMultiplier);
    static void ApplyMultiplier(const IUpgrade* upgrade, float& xpMultiplier, float& cashMultiplier);
    WeaponStats GetOwnedWeaponStats(const OwnedWeaponLevel& weapon);
    void RemoveTemporaryUpgrade(const TemporaryUpgrade* upgrade);
    void RemoveFoundUpgrade(std::string_view upgrade);

    // ---- Currencies, experience, dojo and progress flags (currencies.cpp) ---------------------
    // Sums saturate at the 32-bit limits; balances may go below 0.
    int GetCurrentCoins() const { return currentCoins; }
    int GetCurrentGold() const { return currentGold; }
    void AddCoin(int coin);
    void AddGold(int gold);
    // Real-money currency: saved at once, counted and reported as a purchase.
    void AddCoinBought(int coin, float localCost, std::string_view coinID);
    void AddGoldBought(int gold, float localCost, std::string_view goldID);
    void AddTicketBought(int, float, std::string_view) {}

    void AddXP(int xp);
    void ApplyXPPurchaseBonus(float purchaseXPBonus);
    int GetCurrentLevel();
    float GetPropToNextLevel();
    bool GetWouldLevelUp(int addedXP);
    // Read once: true after a level-up, then false until the next.
    bool GetHasJustLeveled();
    void ResetHasJustLeveled();

    using SkillType = catalogue::DojoSkillData::SkillType;
    bool GetCurrentSkill(int& skillLevel, int& skillPart, SkillType skillType) const;
    void GetCurrentSwrveIDs(std::string& attackSwrveID, std::string& defenseSwrveID) const;
    void UpgradeDojoSkill(SkillType skillType, std::string& swrveID);
    int GetDojoSkillsAttackDisplayValue() const;
    int GetDojoSkillsDefenseDisplayValue() const;
    float GetDojoSkillsDisplayAttackMultiplier() const;
    float GetDojoSkillsDisplayDefenseMultiplier() const;
    float GetDojoSkillsNextAttackMultiplier() const;
    float GetDojoSkillsNextDefenseMultiplier() const;
    float GetDojoSkillsMaxAttackMultiplier() const;
    float GetDojoSkillsMaxDefenseMultiplier() const;

    bool GetHasUsedVendingMachines() const { return hasUsedVendingMachines; }
    void SetHasUsedVendingMachines(bool state);
    RateMyAppStatus GetPlayerAppRateState() const { return playerAppRateState; }
    void SetPlayerAppRateState(RateMyAppStatus state);
    void SetHasMadeWeaponPurchase() { weaponPurchasedSinceLastLevel = true; }
    void SetHasMadeUpgradePurchase() { upgradePurchasedSinceLastLevel = true; }
    bool HasMadeWeaponPurchase() const { return weaponPurchasedSinceLastLevel; }
    bool HasMadeUpgradePurchase() const { return upgradePurchasedSinceLastLevel; }
    bool WasWeaponUsed() const { return weaponUsedLastLevel; }
    void OnIGMFloorCompleteFinished();
    // Always sets the flag (the only caller passes true).
    void SetHasCompletedFirstTwentyMinutes(bool completed);
    // Debug: the current mode's stamina down to one point.
    void DownToLastStamina();

    static void describe(eng::TypeBuilder<CustomisationPlayer>& b);

private:
    void NotifyChallengeMode(int coinEarned);

    void SceneLoaded();
    void Subscribe(bool on);

    // The save text's walk and the steps around it (save_format.cpp).
    void LoadUnreadable(std::string_view stored, std::string_view why);
    void ReadRecords(std::string_view text, bool current);
    void PostLoadSteps(bool current);
    void EmptySavedSetForLoad(bool current);
    const CustomisationMgr* Catalogue();

    int versionRead_ = -1;     // the version the last walk found
    bool clearing_ = false;    // inside ClearAll: its reload must not clear again
    size_t lastSaveSize_ = 0;  // the last save text's size, which the next is reserved from

    bool duplicate_ = false;  // a later copy that is on its way out
    int scene_loaded_id_ = 0;
    eng::Event<>::Handler sanity_handler_;
    std::vector<Upgrade*> finished_;  // per-frame scratch; keeps its capacity
    AttachmentList noAttachments_;    // what GetOwnedAttachments gives for a level not owned

    // The worn tattoo, found without building a list: the first non-empty worn tag, then the
    // first owned tattoo with exactly that tag.
    OwnedTattooItem* WornTattoo();
    bool RedeemFoundUpgrade(const ConsumableType* consumable);
    void SubscribeRefresh(bool on);
};

template <class Item>
bool CustomisationPlayer::IsThingOwned(const std::vector<std::shared_ptr<Item>>& ownedThings,
                                       std::string_view uniqueTag) {
    auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; };
    for (const auto& thing : ownedThings) {
        if (!thing || thing->uniqueTag.size() != uniqueTag.size()) continue;
        bool same = true;
        for (size_t i = 0; i < uniqueTag.size() && same; ++i) same = upper(thing->uniqueTag[i]) == upper(uniqueTag[i]);
        if (same) return true;
    }
    return false;
}

}  // namespace qs
