/*
 * Registers the shop screens' classes and four of their nested enums with the engine, each under a
 * text name. The single function is a flat list of calls with no branches, loops or state of its
 * own, so an entry is added by including the class's header and adding one line. A class name is
 * "shops." followed by the C++ name, and a nested enum also carries its enclosing class, separated
 * by a dot. Each enum comes before the class that encloses it.
 */
#include "shops/register.hpp"

#include "engine/types/types.hpp"
#include "shops/frontend_buffs_view.hpp"
#include "shops/frontend_buy_gold.hpp"
#include "shops/frontend_consumables_mediator.hpp"
#include "shops/frontend_consumables_views.hpp"
#include "shops/frontend_currency_page_marker.hpp"
#include "shops/frontend_dojo_mediator.hpp"
#include "shops/frontend_dojo_widgets.hpp"
#include "shops/frontend_endless_perk.hpp"
#include "shops/frontend_endless_perk_purchase_button.hpp"
#include "shops/frontend_endless_perks_sentry.hpp"
#include "shops/frontend_gear_mediator.hpp"
#include "shops/frontend_gear_widgets.hpp"
#include "shops/frontend_hero_bar.hpp"
#include "shops/frontend_iap_panels.hpp"
#include "shops/frontend_item.hpp"
#include "shops/frontend_item_display.hpp"
#include "shops/frontend_one_shot_consumable_populator.hpp"
#include "shops/frontend_one_shot_purchase_button.hpp"
#include "shops/frontend_one_shot_weapon_info.hpp"
#include "shops/frontend_perk_purchase_button.hpp"
#include "shops/frontend_price_display.hpp"
#include "shops/frontend_purchase_button.hpp"
#include "shops/frontend_purchase_dialogue.hpp"
#include "shops/frontend_resolve_consumables.hpp"
#include "shops/frontend_stamina_perk.hpp"
#include "shops/frontend_tattoo.hpp"
#include "shops/frontend_tattoo_perk_purchase_button.hpp"
#include "shops/frontend_tattoo_widgets.hpp"
#include "shops/frontend_value_pack.hpp"
#include "shops/frontend_weapons_buttons.hpp"
#include "shops/frontend_weapons_customiser.hpp"
#include "shops/frontend_weapons_item_populator.hpp"
#include "shops/frontend_weapons_mediator.hpp"
#include "shops/frontend_weapons_widgets.hpp"
#include "shops/value_pack_buyer.hpp"

namespace qs {

// Keeps no record of having run, so making the call just once is up to the caller. The compiler
// checks the type in the angle brackets but not the text beside it: renaming a class stops the
// build here, while a misspelt name still compiles. When a class is renamed, decide separately
// whether its text should change, because anything that refers to the old text depends on it.
void register_shops_types() {
    // The buyer's describe() lists just its weaponEquipper field. Its catalogue and profile
    // handles are looked up while it runs, so they are not part of the description.
    eng::register_type<ValuePackBuyer>("shops.ValuePackBuyer");
    eng::register_type<FrontendDojoMediator>("shops.FrontendDojoMediator");
    eng::register_type<FrontendWeaponsMediator>("shops.FrontendWeaponsMediator");
    eng::register_type<FrontendBuyGold>("shops.FrontendBuyGold");
    eng::register_type<FrontendIAPPurchaseSuccessPanel>("shops.FrontendIAPPurchaseSuccessPanel");
    eng::register_type<FrontendIAPPurchaseFailurePanel>("shops.FrontendIAPPurchaseFailurePanel");
    // The Android and iOS panels are both registered with no platform condition around them, so
    // both names exist in every build that runs this function. A screen naming the other
    // platform's panel therefore still refers to a registered type.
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
    // The ribbon populator makes its cells from a prefab and keeps a FrontendWeaponsSelectorButton
    // handle for each one. That button has its own entry further down, among the later weapons
    // page types, so the two should be kept together when either is moved or removed.
    eng::register_type<FrontendWeaponsSelectionPopulator>("shops.FrontendWeaponsSelectionPopulator");
    // Derives from FrontendDiscreteScrollPips and has a describe() of its own. This entry covers
    // the derived class used by the weapons page and does not register the base.
    eng::register_type<FrontendWeaponsDiscreteScrollPips>("shops.FrontendWeaponsDiscreteScrollPips");
    eng::register_type<FrontendWeaponsItemArrows>("shops.FrontendWeaponsItemArrows");
    eng::register_type<FrontendWeaponsPatternsPopulator>("shops.FrontendWeaponsPatternsPopulator");
    eng::register_type<FrontendWeaponsAttachmentsPopulator>("shops.FrontendWeaponsAttachmentsPopulator");
    eng::register_type<FrontendWeaponsCustomisationInformationPanel>(
        "shops.FrontendWeaponsCustomisationInformationPanel");
    eng::register_type<FrontendWeaponsAmmoForUnownedWeaponPanel>("shops.FrontendWeaponsAmmoForUnownedWeaponPanel");
    // The numbers are written by hand and not taken from the enumerators, so reordering or
    // inserting a value in the header does not update this table. For example, "Shotgun_Upgrades"
    // stands for 3 here, and a new enumerator placed before it in the header would leave the text
    // paired with the old number. Change both places together. Naming the nested enum needs the
    // full definition of FrontendItemPopulator, for which a forward declaration is not enough.
    eng::register_enum<FrontendItemPopulator::ItemType>("shops.FrontendItemPopulator.ItemType",
                                                        {{"Weapons", 0},
                                                         {"Pistol_Upgrades", 1},
                                                         {"SemiAuto_Upgrades", 2},
                                                         {"Shotgun_Upgrades", 3},
                                                         {"MiniGun_Upgrades", 4},
                                                         {"Stinger_Upgrades", 5}});
    // From here to FrontendItemDisplay the entries are the item, purchase button and value pack
    // classes that shops/fwd.hpp declares in its last group. A forward declaration there does not
    // register anything, so a new class of this kind needs a line here as well.
    eng::register_type<FrontendItem>("shops.FrontendItem");
    eng::register_type<FrontendPurchaseButton>("shops.FrontendPurchaseButton");
    eng::register_type<FrontendWeapon>("shops.FrontendWeapon");
    eng::register_type<FrontendVest>("shops.FrontendVest");
    eng::register_type<FrontendItemPopulator>("shops.FrontendItemPopulator");
    eng::register_type<FrontendValuePack>("shops.FrontendValuePack");
    eng::register_type<FrontendAttachment>("shops.FrontendAttachment");
    eng::register_type<FrontendPattern>("shops.FrontendPattern");
    eng::register_type<FrontendValuePackAttachments>("shops.FrontendValuePackAttachments");
    eng::register_type<FrontendValuePackPattern>("shops.FrontendValuePackPattern");
    eng::register_type<FrontendBoostTest>("shops.FrontendBoostTest");
    eng::register_type<FrontendItemDisplay>("shops.FrontendItemDisplay");
    // The dojo's widgets run from here to FrontendDojoUIRoot, while its mediator is registered
    // near the top beside the weapons mediator. Look in both places when changing the dojo's
    // entries.
    eng::register_type<FrontendDojoBuyButtonEnabler>("shops.FrontendDojoBuyButtonEnabler");
    eng::register_type<FrontendDojoBuyButton>("shops.FrontendDojoBuyButton");
    eng::register_type<FrontendDojoBuyEffect>("shops.FrontendDojoBuyEffect");
    eng::register_type<FrontendDojoEnableButton>("shops.FrontendDojoEnableButton");
    eng::register_type<FrontendDojoLevelIndicator>("shops.FrontendDojoLevelIndicator");
    eng::register_type<FrontendDojoLevelLabel>("shops.FrontendDojoLevelLabel");
    eng::register_type<FrontendDojoPanelSentry>("shops.FrontendDojoPanelSentry");
    eng::register_type<FrontendDojoPrice>("shops.FrontendDojoPrice");
    eng::register_type<FrontendDojoPurchaseButton>("shops.FrontendDojoPurchaseButton");
    eng::register_type<FrontendDojoPurchaseTutorialTrigger>("shops.FrontendDojoPurchaseTutorialTrigger");
    eng::register_type<FrontendDojoSkillValue>("shops.FrontendDojoSkillValue");
    eng::register_type<FrontendDojoUIRoot>("shops.FrontendDojoUIRoot");
    eng::register_type<FrontendConsumablesMediator>("shops.FrontendConsumablesMediator");
    eng::register_type<FrontendConsumablesPanelSentry>("shops.FrontendConsumablesPanelSentry");

    eng::register_type<FrontendBasePerkPurchaseButton>("shops.FrontendBasePerkPurchaseButton");
    eng::register_type<FrontendPerkPurchaseButton>("shops.FrontendPerkPurchaseButton");
    eng::register_type<FrontendEndlessPerk>("shops.FrontendEndlessPerk");
    eng::register_type<FrontendEndlessPerkPurchaseButton>("shops.FrontendEndlessPerkPurchaseButton");
    eng::register_type<FrontendEndlessPerksSentry>("shops.FrontendEndlessPerksSentry");
    eng::register_type<FrontendResolveConsumables>("shops.FrontendResolveConsumables");
    eng::register_type<FrontendOneShotConsumablePopulator>("shops.FrontendOneShotConsumablePopulator");
    eng::register_type<FrontendOneShotPurchaseButton>("shops.FrontendOneShotPurchaseButton");
    eng::register_type<FrontendOneShotWeaponInfo>("shops.FrontendOneShotWeaponInfo");
    eng::register_type<FrontendPriceDisplay>("shops.FrontendPriceDisplay");
    // The gear shop.
    eng::register_enum<FrontendGearMediator::GearStatEnum>("shops.FrontendGearMediator.GearStatEnum", {{"Armour", 0}});
    // Two price classes each have a nested MoneyType with the same three entries, this one and the
    // one in FrontendConsumablesPrice. They are separate C++ types, so each needs its own
    // registration, and the enclosing class in the text keeps the two names from colliding. A
    // currency added to one table does not appear in the other.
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
    // The gear entries end above this line and the weapons page resumes, down to
    // FrontendWeaponsPurchaseLabel. These classes belong with the earlier weapons block, although
    // they follow the gear heading.
    eng::register_type<FrontendWeaponsMoveToWeaponButton>("shops.FrontendWeaponsMoveToWeaponButton");
    eng::register_type<FrontendWeaponsPurchaseTutorialTrigger>("shops.FrontendWeaponsPurchaseTutorialTrigger");
    // Spelt with "Weapon" in the singular, unlike most of its neighbours, as is
    // FrontendWeaponCustomisationPanelEnabling below. The text follows the class exactly, so do
    // not even out the spelling on one side only.
    eng::register_type<FrontendWeaponAmmoBar>("shops.FrontendWeaponAmmoBar");
    eng::register_type<FrontendWeaponsSelectorButton>("shops.FrontendWeaponsSelectorButton");
    eng::register_type<FrontendWeaponsPatternsButton>("shops.FrontendWeaponsPatternsButton");
    eng::register_type<FrontendWeaponsAttachmentButton>("shops.FrontendWeaponsAttachmentButton");
    eng::register_type<FrontendWeaponsCustomisationEquipButton>("shops.FrontendWeaponsCustomisationEquipButton");
    eng::register_type<FrontendWeaponsCustomisationInteractionPanel>(
        "shops.FrontendWeaponsCustomisationInteractionPanel");
    eng::register_type<FrontendWeaponCustomisationPanelEnabling>("shops.FrontendWeaponCustomisationPanelEnabling");
    eng::register_type<FrontendWeaponsPurchaseTutorialComplete>("shops.FrontendWeaponsPurchaseTutorialComplete");
    // The class has an empty body, but it still needs an entry, since a scene can only refer to
    // the marker by a name the engine knows.
    eng::register_type<FrontendWeaponsPurchaseLabel>("shops.FrontendWeaponsPurchaseLabel");
    // The supplies page's views.
    eng::register_enum<FrontendConsumablesPrice::MoneyType>("shops.FrontendConsumablesPrice.MoneyType",
                                                            {{"Coins", 0}, {"Gold", 1}, {"Stars", 2}});
    eng::register_type<FrontendConsumablesRow>("shops.FrontendConsumablesRow");
    eng::register_type<FrontendConsumablesItemPopulator>("shops.FrontendConsumablesItemPopulator");
    eng::register_type<FrontendConsumablesPurchaseButton>("shops.FrontendConsumablesPurchaseButton");
    eng::register_type<FrontendConsumablesSelectorButton>("shops.FrontendConsumablesSelectorButton");
    // The class name has "Consumable" in the singular where the entries around it have the plural.
    // The text matches the class, and a search for the plural form will miss this line.
    eng::register_type<FrontendConsumableSelectionPopulator>("shops.FrontendConsumableSelectionPopulator");
    eng::register_type<FrontendConsumablesItemArrows>("shops.FrontendConsumablesItemArrows");
    eng::register_type<FrontendConsumablesDiscreteScrollPips>("shops.FrontendConsumablesDiscreteScrollPips");
    eng::register_type<FrontendConsumablesPrice>("shops.FrontendConsumablesPrice");
    // Tattoos and their perks.
    eng::register_type<Tattoo>("shops.Tattoo");
    // The tattoo classes mostly lack the Frontend prefix, and their text names lack it too,
    // because the text copies the class name and not a common pattern for the page.
    eng::register_type<TattooTimeRemaining>("shops.TattooTimeRemaining");
    eng::register_type<TattooSlot>("shops.TattooSlot");
    eng::register_type<TattooPerk>("shops.TattooPerk");
    eng::register_type<TattooPerkContainer>("shops.TattooPerkContainer");
    eng::register_type<TattooPerkPurchaseButton>("shops.TattooPerkPurchaseButton");
    // A separate class from Tattoo above, with its own entry. The two names differ only by the
    // prefix, so take care which one a scene or prefab is meant to use.
    eng::register_type<FrontendTattoo>("shops.FrontendTattoo");
    // Stamina purchases, the buffs view, the hero bar and the purchase dialogue opener.
    eng::register_type<FrontendStaminaPerk>("shops.FrontendStaminaPerk");
    eng::register_type<FrontendBoostGUIInfo>("shops.FrontendBoostGUIInfo");
    eng::register_type<FrontendTenStaminaBuyButton>("shops.FrontendTenStaminaBuyButton");
    eng::register_type<FrontendTenStaminaPriceLabel>("shops.FrontendTenStaminaPriceLabel");
    eng::register_type<FrontendHealthTimeRemainingValue>("shops.FrontendHealthTimeRemainingValue");
    eng::register_type<FrontendBuffsView>("shops.FrontendBuffsView");
    eng::register_type<FrontendUniversalHeroBar>("shops.FrontendUniversalHeroBar");
    eng::register_type<FrontendEnablePurchaseDialogue>("shops.FrontendEnablePurchaseDialogue");
}

}  // namespace qs
