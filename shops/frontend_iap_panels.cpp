/*
 * Opens the purchase success panel with the funds just added. Display writes the text and then
 * sends the event to the panel's state machine, and the machine enters through the Trigger
 * registered in describe, which takes no argument. The amount therefore travels in fundsAdded_,
 * which SetItemText fills and Trigger reads back.
 */
#include "shops/frontend_iap_panels.hpp"

#include "engine/types/types.hpp"

namespace qs {

void FrontendIAPPurchaseSuccessPanel::on_create() {
    FrontendFailurePanel::on_create();
    if (eng::Object* child = myChild.get())
        if (eng::Object* label = child->find_child("Label_AMOUNT"))
            myItemLabel = eng::Ref<eng::ui::Label>(label->get<eng::ui::Label>());
}

void FrontendIAPPurchaseSuccessPanel::Display(std::string_view fundsAdded) {
    FrontendIAPPurchaseSuccessPanel* panel = staticCurrentActive();
    if (!panel) return;
    eng::fsm::Fsm* machine = panel->fsm.get();
    if (!machine) return;
    panel->SetItemText(fundsAdded);
    machine->send_event(DisplayEvent);
}

void FrontendIAPPurchaseSuccessPanel::Trigger() {
    if (eng::Object* child = myChild.get()) child->set_active(true);
    // SetItemText assigns to fundsAdded_, so it gets a copy and not a view of that same string.
    SetItemText(std::string(fundsAdded_));
}

void FrontendIAPPurchaseSuccessPanel::Trigger(std::string_view fundsAdded) {
    fundsAdded_ = std::string(fundsAdded);
    Trigger();
}

void FrontendIAPPurchaseSuccessPanel::SetItemText(std::string_view text) {
    fundsAdded_ = std::string(text);
    if (eng::ui::Label* label = myItemLabel.get()) label->set_text(fundsAdded_);
}

void FrontendIAPPurchaseSuccessPanel::describe(eng::TypeBuilder<FrontendIAPPurchaseSuccessPanel>& b) {
    // The cast on fsm turns a base-class member pointer into one of this class; the cast on
    // Trigger picks the overload without arguments.
    b.field("myItemLabel", &FrontendIAPPurchaseSuccessPanel::myItemLabel)
        .field("fsm", static_cast<eng::Ref<eng::fsm::Fsm> FrontendIAPPurchaseSuccessPanel::*>(
                          &FrontendIAPPurchaseSuccessPanel::fsm))
        .method("Trigger",
                static_cast<void (FrontendIAPPurchaseSuccessPanel::*)()>(&FrontendIAPPurchaseSuccessPanel::Trigger));
}

}  // namespace qs
