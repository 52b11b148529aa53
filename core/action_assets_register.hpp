#pragma once

namespace qs {

// The authored actions and conditions, core and combat alike.
void register_action_asset_types();

}  // namespace qs
