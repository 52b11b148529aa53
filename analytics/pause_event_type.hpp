#pragma once
// The pause-menu actions reported to analytics. The front-end button that reports them is not
// built yet; its kinds are, since the HUD's intro objective panel reports a pause with them.
#include <string_view>

namespace qs {

struct FrontendSendAnalyticsEvent {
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
};

}  // namespace qs
