#include "engine/types/engine_types.hpp"

#include "engine/fsm/register_fsm.hpp"
#include "engine/platform/register_devices.hpp"
#include "engine/ui/register_ui.hpp"

namespace eng {

// The engine's own types, in a fixed order: assets first, then devices, the UI and the machines.
void register_engine_types() {
    register_type<TextAsset>("eng.TextAsset");
    register_device_types();
    register_ui_types();
    register_fsm_types();
}

}  // namespace eng
