#include "hud/register.hpp"

#include "engine/types/types.hpp"
#include "hud/hud_combo_notifier.hpp"
#include "hud/hud_numbers_binder.hpp"
#include "hud/hud_updates.hpp"
#include "hud/hud_values_updater.hpp"

namespace qs {

void register_hud_types() {
    eng::register_type<HUDComboNotifier>("hud.HUDComboNotifier");
    eng::register_type<HUDNumber>("hud.HUDNumber");
    eng::register_type<HUDNumbersBinderParameters>("hud.HUDNumbersBinderParameters");
    eng::register_type<HUDUpdates>("hud.HUDUpdates");
    eng::register_type<HUDValuesUpdater>("hud.HUDValuesUpdater");
}

}  // namespace qs
