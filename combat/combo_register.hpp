#pragma once
namespace qs {
// Combo recognition, its designer assets, the combo guide's widgets and the HUD's combo notice.
void register_combo_types();
}
