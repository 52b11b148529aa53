#pragma once
// Calendar time. A DateTime counts 100-ns ticks since 0001-01-01 00:00:00 in the proleptic
// Gregorian calendar, the representation the saved game texts were designed around.
#include <cstdint>
#include <functional>
#include <string>

namespace eng {

class Clock;

struct DateTime {
    enum class Kind { Utc, Local };

    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
    // Ticks at 1970-01-01 00:00:00.
    static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    int64_t ticks = 0;
    Kind kind = Kind::Utc;

    // Out-of-range fields are refused: the result is the default moment (0001-01-01) and ok=false.
    static DateTime from_ymdhms(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                Kind kind = Kind::Utc, bool* ok = nullptr);
    static DateTime from_unix_seconds(double seconds, Kind kind = Kind::Utc);

    int year() const;
    int month() const;  // 1..12
    int day() const;    // 1..31
    // The three above from one calendar walk, for writers that want them all.
    struct Ymd {
        int year, month, day;
    };
    Ymd ymd() const;
    int hour() const { return int((ticks % kTicksPerDay) / (3600 * kTicksPerSecond)); }
    int minute() const { return int((ticks % (3600 * kTicksPerSecond)) / (60 * kTicksPerSecond)); }
    int second() const { return int((ticks % (60 * kTicksPerSecond)) / kTicksPerSecond); }
    int millisecond() const { return int((ticks % kTicksPerSecond) / 10'000); }
    int day_of_week() const { return int((ticks / kTicksPerDay + 1) % 7); }  // 0 = Sunday
    int day_of_year() const;                                                 // 1..366

    DateTime add_seconds(double seconds) const {
        return DateTime{ticks + int64_t(seconds * double(kTicksPerSecond) + (seconds < 0 ? -0.5 : 0.5)), kind};
    }
    DateTime add_ticks(int64_t t) const { return DateTime{ticks + t, kind}; }
    double seconds_since(const DateTime& earlier) const { return double(ticks - earlier.ticks) / kTicksPerSecond; }
    double unix_seconds() const { return double(ticks - kUnixEpochTicks) / kTicksPerSecond; }

    // Moments compare by ticks only, as the platform's date type does; the kind is a label.
    bool operator==(const DateTime& o) const { return ticks == o.ticks; }
    auto operator<=>(const DateTime& o) const { return ticks <=> o.ticks; }

    // "2024-03-05 07:08:09" (ISO order, for logs and file names).
    std::string iso_text() const;

    static bool is_leap_year(int year);
    static int days_in_month(int year, int month);
};

// UTC and local "now". In the app it reads the system clock; under simulation it is a fixed
// start moment that moves with the engine's real time since start-up, so only frame steps move it.
class WallClock {
public:
    // The system clock and the system's current UTC offset.
    static WallClock system();
    // A fixed start moment (UTC) advanced by `clock`'s real time since start-up, with a fixed
    // offset for local time.
    static WallClock simulated(DateTime utc_start, int utc_offset_seconds, const Clock& clock);

    DateTime utc_now() const;
    DateTime local_now() const;
    int utc_offset_seconds() const;

    bool is_simulated() const { return clock_ != nullptr; }

private:
    const Clock* clock_ = nullptr;
    DateTime start_{};
    int offset_ = 0;
};

}  // namespace eng
