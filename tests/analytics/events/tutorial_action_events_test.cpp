// The lesson steps' reports: the tenths-of-seconds time in the device's culture.
#include <gtest/gtest.h>

#include <string>

#include "analytics/core/recording_analytics_provider.hpp"
#include "analytics/events/tutorial_action_events.hpp"
#include "engine/testkit/sim.hpp"

namespace {

TEST(TutorialActionEvents, TheTimeTakenIsWrittenInTenthsInTheCurrentCulture) {
    struct Row {
        const char* locale;
        double seconds;
        const char* text;
    };
    // For 1e9 seconds the tenths would be 1e10, above the 32-bit limit of 2147483647. The clamped
    // value is 214748364.7, which seven digits write as 2.147484E+08. The 12345678.9 row stays
    // below the limit and is only shortened.
    const Row rows[] = {
        {"en_GB", 12.345, "12.3"},
        {"en_GB", 12.25, "12.2"},  // half to even
        {"en_GB", 12.35, "12.4"},
        {"en_GB", 7, "7"},
        {"en_GB", 0, "0"},
        {"en_GB", -3.25, "-3.2"},
        {"en_GB", 1e9, "2.147484E+08"},  // clamped to 32 bits, past seven digits
        {"en_GB", 12345678.9, "1.234568E+07"},
        {"de_DE", 12.25, "12,2"},
        {"de_DE", 7, "7"},
        {"de_DE", -0.26, "-0,3"},
        {"de_DE", 1e9, "2,147484E+08"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.locale) + " " + std::to_string(row.seconds));
        // Each row starts its own simulation, since the locale is set there and must be in force
        // before a text is made.
        eng::Sim sim({.locale = row.locale});
        EXPECT_EQ(qs::AnalyticsTenthsText(row.seconds), row.text);
        using namespace qs::AnalyticsAttributes;
        // The same seconds now go through a TimeSpan and a whole event, which must give the same
        // text as the direct call.
        const qs::RecordedAnalyticsEvent tap =
            qs::RecordingAnalyticsProvider::Record(qs::TutorialTapActionAnalyticsEvent(
                SessionID(1), TimeTaken(qs::TimeSpanFromSeconds(row.seconds)),
                NumIncorrectTaps(0, qs::TutorialStage::TutorialTapFacing::Any),
                NumIncorrectSwipes(0, qs::TutorialStage::TutorialSwipeType::AnyLeft), TimedOut(false)));
        // at(1) throws if the attribute is missing, so the plain index below is within range.
        ASSERT_EQ(tap.attributes.at(1).first, "time_taken");
        EXPECT_EQ(tap.attributes[1].second, row.text);
    }
}

}  // namespace
