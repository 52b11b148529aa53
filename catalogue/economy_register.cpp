#include "catalogue/economy_register.hpp"

#include "catalogue/customisation_map_data.hpp"
#include "catalogue/recommended_gear_provider.hpp"
#include "engine/types/types.hpp"
#include "frontend/frontend_menu_bridge.hpp"
#include "levels/level_manager.hpp"
#include "shops/value_pack_buyer.hpp"

namespace qs {

void register_economy_types() {
    eng::register_type<TowerParameters>("levels.TowerParameters");
    eng::register_type<DistrictParameters>("levels.DistrictParameters");
    eng::register_type<CustomisationMapData>("catalogue.CustomisationMapData");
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
    eng::register_type<FrontendMenuBridge>("frontend.FrontendMenuBridge");
    eng::register_type<FrontendCharacterWeaponEquipper>("frontend.FrontendCharacterWeaponEquipper");
    eng::register_type<ValuePackBuyer>("shops.ValuePackBuyer");
}

}  // namespace qs
