#include "hud/hud_updates.hpp"

#include <stdexcept>

#include "engine/core/log.hpp"
#include "engine/types/types.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_time_component.hpp"

namespace qs {

void HUDUpdates::EnableNextSectionButton() {
    eng::Object* button = NextSectionButton.get();
    if (!button) throw std::runtime_error("Next section button is not hooked up in HUDUpdates");
    button->set_active(true);
}

void HUDUpdates::SetTimer(LevelTimeComponent* timeComponent) {
    ++setTimerCalls_;
    timeHolder_ = {};
    if (!timeComponent) return;
    LevelManager* level = LevelManager::InstanceIfExists();
    if (level && &level->LevelTime() == timeComponent)
        timeHolder_ = eng::Ref<LevelManager>(level);
    else
        eng::Log::error("HUDUpdates can only follow the level manager's time component", &object());
}

LevelTimeComponent* HUDUpdates::TimeComponent() const {
    LevelManager* level = timeHolder_.get();
    return level ? &level->LevelTime() : nullptr;
}

TimeCounter* HUDUpdates::CurrentTimer() const {
    const LevelTimeComponent* timeComponent = TimeComponent();
    return timeComponent ? timeComponent->ActiveTimer() : nullptr;
}

void HUDUpdates::describe(eng::TypeBuilder<HUDUpdates>& b) {
    b.field("NextSectionButton", &HUDUpdates::NextSectionButton)
        .method("updateResultsNode", &HUDUpdates::updateResultsNode)
        .method("EnableNextSectionButton", &HUDUpdates::EnableNextSectionButton);
}

}  // namespace qs
