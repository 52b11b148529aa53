/*
 * Registers the player's enum, designer assets and components with the engine's type system, each
 * under a name beginning with "combat.", in a single call to register_player_types.
 */
#include "combat/player_register.hpp"

#include "combat/overriden_player_states.hpp"
#include "combat/player_block.hpp"
#include "combat/player_controller.hpp"
#include "combat/player_health_regen.hpp"
#include "combat/player_input.hpp"
#include "combat/player_state.hpp"
#include "combat/player_strike_receiver.hpp"
#include "engine/types/types.hpp"

namespace qs {

void register_player_types() {
    // Each side's name is paired with an explicit number, so a change to the numbering of
    // PlayerBlock::Side has to be repeated here.
    eng::register_enum<PlayerBlock::Side>("combat.PlayerBlockSide", {{"Unknown", 0}, {"Left", 1}, {"Right", 2}});

    // Designer assets.
    eng::register_type<PlayerState>("combat.PlayerState");
    eng::register_type<PlayerParameters>("combat.PlayerParameters");
    // Its description names PlayerState as its base, and PlayerState is registered above it.
    eng::register_type<OverridenPlayerState>("combat.OverridenPlayerState");
    eng::register_type<OverridenPlayerStateObject>("combat.OverridenPlayerStateObject");
    eng::register_type<OverridenPlayerStates>("combat.OverridenPlayerStates");

    // The player's components.
    eng::register_type<PlayerController>("combat.PlayerController");
    eng::register_type<PlayerStrikeReceiver>("combat.PlayerStrikeReceiver");
    eng::register_type<PlayerInput>("combat.PlayerInput");
    eng::register_type<PlayerBlock>("combat.PlayerBlock");
    eng::register_type<PlayerStart>("combat.PlayerStart");
    eng::register_type<PlayerHealthRegen>("combat.PlayerHealthRegen");
}

}  // namespace qs
