/*
 * Has the persistent profile resolve its temporary upgrades on a press; the profile is looked up
 * at that moment, and without one the press does nothing.
 */
#include "shops/frontend_resolve_consumables.hpp"

#include "engine/types/types.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

void FrontendResolveConsumables::OnClick() {
    if (CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance())
        profile->ResolveTemporaryUpgrades();
}

void FrontendResolveConsumables::describe(eng::TypeBuilder<FrontendResolveConsumables>& b) {
    b.method("OnClick", &FrontendResolveConsumables::OnClick);
}

}  // namespace qs
