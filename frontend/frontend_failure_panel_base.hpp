#pragma once
// What the coin and gold failure panels share: the panel started last is the one shown, through
// its state machine, which in turn calls Trigger to open the panel's first child. Each panel type
// keeps its own registration, so a coin panel never answers for the gold one.
#include "engine/core/ref.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "engine/world/world.hpp"

namespace qs {

template <class Panel>
class FrontendFailurePanel : public eng::Behaviour {
public:
    eng::Ref<eng::Object> myChild;  // the panel's first child, found when it wakes
    eng::Ref<eng::fsm::Fsm> fsm;    // its own object's machine unless set

    // The panel registered last, or null once it is gone.
    static Panel* staticCurrentActive() { return eng::engine_local<Slot>().current.get(); }
    // Sends the panel type's display event to the current panel's machine; nothing without either.
    static void Display() {
        Panel* panel = staticCurrentActive();
        if (!panel) return;
        if (eng::fsm::Fsm* machine = panel->fsm.get()) machine->send_event(Panel::DisplayEvent);
    }
    // Shows the panel's first child.
    void Trigger() {
        if (eng::Object* child = myChild.get()) child->set_active(true);
    }

    void on_create() override {
        if (!object().children().empty()) myChild = eng::Ref<eng::Object>(object().children().front());
        if (!fsm.get()) fsm = eng::Ref<eng::fsm::Fsm>(object().template get<eng::fsm::Fsm>());
        eng::engine_local<Slot>().current = eng::Ref<Panel>(static_cast<Panel*>(this));
    }
    void on_destroy() override {
        Slot& slot = eng::engine_local<Slot>();
        if (slot.current.get() == this) slot.current = {};
    }

protected:
    static void DescribePanel(eng::TypeBuilder<Panel>& b) {
        b.field("fsm", static_cast<eng::Ref<eng::fsm::Fsm> Panel::*>(&FrontendFailurePanel::fsm))
            .method("Trigger", static_cast<void (Panel::*)()>(&FrontendFailurePanel::Trigger));
    }

private:
    struct Slot {
        eng::Ref<Panel> current;
    };
};

}  // namespace qs
