#pragma once
// The pause menu's list of the floor's objectives: line i shows objective i's description, its
// progress bar (or, for an objective of one success, a tick once it is done) and, for a combo
// objective, the guide to its first allowed combo. While the floor timer is paused (the menu is
// open) the bars refresh every frame. Lines past the list, or past any of the authored arrays,
// skip what they lack.
#include <memory>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class Challenge;
class HUDComboGuide;
class HUDObjectiveProgressBar;
class ObjectiveManager;

class HUDObjectivesDetailsMenu : public eng::Behaviour {
public:
    using ObjectiveList = std::vector<std::shared_ptr<Challenge>>;

    std::vector<eng::Ref<eng::ui::Label>> DescriptionLabels;
    std::vector<eng::Ref<HUDObjectiveProgressBar>> progressBars;
    std::vector<eng::Ref<eng::ui::Sprite>> successTicks;
    std::vector<eng::Ref<HUDComboGuide>> comboGuides;
    std::vector<eng::Ref<eng::ui::Sprite>> borders;
    ObjectiveList challenges;

    // A null list is an empty one.
    void SetChallenges(const ObjectiveList* list);
    void OnObjectiveChange(const ObjectiveList& list) { SetChallenges(&list); }
    void RefreshDisplay();
    static bool RequiresTick(const Challenge& challenge);

    void on_start() override;
    void on_update() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<HUDObjectivesDetailsMenu>& b);

private:
    void ShowComboGuide(size_t line, const Challenge* challenge) const;

    eng::Ref<ObjectiveManager> subscribedTo_;
};

}  // namespace qs
