/*
 * Opens the intro panel with its rows filled and later closes it, holding play still in between.
 * on_create hands the display to the objective manager. FirePanel keeps a copy of the list, shows
 * the panel, freezes the clock and input, then has RefreshDisplay write the rows. DeactivatePanel
 * lifts the freeze and raises OnPanelDeactivate, so play stays stopped until someone calls it.
 */
#include "hud/hud_intro_objective_display.hpp"

#include "analytics/core/analytics_submitter.hpp"
#include "combat/input_facade.hpp"
#include "core/gameplay_event.hpp"
#include "core/text_case.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/engine.hpp"
#include "goals/challenge.hpp"
#include "goals/objective_manager.hpp"
#include "hud/hud_combo_readouts.hpp"

namespace qs {

namespace {

void IntroObjectiveShow(eng::Object* o, bool shown) {
    if (o && o->active_self() != shown) o->set_active(shown);
}

template <class T>
T* IntroObjectiveAt(const std::vector<eng::Ref<T>>& parts, int i) {
    // The cast turns a negative index into a huge one, so this single comparison turns away both
    // ends; an empty Ref gives null as well.
    return size_t(i) < parts.size() ? parts[size_t(i)].get() : nullptr;
}

template <class T>
void IntroObjectiveShowAt(const std::vector<eng::Ref<T>>& parts, int i, bool shown) {
    if (T* part = IntroObjectiveAt(parts, i)) IntroObjectiveShow(&part->object(), shown);
}

void IntroObjectiveSetText(eng::ui::Label* label, std::string text) {
    if (!label) return;
    label->set_text(std::move(text));
    label->mark_as_changed();
    IntroObjectiveShow(&label->object(), true);
}

void IntroObjectiveFreeze(bool frozen) {
    // Thawing sets the scale to 1 whatever it was before, and freezes are not counted: one thaw
    // ends them all.
    eng::Engine::current().clock().set_time_scale(frozen ? 0 : 1);
    if (InputFacade* input = InputFacade::Instance()) input->SetInputDisabled(frozen);
}

}  // namespace

std::string ObjectiveRewardText(int amount) { return "+ " + std::to_string(amount); }

void HUDIntroObjectiveDisplay::FirePanel(const ObjectiveList* list, int district, int tower, int floor) {
    // The copied vector shares ownership of its challenges, so they stay alive for the panel even
    // if the caller drops its list.
    if (list)
        mySubObjectives = *list;
    else
        mySubObjectives.reset();
    firedDistrict = district;
    firedTower = tower;
    firedFloor = floor;
    IntroObjectiveShow(objectiveDisplayPanel.get(), true);
    IntroObjectiveShow(objectiveCollider.get(), true);
    IntroObjectiveFreeze(true);
    RefreshDisplay(mySubObjectives ? &*mySubObjectives : nullptr);
    AnalyticsSubmitter::TriggerPauseEvent(FrontendSendAnalyticsEvent::PauseEventType::StartPause, true);
}

void HUDIntroObjectiveDisplay::RefreshDisplay(const ObjectiveList* list) {
    if (!list) return;
    for (int i = 0; i < NumSubobjectives; ++i) {
        // With 3 rows and 2 objectives, row 2 gets null here and is hidden; with 4 objectives the
        // last one gets no row.
        const Challenge* challenge = size_t(i) < list->size() ? (*list)[size_t(i)].get() : nullptr;
        HUDComboGuide* guide = IntroObjectiveAt(comboDetailButtons, i);
        if (!challenge) {
            // Past the list, or a hole in it: the row stays empty.
            IntroObjectiveShowAt(SubObjectiveNameLabel, i, false);
            IntroObjectiveShowAt(SubObjectiveRewardLabel, i, false);
            IntroObjectiveShowAt(comboDetailButtons, i, false);
            IntroObjectiveShowAt(SubObjectiveBox, i, false);
            continue;
        }
        IntroObjectiveSetText(IntroObjectiveAt(SubObjectiveNameLabel, i),
                              ToUpperInCurrentLanguage(challenge->Description()));
        IntroObjectiveSetText(IntroObjectiveAt(SubObjectiveRewardLabel, i),
                              FormatReward(challenge->reward.rewardValue));
        IntroObjectiveShowAt(SubObjectiveBox, i, true);
        if (!guide) continue;
        // Only the first accepted type counts. Types {Combo, other} with combos {A, B} show the
        // guide with A, while {other, Combo} hides it. The emptiness tests come first because
        // front() on an empty vector is undefined.
        const bool combo = !challenge->AcceptTypes.empty() &&
                           challenge->AcceptTypes.front() == GameplayEvent::Type::Combo &&
                           !challenge->AllowedCombos.empty();
        IntroObjectiveShow(&guide->object(), combo);
        if (combo) guide->SetCombo(challenge->AllowedCombos.front());
    }
}

void HUDIntroObjectiveDisplay::DeactivatePanel() {
    IntroObjectiveShow(objectiveDisplayPanel.get(), false);
    IntroObjectiveShow(objectiveCollider.get(), false);
    IntroObjectiveFreeze(false);
    // Raised last, so a listener finds the panel hidden, the clock running and input back on, and
    // may fire another panel without having it undone here.
    OnPanelDeactivate.raise();
}

bool HUDIntroObjectiveDisplay::IsPanelActive() const {
    // Reads the panel's own active flag, which FirePanel and DeactivatePanel set; with no panel
    // the answer is false.
    const eng::Object* panel = objectiveDisplayPanel.get();
    return panel && panel->active_self();
}

void HUDIntroObjectiveDisplay::on_create() {
    if (ObjectiveManager* objectives = ObjectiveManager::Instance()) objectives->RegisterIntroDisplay(this);
}

void HUDIntroObjectiveDisplay::describe(eng::TypeBuilder<HUDIntroObjectiveDisplay>& b) {
    // The list copy, the fired floor and the event are runtime state and are not registered.
    b.field("objectiveDisplayPanel", &HUDIntroObjectiveDisplay::objectiveDisplayPanel)
        .field("objectiveCollider", &HUDIntroObjectiveDisplay::objectiveCollider)
        .field("SubObjectiveNameLabel", &HUDIntroObjectiveDisplay::SubObjectiveNameLabel)
        .field("SubObjectiveRewardLabel", &HUDIntroObjectiveDisplay::SubObjectiveRewardLabel)
        .field("SubObjectiveBox", &HUDIntroObjectiveDisplay::SubObjectiveBox)
        .field("comboDetailButtons", &HUDIntroObjectiveDisplay::comboDetailButtons)
        .field("NumSubobjectives", &HUDIntroObjectiveDisplay::NumSubobjectives)
        .method("DeactivatePanel", &HUDIntroObjectiveDisplay::DeactivatePanel)
        .property("IsPanelActive", &HUDIntroObjectiveDisplay::IsPanelActive);
}

}  // namespace qs
