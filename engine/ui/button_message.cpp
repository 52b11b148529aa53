#include "engine/ui/button_message.hpp"

#include "engine/world/world.hpp"

namespace eng::ui {

void ButtonMessage::on_click() {
    if (!enabled() || function_name.empty() || sending_) return;
    // A target set but gone since gets nothing; the message must not fall back on this object.
    Object* receiver = target == Ref<Object>() ? &object() : target.get();
    if (!receiver) return;
    sending_ = true;
    world().send_message(receiver, function_name);
    sending_ = false;
}

void ButtonMessage::describe(TypeBuilder<ButtonMessage>& b) {
    b.field("target", &ButtonMessage::target)
        .field("function_name", &ButtonMessage::function_name)
        .method("OnClick", &ButtonMessage::on_click);
}

}  // namespace eng::ui
