#pragma once
namespace qs {
// The player's controller, states and components.
void register_player_types();
}  // namespace qs
