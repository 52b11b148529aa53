#pragma once

namespace qs {
// The map economy and recommended gear. Called by register_catalogue_types.
void register_economy_types();
}  // namespace qs
