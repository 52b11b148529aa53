#include "combat/player_register.hpp"

#include "combat/evade_controller.hpp"
#include "combat/overriden_player_states.hpp"
#include "combat/player_block.hpp"
#include "combat/player_controller.hpp"
#include "combat/player_health_regen.hpp"
#include "combat/player_input.hpp"
#include "combat/player_state.hpp"
#include "combat/player_strike_receiver.hpp"
#include "enemies/notify_ai_of_smart_bomb_complete.hpp"
#include "enemies/smart_bomb_controller.hpp"
#include "enemies/weapon_attachment.hpp"
#include "enemies/weapon_selection_mode.hpp"
#include "engine/types/types.hpp"
#include "goals/challenge_mgr.hpp"
#include "goals/tutorial_manager.hpp"
#include "profile/player_save_data.hpp"

namespace qs {

void register_player_types() {
    eng::register_enum<PlayerBlock::Side>("combat.PlayerBlockSide", {{"Unknown", 0}, {"Left", 1}, {"Right", 2}});

    // Designer assets.
    eng::register_type<PlayerState>("combat.PlayerState");
    eng::register_type<PlayerParameters>("combat.PlayerParameters");
    eng::register_type<OverridenPlayerState>("combat.OverridenPlayerState");
    eng::register_type<OverridenPlayerStateObject>("combat.OverridenPlayerStateObject");
    eng::register_type<OverridenPlayerStates>("combat.OverridenPlayerStates");

    // The player's components (the controller itself is registered with the input types).
    eng::register_type<PlayerStrikeReceiver>("combat.PlayerStrikeReceiver");
    eng::register_type<PlayerInput>("combat.PlayerInput");
    eng::register_type<PlayerBlock>("combat.PlayerBlock");
    eng::register_type<PlayerStart>("combat.PlayerStart");
    eng::register_type<PlayerHealthRegen>("combat.PlayerHealthRegen");
    eng::register_type<EvadeController>("combat.EvadeController");

    // Neighbours in their least form.
    eng::register_type<PlayerSaveData>("profile.PlayerSaveData");
    eng::register_type<SaveData>("profile.SaveData");
    eng::register_type<SmartBombController>("enemies.SmartBombController");
    eng::register_type<WeaponAttachment>("enemies.WeaponAttachment");
    eng::register_type<WeaponSelectionMode>("enemies.WeaponSelectionMode");
    eng::register_type<NotifyAIofSmartBombComplete>("enemies.NotifyAIofSmartBombComplete");
    eng::register_type<TutorialManager>("goals.TutorialManager");
    eng::register_type<ChallengeMgr>("goals.ChallengeMgr");
}

}  // namespace qs
