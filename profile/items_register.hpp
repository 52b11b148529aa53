#pragma once

namespace qs {

// The character names and configurations and the stamina record.
void register_profile_items_types();

}  // namespace qs
