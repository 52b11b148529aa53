#pragma once
// A button that checks the stamina for the mode of the last tower visited when pressed and
// runs one of two lists of delayed actions: onFailure when the stamina is short, else onSuccess.
#include <vector>

#include "core/scene_helpers.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class FrontendStaminaConditionAction : public eng::Behaviour {
public:
    std::vector<NeededAction> onSuccess;
    std::vector<NeededAction> onFailure;
    eng::Ref<eng::Object> staminaFailPanel;  // handed to the stamina service on each press

    // Ignored while disabled, since messages reach disabled components.
    void OnClick();
    // Performs each action whose delay has run out, successes first.
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendStaminaConditionAction>& b);
};

}  // namespace qs
