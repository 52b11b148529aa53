#include "hud/register.hpp"

#include "engine/types/types.hpp"
#include "hud/hud_combo_notifier.hpp"

namespace qs {

void register_hud_types() { eng::register_type<HUDComboNotifier>("hud.HUDComboNotifier"); }

}  // namespace qs
