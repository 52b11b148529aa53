#pragma once

namespace qs {

// Describes the custom character and weapon managers and the character assembler to the
// engine; call once.
void register_assets_types();

}  // namespace qs
