#pragma once

namespace qs {

// Describes the HUD's types to the engine; call once.
void register_hud_types();

}  // namespace qs
