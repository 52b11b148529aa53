/*
 * Builds the reports of a finished lesson step and the text form of a duration. Each constructor
 * fixes the event's name and attribute order when the object is made, and Submit later sends what
 * was stored.
 */
#include "analytics/events/tutorial_action_events.hpp"

#include "analytics/attributes/attribute_text.hpp"
#include "analytics/events/event_attributes.hpp"

namespace qs {

// The seconds become a TimeSpan first, since TenthsOfSeconds works on that type.
std::string AnalyticsTenthsText(double seconds) { return AttributeText::TenthsOfSeconds(TimeSpanFromSeconds(seconds)); }

// EventName is a string_view, which does not convert to std::string by itself, hence the explicit
// copy.
TutorialTapActionAnalyticsEvent::TutorialTapActionAnalyticsEvent(AnalyticsAttributes::SessionID session,
                                                                 AnalyticsAttributes::TimeTaken timeTaken,
                                                                 AnalyticsAttributes::NumIncorrectTaps taps,
                                                                 AnalyticsAttributes::NumIncorrectSwipes swipes,
                                                                 AnalyticsAttributes::TimedOut timedOut)
    : AnalyticsEvent(std::string(EventName), AttributeListOf(session, timeTaken, taps, swipes, timedOut)) {}

// Same five attributes in the same order as the tap event; only the name tells the two reports
// apart.
TutorialSwipeActionAnalyticsEvent::TutorialSwipeActionAnalyticsEvent(AnalyticsAttributes::SessionID session,
                                                                     AnalyticsAttributes::TimeTaken timeTaken,
                                                                     AnalyticsAttributes::NumIncorrectTaps taps,
                                                                     AnalyticsAttributes::NumIncorrectSwipes swipes,
                                                                     AnalyticsAttributes::TimedOut timedOut)
    : AnalyticsEvent(std::string(EventName), AttributeListOf(session, timeTaken, taps, swipes, timedOut)) {}

// The name is joined at run time, so a postfix of Left gives Tutorial.Swipe_Tutorial_Action_Left.
// The list holds eleven attributes, seven of them of the one type Swipes, so counts passed in the
// wrong order still compile.
TutorialSwipeActionAnalyticsEventAny::TutorialSwipeActionAnalyticsEventAny(
    std::string_view eventNamePostfix, AnalyticsAttributes::SessionID session, AnalyticsAttributes::TimeTaken timeTaken,
    AnalyticsAttributes::NumIncorrectTaps taps, Swipes swipes1, Swipes swipes2, Swipes swipes3, Swipes swipes4,
    Swipes swipes5, Swipes swipes6, Swipes swipes7, AnalyticsAttributes::TimedOut timedOut)
    : AnalyticsEvent(std::string(NamePrefix) + std::string(eventNamePostfix),
                     AttributeListOf(session, timeTaken, taps, swipes1, swipes2, swipes3, swipes4, swipes5, swipes6,
                                     swipes7, timedOut)) {}

}  // namespace qs
