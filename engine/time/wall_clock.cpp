#include "engine/time/wall_clock.hpp"

#include <fmt/format.h>

#include <chrono>
#include <ctime>

#include "engine/time/clock.hpp"

namespace eng {

namespace {

constexpr int64_t kDaysTo1970 = 719'162;  // 0001-01-01 .. 1970-01-01

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t days_from_civil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

struct Civil {
    int year;
    unsigned month, day;
};

Civil civil_from_days(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp + (mp < 10 ? 3 : -9);
    return Civil{int(y + (m <= 2)), m, d};
}

Civil civil_of(int64_t ticks) {
    int64_t days = ticks / DateTime::kTicksPerDay;
    return civil_from_days(days - kDaysTo1970);
}

}  // namespace

bool DateTime::is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::days_in_month(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && is_leap_year(year) ? 29 : kDays[month - 1];
}

DateTime DateTime::from_ymdhms(int year, int month, int day, int hour, int minute, int second, Kind kind, bool* ok) {
    bool valid = year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
                 day <= days_in_month(year, month) && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 &&
                 second >= 0 && second < 60;
    if (ok) *ok = valid;
    if (!valid) return DateTime{0, kind};
    int64_t days = days_from_civil(year, unsigned(month), unsigned(day)) + kDaysTo1970;
    int64_t secs = int64_t(hour) * 3600 + minute * 60 + second;
    return DateTime{days * kTicksPerDay + secs * kTicksPerSecond, kind};
}

DateTime DateTime::from_unix_seconds(double seconds, Kind kind) {
    return DateTime{kUnixEpochTicks, kind}.add_seconds(seconds);
}

int DateTime::year() const { return civil_of(ticks).year; }
int DateTime::month() const { return int(civil_of(ticks).month); }
int DateTime::day() const { return int(civil_of(ticks).day); }
DateTime::Ymd DateTime::ymd() const {
    Civil c = civil_of(ticks);
    return {c.year, int(c.month), int(c.day)};
}

int DateTime::day_of_year() const {
    Civil c = civil_of(ticks);
    int64_t jan1 = days_from_civil(c.year, 1, 1) + kDaysTo1970;
    return int(ticks / kTicksPerDay - jan1) + 1;
}

std::string DateTime::iso_text() const {
    Civil c = civil_of(ticks);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", c.year, c.month, c.day, hour(), minute(), second());
}

WallClock WallClock::system() { return WallClock{}; }

WallClock WallClock::simulated(DateTime utc_start, int utc_offset_seconds, const Clock& clock) {
    WallClock w;
    w.clock_ = &clock;
    w.start_ = DateTime{utc_start.ticks, DateTime::Kind::Utc};
    w.offset_ = utc_offset_seconds;
    return w;
}

DateTime WallClock::utc_now() const {
    if (clock_) return start_.add_seconds(clock_->real_time_d());
    auto now = std::chrono::system_clock::now().time_since_epoch();
    int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
    return DateTime{DateTime::kUnixEpochTicks + ticks, DateTime::Kind::Utc};
}

int WallClock::utc_offset_seconds() const {
    if (clock_) return offset_;
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return int(local.tm_gmtoff);
}

DateTime WallClock::local_now() const {
    DateTime u = utc_now();
    return DateTime{u.ticks + int64_t(utc_offset_seconds()) * DateTime::kTicksPerSecond, DateTime::Kind::Local};
}

}  // namespace eng
