#include "shops/register.hpp"

#include "engine/types/types.hpp"
#include "shops/frontend_buy_gold.hpp"
#include "shops/frontend_currency_page_marker.hpp"
#include "shops/frontend_dojo_mediator.hpp"
#include "shops/frontend_iap_panels.hpp"
#include "shops/frontend_weapons_buttons.hpp"
#include "shops/frontend_weapons_customiser.hpp"
#include "shops/frontend_weapons_item_populator.hpp"
#include "shops/frontend_weapons_mediator.hpp"
#include "shops/frontend_weapons_widgets.hpp"
#include "shops/value_pack_buyer.hpp"

namespace qs {

void register_shops_types() {
    eng::register_type<ValuePackBuyer>("shops.ValuePackBuyer");
    eng::register_type<FrontendDojoMediator>("shops.FrontendDojoMediator");
    eng::register_type<FrontendWeaponsMediator>("shops.FrontendWeaponsMediator");
    eng::register_type<FrontendGearMediator>("shops.FrontendGearMediator");
    eng::register_type<FrontendBuyGold>("shops.FrontendBuyGold");
    eng::register_type<FrontendIAPPurchaseSuccessPanel>("shops.FrontendIAPPurchaseSuccessPanel");
    eng::register_type<FrontendIAPPurchaseFailurePanel>("shops.FrontendIAPPurchaseFailurePanel");
    eng::register_type<FrontendIAPNetworkAuthorisationFailurePanel_Android>(
        "shops.FrontendIAPNetworkAuthorisationFailurePanel_Android");
    eng::register_type<FrontendIAPNetworkAuthorisationFailurePanel_iOS>(
        "shops.FrontendIAPNetworkAuthorisationFailurePanel_iOS");
    eng::register_type<FrontendCurrencyPageMarker>("shops.FrontendCurrencyPageMarker");
    eng::register_type<FrontendWeaponsRow>("shops.FrontendWeaponsRow");
    eng::register_type<FrontendWeaponsItemPopulator>("shops.FrontendWeaponsItemPopulator");
    eng::register_type<FrontendWeaponsPurchaseButton>("shops.FrontendWeaponsPurchaseButton");
    eng::register_type<FrontendAmmoPurchaseButton>("shops.FrontendAmmoPurchaseButton");
    eng::register_type<FrontendWeaponsEquipButton>("shops.FrontendWeaponsEquipButton");
    eng::register_type<FrontendWeaponsViewButton>("shops.FrontendWeaponsViewButton");
    eng::register_type<FrontendWeaponsPanelSentry>("shops.FrontendWeaponsPanelSentry");
    eng::register_type<FrontendWeaponsSelectionPopulator>("shops.FrontendWeaponsSelectionPopulator");
    eng::register_type<FrontendWeaponsDiscreteScrollPips>("shops.FrontendWeaponsDiscreteScrollPips");
    eng::register_type<FrontendWeaponsItemArrows>("shops.FrontendWeaponsItemArrows");
    eng::register_type<FrontendWeaponsPatternsPopulator>("shops.FrontendWeaponsPatternsPopulator");
    eng::register_type<FrontendWeaponsAttachmentsPopulator>("shops.FrontendWeaponsAttachmentsPopulator");
    eng::register_type<FrontendWeaponsCustomisationInformationPanel>(
        "shops.FrontendWeaponsCustomisationInformationPanel");
    eng::register_type<FrontendWeaponsAmmoForUnownedWeaponPanel>("shops.FrontendWeaponsAmmoForUnownedWeaponPanel");
    eng::register_type<FrontendWeaponsPatternsButton>("shops.FrontendWeaponsPatternsButton");
    eng::register_type<FrontendWeaponsAttachmentButton>("shops.FrontendWeaponsAttachmentButton");
    eng::register_type<FrontendWeaponsCustomisationEquipButton>("shops.FrontendWeaponsCustomisationEquipButton");
    eng::register_type<FrontendWeaponsCustomisationInteractionPanel>(
        "shops.FrontendWeaponsCustomisationInteractionPanel");
    eng::register_type<FrontendWeaponCustomisationPanelEnabling>("shops.FrontendWeaponCustomisationPanelEnabling");
}

}  // namespace qs
