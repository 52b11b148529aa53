#pragma once

namespace qs {

// Describes the front end's types (slot reels, the menu bridge, notifications, delayed
// triggers) to the engine; call once, after the core types.
void register_frontend_types();

// Adds the front end's script commands: "load-scene NAME" loads that scene alone.
void register_frontend_script_commands();

}  // namespace qs
