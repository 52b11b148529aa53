#include "messaging/igm_action.hpp"

#include "catalogue/texts.hpp"
#include "shops/frontend_consumables_mediator.hpp"
#include "shops/frontend_dojo_mediator.hpp"
#include "shops/frontend_gear_mediator.hpp"
#include "shops/frontend_weapons_mediator.hpp"

namespace qs {

IFrontendShopMediator* IGMAction::GetShopInterface(std::string_view menuName) {
    const std::string upper = catalogue::ToUpperAscii(menuName);
    if (upper == "WEAPONS") return FrontendWeaponsMediator::GetFromCustomisationCentral();
    if (upper == "DOJO") return FrontendDojoMediator::GetFromCustomisationCentral();
    if (upper == "PERKS") return FrontendConsumablesMediator::GetFromCustomisationCentral();
    if (upper == "GEARS") return FrontendGearMediator::GetFromCustomisationCentral();
    return nullptr;
}

}  // namespace qs
