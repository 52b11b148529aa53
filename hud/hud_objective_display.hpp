#pragma once
// The floor's outro score screen: fired by the objective manager after the star outro panel,
// it plays its tween chain, then fills the stars the floor earned one by one, shows the score
// before and after the objectives' rewards and ticks the completed objectives. It can be
// skipped to its end and closed; closing tells whoever listens.
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"
#include "frontend/frontend_report_card.hpp"

namespace eng {
template <class T>
class TypeBuilder;
class ParticleSystem;
namespace ui {
class Label;
class Sprite;
class Tween;
}  // namespace ui
}  // namespace eng

namespace qs {

class Challenge;
class HUDObjectiveStar;
class HUDTriggerTween;

class HUDObjectiveDisplay : public eng::Behaviour {
public:
    using OnPanelDeactivateDel = eng::Event<>::Handler;
    using ObjectiveList = std::vector<std::shared_ptr<Challenge>>;

    eng::Ref<eng::Object> objectiveDisplayPanel;
    eng::Ref<eng::Object> objectiveCollider;
    std::vector<eng::Ref<eng::ParticleSystem>> titleEffects;
    std::vector<eng::Ref<eng::ui::Label>> SubObjectiveNameLabel;
    std::vector<eng::Ref<eng::ui::Label>> SubObjectiveCompletedLabel;
    std::vector<eng::Ref<eng::ui::Sprite>> SubObjectiveTicks;
    eng::Ref<HUDTriggerTween> starParentTween;
    std::vector<eng::Ref<HUDObjectiveStar>> pointStars;
    eng::Ref<eng::Object> InitialScoreObject;  // each with a child "Label_SCORE"
    eng::Ref<eng::Object> FinalScoreObject;
    eng::Ref<HUDTriggerTween> recordParentTween;
    eng::Ref<eng::ui::Tween> recordTween;
    int NumSubobjectives = 3;
    eng::Ref<HUDTriggerTween> firstTween;
    int numStarsToTrigger = 0;
    bool isNewRecord = false;
    FrontendReportCard eolData;
    eng::Event<> OnPanelDeactivate;
    std::optional<ObjectiveList> mySubobjectives;  // none: fired without a list
    float DisplayStartedTime = 0;                  // real time
    bool IsSkipping = false;
    // The floor it was last fired with, 0-based.
    int firedDistrict = -1;
    int firedTower = -1;
    int firedFloor = -1;

    // Nothing without a panel object. A null list is none: no rows are written.
    void FirePanel(const ObjectiveList* list, int district, int tower, int floor, const FrontendReportCard& card);
    void DeactivatePanel();
    bool IsPanelActive() const;
    bool AreTweenersFinished() const;
    void Skip();
    // A row past the end of one of the authored arrays leaves that array's part out.
    void RefreshSubobjectives(const ObjectiveList* list);
    static std::string FormatReward(int amount);

    void on_create() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<HUDObjectiveDisplay>& b);

private:
    // Whether a row's challenge changed since the rows were last written.
    bool RowsChanged() const;
    // What each row last showed: completed, and the reward.
    std::vector<std::pair<bool, int>> shownRows_;
    bool recordPlayed_ = false;
};

}  // namespace qs
