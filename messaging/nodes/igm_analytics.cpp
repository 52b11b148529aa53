/*
 * Measures how long a message panel was on view: the start call stores the panel's id and the
 * real-time clock, and the submit call turns the elapsed time into a popup event. The two share
 * only the described fields, so the start has to come first.
 */
#include "messaging/nodes/igm_analytics.hpp"

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/igm_popup_event.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace qs {

void IGMAnalytics::StartIGMPanel(std::string_view nodeId) {
    lastNodeId = std::string(nodeId);
    timePanelStarted = world().engine().clock().real_time_since_startup();
}

void IGMAnalytics::SubmitAnalyticsEvent(std::string_view) {
    if (!AnalyticsSubmitter::StartTutorialActive()) return;
    // Without an earlier start call the start time is still 0, so this would be the whole time
    // since start-up.
    const double viewed = double(world().engine().clock().real_time_since_startup()) - double(timePanelStarted);
    AnalyticsSubmitter::Submit(IGMPopupAnalyticsEvent(lastNodeId, viewed));
    AnalyticsSubmitter::CheckTutorialComplete();
}

void IGMAnalytics::describe(eng::TypeBuilder<IGMAnalytics>& b) {
    b.field("timePanelStarted", &IGMAnalytics::timePanelStarted)
        .field("lastNodeId", &IGMAnalytics::lastNodeId)
        .method("StartIGMPanel", [](IGMAnalytics& a, const eng::Value& id) { a.StartIGMPanel(id.as_string()); })
        .method("SubmitAnalyticsEvent",
                [](IGMAnalytics& a, const eng::Value& id) { a.SubmitAnalyticsEvent(id.as_string()); });
}

}  // namespace qs
