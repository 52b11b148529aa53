#pragma once
// The event of a press on a recommended item: "Recommendation_Item.Pressed" with the session,
// the kind of item and its analytics id, in that order.
#include <string>
#include <string_view>

#include "analytics/attributes/analytics_attributes.hpp"
#include "analytics/core/analytics_event.hpp"
#include "analytics/events/event_attributes.hpp"

namespace qs {

class RecommendationItemAnalyticsEvent : public AnalyticsEvent {
public:
    using RecommendationType = AnalyticsAttributes::RecommendationItemType::RecommendationType;
    static constexpr std::string_view EventName = "Recommendation_Item.Pressed";

    RecommendationItemAnalyticsEvent(AnalyticsAttributes::SessionID session,
                                     AnalyticsAttributes::RecommendationItemType type,
                                     AnalyticsAttributes::RecommendationItem item)
        : AnalyticsEvent(std::string(EventName), AttributeListOf(session, type, item)) {}
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

}  // namespace qs
