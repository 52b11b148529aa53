#include "frontend/frontend_send_analytics_event.hpp"

#include "analytics/core/analytics_submitter.hpp"
#include "engine/types/types.hpp"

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

void FrontendSendAnalyticsEvent::OnClick() { AnalyticsSubmitter::TriggerPauseEvent(PauseEvent, IsObjectivesEvent); }

void FrontendSendAnalyticsEvent::describe(eng::TypeBuilder<FrontendSendAnalyticsEvent>& b) {
    b.field("PauseEvent", &FrontendSendAnalyticsEvent::PauseEvent)
        .field("IsObjectivesEvent", &FrontendSendAnalyticsEvent::IsObjectivesEvent)
        .method("OnClick", &FrontendSendAnalyticsEvent::OnClick);
}

}  // namespace qs
