#pragma once
namespace qs {
// Combo recognition, its designer assets and the combo guide's widgets.
void register_combo_types();
}  // namespace qs
