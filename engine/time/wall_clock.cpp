/*
 * Converts between tick counts and calendar fields with the std::chrono calendar, and tells the
 * current time. The date getters take whole days from the ticks, shift them to chrono's 1970-based
 * days and split those into year, month and day; from_ymdhms runs the same path backwards.
 * WallClock reads the system clock unless simulated() has given it a Clock, of which it keeps only
 * a pointer, so that Clock must outlive it and its copies.
 */
#include "engine/time/wall_clock.hpp"

#include <fmt/format.h>

#include <chrono>
#include <ctime>

#include "engine/time/clock.hpp"

namespace eng {

namespace {

using std::chrono::sys_days;
using std::chrono::year_month_day;

// Days from 0001-01-01, where ticks count from, to the system clock's 1970-01-01.
constexpr int64_t kDaysTo1970 =
    (sys_days{std::chrono::year{1970} / 1 / 1} - sys_days{std::chrono::year{1} / 1 / 1}).count();

// The tick count's whole days (truncated, as the time-of-day fields are) on the civil calendar.
year_month_day civil_of(int64_t ticks) {
    // At the Unix epoch the division gives 719162 days, and subtracting kDaysTo1970, also 719162,
    // leaves chrono's day 0.
    return year_month_day{sys_days{std::chrono::days{ticks / DateTime::kTicksPerDay - kDaysTo1970}}};
}

int64_t days_of(const year_month_day& ymd) { return sys_days{ymd}.time_since_epoch().count() + kDaysTo1970; }

// Ties the header's literal to the calendar; if the two differed, from_unix_seconds and the date
// getters would disagree about where 1970 lies.
static_assert(kDaysTo1970 * DateTime::kTicksPerDay == DateTime::kUnixEpochTicks);

}  // namespace

bool DateTime::is_leap_year(int year) { return std::chrono::year{year}.is_leap(); }

int DateTime::days_in_month(int year, int month) {
    if (month < 1 || month > 12) return 0;
    return int(unsigned((std::chrono::year{year} / unsigned(month) / std::chrono::last).day()));
}

DateTime DateTime::from_ymdhms(int year, int month, int day, int hour, int minute, int second, Kind kind, bool* ok) {
    // The day is checked against its own month, so 30 February is refused, and so is a leap second
    // written as 60.
    bool valid = year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
                 day <= days_in_month(year, month) && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 &&
                 second >= 0 && second < 60;
    if (ok) *ok = valid;
    if (!valid) return DateTime{0, kind};
    int64_t days = days_of(std::chrono::year{year} / unsigned(month) / unsigned(day));
    int64_t secs = int64_t(hour) * 3600 + minute * 60 + second;
    return DateTime{days * kTicksPerDay + secs * kTicksPerSecond, kind};
}

DateTime DateTime::from_unix_seconds(double seconds, Kind kind) {
    return DateTime{kUnixEpochTicks, kind}.add_seconds(seconds);
}

int DateTime::year() const { return int(civil_of(ticks).year()); }
int DateTime::month() const { return int(unsigned(civil_of(ticks).month())); }
int DateTime::day() const { return int(unsigned(civil_of(ticks).day())); }
DateTime::Ymd DateTime::ymd() const {
    year_month_day c = civil_of(ticks);
    return {int(c.year()), int(unsigned(c.month())), int(unsigned(c.day()))};
}

int DateTime::day_of_year() const {
    year_month_day c = civil_of(ticks);
    // 1 January is zero days after itself, hence the 1 added; 31 December of a leap year gives
    // 366.
    return int(ticks / kTicksPerDay - days_of(c.year() / 1 / 1)) + 1;
}

std::string DateTime::iso_text() const {
    Ymd c = ymd();
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", c.year, c.month, c.day, hour(), minute(), second());
}

WallClock WallClock::system() { return WallClock{}; }

WallClock WallClock::simulated(DateTime utc_start, int utc_offset_seconds, const Clock& clock) {
    WallClock w;
    w.clock_ = &clock;
    // The ticks are taken as UTC whatever kind the caller's value carries; nothing is converted.
    w.start_ = DateTime{utc_start.ticks, DateTime::Kind::Utc};
    w.offset_ = utc_offset_seconds;
    return w;
}

DateTime WallClock::utc_now() const {
    if (clock_) return start_.add_seconds(clock_->real_time_d());
    auto now = std::chrono::system_clock::now().time_since_epoch();
    // The unit of system_clock varies by platform, so it goes through nanoseconds before becoming
    // 100-ns ticks.
    int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
    return DateTime{DateTime::kUnixEpochTicks + ticks, DateTime::Kind::Utc};
}

int WallClock::utc_offset_seconds() const {
    if (clock_) return offset_;
    std::time_t t = std::time(nullptr);
    std::tm local{};
    // The offset is the one in force at this moment, so it follows daylight saving changes.
    localtime_r(&t, &local);
    return int(local.tm_gmtoff);
}

// Shifts the ticks themselves so that the getters read local fields; compared with utc_now(), the
// result therefore differs by the offset.
DateTime WallClock::local_now() const {
    DateTime u = utc_now();
    return DateTime{u.ticks + int64_t(utc_offset_seconds()) * DateTime::kTicksPerSecond, DateTime::Kind::Local};
}

}  // namespace eng
