#pragma once
// Calls a named operation on another object when its own object is clicked: menu buttons reach
// the component that does the work without a component of their own.
#include <string>

#include "engine/types/types.hpp"

namespace eng::ui {

// On "OnClick", sends `function_name` (no argument) to `target`, or to its own object when no
// target is set, through World::send_message. A disabled one, or one whose target is gone,
// sends nothing.
class ButtonMessage : public Behaviour {
public:
    Ref<Object> target;
    std::string function_name;

    void on_click();

    static void describe(TypeBuilder<ButtonMessage>& b);

private:
    // A message that clicks its own object again would never end.
    bool sending_ = false;
};

}  // namespace eng::ui
