#include "hud/hud_intro_objective_display.hpp"

#include "engine/types/types.hpp"
#include "goals/objective_manager.hpp"

namespace qs {

void HUDIntroObjectiveDisplay::FirePanel(const ObjectiveList* list, int district, int tower, int floor) {
    if (list)
        mySubObjectives = *list;
    else
        mySubObjectives.reset();
    firedDistrict = district;
    firedTower = tower;
    firedFloor = floor;
    if (eng::Object* panel = objectiveDisplayPanel.get()) panel->set_active(true);
}

void HUDIntroObjectiveDisplay::DeactivatePanel() {
    if (eng::Object* panel = objectiveDisplayPanel.get()) panel->set_active(false);
    OnPanelDeactivate.raise();
}

bool HUDIntroObjectiveDisplay::IsPanelActive() const {
    const eng::Object* panel = objectiveDisplayPanel.get();
    return panel && panel->active_self();
}

void HUDIntroObjectiveDisplay::on_create() {
    if (ObjectiveManager* objectives = ObjectiveManager::Instance()) objectives->RegisterIntroDisplay(this);
}

void HUDIntroObjectiveDisplay::describe(eng::TypeBuilder<HUDIntroObjectiveDisplay>& b) {
    b.field("objectiveDisplayPanel", &HUDIntroObjectiveDisplay::objectiveDisplayPanel);
}

}  // namespace qs
