#include "messaging/register.hpp"

#include "engine/types/types.hpp"
#include "messaging/legacy/igm_button.hpp"
#include "messaging/legacy/igm_condition.hpp"
#include "messaging/legacy/igm_interface_components.hpp"
#include "messaging/legacy/igm_manager.hpp"
#include "messaging/nodes/igm_action_event.hpp"
#include "messaging/nodes/igm_analytics.hpp"
#include "messaging/nodes/igm_condition_event.hpp"
#include "messaging/nodes/igm_entry_points.hpp"
#include "messaging/nodes/igm_navigation_prompts.hpp"
#include "messaging/nodes/igm_nodes.hpp"
#include "messaging/nodes/igm_save_data.hpp"

namespace qs {

void register_messaging_types() {
    eng::register_enum<IGMManager::ButtonResponse>("messaging.IGMManager.ButtonResponse",
                                                   {{"BR_Affirmative", 0}, {"BR_Acknowledge", 1}, {"BR_Negative", 2}});
    eng::register_enum<IGMManager::MessageBox>("messaging.IGMManager.MessageBox", {{"MB_OK", 0}, {"MB_YESNO", 1}});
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
    eng::register_enum<IGMPanel::ButtonsType>("messaging.IGMPanel.ButtonsType", {{"YesNoChoice", 0}, {"OnlyOK", 1}});
    eng::register_type<IGMManager::EventSrc>("messaging.IGMManager.EventSrc");
    eng::register_type<IGMManager::InGameCharacter>("messaging.IGMManager.InGameCharacter");
    eng::register_type<IGMManager::PreviewValues>("messaging.IGMManager.PreviewValues");
    eng::register_type<IGMManager>("messaging.IGMManager");
    eng::register_type<IGMButton>("messaging.IGMButton");
    eng::register_enum<IGMMenuTrigger::MenuTriggerEnum>(
        "messaging.IGMMenuTrigger.MenuTriggerEnum",
        {{"MainMenu", 0}, {"GearsMenu", 1}, {"WeaponsMenu", 2}, {"DojoMenu", 3}, {"SuppliesMenu", 4}});
    eng::register_type<IGMGUIRoot>("messaging.IGMGUIRoot");
    eng::register_type<IGMPanel>("messaging.IGMPanel");
    eng::register_type<IGMTutorialPanel>("messaging.IGMTutorialPanel");
    eng::register_type<IGMMenuTrigger>("messaging.IGMMenuTrigger");
    // Node-graph messages.
    eng::register_type<IGMConditionEvent>("messaging.IGMConditionEvent");
    eng::register_type<IGMActionEvent>("messaging.IGMActionEvent");
    eng::register_type<IGMOptionalTarget>("messaging.IGMOptionalTarget");
    eng::register_type<IGMConditionNode>("messaging.IGMConditionNode");
    eng::register_type<IGMActionNode>("messaging.IGMActionNode");
    eng::register_type<IGMDoSave>("messaging.IGMDoSave");
    eng::register_type<IGMSaveData>("messaging.IGMSaveData");
    eng::register_type<IGMAnalytics>("messaging.IGMAnalytics");
    eng::register_type<IGMEntryPoint>("messaging.IGMEntryPoint");
    eng::register_type<IGMDisplayButton>("messaging.IGMDisplayButton");
    eng::register_type<IGMDisplayYesButton>("messaging.IGMDisplayYesButton");
    eng::register_type<IGMDisplayNoButton>("messaging.IGMDisplayNoButton");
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
