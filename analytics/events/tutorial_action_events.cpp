#include "analytics/events/tutorial_action_events.hpp"

#include "analytics/attributes/attribute_text.hpp"
#include "analytics/attributes/time_span.hpp"
#include "analytics/events/event_text_attribute.hpp"

namespace qs {

namespace {

AnalyticsAttributeList TutorialFiveAttributes(const std::string& session, double taken, int taps, int swipes,
                                              bool timedOut) {
    return EventTexts({{"session_id", session},
                       {"time_taken", AnalyticsTenthsText(taken)},
                       {"bad_taps", std::to_string(taps)},
                       {"bad_swipes", std::to_string(swipes)},
                       {"timed_out", timedOut ? "True" : "False"}});
}

}  // namespace

std::string AnalyticsTenthsText(double seconds) { return AttributeText::TenthsOfSeconds(TimeSpanFromSeconds(seconds)); }

std::string_view NumIncorrectSwipesId(int swipeType) {
    static constexpr std::string_view kIds[] = {"bad_swipes_R", "bad_swipes_DR", "bad_swipes_D", "bad_swipes_DL",
                                                "bad_swipes_L", "bad_swipes_UL", "bad_swipes_U", "bad_swipes_UR"};
    return swipeType >= 0 && swipeType < 8 ? kIds[swipeType] : std::string_view("bad_swipes");
}

TutorialTapActionAnalyticsEvent::TutorialTapActionAnalyticsEvent(const Values& v)
    : AnalyticsEvent(std::string(EventName), TutorialFiveAttributes(v.sessionId, v.timeTakenSec, v.incorrectTaps,
                                                                    v.incorrectSwipes, v.timedOut)) {}

TutorialSwipeActionAnalyticsEvent::TutorialSwipeActionAnalyticsEvent(const Values& v)
    : AnalyticsEvent(std::string(EventName), TutorialFiveAttributes(v.sessionId, v.timeTakenSec, v.incorrectTaps,
                                                                    v.incorrectSwipes, v.timedOut)) {}

namespace {

AnalyticsAttributeList TutorialSwipeAnyAttributes(const TutorialSwipeActionAnalyticsEventAny::Values& v) {
    AnalyticsAttributeList attributes = EventTexts({{"session_id", v.sessionId},
                                                    {"time_taken", AnalyticsTenthsText(v.timeTakenSec)},
                                                    {"bad_taps", std::to_string(v.incorrectTaps)}});
    for (const auto& [direction, count] : v.incorrectSwipes)
        AddEventText(attributes, std::string(NumIncorrectSwipesId(direction)), std::to_string(count));
    AddEventText(attributes, "timed_out", v.timedOut ? "True" : "False");
    return attributes;
}

}  // namespace

TutorialSwipeActionAnalyticsEventAny::TutorialSwipeActionAnalyticsEventAny(const Values& v)
    : AnalyticsEvent(std::string(NamePrefix) + v.swipeTypeName, TutorialSwipeAnyAttributes(v)) {}

}  // namespace qs
