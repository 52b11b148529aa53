#pragma once
// The floor's intro objective panel, in its least form: it registers with the objective manager
// when it wakes, firing shows its panel object and keeps the list and floor it was fired with,
// and closing hides the panel and tells whoever listens. The rows, the freeze of play and the
// blocker come with the objective panels' HUD.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class Challenge;

class HUDIntroObjectiveDisplay : public eng::Behaviour {
public:
    using OnPanelDeactivateDel = eng::Event<>::Handler;
    using ObjectiveList = std::vector<std::shared_ptr<Challenge>>;

    eng::Ref<eng::Object> objectiveDisplayPanel;
    eng::Event<> OnPanelDeactivate;
    std::optional<ObjectiveList> mySubObjectives;  // none: fired without a list
    // The floor it was last fired with, 0-based.
    int firedDistrict = -1;
    int firedTower = -1;
    int firedFloor = -1;

    // A null list is none.
    void FirePanel(const ObjectiveList* list, int district, int tower, int floor);
    void DeactivatePanel();
    bool IsPanelActive() const;

    // On waking rather than starting: a floor's LevelStarted comes with its scene's load, before
    // the scene's components start, and the manager fires the panel then.
    void on_create() override;

    static void describe(eng::TypeBuilder<HUDIntroObjectiveDisplay>& b);
};

}  // namespace qs
