#include "profile/progress_register.hpp"

#include "engine/types/types.hpp"
#include "frontend/frontend_notifications.hpp"
#include "levels/audio_cue.hpp"
#include "levels/level_manager.hpp"
#include "profile/player_save_data.hpp"
#include "profile/reimbursement_container.hpp"
#include "profile/stamina_bridge.hpp"
#include "social/friend_tracker_proxy.hpp"

namespace qs {

void register_progress_types() {
    eng::register_enum<Mode>("levels.Mode", {{"Story", 0}, {"Arcade", 1}});
    eng::register_type<AudioManager>("levels.AudioManager");
    eng::register_type<StaminaParameters>("profile.StaminaParameters");
    eng::register_type<StaminaBridge>("profile.StaminaBridge");
    eng::register_type<StaminaLabel>("profile.StaminaLabel");
    eng::register_type<StaminaRegenTimeRemainingLabel>("profile.StaminaRegenTimeRemainingLabel");
    eng::register_type<StaminaUpdater>("profile.StaminaUpdater");
    eng::register_type<PlayerSaveData>("profile.PlayerSaveData");
    eng::register_type<SaveData>("profile.SaveData");
    eng::register_type<ReimbursementContainer>("profile.ReimbursementContainer");
    eng::register_type<FrontendNotificationQueue>("frontend.FrontendNotificationQueue");
    eng::register_type<FrontendLocalNotificationManager>("frontend.FrontendLocalNotificationManager");
    eng::register_type<FriendTrackerProxy>("social.FriendTrackerProxy");
}

}  // namespace qs
