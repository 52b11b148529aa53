#pragma once
// The per-floor objectives. The catalogue lists, for floors of the campaign, the references of
// their objectives; once the catalogue and the combo recogniser are ready the manager builds one
// set of challenges per listed floor. A campaign floor's start selects its set and fires the HUD's
// intro panel; while a set is selected the bus's events are offered to it, its objectives tick
// each frame and their progress is announced; the campaign report ends the set through the outro
// panel. An endless run selects none.
//
// The HUD's panels register themselves; the manager fires them with the selected set's list, so
// their rows name its objectives, and tracks whether they show.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/gameplay_event.hpp"
#include "core/singleton.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"
#include "engine/sched/routine.hpp"
#include "frontend/frontend_report_card.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class Challenge;
class ChallengeFactory;
class CustomisationMgr;
class HUDIntroObjectiveDisplay;
class HUDObjectiveDisplay;
class HUDObjectiveScoreBar;
class InputRecognitionManager;
class ObjectiveManager;

// One floor's objectives, as the catalogue authors it: district, tower and floor from 1.
class ObjectiveSet {
public:
    using ObjectiveList = std::vector<std::shared_ptr<Challenge>>;

    // Progress of its objectives is announced through the owner's OnObjectiveProgress.
    ObjectiveSet(int district, int tower, int floor, eng::Ref<ObjectiveManager> owner = {});

    int District() const { return district_; }
    int Tower() const { return tower_; }
    int Floor() const { return floor_; }

    // Ignored for an objective already in the set; otherwise appended, and its completion and
    // partial-completion callbacks are replaced by ProgressObjective.
    void AddObjective(std::shared_ptr<Challenge> challenge);
    // Raises the owner's OnObjectiveProgress with the objective.
    void ProgressObjective(std::shared_ptr<Challenge> challenge) const;
    // None past the end.
    std::shared_ptr<Challenge> GetObjective(size_t index) const;
    const ObjectiveList& GetSubObjectives() const { return objectives; }
    void ResetAllObjectives();
    // The reward values of the completed objectives, added up.
    int GetReward() const;
    void RecieveEvent(const GameplayEvent& event);

    ObjectiveList objectives;

private:
    static void Announce(const eng::Ref<ObjectiveManager>& owner, std::shared_ptr<Challenge> challenge);

    int district_;
    int tower_;
    int floor_;
    eng::Ref<ObjectiveManager> owner_;
};

class ObjectiveManager : public SingletonBehaviour<ObjectiveManager> {
public:
    using ObjectiveList = ObjectiveSet::ObjectiveList;

    std::vector<std::shared_ptr<ObjectiveSet>> allObjectives;  // in catalogue order
    std::shared_ptr<ObjectiveSet> thisLevelsObjectives;        // none: objectives inactive
    eng::AssetRef<ChallengeFactory> factory;
    eng::Ref<HUDObjectiveDisplay> outroDisplay;
    eng::Ref<HUDIntroObjectiveDisplay> introDisplay;
    bool waitingToFireIntroPanel = false;
    bool waitingToFireOutroPanel = false;
    bool initialised = false;  // the table has been built
    // The floor last selected, 0-based.
    int district = 0;
    int tower = 0;
    int floor = 0;
    eng::Event<std::shared_ptr<Challenge>> OnObjectiveProgress;
    eng::Event<const ObjectiveList&> OnObjectiveChange;
    bool IntroPanelFired = false;  // for this floor

    // Builds the table from the catalogue; without one it stays unbuilt.
    void InitObjectiveManager();
    // None for a reference the catalogue's objective dictionary lacks.
    std::shared_ptr<Challenge> GetChallengeByRef(const CustomisationMgr& catalogue, const std::string& reference) const;
    // 0-based: the set authored for district + 1, tower + 1, floor + 1, hard-reset with its
    // clocks started now.
    void SetObjectiveByLevel(int d, int t, int f);
    void UnsetObjectives() { thisLevelsObjectives.reset(); }
    bool ObjectivesActive() const { return thisLevelsObjectives != nullptr; }
    // The selected set's objectives; null without a set.
    const ObjectiveList* GetSubobjectives() const;
    // The references of the completed objectives, in list order; none without a set.
    std::optional<std::vector<std::string>> GetCompletedSubobjectivesString() const;
    int GetThisLevelsRewards() const;
    void RecieveEvent(GameplayEventPtr event);

    void RegisterIntroDisplay(HUDIntroObjectiveDisplay* panel);
    void RegisterOutroDisplay(HUDObjectiveDisplay* panel);
    void RegisterScoreBar(HUDObjectiveScoreBar* bar) const;

    void StartObjectives() { FireIntroPanel(); }
    // Without a registered panel the intro waits for one to register while the set is selected.
    void FireIntroPanel();
    // Fires the outro panel, waits while it shows, then deselects the set. Start it on this
    // component; without an outro panel it ends in its first step.
    eng::Routine EndObjectives(FrontendReportCard card);
    void FireOutroPanel(const FrontendReportCard& card);
    void RequestIntroPanel() { waitingToFireIntroPanel = true; }
    void RequestOutroPanel() { waitingToFireOutroPanel = true; }
    void DismissIntroPanel();
    void DismissOutroPanel();
    bool IsIntroPanelActive() const;
    bool IsOutroPanelActive() const;
    bool HasFiredOutroPanel() const;

    // A campaign floor selects its set and, when it has one, fires the intro panel; anything
    // else (an endless run, no floor in play) selects none.
    void OnLevelStarted();

    void on_create() override;
    void on_update() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<ObjectiveManager>& b);

private:
    // The catalogue once it has started (its objective dictionary is filled then); found through
    // the per-type list, so waiting for it costs no scene search.
    CustomisationMgr* StartedCatalogue() const;
    bool RecogniserReady();

    eng::Ref<InputRecognitionManager> recogniser_;
    bool introPending_ = false;  // the intro was asked for before a panel registered
    int sceneLoadedId_ = 0;
};

}  // namespace qs
