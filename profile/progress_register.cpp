/*
 * Registers the stamina, save and refund types with the engine, each under its class name prefixed
 * with "profile.". PlayerSaveData has an entry of its own even though SaveData holds one as a
 * member, so the two are registered separately.
 */
#include "profile/progress_register.hpp"

#include "engine/types/types.hpp"
#include "profile/player_save_data.hpp"
#include "profile/reimbursement_container.hpp"
#include "profile/stamina_bridge.hpp"

namespace qs {

void register_progress_types() {
    eng::register_type<StaminaParameters>("profile.StaminaParameters");
    eng::register_type<StaminaLabel>("profile.StaminaLabel");
    eng::register_type<StaminaRegenTimeRemainingLabel>("profile.StaminaRegenTimeRemainingLabel");
    eng::register_type<StaminaUpdater>("profile.StaminaUpdater");
    eng::register_type<PlayerSaveData>("profile.PlayerSaveData");
    eng::register_type<SaveData>("profile.SaveData");
    eng::register_type<ReimbursementContainer>("profile.ReimbursementContainer");
}

}  // namespace qs
