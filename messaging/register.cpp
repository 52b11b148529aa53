/*
 * Gives the engine's type registry a name for each messaging enum and class, from the message
 * manager and its panels to the condition, prompt and button nodes of the message graphs. One
 * function makes all the calls in a straight line, with no branches and no results read. Enums are
 * passed as pairs of name and number, while classes are passed as a template argument and a name.
 * Where a nested type and its outer class are both registered, the nested one comes first.
 */
#include "messaging/register.hpp"

#include "engine/types/types.hpp"
#include "messaging/legacy/igm_button.hpp"
#include "messaging/legacy/igm_condition.hpp"
#include "messaging/legacy/igm_interface_components.hpp"
#include "messaging/legacy/igm_manager.hpp"
#include "messaging/nodes/igm_action_event.hpp"
#include "messaging/nodes/igm_analytics.hpp"
#include "messaging/nodes/igm_condition_assets.hpp"
#include "messaging/nodes/igm_condition_event.hpp"
#include "messaging/nodes/igm_entry_points.hpp"
#include "messaging/nodes/igm_navigation_prompts.hpp"
#include "messaging/nodes/igm_nodes.hpp"
#include "messaging/nodes/igm_save_data.hpp"
#include "messaging/nodes/igm_shop_prompts.hpp"

namespace qs {

// A new node class needs its own line here as well as its declaration and describe. The name is a
// separate string that the compiler does not compare with the class, so a slip in either goes
// unnoticed until something looks the name up.
void register_messaging_types() {
    // The numbers are typed by hand and not taken from the enumerators, so they must be kept in
    // step with the enum. The affirmative answer is 0 and the negative one is 2, so a response
    // must not be tested as if it were a bool.
    eng::register_enum<IGMManager::ButtonResponse>("messaging.IGMManager.ButtonResponse",
                                                   {{"BR_Affirmative", 0}, {"BR_Acknowledge", 1}, {"BR_Negative", 2}});
    // Here the OK box is 0 and the yes/no box is 1, the opposite of IGMPanel.ButtonsType below. A
    // cast between the two enums would swap the boxes. These are not the Windows constants either,
    // where MB_YESNO is 4.
    eng::register_enum<IGMManager::MessageBox>("messaging.IGMManager.MessageBox", {{"MB_OK", 0}, {"MB_YESNO", 1}});
    // Invalid is 11 and EndlessComplete follows it at 12, so Invalid marks neither the end of the
    // range nor the number of values. A check such as "less than Invalid" would leave out
    // EndlessComplete.
    eng::register_enum<IGMCondition::TriggerPoint>("messaging.IGMCondition.TriggerPoint", {{"FloorComplete", 0},
                                                                                           {"TowerEntry", 1},
                                                                                           {"DistrictEntry", 2},
                                                                                           {"CityEntry", 3},
                                                                                           {"MainMenuEntry", 4},
                                                                                           {"GearsMenuEntry", 5},
                                                                                           {"WeaponsMenuEntry", 6},
                                                                                           {"DojoMenuEntry", 7},
                                                                                           {"SuppliesMenuEntry", 8},
                                                                                           {"ShopExit", 9},
                                                                                           {"PowerSkillPurchase", 10},
                                                                                           {"Invalid", 11},
                                                                                           {"EndlessComplete", 12}});
    // The yes/no choice is 0 and the single OK is 1, so a MessageBox number has to be translated
    // before it is used here.
    eng::register_enum<IGMPanel::ButtonsType>("messaging.IGMPanel.ButtonsType", {{"YesNoChoice", 0}, {"OnlyOK", 1}});
    // The three types nested in IGMManager are registered ahead of the manager itself. Their names
    // use a dot where C++ has a double colon.
    eng::register_type<IGMManager::EventSrc>("messaging.IGMManager.EventSrc");
    eng::register_type<IGMManager::InGameCharacter>("messaging.IGMManager.InGameCharacter");
    eng::register_type<IGMManager::PreviewValues>("messaging.IGMManager.PreviewValues");
    eng::register_type<IGMManager>("messaging.IGMManager");
    eng::register_type<IGMButton>("messaging.IGMButton");
    // The same five menus appear in IGMCondition.TriggerPoint in the same order but four higher:
    // WeaponsMenu is 2 here and WeaponsMenuEntry is 6 there. Numbers from one enum therefore mean
    // something else in the other.
    eng::register_enum<IGMMenuTrigger::MenuTriggerEnum>(
        "messaging.IGMMenuTrigger.MenuTriggerEnum",
        {{"MainMenu", 0}, {"GearsMenu", 1}, {"WeaponsMenu", 2}, {"DojoMenu", 3}, {"SuppliesMenu", 4}});
    eng::register_type<IGMGUIRoot>("messaging.IGMGUIRoot");
    eng::register_type<IGMPanel>("messaging.IGMPanel");
    eng::register_type<IGMTutorialPanel>("messaging.IGMTutorialPanel");
    // Comes after its own enum, MenuTriggerEnum, which is registered just above the panels.
    eng::register_type<IGMMenuTrigger>("messaging.IGMMenuTrigger");
    // Node-graph messages.
    eng::register_type<IGMConditionEvent>("messaging.IGMConditionEvent");
    // The base that every shop prompt names in its describe. It is registered before all of them,
    // and a new prompt should stay below it too.
    eng::register_type<IGMActionEvent>("messaging.IGMActionEvent");
    eng::register_type<IGMOptionalTarget>("messaging.IGMOptionalTarget");
    eng::register_type<IGMConditionNode>("messaging.IGMConditionNode");
    eng::register_type<IGMActionNode>("messaging.IGMActionNode");
    eng::register_type<IGMDoSave>("messaging.IGMDoSave");
    eng::register_type<IGM_CanAffordAmmo>("messaging.IGM_CanAffordAmmo");
    eng::register_type<IGM_CanAffordBetterWeaponInCategory>("messaging.IGM_CanAffordBetterWeaponInCategory");
    eng::register_type<IGM_CanAffordPerk>("messaging.IGM_CanAffordPerk");
    eng::register_type<IGM_CanAffordTattoo>("messaging.IGM_CanAffordTattoo");
    eng::register_type<IGM_CanAffordVest>("messaging.IGM_CanAffordVest");
    eng::register_type<IGM_CanAffordWeapon>("messaging.IGM_CanAffordWeapon");
    eng::register_type<IGM_CanAffordWeaponAttachment>("messaging.IGM_CanAffordWeaponAttachment");
    eng::register_type<IGM_CanBuyBetterWeapon>("messaging.IGM_CanBuyBetterWeapon");
    eng::register_type<IGM_CanBuyFirstUpgrade>("messaging.IGM_CanBuyFirstUpgrade");
    eng::register_type<IGM_CanBuyNextAttackUpgrade>("messaging.IGM_CanBuyNextAttackUpgrade");
    eng::register_type<IGM_CanBuyNextDefenceUpgrade>("messaging.IGM_CanBuyNextDefenceUpgrade");
    eng::register_type<IGM_HasAnyDiscount>("messaging.IGM_HasAnyDiscount");
    eng::register_type<IGM_HasPurchasedIAP>("messaging.IGM_HasPurchasedIAP");
    // The eight prompts from here to the first dojo item are those whose target is fixed by the
    // node, with Execute in igm_shop_prompts_fixed.cpp.
    eng::register_type<IGM_PromptWeapon>("messaging.IGM_PromptWeapon");
    eng::register_type<IGM_PromptEquippedWeapon>("messaging.IGM_PromptEquippedWeapon");
    eng::register_type<IGM_PromptWeaponWithTutorial>("messaging.IGM_PromptWeaponWithTutorial");
    eng::register_type<IGM_PromptTattoo>("messaging.IGM_PromptTattoo");
    eng::register_type<IGM_PromptVest>("messaging.IGM_PromptVest");
    eng::register_type<IGM_PromptPerk>("messaging.IGM_PromptPerk");
    // Its skillType field uses an enum from the catalogue, DojoSkillData::SkillType, which is not
    // among the enums registered in this function.
    eng::register_type<IGM_PromptNextDojoItemWithDiscount>("messaging.IGM_PromptNextDojoItemWithDiscount");
    eng::register_type<IGM_PromptFirstDojoItemWithTutorial>("messaging.IGM_PromptFirstDojoItemWithTutorial");
    // The eighteen prompts from here to the closest vest choose their item by rule: five for
    // weapons, four for attachments, and three each for perks, tattoos and vests. Their order
    // follows the header, which makes a forgotten one easy to spot.
    eng::register_type<IGM_PromptMostExpensiveWeapon>("messaging.IGM_PromptMostExpensiveWeapon");
    eng::register_type<IGM_PromptMostExpensiveWeaponDisregardMoney>(
        "messaging.IGM_PromptMostExpensiveWeaponDisregardMoney");
    eng::register_type<IGM_PromptMostExpensiveWeaponByCategory>("messaging.IGM_PromptMostExpensiveWeaponByCategory");
    // The wording differs within this pair: "ByCategory" is limited by the purse and
    // "InCategoryDisregardMoney" is not. Each string copies its class name exactly, so the
    // difference has to be kept.
    eng::register_type<IGM_PromptMostExpensiveWeaponInCategoryDisregardMoney>(
        "messaging.IGM_PromptMostExpensiveWeaponInCategoryDisregardMoney");
    // Stands apart from the four weapon prompts above: it goes by level instead of price and
    // ignores the purse.
    eng::register_type<IGM_PromptLowestWeaponInCategory>("messaging.IGM_PromptLowestWeaponInCategory");
    eng::register_type<IGM_PromptMostExpensiveAttachment>("messaging.IGM_PromptMostExpensiveAttachment");
    eng::register_type<IGM_PromptMostExpensiveAttachmentDisregardMoney>(
        "messaging.IGM_PromptMostExpensiveAttachmentDisregardMoney");
    // The class name is too long to share a line with its string, so the two are split. Check both
    // halves when copying such an entry, because this name and the next differ only in their
    // ending.
    eng::register_type<IGM_PromptMostExpensiveAttachmentForHighestWeaponInCategory>(
        "messaging.IGM_PromptMostExpensiveAttachmentForHighestWeaponInCategory");
    eng::register_type<IGM_PromptMostExpensiveAttachmentForHighestWeaponInCategoryDisregardMoney>(
        "messaging.IGM_PromptMostExpensiveAttachmentForHighestWeaponInCategoryDisregardMoney");
    eng::register_type<IGM_PromptMostExpensivePerk>("messaging.IGM_PromptMostExpensivePerk");
    eng::register_type<IGM_PromptMostExpensivePerkDisregardMoney>(
        "messaging.IGM_PromptMostExpensivePerkDisregardMoney");
    // Perks say "LowestDifference" where tattoos and vests say "SmallestDifference", though all
    // three use the same shortfall chooser.
    eng::register_type<IGM_PromptPerkWithLowestDifference>("messaging.IGM_PromptPerkWithLowestDifference");
    eng::register_type<IGM_PromptMostExpensiveTattoo>("messaging.IGM_PromptMostExpensiveTattoo");
    eng::register_type<IGM_PromptMostExpensiveTattooDisregardMoney>(
        "messaging.IGM_PromptMostExpensiveTattooDisregardMoney");
    eng::register_type<IGM_PromptTattooWithSmallestDifference>("messaging.IGM_PromptTattooWithSmallestDifference");
    eng::register_type<IGM_PromptMostExpensiveVest>("messaging.IGM_PromptMostExpensiveVest");
    eng::register_type<IGM_PromptMostExpensiveVestDisregardMoney>(
        "messaging.IGM_PromptMostExpensiveVestDisregardMoney");
    eng::register_type<IGM_PromptVestWithSmallestDifference>("messaging.IGM_PromptVestWithSmallestDifference");
    // The numbers do not follow length: Minutes is 3, after Days at 1, and Sessions is not a span
    // of clock time at all. Values must be matched by name and never compared as larger or
    // smaller.
    eng::register_enum<IGMTimeType>("messaging.IGMTimeType",
                                    {{"Hours", 0}, {"Days", 1}, {"Sessions", 2}, {"Minutes", 3}});
    // Belongs to IGM_EndlessComplete, which is registered further down with the endless mode
    // group. Any is 0, so a value that starts out as zero reads as Any.
    eng::register_enum<IGM_EndlessComplete::CompleteType>("messaging.IGM_EndlessComplete.CompleteType",
                                                          {{"Any", 0}, {"Quit", 1}, {"Died", 2}});
    // Possessions.
    eng::register_type<IGM_HasAllPermanentPerks>("messaging.IGM_HasAllPermanentPerks");
    eng::register_type<IGM_HasAllTattoos>("messaging.IGM_HasAllTattoos");
    eng::register_type<IGM_HasAllVests>("messaging.IGM_HasAllVests");
    eng::register_type<IGM_HasAllUpgrades>("messaging.IGM_HasAllUpgrades");
    eng::register_type<IGM_HasAllWeaponsInCategory>("messaging.IGM_HasAllWeaponsInCategory");
    eng::register_type<IGM_HasAmmoForEquippedWeapon>("messaging.IGM_HasAmmoForEquippedWeapon");
    eng::register_type<IGM_HasAnyPerk>("messaging.IGM_HasAnyPerk");
    eng::register_type<IGM_HasAnyTattoo>("messaging.IGM_HasAnyTattoo");
    eng::register_type<IGM_HasAnyVest>("messaging.IGM_HasAnyVest");
    eng::register_type<IGM_HasVestChargesRemaining>("messaging.IGM_HasVestChargesRemaining");
    eng::register_type<IGM_IsAnyWeaponOwned>("messaging.IGM_IsAnyWeaponOwned");
    eng::register_type<IGM_IsWeaponOwned>("messaging.IGM_IsWeaponOwned");
    eng::register_type<IGM_IsEquippedWeaponFullyUpgraded>("messaging.IGM_IsEquippedWeaponFullyUpgraded");
    eng::register_type<IGM_IsHighestWeaponInCategoryFullyUpgraded>(
        "messaging.IGM_IsHighestWeaponInCategoryFullyUpgraded");
    eng::register_type<IGM_IsWeaponCategoryHighest>("messaging.IGM_IsWeaponCategoryHighest");
    // Progress and last run.
    eng::register_type<IGM_MissionSuccess>("messaging.IGM_MissionSuccess");
    // The underscore before "Death" is part of the class name. Only a dot marks a nested type in
    // these names, so this is not a member of some IGM_MissionFailed.
    eng::register_type<IGM_MissionFailed_Death>("messaging.IGM_MissionFailed_Death");
    eng::register_type<IGM_MissionFailed_TimedOut>("messaging.IGM_MissionFailed_TimedOut");
    eng::register_type<IGM_IsSpecificLevelComplete>("messaging.IGM_IsSpecificLevelComplete");
    eng::register_type<IGM_IsSpecificLevelFailed>("messaging.IGM_IsSpecificLevelFailed");
    eng::register_type<IGM_IsTowerComplete>("messaging.IGM_IsTowerComplete");
    eng::register_type<IGM_IsDistrictComplete>("messaging.IGM_IsDistrictComplete");
    eng::register_type<IGM_DidUseWeaponLastFloor>("messaging.IGM_DidUseWeaponLastFloor");
    eng::register_type<IGM_IsInTutorial>("messaging.IGM_IsInTutorial");
    eng::register_type<IGM_IsLevelAMultipleOf>("messaging.IGM_IsLevelAMultipleOf");
    eng::register_type<IGM_PlayedTimeIsGreaterThan>("messaging.IGM_PlayedTimeIsGreaterThan");
    // Endless mode.
    eng::register_type<IGM_EndlessComplete>("messaging.IGM_EndlessComplete");
    eng::register_type<IGM_BeatPersonalBestBy>("messaging.IGM_BeatPersonalBestBy");
    eng::register_type<IGM_HasPlayedEndlessMode>("messaging.IGM_HasPlayedEndlessMode");
    // This name and the next are close but belong to two separate classes, "NeverBeen" and
    // "NotReached", so neither line can stand in for the other.
    eng::register_type<IGM_HasNeverBeenEndlessRank>("messaging.IGM_HasNeverBeenEndlessRank");
    eng::register_type<IGM_HasNotReachedEndlessRank>("messaging.IGM_HasNotReachedEndlessRank");
    eng::register_type<IGM_HasNotBoughtEndlessPerksFor>("messaging.IGM_HasNotBoughtEndlessPerksFor");
    eng::register_type<IGM_HasNotPlayedEndlessFor>("messaging.IGM_HasNotPlayedEndlessFor");
    eng::register_type<IGM_NoPersonalBestFor>("messaging.IGM_NoPersonalBestFor");
    // Stamina, social and node state.
    eng::register_type<IGM_HasStaminaRemaining>("messaging.IGM_HasStaminaRemaining");
    eng::register_type<IGM_HasStaminaToEnterLevel>("messaging.IGM_HasStaminaToEnterLevel");
    eng::register_type<IGM_IsLoggedInWithFacebook>("messaging.IGM_IsLoggedInWithFacebook");
    eng::register_type<IGM_HasMoreThanAmountFriends>("messaging.IGM_HasMoreThanAmountFriends");
    // Two separate classes again: "SeenNodeBefore" here and "NodeBeenSeenAMultiple" on the next
    // line, with the words in a different order.
    eng::register_type<IGM_HasSeenNodeBefore>("messaging.IGM_HasSeenNodeBefore");
    eng::register_type<IGM_HasNodeBeenSeenAMultiple>("messaging.IGM_HasNodeBeenSeenAMultiple");
    // Node-graph message state.
    eng::register_type<IGMSaveData>("messaging.IGMSaveData");
    eng::register_type<IGMAnalytics>("messaging.IGMAnalytics");
    eng::register_type<IGMEntryPoint>("messaging.IGMEntryPoint");
    // The general button and its Yes and No forms are three separate entries, so a node can be
    // named as any one of them.
    eng::register_type<IGMDisplayButton>("messaging.IGMDisplayButton");
    eng::register_type<IGMDisplayYesButton>("messaging.IGMDisplayYesButton");
    eng::register_type<IGMDisplayNoButton>("messaging.IGMDisplayNoButton");
    // The prompts from here to the end are not declared in the shop prompts header, although they
    // share the IGM_Prompt prefix with those above. The prefix alone therefore does not tell which
    // source holds a node.
    eng::register_type<IGM_PromptEndlessMode>("messaging.IGM_PromptEndlessMode");
    eng::register_type<IGM_PromptEndlessModeFromMap>("messaging.IGM_PromptEndlessModeFromMap");
    eng::register_type<IGM_PromptEndlessPerksScreen>("messaging.IGM_PromptEndlessPerksScreen");
    eng::register_type<IGM_PromptSpecificLevel>("messaging.IGM_PromptSpecificLevel");
    eng::register_type<IGM_PromptLastPlayedLevel>("messaging.IGM_PromptLastPlayedLevel");
    eng::register_type<IGM_PromptLatestLevel>("messaging.IGM_PromptLatestLevel");
    eng::register_type<IGM_PromptMainMenu>("messaging.IGM_PromptMainMenu");
    eng::register_type<IGM_PromptIAP>("messaging.IGM_PromptIAP");
    eng::register_type<IGM_PromptFirstTimeBuyer>("messaging.IGM_PromptFirstTimeBuyer");
    eng::register_type<IGM_PromptInviteFriendsPanel>("messaging.IGM_PromptInviteFriendsPanel");
    eng::register_type<IGM_PromptLoginToFacebook>("messaging.IGM_PromptLoginToFacebook");
    eng::register_type<IGM_PromptSlotMachineOpen>("messaging.IGM_PromptSlotMachineOpen");
    eng::register_type<IGM_PromptValuePackScreen>("messaging.IGM_PromptValuePackScreen");
}

}  // namespace qs
