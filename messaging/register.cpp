#include "messaging/register.hpp"

#include "engine/types/types.hpp"
#include "messaging/legacy/igm_button.hpp"
#include "messaging/legacy/igm_condition.hpp"
#include "messaging/legacy/igm_interface_components.hpp"
#include "messaging/legacy/igm_manager.hpp"
#include "messaging/nodes/igm_condition_assets.hpp"
#include "messaging/nodes/igm_shop_prompts.hpp"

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
    eng::register_type<IGM_PromptWeapon>("messaging.IGM_PromptWeapon");
    eng::register_type<IGM_PromptEquippedWeapon>("messaging.IGM_PromptEquippedWeapon");
    eng::register_type<IGM_PromptWeaponWithTutorial>("messaging.IGM_PromptWeaponWithTutorial");
    eng::register_type<IGM_PromptTattoo>("messaging.IGM_PromptTattoo");
    eng::register_type<IGM_PromptVest>("messaging.IGM_PromptVest");
    eng::register_type<IGM_PromptPerk>("messaging.IGM_PromptPerk");
    eng::register_type<IGM_PromptNextDojoItemWithDiscount>("messaging.IGM_PromptNextDojoItemWithDiscount");
    eng::register_type<IGM_PromptFirstDojoItemWithTutorial>("messaging.IGM_PromptFirstDojoItemWithTutorial");
    eng::register_type<IGM_PromptMostExpensiveWeapon>("messaging.IGM_PromptMostExpensiveWeapon");
    eng::register_type<IGM_PromptMostExpensiveWeaponDisregardMoney>(
        "messaging.IGM_PromptMostExpensiveWeaponDisregardMoney");
    eng::register_type<IGM_PromptMostExpensiveWeaponByCategory>("messaging.IGM_PromptMostExpensiveWeaponByCategory");
    eng::register_type<IGM_PromptMostExpensiveWeaponInCategoryDisregardMoney>(
        "messaging.IGM_PromptMostExpensiveWeaponInCategoryDisregardMoney");
    eng::register_type<IGM_PromptLowestWeaponInCategory>("messaging.IGM_PromptLowestWeaponInCategory");
    eng::register_type<IGM_PromptMostExpensiveAttachment>("messaging.IGM_PromptMostExpensiveAttachment");
    eng::register_type<IGM_PromptMostExpensiveAttachmentDisregardMoney>(
        "messaging.IGM_PromptMostExpensiveAttachmentDisregardMoney");
    eng::register_type<IGM_PromptMostExpensiveAttachmentForHighestWeaponInCategory>(
        "messaging.IGM_PromptMostExpensiveAttachmentForHighestWeaponInCategory");
    eng::register_type<IGM_PromptMostExpensiveAttachmentForHighestWeaponInCategoryDisregardMoney>(
        "messaging.IGM_PromptMostExpensiveAttachmentForHighestWeaponInCategoryDisregardMoney");
    eng::register_type<IGM_PromptMostExpensivePerk>("messaging.IGM_PromptMostExpensivePerk");
    eng::register_type<IGM_PromptMostExpensivePerkDisregardMoney>(
        "messaging.IGM_PromptMostExpensivePerkDisregardMoney");
    eng::register_type<IGM_PromptPerkWithLowestDifference>("messaging.IGM_PromptPerkWithLowestDifference");
    eng::register_type<IGM_PromptMostExpensiveTattoo>("messaging.IGM_PromptMostExpensiveTattoo");
    eng::register_type<IGM_PromptMostExpensiveTattooDisregardMoney>(
        "messaging.IGM_PromptMostExpensiveTattooDisregardMoney");
    eng::register_type<IGM_PromptTattooWithSmallestDifference>("messaging.IGM_PromptTattooWithSmallestDifference");
    eng::register_type<IGM_PromptMostExpensiveVest>("messaging.IGM_PromptMostExpensiveVest");
    eng::register_type<IGM_PromptMostExpensiveVestDisregardMoney>(
        "messaging.IGM_PromptMostExpensiveVestDisregardMoney");
    eng::register_type<IGM_PromptVestWithSmallestDifference>("messaging.IGM_PromptVestWithSmallestDifference");
}

}  // namespace qs
