#pragma once

namespace qs {

// Core's authored actions and conditions; combat's own register with the combat types.
void register_action_asset_types();

}  // namespace qs
