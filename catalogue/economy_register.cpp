/*
 * Enters the map economy and recommended gear types into the engine's type registry under
 * "catalogue." names, through one function that has to run before those names can be looked up.
 */
#include "catalogue/economy_register.hpp"

#include "catalogue/customisation_map_data.hpp"
#include "catalogue/recommended_gear_provider.hpp"
#include "engine/types/types.hpp"

namespace qs {

void register_economy_types() {
    eng::register_type<CustomisationMapData>("catalogue.CustomisationMapData");
    // Each enumerator is listed by hand with its number, so a change to the enum has to be
    // repeated in this table, or names and values drift apart.
    eng::register_enum<WhatToDo>("catalogue.WhatToDo", {{"Load", 0},
                                                        {"Unload", 1},
                                                        {"Configure", 2},
                                                        {"ConfigureAndLoad", 3},
                                                        {"ConfigureLoadAndAssemble", 4},
                                                        {"Assemble", 5}});
    eng::register_enum<CharacterToUpdate>("catalogue.CharacterToUpdate", {{"Frontend", 0}, {"InGame", 1}});
    eng::register_type<RecommendedGearProvider>("catalogue.RecommendedGearProvider");
    eng::register_type<UpdatePlayerEquippedGear>("catalogue.UpdatePlayerEquippedGear");
    eng::register_type<UpdatePlayerEquippedWeapon>("catalogue.UpdatePlayerEquippedWeapon");
}

}  // namespace qs
