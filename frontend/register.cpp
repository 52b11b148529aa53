/*
 * Gives the engine a registered name for the front end's components, for the plain records nested
 * in or used by them, and for their enums. It is one run of calls with no branches and no state
 * kept here: a type passes its C++ type and a string, and an enum also passes a list of name and
 * number pairs. The includes supply full class definitions, since the declarations in fwd.hpp
 * cannot reach a nested enum or record. The strings are separate from the C++ names, so renaming a
 * class leaves its registered name as it was until the string is edited too.
 */
#include "frontend/register.hpp"

#include "engine/types/types.hpp"
#include "frontend/frontend_bar_tweener_container.hpp"
#include "frontend/frontend_camera_slerper.hpp"
#include "frontend/frontend_challenge_claim_button.hpp"
#include "frontend/frontend_challenges.hpp"
#include "frontend/frontend_character_progress.hpp"
#include "frontend/frontend_character_viewer.hpp"
#include "frontend/frontend_character_weapon_equipper.hpp"
#include "frontend/frontend_debug_tools.hpp"
#include "frontend/frontend_delay_buttons.hpp"
#include "frontend/frontend_delay_trigger.hpp"
#include "frontend/frontend_dialog.hpp"
#include "frontend/frontend_endless_analytics.hpp"
#include "frontend/frontend_endless_results.hpp"
#include "frontend/frontend_exit_level.hpp"
#include "frontend/frontend_failure_panels.hpp"
#include "frontend/frontend_floor_bounty_label.hpp"
#include "frontend/frontend_gold_failure_panel.hpp"
#include "frontend/frontend_level_loading.hpp"
#include "frontend/frontend_map_star_ranking.hpp"
#include "frontend/frontend_menu_bridge.hpp"
#include "frontend/frontend_money.hpp"
#include "frontend/frontend_notifications.hpp"
#include "frontend/frontend_purchase_button.hpp"
#include "frontend/frontend_reward_mediator.hpp"
#include "frontend/frontend_reward_money_counter.hpp"
#include "frontend/frontend_reward_tweener_tigger.hpp"
#include "frontend/frontend_reward_widgets.hpp"
#include "frontend/frontend_reward_xp.hpp"
#include "frontend/frontend_scene_widgets.hpp"
#include "frontend/frontend_screenshot.hpp"
#include "frontend/frontend_selector.hpp"
#include "frontend/frontend_send_analytics_event.hpp"
#include "frontend/frontend_slot_machine.hpp"
#include "frontend/frontend_slot_reel.hpp"
#include "frontend/frontend_social_buttons.hpp"
#include "frontend/frontend_stamina.hpp"
#include "frontend/frontend_stamina_condition_action.hpp"
#include "frontend/frontend_tweens.hpp"
#include "frontend/frontend_wireframe_tower.hpp"
#include "frontend/frontend_world_map.hpp"
#include "frontend/slot_machine_state.hpp"
#include "frontend/slot_reel_distribution.hpp"

namespace qs {

// Returns nothing and checks no result, so a caller learns nothing here about whether a name was
// accepted. To add a type, include its header above and give it a string beginning with
// "frontend.", as the strings in this function do. Nested types join the outer and inner names
// with a dot where C++ writes two colons, though a few entries below depart from that.
void register_frontend_types() {
    // fwd.hpp declares this one as a struct and the next few as classes; register_type is called
    // the same way for both. The declaration there is incomplete, so the full definition comes
    // from slot_reel_distribution.hpp.
    eng::register_type<SlotReelDistribution>("frontend.SlotReelDistribution");
    // The bridge's StartingScreen enum is registered much further down, with the classes that
    // change scenes. A change to the bridge's screens therefore means editing that later list, not
    // this line.
    eng::register_type<FrontendMenuBridge>("frontend.FrontendMenuBridge");
    eng::register_type<FrontendCharacterWeaponEquipper>("frontend.FrontendCharacterWeaponEquipper");
    eng::register_type<FrontendNotificationQueue>("frontend.FrontendNotificationQueue");
    eng::register_type<FrontendLocalNotificationManager>("frontend.FrontendLocalNotificationManager");
    // The delay types are registered by a function of their own, called inline so that they take
    // this place in the sequence. Calling register_frontend_types is enough to reach them; a
    // second direct call elsewhere would run their registrations again.
    register_frontend_delay_types();
    eng::register_type<FrontendExitLevel>("frontend.FrontendExitLevel");
    eng::register_type<FrontendGoldFailurePanel>("frontend.FrontendGoldFailurePanel");
    eng::register_type<FrontendBarTweenerContainer>("frontend.FrontendBarTweenerContainer");
    eng::register_type<FrontendStaminaConditionAction>("frontend.FrontendStaminaConditionAction");
    eng::register_type<FrontendChallengeClaimButton>("frontend.FrontendChallengeClaimButton");
    // The wallets, the results screens' counters and their mediator.
    eng::register_type<FrontendRewardMediator>("frontend.FrontendRewardMediator");
    // The registered name leaves out the outer class: it is "frontend.Money", not
    // "frontend.FrontendMoneyValue.Money", so composing the name from the C++ nesting would not
    // find it. Naming FrontendMoneyValue::Money needs the complete class, which is why
    // frontend_money.hpp has to be included rather than fwd.hpp alone.
    eng::register_enum<FrontendMoneyValue::Money>("frontend.Money", {{"Gold", 0}, {"Coins", 1}});
    eng::register_type<FrontendMoneyValue>("frontend.FrontendMoneyValue");
    eng::register_type<FrontendMoneyCountdown>("frontend.FrontendMoneyCountdown");
    eng::register_type<FrontendMoneyCounterUpper>("frontend.FrontendMoneyCounterUpper");
    // A separate enum from Money, with its own registered name, again without the outer class. The
    // numbers agree but one word does not: 1 is "Coins" in frontend.Money and "Coin" here, so text
    // written for one enum does not carry over to the other.
    eng::register_enum<FrontendEarnMoney::MoneyType>("frontend.MoneyType", {{"Gold", 0}, {"Coin", 1}});
    eng::register_type<FrontendEarnMoney>("frontend.FrontendEarnMoney");
    // The delay buttons, failure panels, dialog, tweens and effect triggers.
    eng::register_type<FrontendBehaviourWithDelay>("frontend.FrontendBehaviourWithDelay");
    // The string follows the class name letter for letter, including "Arbitary". Anything that
    // refers to the type by name has to use that same spelling, so changing the string means
    // changing those references with it.
    eng::register_type<FrontendArbitaryButtonRedirect>("frontend.FrontendArbitaryButtonRedirect");
    // The numbers are typed by hand and not read from the C++ enum. If an enumerator is added or
    // moved there, this list has to be changed to match, or a name such as "Toggle" would go with
    // the wrong number.
    eng::register_enum<FrontendArbitaryEnabler::Action>("frontend.FrontendArbitaryEnabler.Action",
                                                        {{"Enable", 0}, {"Disable", 1}, {"Toggle", 2}});
    // A type nested in FrontendArbitaryEnabler, registered under its own dotted name just before
    // the class that encloses it. C++ nesting does not register it along with the outer class, so
    // it needs this call of its own.
    eng::register_type<FrontendArbitaryEnabler::EnablableThing>("frontend.FrontendArbitaryEnabler.EnablableThing");
    eng::register_type<FrontendArbitaryEnabler>("frontend.FrontendArbitaryEnabler");
    eng::register_type<FrontendArbitaryRedirectSequence>("frontend.FrontendArbitaryRedirectSequence");
    // Has the same three pairs as FrontendArbitaryEnabler.Action, yet it is a distinct C++ type
    // with a distinct registered name. Adding an action to one list leaves the other untouched.
    eng::register_enum<FrontendPanelEnabling::Action>("frontend.FrontendPanelEnabling.Action",
                                                      {{"Enable", 0}, {"Disable", 1}, {"Toggle", 2}});
    eng::register_type<FrontendPanelEnabling>("frontend.FrontendPanelEnabling");
    eng::register_type<FrontendDeviceCheck>("frontend.FrontendDeviceCheck");
    eng::register_type<FrontendCoinFailurePanel>("frontend.FrontendCoinFailurePanel");
    eng::register_type<FrontendOverrideWarningModal>("frontend.FrontendOverrideWarningModal");
    eng::register_type<FrontendModalResultButton>("frontend.FrontendModalResultButton");
    eng::register_type<FrontendRewardXP>("frontend.FrontendRewardXP");
    eng::register_type<FrontendRVButtonTween>("frontend.FrontendRVButtonTween");
    // Here "Both" takes 0, which pushes "Forward" to 1 and "Reverse" to 2. The reward screen's
    // TweenDirection, registered later, starts with "Forward" at 0, so the number 1 means Forward
    // in this enum but Reverse in that one. Convert between the two by name, never by casting the
    // number.
    eng::register_enum<FrontendTweenerListener::Direction>("frontend.FrontendTweenerListener.Direction",
                                                           {{"Both", 0}, {"Forward", 1}, {"Reverse", 2}});
    // Registered apart from the listener because it is a type in its own right, and its name keeps
    // the outer class as a prefix. If the listener's string were renamed, this one and the
    // Direction enum's would need the same edit to keep the three in step.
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
    // Screen is an alias local to this function and only shortens the template argument; the
    // registered name still spells out the bridge's full path. The pairs run from 0 to 8, so
    // "Character" is 4 and the catch-all "Other" is 8. A new screen placed before "Other" in the
    // C++ enum would move that last number as well.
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
    // The string repeats the class name exactly, "Screne" included, while
    // FrontendReturnToCharacterScreen on the next line has "Screen". Copy these names rather than
    // typing them from memory.
    eng::register_type<FrontendToCharacterScreneLevelTransition>("frontend.FrontendToCharacterScreneLevelTransition");
    eng::register_type<FrontendReturnToCharacterScreen>("frontend.FrontendReturnToCharacterScreen");
    eng::register_type<FrontendMapSmartBack>("frontend.FrontendMapSmartBack");
    // The pause menu's analytics button and the results screens' floor-complete message request.
    using PauseEvent = FrontendSendAnalyticsEvent::PauseEventType;
    // The digit in an ObjInfo name is not its value: the first four entries take 0 to 3, so
    // "ObjInfo1" is 4, "ObjInfo2" is 5 and "ObjInfo3" is 6. Code that works out the value from the
    // digit has to add 3.
    eng::register_enum<PauseEvent>("frontend.FrontendSendAnalyticsEvent.PauseEventType", {{"StartPause", 0},
                                                                                          {"Resume", 1},
                                                                                          {"Restart", 2},
                                                                                          {"Quit", 3},
                                                                                          {"ObjInfo1", 4},
                                                                                          {"ObjInfo2", 5},
                                                                                          {"ObjInfo3", 6}});
    // The class whose enum was just listed. The PauseEvent alias does not appear in any registered
    // name, so it can be renamed without affecting what the engine is told.
    eng::register_type<FrontendSendAnalyticsEvent>("frontend.FrontendSendAnalyticsEvent");
    eng::register_type<FrontendRequestIGMButton>("frontend.FrontendRequestIGMButton");
    // The slot machine's menu button, which holds the machine's saved state.
    eng::register_type<FrontendSlotButton>("frontend.FrontendSlotButton");
    // The reward screen's widgets, the star displays and the character level and XP bar.
    eng::register_enum<FrontendRewardMoneyValue::RewardValue>("frontend.FrontendRewardMoneyValue.RewardValue",
                                                              {{"TowerCompleteGold", 0}, {"DistrictCompleteGold", 1}});
    eng::register_type<FrontendRewardMoneyValue>("frontend.FrontendRewardMoneyValue");
    // Tower is 0 and District is 1, the same order as the tower and district gold amounts in
    // RewardValue just above. They are still unrelated types, and nothing here keeps the two lists
    // in step if one of them changes.
    eng::register_enum<FrontendRewardNextUnlockedValue::UnlockedItem>(
        "frontend.FrontendRewardNextUnlockedValue.UnlockedItem", {{"Tower", 0}, {"District", 1}});
    eng::register_type<FrontendRewardNextUnlockedValue>("frontend.FrontendRewardNextUnlockedValue");
    // The four pairs mix two records, 0 and 1, with two cash bonuses, 2 and 3. Because
    // "TimeRecord" is 0, a zeroed value names a real condition; the list has no entry that stands
    // for none.
    eng::register_enum<FrontendRewardNoisyIcon::Condition>(
        "frontend.FrontendRewardNoisyIcon.Condition",
        {{"TimeRecord", 0}, {"ScoreRecord", 1}, {"TattooCashBonus", 2}, {"TotalCashBonus", 3}});
    eng::register_type<FrontendRewardNoisyIcon>("frontend.FrontendRewardNoisyIcon");
    eng::register_type<FrontendRewardScreenDoneButton>("frontend.FrontendRewardScreenDoneButton");
    eng::register_type<FrontendRewardSkipButton>("frontend.FrontendRewardSkipButton");
    eng::register_type<FrontendRewardStar>("frontend.FrontendRewardStar");
    eng::register_type<FrontendRewardTowerCompleteButton>("frontend.FrontendRewardTowerCompleteButton");
    eng::register_type<FrontendRewardDistrictCompleteButton>("frontend.FrontendRewardDistrictCompleteButton");
    eng::register_type<FrontendUnlockCompleteButton>("frontend.FrontendUnlockCompleteButton");
    eng::register_type<FrontendRewardLevelUpButton>("frontend.FrontendRewardLevelUpButton");
    eng::register_type<FrontendScoreRewardPanel>("frontend.FrontendScoreRewardPanel");
    eng::register_type<FrontendStarCount>("frontend.FrontendStarCount");
    eng::register_type<FrontendStarRewardMediator>("frontend.FrontendStarRewardMediator");
    eng::register_type<FrontendCharacterLevelValue>("frontend.FrontendCharacterLevelValue");
    eng::register_type<FrontendCharacterProgressBar>("frontend.FrontendCharacterProgressBar");
    // The reward screen's states, subtotals, tween sets and counters.
    using RewardMediator = FrontendRewardMediator;
    // FrontendRewardMediator itself was registered near the top, well before its enums, so this
    // function does not hold to an enum-first order. The eighteen pairs run from 0 to 17. If a
    // state were inserted after "BossFinalise" at 7 and the C++ enum renumbered, the ten entries
    // from "DistrictStart" to "RateMyApp" would each have to go up by one here.
    eng::register_enum<RewardMediator::MyState>("frontend.FrontendRewardMediator.MyState", {{"Idle", 0},
                                                                                            {"FloorFinalise", 1},
                                                                                            {"BragStart", 2},
                                                                                            {"BragFinalise", 3},
                                                                                            {"TowerStart", 4},
                                                                                            {"TowerFinalise", 5},
                                                                                            {"BossStart", 6},
                                                                                            {"BossFinalise", 7},
                                                                                            {"DistrictStart", 8},
                                                                                            {"DistrictFinalise", 9},
                                                                                            {"FailureFinalise", 10},
                                                                                            {"FloorCompleteDone", 11},
                                                                                            {"RankingFinalise", 12},
                                                                                            {"MoneyFinalise", 13},
                                                                                            {"XPFinalise", 14},
                                                                                            {"UnlockStart", 15},
                                                                                            {"UnlockFinalise", 16},
                                                                                            {"RateMyApp", 17}});
    // The first two entries, 0 and 1, are a score and a time; the seven from 2 to 8 are money
    // amounts. Code that treats a subtotal as money therefore has to tell "TotalScore" and
    // "TotalTime" apart from the rest.
    eng::register_enum<RewardMediator::SubtotalType>("frontend.FrontendRewardMediator.SubtotalType",
                                                     {{"TotalScore", 0},
                                                      {"TotalTime", 1},
                                                      {"ScoreMoney", 2},
                                                      {"TimeMoney", 3},
                                                      {"AccessoriesMoney", 4},
                                                      {"TattoosMoney", 5},
                                                      {"FloorMoney", 6},
                                                      {"FloorFailureMoney", 7},
                                                      {"ChallengesMoney", 8}});
    // "NotApplicable" comes last, at 5, and not at 0. A zeroed value therefore reads as
    // "FloorCount", so code that means that nothing finished has to set 5 explicitly.
    eng::register_enum<RewardMediator::WhatFinished>("frontend.FrontendRewardMediator.WhatFinished",
                                                     {{"FloorCount", 0},
                                                      {"FloorFailureCount", 1},
                                                      {"TowerCount", 2},
                                                      {"BossCount", 3},
                                                      {"DistrictCount", 4},
                                                      {"NotApplicable", 5}});
    // The C++ enum is nested in TweenerTigger, but the registered name places it directly under
    // FrontendRewardMediator and leaves TweenerTigger out. Look it up as
    // "frontend.FrontendRewardMediator.TweenDirection". Its third value, "Toggle" at 2, has no
    // counterpart in FrontendTweenerListener.Direction, where 2 is "Reverse".
    eng::register_enum<TweenerTigger::TweenDirection>("frontend.FrontendRewardMediator.TweenDirection",
                                                      {{"Forward", 0}, {"Reverse", 1}, {"Toggle", 2}});
    // C++ names this type without the mediator in front, while its registered name puts it under
    // the mediator. The string therefore cannot be worked out from the C++ name, and moving the
    // type in C++ does not call for a change to it.
    eng::register_type<TweenerTigger>("frontend.FrontendRewardMediator.TweenerTigger");
    eng::register_type<FrontendRewardMoneyCounterUpper>("frontend.FrontendRewardMoneyCounterUpper");
    // The map's tower view: the wireframe tower, its camera and scroll buttons, the floor's panel.
    eng::register_type<FrontendWireframeFloor>("frontend.FrontendWireframeFloor");
    eng::register_type<FrontendWireframeTower>("frontend.FrontendWireframeTower");
    eng::register_type<FrontendWireframeCameraController>("frontend.FrontendWireframeCameraController");
    eng::register_type<FrontendWireframeTowerScroll>("frontend.FrontendWireframeTowerScroll");
    eng::register_type<FrontendWireframeTowerScrollVisibility>("frontend.FrontendWireframeTowerScrollVisibility");
    eng::register_type<FrontendWireframeTransitionBack3D>("frontend.FrontendWireframeTransitionBack3D");
    eng::register_type<FrontendMapStarRanking>("frontend.FrontendMapStarRanking");
    eng::register_type<FrontendFloorBountyLabel>("frontend.FrontendFloorBountyLabel");
    // The world map: its camera and mover, the districts and towers, and the tower view's switch.
    eng::register_enum<FrontendMapCameraController::Level>("frontend.FrontendMapCameraController.Level",
                                                           {{"District", 0}, {"Endless", 1}});
    eng::register_type<FrontendCameraSlerper>("frontend.FrontendCameraSlerper");
    // Owner of the Level enum registered two calls earlier, with the slerper in between. Keep the
    // enum's dotted prefix equal to this string if either is renamed.
    eng::register_type<FrontendMapCameraController>("frontend.FrontendMapCameraController");
    eng::register_type<FrontendMapGameModeInfo>("frontend.FrontendMapGameModeInfo");
    eng::register_type<FrontendMapDistrictInfo>("frontend.FrontendMapDistrictInfo");
    eng::register_type<FrontendMapEndlessInfo>("frontend.FrontendMapEndlessInfo");
    eng::register_type<FrontendMapTowerInfo>("frontend.FrontendMapTowerInfo");
    eng::register_type<FrontendMapWireframeDisplayController>("frontend.FrontendMapWireframeDisplayController");
    eng::register_type<FrontendMapFallthrough>("frontend.FrontendMapFallthrough");
    eng::register_type<FrontendWorldMapManager>("frontend.FrontendWorldMapManager");
    // The notification queue's done button, the selector, page pips and back navigation.
    eng::register_type<FrontendNotificationDoneButton>("frontend.FrontendNotificationDoneButton");
    eng::register_type<FrontendSelectorButton>("frontend.FrontendSelectorButton");
    eng::register_type<FrontendSelectorScroller>("frontend.FrontendSelectorScroller");
    eng::register_type<FrontendDiscretePip>("frontend.FrontendDiscretePip");
    eng::register_type<FrontendBackLocationTracker>("frontend.FrontendBackLocationTracker");
    eng::register_type<FrontendBackLocationSave>("frontend.FrontendBackLocationSave");
    eng::register_type<FrontendBackContextSensitive>("frontend.FrontendBackContextSensitive");
    // The endless results and the challenges screen.
    eng::register_type<FrontendEndlessResultsResolver>("frontend.FrontendEndlessResultsResolver");
    eng::register_type<FrontendUnpauseWaitForPlayer>("frontend.FrontendUnpauseWaitForPlayer");
    eng::register_type<FrontendChallengeMediator>("frontend.FrontendChallengeMediator");
    eng::register_type<FrontendChallengeNotification>("frontend.FrontendChallengeNotification");
    eng::register_type<FrontendChallengeModeRequestButton>("frontend.FrontendChallengeModeRequestButton");
    eng::register_type<FrontendBusChallengePopulator>("frontend.FrontendBusChallengePopulator");
    eng::register_type<FrontendBoatChallengePopulator>("frontend.FrontendBoatChallengePopulator");
    // The slot machine's screen, its pay-table lines, its reels and its handle.
    eng::register_type<FrontendSlotMachine>("frontend.FrontendSlotMachine");
    // The slot machine's types are spread over three places: the reel distribution opens this
    // function, the menu button has a group of its own, and the rest are here. Search the whole
    // function before adding one, so that a type is not registered twice.
    eng::register_type<FrontendSlotWinSet>("frontend.FrontendSlotWinSet");
    eng::register_type<FrontendSlotTile>("frontend.FrontendSlotTile");
    eng::register_type<FrontendSlotReel>("frontend.FrontendSlotReel");
    eng::register_type<FrontendSlotHandle>("frontend.FrontendSlotHandle");
    // The character viewer.
    eng::register_type<GlobalEquipmentParameters::CharacterEquipment>(
        "frontend.GlobalEquipmentParameters.CharacterEquipment");
    // The outer class follows its nested CharacterEquipment, which needed its own call. Neither
    // name has the Frontend prefix in C++, but both still take the "frontend." prefix in their
    // strings.
    eng::register_type<GlobalEquipmentParameters>("frontend.GlobalEquipmentParameters");
    eng::register_type<FrontendCameraCaptureScreenshot>("frontend.FrontendCameraCaptureScreenshot");
    eng::register_type<FrontendCharacterScreenshotButton>("frontend.FrontendCharacterScreenshotButton");
    // The small scene widgets.
    eng::register_enum<FrontendAudioToggler::Which>("frontend.FrontendAudioToggler.Which", {{"Music", 0}, {"SFX", 1}});
    eng::register_type<FrontendCameraFade>("frontend.FrontendCameraFade");
    eng::register_type<FrontendBillboard>("frontend.FrontendBillboard");
    eng::register_type<FrontendFallthrough>("frontend.FrontendFallthrough");
    // The Which enum that belongs to this class opens the group, with three other widgets
    // registered in between. "Music" is 0 there, so a zeroed value selects music and not sound
    // effects.
    eng::register_type<FrontendAudioToggler>("frontend.FrontendAudioToggler");
    eng::register_type<FrontendUICheckboxToggleSound>("frontend.FrontendUICheckboxToggleSound");
    eng::register_type<FrontendDisableButtonForTutorial>("frontend.FrontendDisableButtonForTutorial");
    // No preprocessor condition surrounds this call, so the type is registered whatever kind of
    // build is being made. Its name remains known to the engine in all of them.
    eng::register_type<FrontendDestroyObjectInBuild>("frontend.FrontendDestroyObjectInBuild");
    // The options screen's debug tools.
    eng::register_enum<FrontendDebugClearPlayerStateButton::WhatState>(
        "frontend.FrontendDebugClearPlayerStateButton.WhatState", {{"AllState", 0}, {"Money", 1}});
    // The "Money" value in this button's WhatState enum, numbered 1, is a choice of state and has
    // nothing to do with the enum type registered as "frontend.Money". This type and the debug
    // tools after it are registered unconditionally, so their headers have to compile in release
    // builds too.
    eng::register_type<FrontendDebugClearPlayerStateButton>("frontend.FrontendDebugClearPlayerStateButton");
    eng::register_type<FrontendDebugCompleteUX>("frontend.FrontendDebugCompleteUX");
    eng::register_type<FrontendForcePlayerSaveButton>("frontend.FrontendForcePlayerSaveButton");
    eng::register_type<FrontendOptionLevelProgression>("frontend.FrontendOptionLevelProgression");
    eng::register_type<FrontendDebugDisplay>("frontend.FrontendDebugDisplay");
    // The social and platform buttons.
    eng::register_enum<FrontendInviteFriendButton::InviteMode>("frontend.FrontendInviteFriendButton.InviteMode",
                                                               {{"Facebook", 0}, {"Email", 1}, {"Sms", 2}});
    eng::register_type<FrontendFacebookSignInButton>("frontend.FrontendFacebookSignInButton");
    // InviteMode, registered at the head of this group, belongs to this class and not to the
    // sign-in button that comes between them. Its numbers are "Facebook" 0, "Email" 1 and "Sms" 2.
    eng::register_type<FrontendInviteFriendButton>("frontend.FrontendInviteFriendButton");
    eng::register_type<FrontendShareButton>("frontend.FrontendShareButton");
    eng::register_type<FrontendShareOnFacebookButton>("frontend.FrontendShareOnFacebookButton");
    eng::register_type<FrontendOpenWebPage>("frontend.FrontendOpenWebPage");
    eng::register_type<FrontendGameCenterButton>("frontend.FrontendGameCenterButton");
    eng::register_type<FrontendInitialiseGameCenter>("frontend.FrontendInitialiseGameCenter");
    // Registered on every platform this source is built for, despite the iOS in its name, because
    // no platform check wraps the call. The class definition therefore has to be available and
    // compile on the other platforms as well.
    eng::register_type<FrontendIOSExitApp>("frontend.FrontendIOSExitApp");
    // The character viewer's controls.
    eng::register_type<FrontendCharViewerHideShowGUIElements>("frontend.FrontendCharViewerHideShowGUIElements");
    eng::register_type<FrontendCharacterPinchZoomRotatePan>("frontend.FrontendCharacterPinchZoomRotatePan");
    eng::register_type<FrontendDragRotateYAxis>("frontend.FrontendDragRotateYAxis");
    // The class has no Frontend prefix, so its registered name is just the folder prefix and the
    // class name. Adding "Frontend" to match its neighbours would give a different name.
    eng::register_type<DragDetector>("frontend.DragDetector");

    // The currency a shop's purchase button pays in, named in the templates.
    eng::register_enum<PaymentMethod>("frontend.PaymentMethod", {{"Gold", 0}, {"Coins", 1}, {"Stars", 2}});
}

}  // namespace qs
