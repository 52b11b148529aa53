#pragma once

namespace qs {

// Describes the catalogue's types to the engine; call once, after the core types.
void register_catalogue_types();

}  // namespace qs
