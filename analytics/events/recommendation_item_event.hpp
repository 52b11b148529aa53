#pragma once
// The event of a press on a recommended item: "Recommendation_Item.Pressed" with the session,
// the kind of item and its analytics id, in that order.
#include <string>
#include <string_view>

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/event_text_attribute.hpp"

namespace qs {

enum class RecommendationItemType : int {
    Weapon = 0,
    Attachment = 1,
    AttackDojoItem = 2,
    DefenseDojoItem = 3,
    Vest = 4
};

class RecommendationItemAnalyticsEvent : public AnalyticsEvent {
public:
    static constexpr std::string_view EventName = "Recommendation_Item.Pressed";

    RecommendationItemAnalyticsEvent(std::string sessionId, RecommendationItemType type, std::string itemId)
        : AnalyticsEvent(std::string(EventName),
                         EventTexts({{"SessionID", std::move(sessionId)},
                                     {"RecommendationItemType", std::to_string(static_cast<int>(type))},
                                     {"RecommendationItem", std::move(itemId)}})) {}
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

}  // namespace qs
