/*
 * Looks up one catalogue tattoo by index and answers the shop item's text and slot queries from
 * it, with empty strings and zero slots while none is held.
 */
#include "shops/frontend_tattoo.hpp"

#include "catalogue/customisation_mgr.hpp"
#include "engine/types/types.hpp"

namespace qs {

void FrontendTattoo::ApplyItemIndex(int index) {
    // The old tattoo is dropped first, so a missing catalogue or an index outside the list leaves
    // the item empty instead of showing the previous one.
    tattoo.reset();
    CustomisationMgr* catalogue = CustomisationMgr::GetFromCustomisationCentral();
    if (catalogue && index >= 0 && size_t(index) < catalogue->allTattooItemTypes.size())
        tattoo = catalogue->allTattooItemTypes[size_t(index)];
}

std::string FrontendTattoo::Sprite() const { return tattoo ? tattoo->iconName : std::string(); }
std::string FrontendTattoo::Name() const { return tattoo ? tattoo->name() : std::string(); }
std::string FrontendTattoo::Description() const { return tattoo ? tattoo->description() : std::string(); }
int FrontendTattoo::SlotCount() const { return tattoo ? tattoo->maxSlots : 0; }

void FrontendTattoo::describe(eng::TypeBuilder<FrontendTattoo>& b) {
    b.base<FrontendItem>()
        .property("IsPurchasable", &FrontendTattoo::IsPurchasable)
        .property("SlotCount", &FrontendTattoo::SlotCount);
}

}  // namespace qs
