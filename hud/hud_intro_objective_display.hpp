#pragma once
// The floor's intro objective panel: fired by the objective manager, it freezes play, turns
// touch input off and lists the floor's objectives with their rewards, one row each; closing
// it lets play run again and tells whoever listens.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
namespace ui {
class Label;
class Sprite;
}  // namespace ui
}  // namespace eng

namespace qs {

class Challenge;
class HUDComboGuide;

// "+ " and the amount in decimal, as both objective panels show a reward.
std::string ObjectiveRewardText(int amount);

class HUDIntroObjectiveDisplay : public eng::Behaviour {
public:
    using OnPanelDeactivateDel = eng::Event<>::Handler;
    using ObjectiveList = std::vector<std::shared_ptr<Challenge>>;

    eng::Ref<eng::Object> objectiveDisplayPanel;
    eng::Ref<eng::Object> objectiveCollider;  // a full-screen blocker shown with the panel
    std::vector<eng::Ref<eng::ui::Label>> SubObjectiveNameLabel;
    std::vector<eng::Ref<eng::ui::Label>> SubObjectiveRewardLabel;
    std::vector<eng::Ref<eng::ui::Sprite>> SubObjectiveBox;  // may be empty
    std::vector<eng::Ref<HUDComboGuide>> comboDetailButtons;
    int NumSubobjectives = 3;
    eng::Event<> OnPanelDeactivate;
    std::optional<ObjectiveList> mySubObjectives;  // none: fired without a list
    // The floor it was last fired with, 0-based.
    int firedDistrict = -1;
    int firedTower = -1;
    int firedFloor = -1;

    // A null list is none: the rows stay as they were.
    void FirePanel(const ObjectiveList* list, int district, int tower, int floor);
    void DeactivatePanel();
    bool IsPanelActive() const;
    // A row past the end of one of the authored arrays leaves that array's part out.
    void RefreshDisplay(const ObjectiveList* list);
    static std::string FormatReward(int amount) { return ObjectiveRewardText(amount); }

    // On waking rather than starting: a floor's LevelStarted comes with its scene's load, before
    // the scene's components start, and the manager fires the panel then.
    void on_create() override;

    static void describe(eng::TypeBuilder<HUDIntroObjectiveDisplay>& b);
};

}  // namespace qs
