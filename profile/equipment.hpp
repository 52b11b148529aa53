#pragma once
// The equipment of the character: the weapon records and the equipment sets that hold what the
// player owns and wears.
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/records.hpp"
#include "profile/owned_items.hpp"

namespace qs::profile {

// The cooldown of one weapon level.
class WeaponCooldown {
public:
    WeaponCooldown() = default;
    WeaponCooldown(std::string tag, int lvl, float remaining = 0)
        : weaponTag(std::move(tag)), level(lvl), cooldownRemaining(remaining) {}

    std::string weaponTag;
    int level = 0;
    float cooldownRemaining = 0;  // seconds; 0 = ready

    // The same weapon (the level is not compared).
    bool Equals(const WeaponCooldown& other) const { return weaponTag == other.weaponTag; }
    bool Equals(std::string_view tag, int lvl) const { return weaponTag == tag && level == lvl; }
};

// The equipped weapon of one equipment set.
class EquippedWeapon {
public:
    std::string weaponTag;  // "": no weapon equipped
    int level = 0;
    std::shared_ptr<catalogue::WeaponType> weaponType;
    std::shared_ptr<WeaponCooldown> weaponCooldown;  // none until equipped

    // Leaves the cooldown record alone.
    void Clear() {
        weaponTag.clear();
        weaponType = nullptr;
        level = 0;
    }
    std::chrono::seconds GetCooldown() const {
        return weaponType ? weaponType->GetCooldown(level) : std::chrono::seconds(0);
    }
};

// One worn item and the body slot it occupies.
class EquippedThing {
public:
    EquippedThing(std::string tag, std::string part) : uniqueTag(std::move(tag)), bodyPart(std::move(part)) {}
    std::string uniqueTag;
    std::string bodyPart;
};

// One complete equipment of the character.
class CharacterDataEquipmentSet {
public:
    std::vector<std::shared_ptr<OwnedWeapon>> ownedWeapons;
    std::shared_ptr<EquippedWeapon> equippedWeapon = std::make_shared<EquippedWeapon>();
    std::vector<std::shared_ptr<WeaponCooldown>> weaponCooldowns;
    std::vector<std::shared_ptr<OwnedGearItem>> ownedClothing;
    std::vector<std::shared_ptr<OwnedGearItem>> ownedAccessories;
    std::vector<std::shared_ptr<OwnedTattooItem>> ownedTattoos;
    std::vector<std::shared_ptr<EquippedThing>> equippedClothing;
    std::vector<std::shared_ptr<EquippedThing>> equippedAccessories;
    std::vector<std::shared_ptr<EquippedThing>> equippedTattoos;
    bool isAuthoritative = true;
};

// The saved set and the set of a game mode other than Story.
class CharacterDataEquipmentSetContainer {
public:
    std::shared_ptr<CharacterDataEquipmentSet> saveDataEquipmentSet = std::make_shared<CharacterDataEquipmentSet>();
    std::shared_ptr<CharacterDataEquipmentSet> currentAlternateEquipmentSet =
        std::make_shared<CharacterDataEquipmentSet>();

    CharacterDataEquipmentSet& GetAuthoritativeEquipmentSet() { return *saveDataEquipmentSet; }
    // The saved set in Story (or with no level manager), else the alternate set.
    CharacterDataEquipmentSet& GetCurrentModeEquipmentSet();
    // Outside Story, the alternate set starts afresh; in Story nothing happens.
    void ResetCurrentModeEquipmentSet();
};

}  // namespace qs::profile
