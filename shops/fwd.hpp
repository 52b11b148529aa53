#pragma once
// The shop classes, and the records other folders name, declared for headers that hold
// them only by pointer, reference, handle or shared pointer.

namespace qs {

// shops/frontend_discount_container.hpp
class FrontendDiscountContainer;
class FrontendPerkDiscountContainer;

// shops/frontend_dojo_mediator.hpp
class FrontendDojoMediator;

// shops/frontend_weapons_mediator.hpp
class FrontendWeaponsMediator;

// shops/frontend_gear_mediator.hpp
class FrontendGearMediator;

// shops/frontend_weapons_item_populator.hpp
class FrontendWeaponsItemPopulator;
class FrontendWeaponsRow;

// shops/frontend_weapons_widgets.hpp
class FrontendWeaponsSelectionPopulator;
class FrontendWeaponsDiscreteScrollPips;
class FrontendWeaponsItemArrows;
class FrontendWeaponsPatternsPopulator;
class FrontendWeaponsAttachmentsPopulator;
class FrontendWeaponsCustomisationInformationPanel;
class FrontendWeaponsAmmoForUnownedWeaponPanel;

// shops/value_pack_buyer.hpp
class ValuePackBuyer;

// shops/frontend_item.hpp, shops/frontend_purchase_button.hpp, shops/frontend_value_pack.hpp,
// shops/frontend_item_display.hpp
class FrontendItem;
class FrontendWeapon;
class FrontendVest;
class FrontendItemPopulator;
class FrontendPurchaseButton;
class FrontendValuePack;
class FrontendAttachment;
class FrontendPattern;
class FrontendValuePackAttachments;
class FrontendValuePackPattern;
class FrontendBoostTest;
class FrontendItemDisplay;

}  // namespace qs
