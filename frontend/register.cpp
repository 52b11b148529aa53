#include "frontend/register.hpp"

#include "engine/types/types.hpp"
#include "frontend/frontend_bar_tweener_container.hpp"
#include "frontend/frontend_challenge_claim_button.hpp"
#include "frontend/frontend_delay_buttons.hpp"
#include "frontend/frontend_delay_trigger.hpp"
#include "frontend/frontend_dialog.hpp"
#include "frontend/frontend_endless_analytics.hpp"
#include "frontend/frontend_exit_level.hpp"
#include "frontend/frontend_failure_panels.hpp"
#include "frontend/frontend_gold_failure_panel.hpp"
#include "frontend/frontend_level_loading.hpp"
#include "frontend/frontend_menu_bridge.hpp"
#include "frontend/frontend_money.hpp"
#include "frontend/frontend_notifications.hpp"
#include "frontend/frontend_reward_mediator.hpp"
#include "frontend/frontend_reward_xp.hpp"
#include "frontend/frontend_send_analytics_event.hpp"
#include "frontend/frontend_slot_machine.hpp"
#include "frontend/frontend_slot_reel.hpp"
#include "frontend/frontend_stamina.hpp"
#include "frontend/frontend_stamina_condition_action.hpp"
#include "frontend/frontend_tweens.hpp"
#include "frontend/slot_machine_state.hpp"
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
    // The delay buttons, failure panels, dialog, tweens and effect triggers.
    eng::register_type<FrontendBehaviourWithDelay>("frontend.FrontendBehaviourWithDelay");
    eng::register_type<FrontendArbitaryButtonRedirect>("frontend.FrontendArbitaryButtonRedirect");
    eng::register_enum<FrontendArbitaryEnabler::Action>("frontend.FrontendArbitaryEnabler.Action",
                                                        {{"Enable", 0}, {"Disable", 1}, {"Toggle", 2}});
    eng::register_type<FrontendArbitaryEnabler::EnablableThing>("frontend.FrontendArbitaryEnabler.EnablableThing");
    eng::register_type<FrontendArbitaryEnabler>("frontend.FrontendArbitaryEnabler");
    eng::register_type<FrontendArbitaryRedirectSequence>("frontend.FrontendArbitaryRedirectSequence");
    eng::register_enum<FrontendPanelEnabling::Action>("frontend.FrontendPanelEnabling.Action",
                                                      {{"Enable", 0}, {"Disable", 1}, {"Toggle", 2}});
    eng::register_type<FrontendPanelEnabling>("frontend.FrontendPanelEnabling");
    eng::register_type<FrontendDeviceCheck>("frontend.FrontendDeviceCheck");
    eng::register_type<FrontendCoinFailurePanel>("frontend.FrontendCoinFailurePanel");
    eng::register_type<FrontendOverrideWarningModal>("frontend.FrontendOverrideWarningModal");
    eng::register_type<FrontendModalResultButton>("frontend.FrontendModalResultButton");
    eng::register_type<FrontendRewardXP>("frontend.FrontendRewardXP");
    eng::register_type<FrontendRVButtonTween>("frontend.FrontendRVButtonTween");
    eng::register_enum<FrontendTweenerListener::Direction>("frontend.FrontendTweenerListener.Direction",
                                                           {{"Both", 0}, {"Forward", 1}, {"Reverse", 2}});
    eng::register_type<FrontendTweenerListener::Triggerable>("frontend.FrontendTweenerListener.Triggerable");
    eng::register_type<FrontendTweenerListener>("frontend.FrontendTweenerListener");
    eng::register_type<FrontendTweenSequence>("frontend.FrontendTweenSequence");
    eng::register_type<FrontendChainableAdapter>("frontend.FrontendChainableAdapter");
    eng::register_type<FrontendEffectsButtonTrigger>("frontend.FrontendEffectsButtonTrigger");
    eng::register_type<FrontendSpriteAnimationTrigger>("frontend.FrontendSpriteAnimationTrigger");
    // Stamina gating, the level exit's prompts and the endless-mode discovery probes.
    eng::register_type<FrontendStaminaLoss>("frontend.FrontendStaminaLoss");
    eng::register_type<FrontendStaminaChecker>("frontend.FrontendStaminaChecker");
    eng::register_type<FrontendCommitToLevelButton>("frontend.FrontendCommitToLevelButton");
    eng::register_type<FrontendStaminaFailContainer>("frontend.FrontendStaminaFailContainer");
    eng::register_type<FrontendPromptEndlessMode>("frontend.FrontendPromptEndlessMode");
    eng::register_type<FrontendEndlessNotification>("frontend.FrontendEndlessNotification");
    eng::register_type<FrontendEndlessPromptAnalyticsSubmitter>("frontend.FrontendEndlessPromptAnalyticsSubmitter");
    eng::register_type<FrontendEndlessDistrictAnalyticsSubmitter>("frontend.FrontendEndlessDistrictAnalyticsSubmitter");
    // The scene router's screens and the buttons that change scenes.
    using Screen = FrontendMenuBridge::StartingScreen;
    eng::register_enum<Screen>("frontend.FrontendMenuBridge.StartingScreen", {{"Standard", 0},
                                                                              {"Reward", 1},
                                                                              {"Failure", 2},
                                                                              {"EndlessComplete", 3},
                                                                              {"Character", 4},
                                                                              {"Perks", 5},
                                                                              {"InGameMessaging", 6},
                                                                              {"FailureTimeout", 7},
                                                                              {"Other", 8}});
    eng::register_type<FrontendLoadLevel>("frontend.FrontendLoadLevel");
    eng::register_type<FrontendLoadLatestLevel>("frontend.FrontendLoadLatestLevel");
    eng::register_type<FrontendRestartLevel>("frontend.FrontendRestartLevel");
    eng::register_type<FrontendLoadLevelOnClick>("frontend.FrontendLoadLevelOnClick");
    eng::register_type<FrontendLoadedLevelTrigger>("frontend.FrontendLoadedLevelTrigger");
    eng::register_type<FrontendMainMenuLoadOnClick>("frontend.FrontendMainMenuLoadOnClick");
    eng::register_type<FrontendSimpleLevelTransition>("frontend.FrontendSimpleLevelTransition");
    eng::register_type<FrontendToRewardSceneLevelTransition>("frontend.FrontendToRewardSceneLevelTransition");
    eng::register_type<FrontendToCharacterScreneLevelTransition>("frontend.FrontendToCharacterScreneLevelTransition");
    eng::register_type<FrontendReturnToCharacterScreen>("frontend.FrontendReturnToCharacterScreen");
    eng::register_type<FrontendMapSmartBack>("frontend.FrontendMapSmartBack");
    // The pause menu's analytics button and the results screens' floor-complete message request.
    using PauseEvent = FrontendSendAnalyticsEvent::PauseEventType;
    eng::register_enum<PauseEvent>("frontend.FrontendSendAnalyticsEvent.PauseEventType", {{"StartPause", 0},
                                                                                          {"Resume", 1},
                                                                                          {"Restart", 2},
                                                                                          {"Quit", 3},
                                                                                          {"ObjInfo1", 4},
                                                                                          {"ObjInfo2", 5},
                                                                                          {"ObjInfo3", 6}});
    eng::register_type<FrontendSendAnalyticsEvent>("frontend.FrontendSendAnalyticsEvent");
    eng::register_type<FrontendRequestIGMButton>("frontend.FrontendRequestIGMButton");
    // The slot machine's menu button, which holds the machine's saved state.
    eng::register_type<FrontendSlotButton>("frontend.FrontendSlotButton");
    // The slot machine's screen, its pay-table lines, its reels and its handle.
    eng::register_type<FrontendSlotMachine>("frontend.FrontendSlotMachine");
    eng::register_type<FrontendSlotWinSet>("frontend.FrontendSlotWinSet");
    eng::register_type<FrontendSlotTile>("frontend.FrontendSlotTile");
    eng::register_type<FrontendSlotReel>("frontend.FrontendSlotReel");
    eng::register_type<FrontendSlotHandle>("frontend.FrontendSlotHandle");
}

}  // namespace qs
