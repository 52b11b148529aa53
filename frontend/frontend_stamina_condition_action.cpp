/*
 * Turns a press into one of two lists of delayed actions, chosen by whether the stamina suffices.
 * The press only arms the delays; the per-frame update polls both lists and triggers the actions
 * whose delay has run out, so nothing happens while the component gets no updates.
 */
#include "frontend/frontend_stamina_condition_action.hpp"

#include "combat/singleton_lookup.hpp"
#include "engine/types/types.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"
#include "profile/stamina_bridge.hpp"

namespace qs {

namespace {
// Short of stamina only where the service exists and the player is past the opening twenty
// minutes, which arcade play does not wait for.
bool StaminaConditionFails() {
    StaminaBridge* stamina = ExistingInstance<StaminaBridge>();
    if (!stamina) return false;
    LevelManager* levels = LevelManager::InstanceIfExists();
    // With no level manager or no last level, the check is made as for a level that is not
    // endless.
    bool isEndless = false;
    if (levels)
        if (std::optional<CurrentLevelData> last = levels->LastTowerVisitedLevel()) isEndless = last->IsEndless;
    if (stamina->HasEnoughStamina(isEndless)) return false;
    CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    const bool pastOpening = profile && profile->HasCompletedFirstTwentyMinutes();
    const bool arcade = levels && levels->CurrentGameMode() == Mode::Arcade;
    return pastOpening || arcade;
}
}  // namespace

void FrontendStaminaConditionAction::OnClick() {
    if (!enabled()) return;
    if (eng::Object* panel = staminaFailPanel.get())
        if (StaminaBridge* stamina = ExistingInstance<StaminaBridge>()) stamina->SetStaminaFailPanel(panel);
    // This has to stay a reference, because on_update polls the member lists and delays armed in a
    // copy would be lost.
    std::vector<NeededAction>& chosen = StaminaConditionFails() ? onFailure : onSuccess;
    for (NeededAction& action : chosen) action.delay.Set();
}

// Both lists are polled, not just the one chosen last, so two presses with different outcomes can
// have actions pending in both.
void FrontendStaminaConditionAction::on_update() {
    for (NeededAction& action : onSuccess)
        if (action.delay.IsTriggered()) action.Trigger();
    for (NeededAction& action : onFailure)
        if (action.delay.IsTriggered()) action.Trigger();
}

void FrontendStaminaConditionAction::describe(eng::TypeBuilder<FrontendStaminaConditionAction>& b) {
    b.field("onSuccess", &FrontendStaminaConditionAction::onSuccess)
        .field("onFailure", &FrontendStaminaConditionAction::onFailure)
        .field("staminaFailPanel", &FrontendStaminaConditionAction::staminaFailPanel)
        .method("OnClick", &FrontendStaminaConditionAction::OnClick);
}

}  // namespace qs
