#include "shops/frontend_weapons_widgets.hpp"

#include "engine/types/types.hpp"
#include "shops/frontend_weapons_mediator.hpp"

namespace qs {

namespace {
template <class W>
void RegisterWithWeaponsShop(W* widget) {
    if (FrontendWeaponsMediator* mediator = FrontendWeaponsMediator::GetFromCustomisationCentral())
        mediator->Register(widget);
}
}  // namespace

bool FrontendWeaponsSelectionPopulator::GetCenteredElementTag(std::string& centerTag) const {
    centerTag = centeredTag;
    return !centeredTag.empty();
}

void FrontendWeaponsSelectionPopulator::MoveElementToCenter(std::string_view elementTag) {
    lastMovedToCenter = elementTag;
    ++movesToCenter;
    centeredTag = elementTag;
}

void FrontendWeaponsSelectionPopulator::on_start() {
    if (!isInfiniteRibbon) return;
    if (FrontendWeaponsMediator* mediator = FrontendWeaponsMediator::GetFromCustomisationCentral())
        mediator->SetUsingInfiniteRibbon(this);
}

void FrontendWeaponsSelectionPopulator::describe(eng::TypeBuilder<FrontendWeaponsSelectionPopulator>& b) {
    b.field("isInfiniteRibbon", &FrontendWeaponsSelectionPopulator::isInfiniteRibbon);
}

void FrontendWeaponsDiscreteScrollPips::OnStart() { RegisterWithWeaponsShop(this); }

void FrontendWeaponsDiscreteScrollPips::describe(eng::TypeBuilder<FrontendWeaponsDiscreteScrollPips>& b) {
    // The pips base is abstract and never registered, so its fields are named here.
    using P = FrontendWeaponsDiscreteScrollPips;
    b.field("pipGap", static_cast<int P::*>(&FrontendDiscreteScrollPips::pipGap))
        .field("pipPrefab", static_cast<eng::TemplateRef P::*>(&FrontendDiscreteScrollPips::pipPrefab));
}

void FrontendWeaponsItemArrows::on_start() { RegisterWithWeaponsShop(this); }

void FrontendWeaponsItemArrows::describe(eng::TypeBuilder<FrontendWeaponsItemArrows>& b) {
    b.field("isUpper", &FrontendWeaponsItemArrows::isUpper);
}

void FrontendWeaponsAmmoForUnownedWeaponPanel::on_start() { RegisterWithWeaponsShop(this); }

}  // namespace qs
