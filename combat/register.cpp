/*
 * Runs combat's registration steps in a fixed sequence, from input types to combos; it keeps no
 * state, so a second call repeats them all.
 */
#include "combat/register.hpp"

#include "combat/combat_action_assets.hpp"
#include "combat/combat_register.hpp"
#include "combat/combo_register.hpp"
#include "combat/input_register.hpp"
#include "combat/player_register.hpp"
#include "combat/presentation_register.hpp"

namespace qs {

void register_combat_types() {
    register_input_types();
    register_combat_core_types();
    register_presentation_types();
    register_player_types();
    register_combat_action_asset_types();
    register_combo_types();
}

}  // namespace qs
