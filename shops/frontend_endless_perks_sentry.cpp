/*
 * Does the profile's work when the endless perks screen is left or its loadout confirmed: the
 * first clears the perk discounts, the second rebuilds the loadout and passes the result to the
 * local player, if there is one. Without a profile neither does anything.
 */
#include "shops/frontend_endless_perks_sentry.hpp"

#include "combat/player_controller.hpp"
#include "combat/player_state.hpp"
#include "engine/types/types.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

void FrontendEndlessPerksSentry::DoMenuExit() {
    CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    if (!profile) return;
    if (const auto container = profile->GetPerkDiscountContainer()) container->ClearDiscounts();
}

void FrontendEndlessPerksSentry::DoPerksLoadout() {
    CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    if (!profile) return;
    const LevelManager* level = LevelManager::InstanceIfExists();
    // Without a level manager the loadout is built for a normal level.
    profile->DoPerksLoadout(level ? level->CurrentLevelType() : LevelType::Normal);
    if (PlayerController* local = PlayerController::LocalPlayer()) {
        PlayerInitializationData data;
        // Filled after DoPerksLoadout, since data taken earlier could not reflect the new loadout.
        profile->FillPlayerInitializationData(data);
        local->SetupPlayerDamageTokens(data);
    }
}

void FrontendEndlessPerksSentry::describe(eng::TypeBuilder<FrontendEndlessPerksSentry>& b) {
    b.method("DoMenuExit", &FrontendEndlessPerksSentry::DoMenuExit)
        .method("DoPerksLoadout", &FrontendEndlessPerksSentry::DoPerksLoadout);
}

}  // namespace qs
