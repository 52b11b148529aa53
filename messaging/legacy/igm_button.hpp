#pragma once
// The button that carries the player's answer back to the manager that filled its panel.
#include <string_view>

#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class IGMManager;

// The answers, named IGMManager::ButtonResponse where the manager speaks of them.
enum class IGMButtonResponse : int { BR_Affirmative = 0, BR_Acknowledge = 1, BR_Negative = 2 };

class IGMButton : public eng::Behaviour {
public:
    using ButtonResponse = IGMButtonResponse;

    // Held by handle: a manager gone since the panel was filled is simply not called.
    eng::Ref<IGMManager> callback;
    ButtonResponse response = ButtonResponse::BR_Acknowledge;

    void SetOnClickCallback(IGMManager* newCallback, ButtonResponse newResponse);
    // The widget toolkit's click: a button never set up does nothing.
    void OnClick();

    static void describe(eng::TypeBuilder<IGMButton>& b);
};

}  // namespace qs
