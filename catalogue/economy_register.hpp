#pragma once

namespace qs {
// The map economy, recommended gear, the value-pack buyer and the front-end and level pieces
// they reach. Called by register_catalogue_types.
void register_economy_types();
}  // namespace qs
