/*
 * Passes a click on to the manager set beforehand, together with the answer stored beside it, and
 * registers the click method by name with the engine's type system.
 */
#include "messaging/legacy/igm_button.hpp"

#include "engine/types/types.hpp"
#include "messaging/legacy/igm_manager.hpp"

namespace qs {

void IGMButton::SetOnClickCallback(IGMManager* newCallback, ButtonResponse newResponse) {
    callback = eng::Ref<IGMManager>(newCallback);
    response = newResponse;
}

void IGMButton::OnClick() {
    if (IGMManager* manager = callback.get()) manager->DealWithResponse(response);
}

void IGMButton::describe(eng::TypeBuilder<IGMButton>& b) {
    b.field("response", &IGMButton::response).method("OnClick", &IGMButton::OnClick);
}

}  // namespace qs
