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

}  // namespace qs
