#pragma once
// Registers the widget toolkit's types (engine types; call after register_engine_types).
namespace eng {
void register_ui_types();
}  // namespace eng
