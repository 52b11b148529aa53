#include "app/register_types.hpp"

#include "catalogue/register.hpp"
#include "combat/combat_register.hpp"
#include "combat/combo_register.hpp"
#include "combat/input_register.hpp"
#include "combat/player_register.hpp"
#include "combat/presentation_register.hpp"
#include "core/action_assets_register.hpp"
#include "core/actions_register.hpp"
#include "core/boot_register.hpp"
#include "core/helpers_register.hpp"
#include "core/register.hpp"
#include "core/state_machine_register.hpp"
#include "profile/register.hpp"
#include "profile/save_format_register.hpp"

// Subsystems register in a fixed order, after the engine's own types: the core framework first,
// then the catalogue and profile, then combat, which builds on all of them.
void register_game_types() {
    qs::register_core_types();
    qs::register_helpers_types();
    qs::register_action_types();
    qs::register_catalogue_types();
    qs::register_profile_types();
    qs::register_save_format_types();
    qs::register_input_types();
    qs::register_combat_types();
    qs::register_state_machine_types();
    qs::register_presentation_types();
    qs::register_player_types();
    qs::register_action_asset_types();
    qs::register_combo_types();
    qs::register_boot_types();
}
