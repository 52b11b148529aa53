#pragma once
// The player profile: everything the player owns and has achieved. One component on the scene
// object "CustomisationPlayerState", kept across scene loads, one per engine; a duplicate that a
// later scene brings destroys itself. Every subsystem reaches it through GetPersistentInstance.
//
// The profile marks itself changed on every change of saved state and writes itself only at its
// save points (application paused or resumed, quit, each scene load, its destruction, ForceSave
// and a few direct calls), enciphered under "CustomisationState". Nothing saves on a timer.
//
// Its operations are spread over files by topic: the save text (save_format.cpp), weapons
// (weapons.cpp), gear (gear.cpp), upgrades (upgrades.hpp), the perk life cycle
// (perk_loadout.cpp).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/customisation_mgr.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"
#include "profile/character_names.hpp"
#include "profile/endless_records.hpp"
#include "profile/equipment.hpp"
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
    std::shared_ptr<DojoSkills> dojoSkills = std::make_shared<DojoSkills>();
    RateMyAppStatus playerAppRateState = RateMyAppStatus::NeverAsked;
    bool hasCompletedFirstTwentyMinutes = false;
    bool hasUsedVendingMachines = false;

    // Equipment.
    std::shared_ptr<CharacterDataEquipmentSetContainer> equipmentSetContainer =
        std::make_shared<CharacterDataEquipmentSetContainer>();

    // Upgrades.
    std::vector<std::shared_ptr<IUpgrade>> permanentUpgrades;
    std::vector<std::shared_ptr<TemporaryUpgrade>> temporaryUpgrades;
    std::vector<std::shared_ptr<TimeBasedUpgrade>> timeBasedUpgrades;
    std::vector<std::shared_ptr<Upgrade>> temporaryUpgradeLoadout;
    std::vector<std::string> foundUpgrades;
    bool upgradesUpdated = true;

    // Records.
    std::shared_ptr<EndlessSaveData> endlessSaveData;
    std::shared_ptr<ReimbursementSaveData> reimbursementSaveData = std::make_shared<ReimbursementSaveData>();
    std::map<int, bool> valuePacksBought;
    std::shared_ptr<FrontendPerkDiscountContainer> perkDiscountContainer =
        std::make_shared<FrontendPerkDiscountContainer>();
    std::shared_ptr<FrontendDiscountContainer> boostDiscountContainer = std::make_shared<FrontendDiscountContainer>();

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

    CustomisationPlayer();

    // ---- Finding the profile -----------------------------------------------------------------
    // The profile on the scene object "CustomisationPlayerState", or null. Cheap enough for
    // every frame: the found profile is kept per engine and searched for again only once it is
    // gone or inactive.
    static CustomisationPlayer* GetPersistentInstance();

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
    CharacterDataEquipmentSet& GetAuthoritativeEquipmentSet() { return equipmentSetContainer->GetAuthoritativeEquipmentSet(); }
    CharacterDataEquipmentSet& GetCurrentModeEquipmentSet() { return equipmentSetContainer->GetCurrentModeEquipmentSet(); }
    std::vector<std::shared_ptr<OwnedWeapon>>& ownedWeapons() { return GetCurrentModeEquipmentSet().ownedWeapons; }
    EquippedWeapon& equippedWeapon() { return *GetCurrentModeEquipmentSet().equippedWeapon; }
    std::vector<std::shared_ptr<WeaponCooldown>>& weaponCooldowns() { return GetCurrentModeEquipmentSet().weaponCooldowns; }
    std::vector<std::shared_ptr<OwnedGearItem>>& ownedClothing() { return GetCurrentModeEquipmentSet().ownedClothing; }
    std::vector<std::shared_ptr<OwnedGearItem>>& ownedAccessories() { return GetCurrentModeEquipmentSet().ownedAccessories; }
    std::vector<std::shared_ptr<OwnedTattooItem>>& ownedTattoos() { return GetCurrentModeEquipmentSet().ownedTattoos; }
    std::vector<std::shared_ptr<EquippedThing>>& equippedClothing() { return GetCurrentModeEquipmentSet().equippedClothing; }
    std::vector<std::shared_ptr<EquippedThing>>& equippedAccessories() { return GetCurrentModeEquipmentSet().equippedAccessories; }
    std::vector<std::shared_ptr<EquippedThing>>& equippedTattoos() { return GetCurrentModeEquipmentSet().equippedTattoos; }
    std::vector<std::shared_ptr<OwnedTattooItem>>& GetAllOwnedTattoos() { return ownedTattoos(); }

    bool IsEquippedWeaponOnCooldown();
    std::shared_ptr<WeaponCooldown> EquippedWeaponCooldown() { return equippedWeapon().weaponCooldown; }
    float EquippedWeaponCooldownLeft();

    bool HasCompletedFirstTwentyMinutes() const { return hasCompletedFirstTwentyMinutes; }
    // Debug: records the first floors as completed.
    void CompleteFirstTwentyMinutes();

    // ---- Save text (save_format.cpp) ---------------------------------------------------------
    std::string BuildSaveString();
    void Load();
    void LoadAndEquipDefaultCustomisationSet();

    // ---- Weapons (weapons.cpp) ---------------------------------------------------------------
    void ReduceCooldownOnAllWeapons();
    void SanityCheckAmmo();
    void ConfigureInGameWeapon();

    // ---- Gear (gear.cpp) ---------------------------------------------------------------------
    void ConfigCharacterEquippedGears(std::string_view characterName);
    void LoadCharacterEquippedGearFor(std::string_view characterName);
    void AssembleFrontendCharacter();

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

    // ---- Perk life cycle (perk_loadout.cpp) --------------------------------------------------
    // Drops the running invincibility countdowns; the level manager calls it when a level ends.
    void SanityCheckTemporaryUpgrades();
    // Empties tattoo slots whose perk has expired.
    void ResolveTattooUpgrades();
    // Runs the loadout's countdowns down by the frame's scaled step.
    void ReduceAllCountdownUpgrades();

    static void describe(eng::TypeBuilder<CustomisationPlayer>& b);

private:
    void SceneLoaded();
    void Subscribe(bool on);

    bool duplicate_ = false;  // a later copy that is on its way out
    int scene_loaded_id_ = 0;
    eng::Event<>::Handler sanity_handler_;
    std::vector<Upgrade*> finished_;  // per-frame scratch; keeps its capacity
};

}  // namespace qs
