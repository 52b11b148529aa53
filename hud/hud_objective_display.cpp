#include "hud/hud_objective_display.hpp"

#include "engine/types/types.hpp"
#include "goals/objective_manager.hpp"

namespace qs {

void HUDObjectiveDisplay::FirePanel(const ObjectiveList* list, int district, int tower, int floor,
                                    const FrontendReportCard& card) {
    eng::Object* panel = objectiveDisplayPanel.get();
    if (!panel) return;
    if (list)
        mySubobjectives = *list;
    else
        mySubobjectives.reset();
    eolData = card;
    firedDistrict = district;
    firedTower = tower;
    firedFloor = floor;
    panel->set_active(true);
}

void HUDObjectiveDisplay::DeactivatePanel() {
    if (eng::Object* panel = objectiveDisplayPanel.get()) panel->set_active(false);
    OnPanelDeactivate.raise();
}

bool HUDObjectiveDisplay::IsPanelActive() const {
    const eng::Object* panel = objectiveDisplayPanel.get();
    return panel && panel->active_self();
}

void HUDObjectiveDisplay::on_create() {
    if (ObjectiveManager* objectives = ObjectiveManager::Instance()) objectives->RegisterOutroDisplay(this);
}

void HUDObjectiveDisplay::describe(eng::TypeBuilder<HUDObjectiveDisplay>& b) {
    b.field("objectiveDisplayPanel", &HUDObjectiveDisplay::objectiveDisplayPanel);
}

}  // namespace qs
