#pragma once

namespace qs {

// Describes the front end's types (slot reels, the menu bridge, notifications, delayed
// triggers) to the engine; call once, after the core types.
void register_frontend_types();

}  // namespace qs
