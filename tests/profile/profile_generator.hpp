#pragma once
// Random profiles that meet the save writer's invariants, over the catalogue of
// save_format_fixture.hpp: catalogue tags only, whole-second dates, the equipped weapon with a
// cooldown record, the refund flags set, a known last highest wave, and no perk without a
// new-style text. Used by the round-trip test and to make the fuzz target's seeds.
#include <cstdint>
#include <random>
#include <string>

#include "profile/customisation_player.hpp"

namespace save_test {

// Replaces everything the save text holds with random values.
void GenerateProfile(qs::CustomisationPlayer& p, uint32_t seed);

// Every saved field in a fixed order, written without the save text's writer.
std::string DumpSavedFields(qs::CustomisationPlayer& p);

// The profile as a version 11 or 12 game stored it: only the records those versions had, perks
// in the old style (those without one left out), tattoos without their perks, a wave limit
// written as uses, and worn records one value wider before version 12.
std::string OldVersionSaveString(qs::CustomisationPlayer& p, int version);

}  // namespace save_test
