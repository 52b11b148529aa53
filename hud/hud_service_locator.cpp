#include "hud/hud_service_locator.hpp"

#include "engine/world/engine.hpp"

namespace qs {

HUDServiceLocator::State& HUDServiceLocator::state() { return eng::engine_local<State>(); }

IPanelContainer& HUDServiceLocator::GetStarPanelContainer() {
    State& s = state();
    if (!s.container || (s.tracked && !s.handle.get())) return s.blank;
    return *s.container;
}

void HUDServiceLocator::SetStarPanelContainer(IPanelContainer* container) {
    State& s = state();
    s.container = container;
    const auto* h = dynamic_cast<const eng::Handled*>(container);
    s.tracked = h != nullptr;
    s.handle = eng::Ref<eng::Handled>(h);
}

void HUDServiceLocator::ClearStarPanelContainer(const IPanelContainer* container) {
    State& s = state();
    if (s.container == container) SetStarPanelContainer(nullptr);
}

}  // namespace qs
