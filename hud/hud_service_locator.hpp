#pragma once
// Where game code finds the in-level HUD's star panels. Until a HUD's locator wakes, after it
// goes, in endless runs and when a container is destroyed under the slot, callers get a blank
// container whose answers are all false and which ignores both firings.
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace qs {

struct FrontendReportCard;

class IPanelContainer {
public:
    virtual ~IPanelContainer() = default;
    // True while the floor's intro panel is due or showing; the HUD stays hidden meanwhile.
    virtual bool IsIntroPanelActive() const { return false; }
    // True while the level-end (outro) panel is showing; a level load waits for it to close.
    virtual bool IsOutroPanelActive() const { return false; }
    // True once the floor has been cleared, so the level-end panel may fire.
    virtual bool HasFiredOutroPanel() const = 0;
    // Shows the floor's intro panel; shows the level-end panel with the floor's report.
    virtual void FireIntroPanel() {}
    virtual void FireOutroPanel(const FrontendReportCard& /*card*/) {}
};

class HUDBlankPanelContainer final : public IPanelContainer {
public:
    bool IsIntroPanelActive() const override { return false; }
    bool IsOutroPanelActive() const override { return false; }
    bool HasFiredOutroPanel() const override { return false; }
    void FireIntroPanel() override {}
    void FireOutroPanel(const FrontendReportCard&) override {}
};

// On the HUD, beside its star panel container: when it wakes it registers the scene's container
// (a blank one in endless runs), and when destroyed it puts a blank one back.
class HUDServiceLocator : public eng::Behaviour {
public:
    static IPanelContainer& GetStarPanelContainer();

    // The HUD's container; a component (or other engine object) is dropped when it is destroyed.
    // Null goes back to the blank container.
    static void SetStarPanelContainer(IPanelContainer* container);
    // Drops it only when it is the registered one.
    static void ClearStarPanelContainer(const IPanelContainer* container);

    void on_create() override;
    void on_destroy() override;

private:
    struct State {
        IPanelContainer* container = nullptr;
        eng::Ref<eng::Handled> handle;
        bool tracked = false;
        HUDBlankPanelContainer blank;
    };
    static State& state();
};

}  // namespace qs
