#pragma once
// The pause menu's analytics button and the actions it reports; the HUD's intro objective panel
// reports a pause with the same kinds.
#include <string_view>

#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class FrontendSendAnalyticsEvent : public eng::Behaviour {
public:
    enum class PauseEventType {
        StartPause = 0,
        Resume = 1,
        Restart = 2,
        Quit = 3,
        ObjInfo1 = 4,
        ObjInfo2 = 5,
        ObjInfo3 = 6
    };

    // The kind as analytics text; "" for a value outside the list.
    static std::string_view PauseEventTypeName(PauseEventType type);

    PauseEventType PauseEvent = PauseEventType::StartPause;
    bool IsObjectivesEvent = false;

    void OnClick();

    static void describe(eng::TypeBuilder<FrontendSendAnalyticsEvent>& b);
};

}  // namespace qs
