#pragma once
// Simulations of the profile over a catalogue that starts empty and that each test fills in code,
// with every game type registered: the profile starts owning nothing.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/customisation_mgr.hpp"
#include "catalogue/rows.hpp"
#include "engine/testkit/sim.hpp"
#include "profile/customisation_player.hpp"

namespace equip_test {

using CP = qs::CustomisationPlayer;
using qs::catalogue::ConsumedEffect;
using qs::catalogue::WeaponStats;

// A consumable of the catalogue with its group's effect.
struct Perk {
    ConsumedEffect effect = ConsumedEffect::Ammo;
    const qs::catalogue::ConsumableType* type = nullptr;
};

struct EquipSim {
    // Extra files join the simulation's content (resources, templates, assets).
    explicit EquipSim(std::map<std::string, std::string> extraFiles = {});

    eng::Sim& sim() { return *sim_; }
    CP& profile() { return *profile_; }
    qs::CustomisationMgr& cat() { return *qs::CustomisationMgr::GetFromCustomisationCentral(); }

    // Catalogue rows; levels in catalogue numbering (1 the plain weapon, 2 its first upgrade).
    void weapon(const std::string& tag, WeaponStats stats, const std::string& effectTable = "");
    void upgrade(const std::string& tag, int level, WeaponStats stats);
    void attachment(const std::string& weapon, const std::string& tag, int level, WeaponStats stats,
                    const std::string& effectTable = "", const std::string& model = "");
    void pattern(const std::string& weapon, const std::string& tag, int level, const std::string& skin = "");
    void gear(const std::string& tag, qs::GearType type, const std::string& part, int durability = 0, int shield = 0,
              float defence = 1, const std::string& mesh = "", int slots = 0,
              std::vector<std::string> defaultPerks = {});
    Perk perk(qs::catalogue::ConsumableRow row);

    std::unique_ptr<eng::Sim> sim_;
    CP* profile_ = nullptr;
};

// A perk holder for the profile's lists.
std::shared_ptr<CP::TemporaryUpgrade> temp(
    std::shared_ptr<CP::BaseUpgrade> upgrade, int count = 1,
    CP::TemporaryUpgrade::LimitedBy by = CP::TemporaryUpgrade::LimitedBy::Floors);
std::shared_ptr<CP::TimeBasedUpgrade> timed(std::shared_ptr<CP::BaseUpgrade> upgrade, eng::DateTime expires);
std::shared_ptr<CP::MultiplierUpgrade> mult(qs::profile::MultiplierToWhat what, float value,
                                            qs::profile::UpgradeBase::Mode mode = qs::profile::UpgradeBase::Mode::Both);
std::shared_ptr<CP::ModifierUpgrade> mod(qs::profile::ModifierToWhat what, int value,
                                         qs::profile::UpgradeBase::Mode mode = qs::profile::UpgradeBase::Mode::Both);

// An owned tattoo with that many slots, worn on "Arm".
std::shared_ptr<CP::OwnedTattooItem> wear_tattoo(CP& p, const std::string& tag, int slots);

}  // namespace equip_test
