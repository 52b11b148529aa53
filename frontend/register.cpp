#include "frontend/register.hpp"

#include "engine/types/types.hpp"
#include "frontend/frontend_bar_tweener_container.hpp"
#include "frontend/frontend_challenge_claim_button.hpp"
#include "frontend/frontend_delay_trigger.hpp"
#include "frontend/frontend_exit_level.hpp"
#include "frontend/frontend_gold_failure_panel.hpp"
#include "frontend/frontend_menu_bridge.hpp"
#include "frontend/frontend_money.hpp"
#include "frontend/frontend_notifications.hpp"
#include "frontend/frontend_reward_mediator.hpp"
#include "frontend/frontend_stamina_condition_action.hpp"
#include "frontend/slot_reel_distribution.hpp"

namespace qs {

void register_frontend_types() {
    eng::register_type<SlotReelDistribution>("frontend.SlotReelDistribution");
    eng::register_type<FrontendMenuBridge>("frontend.FrontendMenuBridge");
    eng::register_type<FrontendCharacterWeaponEquipper>("frontend.FrontendCharacterWeaponEquipper");
    eng::register_type<FrontendNotificationQueue>("frontend.FrontendNotificationQueue");
    eng::register_type<FrontendLocalNotificationManager>("frontend.FrontendLocalNotificationManager");
    register_frontend_delay_types();
    eng::register_type<FrontendExitLevel>("frontend.FrontendExitLevel");
    eng::register_type<FrontendGoldFailurePanel>("frontend.FrontendGoldFailurePanel");
    eng::register_type<FrontendBarTweenerContainer>("frontend.FrontendBarTweenerContainer");
    eng::register_type<FrontendStaminaConditionAction>("frontend.FrontendStaminaConditionAction");
    eng::register_type<FrontendChallengeClaimButton>("frontend.FrontendChallengeClaimButton");
    // The wallets, the results screens' counters and their mediator.
    eng::register_type<FrontendRewardMediator>("frontend.FrontendRewardMediator");
    eng::register_enum<FrontendMoneyValue::Money>("frontend.Money", {{"Gold", 0}, {"Coins", 1}});
    eng::register_type<FrontendMoneyValue>("frontend.FrontendMoneyValue");
    eng::register_type<FrontendMoneyCountdown>("frontend.FrontendMoneyCountdown");
    eng::register_type<FrontendMoneyCounterUpper>("frontend.FrontendMoneyCounterUpper");
    eng::register_enum<FrontendEarnMoney::MoneyType>("frontend.MoneyType", {{"Gold", 0}, {"Coin", 1}});
    eng::register_type<FrontendEarnMoney>("frontend.FrontendEarnMoney");
}

}  // namespace qs
