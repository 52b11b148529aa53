#pragma once
// The smart-bomb lesson's report of one use of the gun, "Tutorial.SmartBomb_Tutorial_Action".
// Least form: the attributes in order with their identifiers and text forms.
#include <chrono>
#include <string>
#include <string_view>

#include "analytics/attributes/floor_id.hpp"
#include "analytics/core/analytics_submitter.hpp"

namespace qs {

struct TutorialSmartBombActionAnalyticsEvent {
    static constexpr std::string_view Name = "Tutorial.SmartBomb_Tutorial_Action";
    std::string SessionID;
    std::chrono::duration<double> TimeTaken{0};
    FloorId Floor;
    // Taps count for either facing (Any), swipes for the left-hand family (AnyLeft).
    int NumIncorrectTaps = 0;
    int NumIncorrectSwipes = 0;
    int NumTargetedEnemies = 0;
    int NumTagsUsed = 0;
    int NumEnemiesKilled = 0;
    // The weapon mode's way of ending: Timeout 0, RanOutOfEnemies 1, RanOutOfTags 2.
    int SmartBombExpireState = 0;

    RecordedAnalyticsEvent ToEvent() const;
};

}  // namespace qs
