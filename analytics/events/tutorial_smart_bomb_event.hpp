#pragma once
// The smart-bomb lesson's report of one use of the gun, "Tutorial.SmartBomb_Tutorial_Action".
// Least form: the attributes in order with their identifiers and text forms.
#include <chrono>
#include <string>
#include <string_view>

#include "analytics/attributes/floor_id.hpp"
#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/event_text_attribute.hpp"

namespace qs {

struct TutorialSmartBombActionAnalyticsEvent : AnalyticsEvent {
    static constexpr std::string_view EventName = "Tutorial.SmartBomb_Tutorial_Action";
    struct Values {
        std::string SessionID;
        std::chrono::duration<double> TimeTaken{0};
        AnalyticsAttributes::FloorId Floor{0, 0, 0, false};
        // Taps count for either facing (Any), swipes for the left-hand family (AnyLeft).
        int NumIncorrectTaps = 0;
        int NumIncorrectSwipes = 0;
        int NumTargetedEnemies = 0;
        int NumTagsUsed = 0;
        int NumEnemiesKilled = 0;
        // The weapon mode's way of ending: Timeout 0, RanOutOfEnemies 1, RanOutOfTags 2.
        int SmartBombExpireState = 0;
    };
    explicit TutorialSmartBombActionAnalyticsEvent(const Values& values);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

}  // namespace qs
