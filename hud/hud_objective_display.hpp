#pragma once
// The floor's outro score screen, in its least form: it registers with the objective manager
// when it wakes, firing shows its panel object and keeps the list, floor and report card it was
// fired with, and closing hides the panel and tells whoever listens. The rows, scores, stars and
// tweens come with the objective panels' HUD.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"
#include "frontend/frontend_report_card.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class Challenge;

class HUDObjectiveDisplay : public eng::Behaviour {
public:
    using OnPanelDeactivateDel = eng::Event<>::Handler;
    using ObjectiveList = std::vector<std::shared_ptr<Challenge>>;

    eng::Ref<eng::Object> objectiveDisplayPanel;
    eng::Event<> OnPanelDeactivate;
    std::optional<ObjectiveList> mySubobjectives;  // none: fired without a list
    FrontendReportCard eolData;
    // The floor it was last fired with, 0-based.
    int firedDistrict = -1;
    int firedTower = -1;
    int firedFloor = -1;

    // Nothing without a panel object. A null list is none.
    void FirePanel(const ObjectiveList* list, int district, int tower, int floor, const FrontendReportCard& card);
    void DeactivatePanel();
    bool IsPanelActive() const;

    // On waking, as the intro panel does.
    void on_create() override;

    static void describe(eng::TypeBuilder<HUDObjectiveDisplay>& b);
};

}  // namespace qs
