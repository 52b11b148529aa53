// Frame clocks and calendar time.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/time/clock.hpp"
#include "engine/time/wall_clock.hpp"
#include "engine/world/engine.hpp"

namespace {

using eng::Clock;
using eng::DateTime;

TEST(Clock, ScaledDeltaIsClampedAndScaledUnscaledIsNot) {
    Clock c;
    // Set before the frame begins so that its delta is already scaled: 1/3 * 0.5 = 1/6. That is
    // also what time() reads below, since this is the only frame.
    c.set_time_scale(0.5);
    c.begin_frame(1.0);  // a stall: scaled delta capped at 1/3 before scaling
    EXPECT_FLOAT_EQ(c.delta(), float(1.0 / 3.0 * 0.5));
    EXPECT_FLOAT_EQ(c.unscaled_delta(), 1.0f);
    EXPECT_FLOAT_EQ(c.unscaled_time(), 1.0f);
    EXPECT_FLOAT_EQ(c.real_time_since_startup(), 1.0f);

    c.advance_real(5);  // a movie played: only real time moves
    EXPECT_FLOAT_EQ(c.real_time_since_startup(), 6.0f);
    EXPECT_FLOAT_EQ(c.unscaled_time(), 1.0f);
    EXPECT_FLOAT_EQ(c.time(), float(1.0 / 6.0));
    // The fixed step stays at 0.02 although the time scale is 0.5.
    EXPECT_FLOAT_EQ(c.fixed_delta(), 0.02f);
}

TEST(Clock, NegativeTimeScaleIsRefused) {
    // Has to exist before the refused call to catch the error it logs. The scale then reads 0, not
    // the old value and not -1.
    eng::LogCapture capture;
    Clock c;
    c.set_time_scale(-1);
    EXPECT_EQ(c.time_scale(), 0.0f);
    EXPECT_EQ(capture.count(eng::LogLevel::Error), 1u);
}

TEST(DateTime, CalendarFieldsRoundTrip) {
    struct Case {
        int y, mo, d, h, mi, s;
        int64_t ticks;  // known values of the 100-ns-since-0001 scale
        int weekday;
    };
    // Tick 0 is the first day of year 1. Weekdays count from Sunday as 0, so Monday is 1 and
    // Thursday 4.
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0, 1},                                // a Monday
        {1970, 1, 1, 0, 0, 0, 621'355'968'000'000'000, 4},       // Thursday
        {2000, 2, 29, 12, 30, 15, 630'874'242'150'000'000, 2},   // leap day, Tuesday
        {2024, 12, 31, 23, 59, 59, 638'712'863'990'000'000, 2},  // Tuesday
    };
    for (const Case& c : cases) {
        bool ok = false;
        DateTime t = DateTime::from_ymdhms(c.y, c.mo, c.d, c.h, c.mi, c.s, DateTime::Kind::Utc, &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(t.ticks, c.ticks) << c.y;
        EXPECT_EQ(t.year(), c.y);
        EXPECT_EQ(t.month(), c.mo);
        EXPECT_EQ(t.day(), c.d);
        EXPECT_EQ(t.hour(), c.h);
        EXPECT_EQ(t.minute(), c.mi);
        EXPECT_EQ(t.second(), c.s);
        EXPECT_EQ(t.day_of_week(), c.weekday) << c.y;
    }
}

TEST(DateTime, ArithmeticAndValidation) {
    // Adding 45 seconds carries through every field: 23:59:30 becomes 00:00:15 in the next minute,
    // hour, day, month and year.
    DateTime t = DateTime::from_ymdhms(2023, 12, 31, 23, 59, 30);
    DateTime n = t.add_seconds(45);
    EXPECT_EQ(n.iso_text(), "2024-01-01 00:00:15");
    EXPECT_DOUBLE_EQ(n.seconds_since(t), 45);
    EXPECT_LT(t, n);
    EXPECT_EQ(DateTime::from_ymdhms(2024, 3, 1).add_seconds(-1).day(), 29);
    EXPECT_EQ(DateTime::from_ymdhms(2023, 3, 1).add_seconds(-1).day(), 28);
    EXPECT_EQ(DateTime::from_ymdhms(2024, 12, 31).day_of_year(), 366);
    EXPECT_DOUBLE_EQ(DateTime::from_ymdhms(1970, 1, 2).unix_seconds(), 86400);
    EXPECT_EQ(DateTime::from_unix_seconds(86400).day(), 2);

    for (auto [y, m, d] : {std::tuple{2023, 2, 29}, {2023, 13, 1}, {0, 1, 1}, {2023, 4, 31}}) {
        // Starts as true so that only the call can turn it false. Tick 0 is also a valid date, so
        // a caller has to look at the flag, not at the ticks, to notice a failure.
        bool ok = true;
        DateTime bad = DateTime::from_ymdhms(y, m, d, 0, 0, 0, DateTime::Kind::Utc, &ok);
        EXPECT_FALSE(ok) << y << "-" << m << "-" << d;
        EXPECT_EQ(bad.ticks, 0);
    }
}

TEST(WallClock, SimulatedTimeMovesOnlyWithFrames) {
    eng::Engine e;
    DateTime start = DateTime::from_ymdhms(2024, 6, 1, 12, 0, 0);
    // The offset is in seconds: 7200 puts local time two hours ahead, 14:00:01 for 12:00:01 UTC.
    e.set_wall_clock(eng::WallClock::simulated(start, 2 * 3600, e.clock()));
    EXPECT_EQ(e.wall().utc_now(), start);
    // 1/64 is exact in binary, so 64 frames add up to one second with no rounding.
    for (int i = 0; i < 64; ++i) e.frame(1.0 / 64);
    EXPECT_EQ(e.wall().utc_now().iso_text(), "2024-06-01 12:00:01");
    EXPECT_EQ(e.wall().local_now().iso_text(), "2024-06-01 14:00:01");
    EXPECT_EQ(e.wall().local_now().kind, DateTime::Kind::Local);
    // One minute on from 12:00:01 is 12:01:01, so the minute reads 1.
    e.clock().advance_real(60);  // a movie counts as real time
    EXPECT_EQ(e.wall().utc_now().minute(), 1);
}

}  // namespace
