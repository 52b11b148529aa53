/*
 * Registers the profile's gear enum and two classes with the engine under "profile." names, and
 * leaves the item and progress types to two helper functions called in between.
 */
#include "profile/register.hpp"

#include "engine/types/types.hpp"
#include "profile/character_names.hpp"
#include "profile/customisation_player.hpp"
#include "profile/gear_type.hpp"
#include "profile/items_register.hpp"
#include "profile/progress_register.hpp"

namespace qs {

void register_profile_types() {
    eng::register_enum<GearType>("profile.GearType", {{"Clothing", 0}, {"Accessories", 1}, {"Tattoos", 2}});
    register_profile_items_types();
    eng::register_type<CharacterNameContainer>("profile.CharacterNameContainer");
    eng::register_type<CustomisationPlayer>("profile.CustomisationPlayer");
    register_progress_types();
}

}  // namespace qs
