#pragma once
// The tutorial phase's report of an in-game message acknowledged: "Tutorial.IGM_" + the message's
// id, with the session, the time the message was on screen and the cumulative play times.
#include <string>
#include <string_view>

#include "analytics/core/analytics_submitter.hpp"

namespace qs {

class IGMPopupAnalyticsEvent : public AnalyticsEvent {
public:
    static constexpr std::string_view NamePrefix = "Tutorial.IGM_";

    // The session and cumulative times are the hub's current ones.
    IGMPopupAnalyticsEvent(std::string_view messageId, double timeViewedSeconds);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

}  // namespace qs
