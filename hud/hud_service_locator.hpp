#pragma once
// Where game code finds the in-level HUD's services. Until a HUD registers its star panel
// container, and after it goes, callers get a blank container whose answers are all false.
#include "engine/core/ref.hpp"

namespace qs {

struct FrontendReportCard;

class IPanelContainer {
public:
    virtual ~IPanelContainer() = default;
    // True once the level-end (outro) panel has been fired.
    virtual bool HasFiredOutroPanel() const = 0;
    // True while the level-end panel is showing; a level load waits for it to close.
    virtual bool IsOutroPanelActive() const { return false; }
    virtual bool IsIntroPanelActive() const { return false; }
    // Shows the floor's intro panel; shows the level-end panel with the floor's report.
    virtual void FireIntroPanel() {}
    virtual void FireOutroPanel(const FrontendReportCard& /*card*/) {}
};

class HUDServiceLocator {
public:
    static IPanelContainer& GetStarPanelContainer();

    // The HUD's container; a component (or other engine object) is dropped when it is destroyed.
    // Null goes back to the blank container.
    static void SetStarPanelContainer(IPanelContainer* container);
    // Drops it only when it is the registered one.
    static void ClearStarPanelContainer(const IPanelContainer* container);

private:
    struct BlankPanelContainer final : IPanelContainer {
        bool HasFiredOutroPanel() const override { return false; }
    };
    struct State {
        IPanelContainer* container = nullptr;
        eng::Ref<eng::Handled> handle;
        bool tracked = false;
        BlankPanelContainer blank;
    };
    static State& state();
};

}  // namespace qs
