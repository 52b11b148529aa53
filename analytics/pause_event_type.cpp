/*
 * Turns a pause action into its analytics text with a switch that has no default, so a number cast
 * from outside the enumeration, such as 7, reaches the empty string.
 */
#include "analytics/pause_event_type.hpp"

namespace qs {

std::string_view FrontendSendAnalyticsEvent::PauseEventTypeName(PauseEventType type) {
    switch (type) {
        case PauseEventType::StartPause: return "StartPause";
        case PauseEventType::Resume: return "Resume";
        case PauseEventType::Restart: return "Restart";
        case PauseEventType::Quit: return "Quit";
        case PauseEventType::ObjInfo1: return "ObjInfo1";
        case PauseEventType::ObjInfo2: return "ObjInfo2";
        case PauseEventType::ObjInfo3: return "ObjInfo3";
    }
    return "";
}

}  // namespace qs
