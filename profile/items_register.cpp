#include "profile/items_register.hpp"

#include "engine/types/types.hpp"
#include "profile/character_names.hpp"
#include "profile/stamina_bridge.hpp"

namespace qs {

void register_profile_items_types() {
    eng::register_type<DefaultPlayerConfiguration>("profile.DefaultPlayerConfiguration");
    eng::register_type<CharacterConfiguration>("profile.CharacterConfiguration");
    eng::register_type<StaminaBridge>("profile.StaminaBridge");
}

}  // namespace qs
