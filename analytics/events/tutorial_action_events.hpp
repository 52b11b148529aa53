#pragma once
// The lesson stages' reports of one finished step: "Tutorial.Tap_Tutorial_Action",
// "Tutorial.Swipe_Tutorial_Action" and "Tutorial.Swipe_Tutorial_Action_<expected type>".
#include <string>
#include <string_view>

#include "analytics/attributes/analytics_attributes.hpp"
#include "analytics/core/analytics_event.hpp"

namespace qs {

// A duration as the tenths-of-seconds attribute text in the current culture: 12.25 s gives 12.2
// (12,2 with a decimal comma), 7 s gives 7, and past seven digits 2.147484E+08.
std::string AnalyticsTenthsText(double seconds);

struct TutorialTapActionAnalyticsEvent : AnalyticsEvent {
    static constexpr std::string_view EventName = "Tutorial.Tap_Tutorial_Action";
    TutorialTapActionAnalyticsEvent(AnalyticsAttributes::SessionID session, AnalyticsAttributes::TimeTaken timeTaken,
                                    AnalyticsAttributes::NumIncorrectTaps taps,
                                    AnalyticsAttributes::NumIncorrectSwipes swipes,
                                    AnalyticsAttributes::TimedOut timedOut);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

struct TutorialSwipeActionAnalyticsEvent : AnalyticsEvent {
    static constexpr std::string_view EventName = "Tutorial.Swipe_Tutorial_Action";
    TutorialSwipeActionAnalyticsEvent(AnalyticsAttributes::SessionID session, AnalyticsAttributes::TimeTaken timeTaken,
                                      AnalyticsAttributes::NumIncorrectTaps taps,
                                      AnalyticsAttributes::NumIncorrectSwipes swipes,
                                      AnalyticsAttributes::TimedOut timedOut);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

// The seven wrong-swipe counts are those of every direction but the expected one, in direction
// order; the postfix is the expected swipe type's name.
struct TutorialSwipeActionAnalyticsEventAny : AnalyticsEvent {
    static constexpr std::string_view NamePrefix = "Tutorial.Swipe_Tutorial_Action_";
    using Swipes = AnalyticsAttributes::NumIncorrectSwipes;
    TutorialSwipeActionAnalyticsEventAny(std::string_view eventNamePostfix, AnalyticsAttributes::SessionID session,
                                         AnalyticsAttributes::TimeTaken timeTaken,
                                         AnalyticsAttributes::NumIncorrectTaps taps, Swipes swipes1, Swipes swipes2,
                                         Swipes swipes3, Swipes swipes4, Swipes swipes5, Swipes swipes6, Swipes swipes7,
                                         AnalyticsAttributes::TimedOut timedOut);
    void Submit(IAnalyticsSolutionProvider& provider) const override { SubmitNamed(provider); }
};

}  // namespace qs
