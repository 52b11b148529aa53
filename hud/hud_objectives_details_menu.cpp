/*
 * Copies the floor's objective list and spreads it over parallel widget arrays, where index i is
 * the same line in each. The list is read from ObjectiveManager on start and later arrives through
 * OnObjectiveChange; both ways lead to SetChallenges, which redraws. RefreshDisplay walks the
 * description labels and writes the texts, while on_update walks the progress bars every frame and
 * keeps ticks and combo guides in step with the challenges.
 */
#include "hud/hud_objectives_details_menu.hpp"

#include "core/gameplay_event.hpp"
#include "core/text_case.hpp"
#include "engine/types/types.hpp"
#include "goals/challenge.hpp"
#include "goals/objective_manager.hpp"
#include "hud/hud_combo_readouts.hpp"
#include "hud/hud_progress_bar.hpp"
#include "levels/level_manager.hpp"

namespace qs {

namespace {

// Gives null both for an index past the array's end and for an empty reference, so callers need a
// single null test.
template <class T>
T* ObjectivesMenuEntry(const std::vector<eng::Ref<T>>& entries, size_t i) {
    return i < entries.size() ? entries[i].get() : nullptr;
}

// Takes null, and changes the object only when its state differs, which matters because on_update
// calls this for every line each frame.
void ObjectivesMenuShow(eng::Behaviour* widget, bool on) {
    if (widget && widget->object().active_self() != on) widget->object().set_active(on);
}

}  // namespace

void HUDObjectivesDetailsMenu::describe(eng::TypeBuilder<HUDObjectivesDetailsMenu>& b) {
    b.field("DescriptionLabels", &HUDObjectivesDetailsMenu::DescriptionLabels)
        .field("progressBars", &HUDObjectivesDetailsMenu::progressBars)
        .field("successTicks", &HUDObjectivesDetailsMenu::successTicks)
        .field("comboGuides", &HUDObjectivesDetailsMenu::comboGuides)
        .field("borders", &HUDObjectivesDetailsMenu::borders)
        .method("RefreshDisplay", &HUDObjectivesDetailsMenu::RefreshDisplay);
}

void HUDObjectivesDetailsMenu::on_start() {
    ObjectiveManager* manager = ObjectiveManager::Instance();
    if (manager) {
        manager->OnObjectiveChange.add(
            eng::Event<const ObjectiveList&>::Handler::bind(this, &HUDObjectivesDetailsMenu::OnObjectiveChange));
        subscribedTo_ = eng::Ref<ObjectiveManager>(manager);
    }
    // Without a manager, or when it has no list, the menu starts empty.
    SetChallenges(manager ? manager->GetSubobjectives() : nullptr);
    RefreshDisplay();
}

void HUDObjectivesDetailsMenu::on_destroy() {
    if (ObjectiveManager* manager = subscribedTo_.get())
        manager->OnObjectiveChange.remove(
            eng::Event<const ObjectiveList&>::Handler::bind(this, &HUDObjectivesDetailsMenu::OnObjectiveChange));
    subscribedTo_ = {};
}

void HUDObjectivesDetailsMenu::SetChallenges(const ObjectiveList* list) {
    if (list)
        challenges = *list;
    else
        challenges.clear();
    RefreshDisplay();
}

bool HUDObjectivesDetailsMenu::RequiresTick(const Challenge& challenge) {
    // An objective of three successes gets no tick even when completed; its full bar shows that
    // instead.
    return challenge.SuccessesRequired == 1 && challenge.Completed;
}

void HUDObjectivesDetailsMenu::ShowComboGuide(size_t line, const Challenge* challenge) const {
    HUDComboGuide* guide = ObjectivesMenuEntry(comboGuides, line);
    if (!guide) return;
    // Only the first accepted type decides, so a challenge that lists Combo second gets no guide.
    // The empty tests must come before each front(), which is undefined on an empty vector.
    const bool combo = challenge && !challenge->AcceptTypes.empty() &&
                       challenge->AcceptTypes.front() == GameplayEvent::Type::Combo &&
                       !challenge->AllowedCombos.empty();
    if (combo) guide->SetCombo(challenge->AllowedCombos.front());
    ObjectivesMenuShow(guide, combo);
}

void HUDObjectivesDetailsMenu::RefreshDisplay() {
    // The label count sets how many lines are handled here; widgets of longer arrays are not
    // reached by this loop.
    for (size_t i = 0; i < DescriptionLabels.size(); ++i) {
        eng::ui::Label* label = DescriptionLabels[i].get();
        HUDObjectiveProgressBar* bar = ObjectivesMenuEntry(progressBars, i);
        eng::ui::Sprite* tick = ObjectivesMenuEntry(successTicks, i);
        if (i >= challenges.size()) {
            if (label) label->set_text({});
            ObjectivesMenuShow(bar, false);
            ObjectivesMenuShow(tick, false);
            ObjectivesMenuShow(ObjectivesMenuEntry(comboGuides, i), false);
            ObjectivesMenuShow(ObjectivesMenuEntry(borders, i), false);
            continue;
        }
        const Challenge* c = challenges[i].get();
        if (label) {
            // Needed because on_update hides the labels of lines past the list, and a longer list
            // may bring such a line back.
            ObjectivesMenuShow(label, true);
            label->set_text(c ? ToUpperInCurrentLanguage(c->Description()) : std::string());
        }
        // A null entry keeps its line with blank text. Its tick and combo guide are hidden by
        // on_update.
        if (!c) {
            ObjectivesMenuShow(bar, false);
            continue;
        }
        if (bar) bar->SetChallenge(challenges[i]);
        const bool oneSuccess = c->SuccessesRequired == 1;
        // Bar and tick exclude each other: one success shows the tick once done, any other number
        // shows the bar.
        ObjectivesMenuShow(bar, !oneSuccess);
        if (oneSuccess) ObjectivesMenuShow(tick, RequiresTick(*c));
        ShowComboGuide(i, c);
    }
}

void HUDObjectivesDetailsMenu::on_update() {
    LevelManager* level = LevelManager::Instance();
    const bool paused = level && level->PauseTimeinLevel();
    for (size_t i = 0; i < progressBars.size(); ++i) {
        HUDObjectiveProgressBar* bar = progressBars[i].get();
        if (i >= challenges.size()) {
            ObjectivesMenuShow(bar, false);
            ObjectivesMenuShow(ObjectivesMenuEntry(successTicks, i), false);
            ObjectivesMenuShow(ObjectivesMenuEntry(comboGuides, i), false);
            ObjectivesMenuShow(ObjectivesMenuEntry(DescriptionLabels, i), false);
            ObjectivesMenuShow(ObjectivesMenuEntry(borders, i), false);
            continue;
        }
        const Challenge* c = challenges[i].get();
        // Handing the bar the challenge it already has makes it recompute its fill and label, so
        // this serves as the refresh.
        if (bar && c && paused) bar->SetChallenge(challenges[i]);
        // This only ever hides the bar; showing it is left to RefreshDisplay.
        if (c && c->SuccessesRequired == 1) ObjectivesMenuShow(bar, false);
        ObjectivesMenuShow(ObjectivesMenuEntry(successTicks, i), c && RequiresTick(*c));
        ShowComboGuide(i, c);
    }
}

}  // namespace qs
