/*
 * Raises a yes/no question and hands the answer to whoever asked. At start the dialog gives each
 * of its two buttons a result component holding a reference back and a fixed answer.
 * TriggerModalDialogue stores the asker's callback, and a press then travels from the button's
 * OnClick through SendResult to that callback.
 */
#include "frontend/frontend_dialog.hpp"

#include "engine/types/types.hpp"
#include "engine/ui/tween.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/engine.hpp"

namespace qs {

void FrontendOverrideWarningModal::on_start() {
    const std::pair<const char*, bool> buttons[] = {{"Button_YES", true}, {"Button_NO", false}};
    for (const auto& [name, answer] : buttons) {
        eng::Object* button = object().find_child(name);
        if (!button) continue;
        // A result component already on the button is reused, so Setup overwrites its fields
        // instead of a second one answering the same press.
        FrontendModalResultButton* result = button->get_or_add<FrontendModalResultButton>();
        result->Setup(this, answer);
    }
}

void FrontendOverrideWarningModal::TriggerModalDialogue(std::string message, std::function<void(bool)> callback) {
    // Stored before anything is shown, and replacing any earlier callback, so only the latest
    // asker gets the answer.
    resultCallback = std::move(callback);
    if (eng::Object* child = object().find_child("Label_UPGRADE_TO_OVERWRITE"))
        if (auto* label = child->get<eng::ui::Label>()) label->set_text(std::move(message));
    if (auto* tween = object().get<eng::ui::Tween>()) tween->play_forward();
}

void FrontendOverrideWarningModal::SendResult(bool result) {
    if (!resultCallback) return;
    // A callback that raises the dialog again replaces itself while it runs.
    std::function<void(bool)> callback = resultCallback;
    callback(result);
}

void FrontendOverrideWarningModal::describe(eng::TypeBuilder<FrontendOverrideWarningModal>& b) {
    b.method("SendResult", [](FrontendOverrideWarningModal& m, const eng::Value& v) { m.SendResult(v.as_bool()); });
}

void FrontendModalResultButton::Setup(FrontendOverrideWarningModal* dialogue, bool answer) {
    modalDialogue = eng::Ref<FrontendOverrideWarningModal>(dialogue);
    result = answer;
}

void FrontendModalResultButton::OnClick() {
    // The reference is resolved at each press, so a press after the dialog is gone does nothing.
    if (FrontendOverrideWarningModal* dialogue = modalDialogue.get()) dialogue->SendResult(result);
}

void FrontendModalResultButton::describe(eng::TypeBuilder<FrontendModalResultButton>& b) {
    b.field("modalDialogue", &FrontendModalResultButton::modalDialogue)
        .field("result", &FrontendModalResultButton::result)
        .method("OnClick", &FrontendModalResultButton::OnClick);
}

}  // namespace qs
