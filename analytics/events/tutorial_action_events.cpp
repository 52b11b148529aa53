#include "analytics/events/tutorial_action_events.hpp"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/locale_manager.hpp"

namespace qs {

namespace {

// Half to even, then clamped into 32 bits, as every analytics duration is rounded.
int32_t AnalyticsRoundHalfEven(double x) {
    if (std::isnan(x)) return 0;
    const double r = std::nearbyint(x);  // the default rounding mode rounds ties to even
    if (r >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (r <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return int32_t(r);
}

RecordedAnalyticsEvent TutorialFiveAttributes(std::string_view name, const std::string& session, double taken, int taps,
                                              int swipes, bool timedOut) {
    return {std::string(name),
            {{"session_id", session},
             {"time_taken", AnalyticsTenthsText(taken)},
             {"bad_taps", std::to_string(taps)},
             {"bad_swipes", std::to_string(swipes)},
             {"timed_out", timedOut ? "True" : "False"}}};
}

}  // namespace

std::string AnalyticsTenthsText(double seconds) {
    const int32_t n = AnalyticsRoundHalfEven(seconds * 10.0);
    const float value = float(n) * 0.1f;
    // "%g" with 7 digits picks fixed or scientific notation as the reports' general form does;
    // only the separator, the sign and the exponent's letter differ, and the first two are the
    // culture's.
    char digits[32];
    const auto written = fmt::format_to_n(digits, sizeof digits, "{:.7g}", value);
    const eng::Culture& culture = LocaleManager::CurrentCulture();
    std::string text;
    text.reserve(written.size + 8);
    for (const char* c = digits; c != written.out; ++c) {
        if (*c == '.')
            text += culture.decimal_separator();
        else if (*c == '-' && c == digits)
            text += culture.negative_sign();
        else if (*c == 'e')
            text += 'E';
        else
            text += *c;
    }
    return text;
}

std::string_view NumIncorrectSwipesId(int swipeType) {
    static constexpr std::string_view kIds[] = {"bad_swipes_R", "bad_swipes_DR", "bad_swipes_D", "bad_swipes_DL",
                                                "bad_swipes_L", "bad_swipes_UL", "bad_swipes_U", "bad_swipes_UR"};
    return swipeType >= 0 && swipeType < 8 ? kIds[swipeType] : std::string_view("bad_swipes");
}

RecordedAnalyticsEvent TutorialTapActionAnalyticsEvent::ToEvent() const {
    return TutorialFiveAttributes(Name, sessionId, timeTakenSec, incorrectTaps, incorrectSwipes, timedOut);
}

RecordedAnalyticsEvent TutorialSwipeActionAnalyticsEvent::ToEvent() const {
    return TutorialFiveAttributes(Name, sessionId, timeTakenSec, incorrectTaps, incorrectSwipes, timedOut);
}

RecordedAnalyticsEvent TutorialSwipeActionAnalyticsEventAny::ToEvent() const {
    RecordedAnalyticsEvent event{std::string(NamePrefix) + swipeTypeName,
                                 {{"session_id", sessionId},
                                  {"time_taken", AnalyticsTenthsText(timeTakenSec)},
                                  {"bad_taps", std::to_string(incorrectTaps)}}};
    for (const auto& [direction, count] : incorrectSwipes)
        event.attributes.emplace_back(std::string(NumIncorrectSwipesId(direction)), std::to_string(count));
    event.attributes.emplace_back("timed_out", timedOut ? "True" : "False");
    return event;
}

}  // namespace qs
