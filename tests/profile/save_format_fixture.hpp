#pragma once
// Simulations of the profile over a catalogue with gear, weapons, consumables and dojo items,
// for the save text's readers and writer.
//
// The full catalogue:
//   weapons    RPG (upgrades at catalogue levels 2 and 3), Shotgun
//   clothing   VEST_LVL_1 "Chest" durability 3, shield 40 (the default); VEST_LVL_2 durability 5
//   accessory  CAP "Head" (the default); GLASSES "Face"
//   tattoos    TAT_ARM "Arm", 3 slots, default perks PRK_X, MISSING, XP_15 (the default); T1 3 slots
//   consumables
//     XP_15       Multipler_XP 1.5
//     PRK_X       Multipler_Cash 2 for 90 minutes
//     PRK_REFUND  Multiplier_Punch_Power 1.2, refundable, Endless
//     SU_WPN_COOLDOWN  Modifer_Cooldown for RPG, 5 s
//     AMMO_RPG    Ammo for RPG
//     TRIG        Multiplier_Defense_Triggered 0.5 for 2 minutes
//     SU_XP_BONUS, SU_WPN_DUR  permanent perks withdrawn later (Multipler_XP, Multiplier_Durability)
//   dojo       attack level 1 parts 0 (x1) and 1 (x1.25); level 2 part 0 (x1.5); defence level 1 part 0 (x1)
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "catalogue/customisation_mgr.hpp"
#include "engine/testkit/sim.hpp"
#include "profile/customisation_player.hpp"

namespace save_test {

inline const eng::DateTime kNow = eng::DateTime::from_ymdhms(2026, 12, 19, 13, 5, 9);
inline constexpr const char* kNowText = "12/19/2026 13:05:09";

struct SaveSimOptions {
    std::optional<std::string> stored;  // put under "CustomisationState" before start-up
    bool onlyVest = false;              // a catalogue whose only gear is VEST_LVL_1
    bool dojoScreen = false;            // a "CustomisationCentral" object with the dojo mediator
    eng::DateTime utc = kNow;
};

std::map<std::string, std::string> files(const SaveSimOptions& options);
void register_types();

struct SaveSim {
    explicit SaveSim(SaveSimOptions options = {});
    explicit SaveSim(std::string stored) : SaveSim(SaveSimOptions{.stored = std::move(stored)}) {}

    eng::Sim& sim() { return *sim_; }
    qs::CustomisationPlayer& profile() { return *profile_; }
    qs::CustomisationMgr& catalogue() { return *qs::CustomisationMgr::GetFromCustomisationCentral(); }
    std::string stored() { return sim_->prefs().get_string("CustomisationState"); }
    // The stored value deciphered (or as it is when plain).
    std::string storedPlain();

    std::unique_ptr<eng::Sim> sim_;
    qs::CustomisationPlayer* profile_ = nullptr;
};

// The enciphered stored form of a plain text.
std::string Enciphered(std::string_view plain);

}  // namespace save_test
