/*
 * Tracks the newest gold failure panel per engine in a slot of its own and routes the display
 * event to its state machine. Nothing becomes visible in Display itself; Trigger switches on the
 * child that on_create cached.
 */
#include "frontend/frontend_gold_failure_panel.hpp"

#include "engine/fsm/fsm.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace qs {

namespace {
struct GoldFailurePanelSlot {
    eng::Ref<FrontendGoldFailurePanel> current;
};
}  // namespace

FrontendGoldFailurePanel* FrontendGoldFailurePanel::staticCurrentActive() {
    return eng::engine_local<GoldFailurePanelSlot>().current.get();
}

void FrontendGoldFailurePanel::Display() {
    FrontendGoldFailurePanel* panel = staticCurrentActive();
    if (!panel) return;
    if (eng::fsm::Fsm* machine = panel->fsm.get()) machine->send_event(DisplayEvent);
}

void FrontendGoldFailurePanel::Trigger() {
    if (eng::Object* child = myChild.get()) child->set_active(true);
}

void FrontendGoldFailurePanel::on_create() {
    // A panel without children leaves myChild as it was; if that is null, Trigger does nothing.
    if (!object().children().empty()) myChild = eng::Ref<eng::Object>(object().children().front());
    if (!fsm.get()) fsm = eng::Ref<eng::fsm::Fsm>(object().get<eng::fsm::Fsm>());
    eng::engine_local<GoldFailurePanelSlot>().current = eng::Ref<FrontendGoldFailurePanel>(this);
}

void FrontendGoldFailurePanel::on_destroy() {
    GoldFailurePanelSlot& slot = eng::engine_local<GoldFailurePanelSlot>();
    // The comparison protects a newer panel: when a second one has taken the slot, destroying the
    // first must not clear it.
    if (slot.current.get() == this) slot.current = {};
}

void FrontendGoldFailurePanel::describe(eng::TypeBuilder<FrontendGoldFailurePanel>& b) {
    b.field("fsm", &FrontendGoldFailurePanel::fsm).method("Trigger", &FrontendGoldFailurePanel::Trigger);
}

}  // namespace qs
