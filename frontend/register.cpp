#include "frontend/register.hpp"

#include "engine/types/types.hpp"
#include "frontend/frontend_delay_trigger.hpp"
#include "frontend/frontend_exit_level.hpp"
#include "frontend/frontend_menu_bridge.hpp"
#include "frontend/frontend_notifications.hpp"
#include "frontend/slot_reel_distribution.hpp"

namespace qs {

void register_frontend_types() {
    eng::register_type<SlotReelDistribution>("frontend.SlotReelDistribution");
    eng::register_type<FrontendMenuBridge>("frontend.FrontendMenuBridge");
    eng::register_type<FrontendCharacterWeaponEquipper>("frontend.FrontendCharacterWeaponEquipper");
    eng::register_type<FrontendNotificationQueue>("frontend.FrontendNotificationQueue");
    eng::register_type<FrontendLocalNotificationManager>("frontend.FrontendLocalNotificationManager");
    register_frontend_delay_types();
    eng::register_type<FrontendExitLevel>("frontend.FrontendExitLevel");
}

}  // namespace qs
