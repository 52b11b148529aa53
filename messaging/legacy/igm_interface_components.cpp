#include "messaging/legacy/igm_interface_components.hpp"

#include "engine/types/types.hpp"
#include "engine/ui/widgets.hpp"
#include "goals/tutorial_manager.hpp"
#include "messaging/legacy/igm_manager.hpp"

namespace qs {

void IGMGUIRoot::on_start() {
    IGMManager* manager = IGMManager::GetFromInGameMessaging();
    if (!manager) return;
    // Tree order, inactive panels included: the templates start hidden, and a later panel of a
    // kind replaces an earlier one.
    for (IGMPanel* panel : object().get_all_in_children<IGMPanel>(true))
        if (auto* widget = panel->object().get<eng::ui::Panel>()) manager->InitialiseTemplate(panel->panelType, widget);
}

void IGMGUIRoot::describe(eng::TypeBuilder<IGMGUIRoot>&) {}

void IGMPanel::on_enable() {
    if (IGMManager* manager = IGMManager::GetFromInGameMessaging()) manager->OnIGMPanelEnable();
}

void IGMPanel::on_disable() {
    if (IGMManager* manager = IGMManager::GetFromInGameMessaging()) manager->OnIGMPanelDisable();
}

void IGMPanel::describe(eng::TypeBuilder<IGMPanel>& b) { b.field("panelType", &IGMPanel::panelType); }

void IGMTutorialPanel::on_disable() {
    if (TutorialManager* tutorial = TutorialManager::InstanceIfExists()) tutorial->nextTutorial();
}

void IGMTutorialPanel::describe(eng::TypeBuilder<IGMTutorialPanel>& b) { b.base<IGMPanel>(); }

void IGMMenuTrigger::on_enable() {
    // Not at once: a screen shown as its scene starts is enabled before the scene's GUI root has
    // registered the templates, and the chosen message would be fired and saved unseen.
    invoke("RunMenuPass", 0);
}

void IGMMenuTrigger::RunMenuPass() {
    IGMManager* manager = IGMManager::GetFromInGameMessaging();
    if (!manager) return;
    switch (whichMenu) {
        case MenuTriggerEnum::MainMenu: manager->OnMainMenuEntry(); break;
        case MenuTriggerEnum::GearsMenu: manager->OnGearsMenuEntry(); break;
        case MenuTriggerEnum::WeaponsMenu: manager->OnWeaponsMenuEntry(); break;
        case MenuTriggerEnum::DojoMenu: manager->OnDojoMenuEntry(); break;
        case MenuTriggerEnum::SuppliesMenu: manager->OnSuppliesMenuEntry(); break;
    }
}

void IGMMenuTrigger::describe(eng::TypeBuilder<IGMMenuTrigger>& b) {
    b.field("whichMenu", &IGMMenuTrigger::whichMenu).method("RunMenuPass", &IGMMenuTrigger::RunMenuPass);
}

}  // namespace qs
