#pragma once

namespace qs {

// The character configurations, the stamina record and the character assembler.
void register_profile_items_types();

}  // namespace qs
