/*
 * Keeps one slot per engine for the star panel container and hands back a reference in every case,
 * so callers need no null test. Waking fills the slot, destruction empties it, and each lookup
 * checks that a tracked container still lives.
 */
#include "hud/hud_service_locator.hpp"

#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "hud/hud_star_panels.hpp"
#include "levels/level_manager.hpp"

namespace qs {

HUDServiceLocator::State& HUDServiceLocator::state() { return eng::engine_local<State>(); }

IPanelContainer& HUDServiceLocator::GetStarPanelContainer() {
    State& s = state();
    // The handle is tested before the raw pointer is used, because that pointer dangles once its
    // component is destroyed. A container that is not an engine object has no handle, so its owner
    // must clear it.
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

void HUDServiceLocator::on_create() {
    const LevelManager* level = LevelManager::Instance();
    if (level && level->CurrentLevelType() == LevelType::Endless) {
        SetStarPanelContainer(nullptr);
        return;
    }
    // A HUD without a container of its own leaves the slot to whoever filled it.
    if (HUDStarPanelContainer* container = world().find_first<HUDStarPanelContainer>(true))
        SetStarPanelContainer(container);
}

void HUDServiceLocator::on_destroy() { SetStarPanelContainer(nullptr); }

}  // namespace qs
