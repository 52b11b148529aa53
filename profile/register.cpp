#include "profile/register.hpp"

#include "assets/custom_object_manager.hpp"
#include "engine/types/types.hpp"
#include "levels/level_manager.hpp"
#include "profile/character_names.hpp"
#include "profile/customisation_player.hpp"
#include "profile/items_register.hpp"
#include "profile/progress_register.hpp"

namespace qs {

void register_profile_types() {
    // The neighbours the profile leans on, until their own subsystems register them.
    eng::register_type<LevelManager>("levels.LevelManager");
    eng::register_type<CustomObjectManager>("assets.CustomObjectManager");
    eng::register_type<CustomCharacterManager>("assets.CustomCharacterManager");
    eng::register_type<CustomWeaponManager>("assets.CustomWeaponManager");

    register_profile_items_types();
    eng::register_type<CharacterNameContainer>("profile.CharacterNameContainer");
    eng::register_type<CustomisationPlayer>("profile.CustomisationPlayer");
    register_progress_types();
}

}  // namespace qs
