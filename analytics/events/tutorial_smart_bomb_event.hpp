#pragma once
// The smart-bomb lesson's report of one use of the gun, "Tutorial.SmartBomb_Tutorial_Action".
#include <string_view>

#include "analytics/attributes/analytics_attributes.hpp"
#include "analytics/core/analytics_event.hpp"

namespace qs {

struct TutorialSmartBombActionAnalyticsEvent : AnalyticsEvent {
    static constexpr std::string_view EventName = "Tutorial.SmartBomb_Tutorial_Action";
    // Taps count for either facing (Any), swipes for the left-hand family (AnyLeft).
    TutorialSmartBombActionAnalyticsEvent(AnalyticsAttributes::SessionID session,
                                          AnalyticsAttributes::TimeTaken timeTaken, AnalyticsAttributes::FloorId floor,
                                          AnalyticsAttributes::NumIncorrectTaps taps,
                                          AnalyticsAttributes::NumIncorrectSwipes swipes,
                                          AnalyticsAttributes::NumTargetedEnemies targetedEnemies,
                                          AnalyticsAttributes::NumTagsUsed tagsUsed,
                                          AnalyticsAttributes::NumEnemiesKilled enemiesKilled,
                                          AnalyticsAttributes::SmartBombExpireState expireState);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

}  // namespace qs
