#include "app/register_types.hpp"

#include "catalogue/register.hpp"
#include "combat/input_register.hpp"
#include "core/actions_register.hpp"
#include "core/helpers_register.hpp"
#include "core/register.hpp"
#include "profile/register.hpp"

// Subsystems register in a fixed order, after the engine's own types.
void register_game_types() {
    qs::register_core_types();
    qs::register_helpers_types();
    qs::register_action_types();
    qs::register_catalogue_types();
    qs::register_profile_types();
    qs::register_input_types();
}
