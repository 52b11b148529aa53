#include "hud/hud_updates.hpp"

#include <stdexcept>

#include "engine/types/types.hpp"
#include "levels/level_time_component.hpp"

namespace qs {

void HUDUpdates::EnableNextSectionButton() {
    eng::Object* button = NextSectionButton.get();
    if (!button) throw std::runtime_error("Next section button is not hooked up in HUDUpdates");
    button->set_active(true);
}

void HUDUpdates::SetTimer(LevelTimeComponent* timeComponent) {
    ++setTimerCalls_;
    timeComponent_ = timeComponent;
    currentTimer_ = timeComponent ? timeComponent->ActiveTimer() : nullptr;
}

void HUDUpdates::describe(eng::TypeBuilder<HUDUpdates>& b) {
    b.field("NextSectionButton", &HUDUpdates::NextSectionButton)
        .method("updateResultsNode", &HUDUpdates::updateResultsNode)
        .method("EnableNextSectionButton", &HUDUpdates::EnableNextSectionButton);
}

}  // namespace qs
