#pragma once
// The event of a press on a recommended item: "Recommendation_Item.Pressed" with the session,
// the kind of item and its analytics id, in that order.
#include <string>
#include <string_view>

#include "analytics/attributes/analytics_attributes.hpp"
#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/event_text_attribute.hpp"

namespace qs {

class RecommendationItemAnalyticsEvent : public AnalyticsEvent {
public:
    using RecommendationType = AnalyticsAttributes::RecommendationItemType::RecommendationType;
    static constexpr std::string_view EventName = "Recommendation_Item.Pressed";

    RecommendationItemAnalyticsEvent(std::string sessionId, RecommendationType type, std::string itemId)
        : AnalyticsEvent(std::string(EventName),
                         EventTexts({{"SessionID", std::move(sessionId)},
                                     {"RecommendationItemType", std::to_string(static_cast<int>(type))},
                                     {"RecommendationItem", std::move(itemId)}})) {}
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

}  // namespace qs
