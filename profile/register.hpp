#pragma once

namespace qs {

// Describes the profile's types to the engine; call once, after the catalogue's types.
void register_profile_types();

}  // namespace qs
