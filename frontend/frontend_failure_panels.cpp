/*
 * Keeps one current coin failure panel per engine and opens it in two steps. Creation caches the
 * first child and the state machine, then takes the slot, so the newest panel wins. Display only
 * sends the event to that panel's machine; the child appears when Trigger is called.
 */
#include "frontend/frontend_failure_panels.hpp"

#include "engine/fsm/fsm.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace qs {

namespace {
struct CoinFailurePanelSlot {
    eng::Ref<FrontendCoinFailurePanel> current;
};
}  // namespace

FrontendCoinFailurePanel* FrontendCoinFailurePanel::staticCurrentActive() {
    return eng::engine_local<CoinFailurePanelSlot>().current.get();
}

void FrontendCoinFailurePanel::Display() {
    FrontendCoinFailurePanel* panel = staticCurrentActive();
    if (!panel) return;
    if (eng::fsm::Fsm* machine = panel->fsm.get()) machine->send_event(DisplayEvent);
}

void FrontendCoinFailurePanel::Trigger() {
    if (eng::Object* child = myChild.get()) child->set_active(true);
}

void FrontendCoinFailurePanel::on_create() {
    if (!object().children().empty()) myChild = eng::Ref<eng::Object>(object().children().front());
    if (!fsm.get()) fsm = eng::Ref<eng::fsm::Fsm>(object().get<eng::fsm::Fsm>());
    eng::engine_local<CoinFailurePanelSlot>().current = eng::Ref<FrontendCoinFailurePanel>(this);
}

void FrontendCoinFailurePanel::on_destroy() {
    CoinFailurePanelSlot& slot = eng::engine_local<CoinFailurePanelSlot>();
    // Only the holder empties the slot: with panel A created before B, destroying A leaves B
    // current.
    if (slot.current.get() == this) slot.current = {};
}

void FrontendCoinFailurePanel::describe(eng::TypeBuilder<FrontendCoinFailurePanel>& b) {
    b.field("fsm", &FrontendCoinFailurePanel::fsm).method("Trigger", &FrontendCoinFailurePanel::Trigger);
}

}  // namespace qs
