#pragma once
// The panel that tells the player the gold is short, in its least form: the panel registered
// last is the one shown, through its state machine.
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
namespace fsm {
class Fsm;
}
}  // namespace eng

namespace qs {

class FrontendGoldFailurePanel : public eng::Behaviour {
public:
    static constexpr const char* DisplayEvent = "TriggerGoldFailurePanel";

    eng::Ref<eng::Object> myChild;  // the panel's first child, found when it wakes
    eng::Ref<eng::fsm::Fsm> fsm;    // its own object's machine unless set

    // The panel registered last, or null once it is gone.
    static FrontendGoldFailurePanel* staticCurrentActive();
    // Sends the display event to the current panel's machine; nothing without either.
    static void Display();
    // Shows the panel's first child.
    void Trigger();

    void on_create() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<FrontendGoldFailurePanel>& b);
};

}  // namespace qs
