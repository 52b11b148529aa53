#pragma once
// The front-end classes, and the records other folders name, declared for headers that hold
// them only by pointer, reference, handle or shared pointer.

namespace qs {

// frontend/frontend_delay_trigger.hpp
class FrontendDelayTrigger;
class FrontendDelayTriggerIgnoreTimescale;

// frontend/frontend_menu_bridge.hpp
class FrontendMenuBridge;

// frontend/frontend_character_weapon_equipper.hpp
class FrontendCharacterWeaponEquipper;

// frontend/frontend_notifications.hpp
class FrontendNotificationQueue;
class FrontendLocalNotificationManager;

// frontend/frontend_report_card.hpp
struct FrontendReportCard;
struct FrontendEndlessReportCard;

// frontend/frontend_money.hpp
class FrontendMoneyValue;
class FrontendMoneyCountdown;
class FrontendMoneyCounterUpper;
class FrontendEarnMoney;

// frontend/frontend_purchase_button.hpp
class IFrontendPurchaseButton;

// frontend/frontend_reward_mediator.hpp
class FrontendRewardMediator;

// frontend/frontend_utils.hpp
class FrontendUtils;

// frontend/slot_reel_distribution.hpp
struct SlotReelDistribution;

}  // namespace qs
