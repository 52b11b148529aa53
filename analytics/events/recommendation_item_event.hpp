#pragma once
// The event of a press on a recommended item: "Recommendation_Item.Pressed" with the session,
// the kind of item and its analytics id, in that order.
#include <string>
#include <string_view>

#include "analytics/core/analytics_submitter.hpp"

namespace qs {

enum class RecommendationItemType : int {
    Weapon = 0,
    Attachment = 1,
    AttackDojoItem = 2,
    DefenseDojoItem = 3,
    Vest = 4
};

class RecommendationItemAnalyticsEvent {
public:
    static constexpr std::string_view Name = "Recommendation_Item.Pressed";

    RecommendationItemAnalyticsEvent(std::string sessionId, RecommendationItemType type, std::string itemId)
        : sessionId(std::move(sessionId)), type(type), itemId(std::move(itemId)) {}

    std::string sessionId;
    RecommendationItemType type;
    std::string itemId;

    RecordedAnalyticsEvent ToEvent() const {
        return {std::string(Name),
                {{"SessionID", sessionId},
                 {"RecommendationItemType", std::to_string(static_cast<int>(type))},
                 {"RecommendationItem", itemId}}};
    }
};

}  // namespace qs
