#pragma once

namespace qs {

// Describes the catalogue's types to the engine, with the neighbour records it builds (floor
// rewards, slot reels, the score manager's tables, gear types); call after the core types.
void register_catalogue_types();

}  // namespace qs
