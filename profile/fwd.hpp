#pragma once
// The profile classes, and the records other folders name, declared for headers that hold
// them only by pointer, reference, handle or shared pointer.

namespace qs {

// profile/character_names.hpp
class DefaultPlayerConfiguration;
class CharacterConfiguration;
class CharacterNameContainer;

// profile/customisation_player.hpp
class CustomisationPlayer;

// profile/player_save_data.hpp
class PlayerSaveData;
class SaveData;

// profile/reimbursement_container.hpp
class ReimbursementContainer;

// profile/save_load_encryption.hpp
class SaveLoadEncryption;

// profile/stamina_bridge.hpp
class StaminaSaveData;
class StaminaRegenerator;
class GameModeStaminaContainer;
class StaminaBridge;
class StaminaLabel;
class StaminaRegenTimeRemainingLabel;
class StaminaUpdater;
}  // namespace qs

namespace qs::profile {

// profile/endless_records.hpp
class EndlessSaveData;
class ReimbursementSaveData;

// profile/equipment.hpp
class WeaponCooldown;
class EquippedWeapon;
class EquippedThing;
class CharacterDataEquipmentSet;
class CharacterDataEquipmentSetContainer;

// profile/owned_items.hpp
class OwnedGearItem;
class OwnedTattooItem;
class OwnedWeaponAttachment;
class OwnedWeaponLevel;
class OwnedWeapon;

// profile/progress_records.hpp
class PlayerXPState;
class DojoSkills;

// profile/upgrades.hpp
class IUpgrade;
class UpgradeBase;
class BaseUpgrade;
class MultiplierUpgrade;
class ModifierUpgrade;
class TriggerableUpgrade;
class WeaponCooldownUpgrade;
class UsedOnTheSpotUpgrade;
class AmmoBox;
class HealthUpgrade;
class ShieldRefillUpgrade;
class StaminaUpgrade;
class WeaponChangeUpgrade;
class Upgrade;
class TemporaryUpgrade;
class CountdownUpgrade;
class TimeBasedUpgrade;
class IsTheUpgrade;

}  // namespace qs::profile
