#pragma once
// The HUD classes, and the records other folders name, declared for headers that hold
// them only by pointer, reference, handle or shared pointer.

namespace qs {

// hud/hud_combo_notifier.hpp
class HUDComboNotifier;

// hud/hud_progress_bar.hpp
class HUDProgressBar;

// hud/hud_service_locator.hpp
class IPanelContainer;
class HUDServiceLocator;
class HUDBlankPanelContainer;

// hud/hud_star_panels.hpp
class HUDStarPanelContainer;
class HUDIntroStarPanel;
class HUDOutroStarPanel;
class HUDStatTracker;

}  // namespace qs
