#pragma once
// Simulations with a small catalogue, the singleton host and the profile's types registered.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "catalogue/customisation_mgr.hpp"
#include "engine/testkit/sim.hpp"
#include "profile/customisation_player.hpp"

namespace profile_test {

// Consumables of the small catalogue, by tag:
//   XP_15      Multipler_XP 1.5, icon "icon_xp", Tower and Endless
//   XP_2       Multipler_XP 2
//   SU_WPN_COOLDOWN  Modifer_Cooldown for "RPG", 5 s, icon "icon_cd"
//   TIME_30    Modifer_Time 30, Endless only
//   DEF_TRIG   Multiplier_Defense_Triggered 0.5 for 2 minutes
std::map<std::string, std::string> files();

void register_types();

// A simulation whose first scene "Start" holds the catalogue and the profile (nothing stored
// unless `stored` is given, which is put under "CustomisationState" first).
struct ProfileSim {
    explicit ProfileSim(std::optional<std::string> stored = std::nullopt,
                        eng::DateTime utc = eng::DateTime::from_ymdhms(2026, 1, 1, 12, 0, 0));

    eng::Sim& sim() { return *sim_; }
    qs::CustomisationPlayer& profile() { return *profile_; }
    qs::CustomisationMgr* catalogue() { return qs::CustomisationMgr::GetFromCustomisationCentral(); }

    std::unique_ptr<eng::Sim> sim_;
    qs::CustomisationPlayer* profile_ = nullptr;
};

// A catalogue-free simulation (engine types only), for records that read the clock.
std::unique_ptr<eng::Sim> bare_sim(eng::DateTime utc = eng::DateTime::from_ymdhms(2026, 1, 1, 12, 0, 0));

}  // namespace profile_test
