#include "shops/register.hpp"

#include "engine/types/types.hpp"
#include "shops/frontend_buy_gold.hpp"
#include "shops/frontend_currency_page_marker.hpp"
#include "shops/frontend_dojo_mediator.hpp"
#include "shops/frontend_gear_mediator.hpp"
#include "shops/frontend_gear_widgets.hpp"
#include "shops/frontend_iap_panels.hpp"
#include "shops/frontend_weapons_item_populator.hpp"
#include "shops/frontend_weapons_mediator.hpp"
#include "shops/frontend_weapons_widgets.hpp"
#include "shops/value_pack_buyer.hpp"

namespace qs {

void register_shops_types() {
    eng::register_type<ValuePackBuyer>("shops.ValuePackBuyer");
    eng::register_type<FrontendDojoMediator>("shops.FrontendDojoMediator");
    eng::register_type<FrontendWeaponsMediator>("shops.FrontendWeaponsMediator");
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
    eng::register_type<FrontendWeaponsSelectionPopulator>("shops.FrontendWeaponsSelectionPopulator");
    eng::register_type<FrontendWeaponsDiscreteScrollPips>("shops.FrontendWeaponsDiscreteScrollPips");
    eng::register_type<FrontendWeaponsItemArrows>("shops.FrontendWeaponsItemArrows");
    eng::register_type<FrontendWeaponsPatternsPopulator>("shops.FrontendWeaponsPatternsPopulator");
    eng::register_type<FrontendWeaponsAttachmentsPopulator>("shops.FrontendWeaponsAttachmentsPopulator");
    eng::register_type<FrontendWeaponsCustomisationInformationPanel>(
        "shops.FrontendWeaponsCustomisationInformationPanel");
    eng::register_type<FrontendWeaponsAmmoForUnownedWeaponPanel>("shops.FrontendWeaponsAmmoForUnownedWeaponPanel");
    // The gear shop.
    eng::register_enum<FrontendGearMediator::GearStatEnum>("shops.FrontendGearMediator.GearStatEnum", {{"Armour", 0}});
    eng::register_enum<FrontendGearPrice::MoneyType>("shops.FrontendGearPrice.MoneyType",
                                                     {{"Coins", 0}, {"Gold", 1}, {"Stars", 2}});
    eng::register_type<FrontendGearMediator>("shops.FrontendGearMediator");
    eng::register_type<FrontendGearSelectorButton>("shops.FrontendGearSelectorButton");
    eng::register_type<FrontendGearSelectionPopulator>("shops.FrontendGearSelectionPopulator");
    eng::register_type<FrontendGearClassSelectButton>("shops.FrontendGearClassSelectButton");
    eng::register_type<FrontendGearEquipButton>("shops.FrontendGearEquipButton");
    eng::register_type<FrontendGearPurchaseButton>("shops.FrontendGearPurchaseButton");
    eng::register_type<FrontendGearInfoPanel>("shops.FrontendGearInfoPanel");
    eng::register_type<FrontendGearPricePanel>("shops.FrontendGearPricePanel");
    eng::register_type<FrontendGearPrice>("shops.FrontendGearPrice");
    eng::register_type<FrontendGearStarPanel>("shops.FrontendGearStarPanel");
    eng::register_type<FrontendGearStatValue>("shops.FrontendGearStatValue");
    eng::register_type<FrontendGearNameValue>("shops.FrontendGearNameValue");
    eng::register_type<FrontendGearDescriptionValue>("shops.FrontendGearDescriptionValue");
    eng::register_type<FrontendGearTattooBonusValue>("shops.FrontendGearTattooBonusValue");
    eng::register_type<FrontendGearPanelSentry>("shops.FrontendGearPanelSentry");
}

}  // namespace qs
