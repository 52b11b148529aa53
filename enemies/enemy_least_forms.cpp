/*
 * Tells the AI coordinator to kick-start attacking each time the smart bomb's ended event fires,
 * from this component's start until its destruction.
 */
#include "enemies/notify_ai_of_smart_bomb_complete.hpp"
#include "enemies/weapon_selection_mode.hpp"

#include "enemies/ai_coordinator.hpp"
#include "enemies/smart_bomb_controller.hpp"
#include "engine/types/types.hpp"

namespace qs {

void NotifyAIofSmartBombComplete::on_start() {
    SmartBombController::SmartBombEnded().add(
        eng::Event<>::Handler::bind(this, &NotifyAIofSmartBombComplete::OnSmartBombEnded));
    subscribed_ = true;
}

void NotifyAIofSmartBombComplete::on_destroy() {
    // Only a component that has started has a handler to remove, and clearing the flag makes a
    // repeated call harmless.
    if (subscribed_)
        SmartBombController::SmartBombEnded().remove(
            eng::Event<>::Handler::bind(this, &NotifyAIofSmartBombComplete::OnSmartBombEnded));
    subscribed_ = false;
}

void NotifyAIofSmartBombComplete::OnSmartBombEnded() {
    if (AICoordinator* ai = AICoordinator::Instance()) ai->KickStartAttacking();
}

}  // namespace qs
