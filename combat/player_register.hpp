#pragma once
namespace qs {
// The player's types and the neighbours they reach in their least form.
void register_player_types();
}  // namespace qs
