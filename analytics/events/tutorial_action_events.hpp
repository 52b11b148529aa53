#pragma once
// The lesson stages' reports of one finished step: "Tutorial.Tap_Tutorial_Action",
// "Tutorial.Swipe_Tutorial_Action" and "Tutorial.Swipe_Tutorial_Action_<expected type>". Least
// form: the attributes in order with their identifiers and text forms.
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "analytics/core/analytics_submitter.hpp"

namespace qs {

// A duration as the tenths-of-seconds attribute text in the current culture: 12.25 s gives 12.2
// (12,2 with a decimal comma), 7 s gives 7, and past seven digits 2.147484E+08.
std::string AnalyticsTenthsText(double seconds);
// The identifier of an incorrect-swipes attribute for a tutorial swipe type (0 to 9).
std::string_view NumIncorrectSwipesId(int swipeType);

struct TutorialTapActionAnalyticsEvent {
    static constexpr std::string_view Name = "Tutorial.Tap_Tutorial_Action";
    std::string sessionId;
    double timeTakenSec = 0;
    int incorrectTaps = 0;
    int incorrectSwipes = 0;
    bool timedOut = false;
    RecordedAnalyticsEvent ToEvent() const;
};

struct TutorialSwipeActionAnalyticsEvent {
    static constexpr std::string_view Name = "Tutorial.Swipe_Tutorial_Action";
    std::string sessionId;
    double timeTakenSec = 0;
    int incorrectTaps = 0;
    int incorrectSwipes = 0;
    bool timedOut = false;
    RecordedAnalyticsEvent ToEvent() const;
};

struct TutorialSwipeActionAnalyticsEventAny {
    static constexpr std::string_view NamePrefix = "Tutorial.Swipe_Tutorial_Action_";
    // The expected swipe type's name: Right ... UpRight, AnyRight, AnyLeft.
    std::string swipeTypeName;
    std::string sessionId;
    double timeTakenSec = 0;
    int incorrectTaps = 0;
    // (direction, wrong swipes) for each direction but the expected one, ascending.
    std::array<std::pair<int, int>, 7> incorrectSwipes{};
    bool timedOut = false;
    RecordedAnalyticsEvent ToEvent() const;
};

}  // namespace qs
