/*
 * Turns integers, booleans, floats, doubles, dates and time spans into text and back. The Append
 * functions write at the end of the caller's string, and Date, Double and Span are wrappers that
 * start from an empty one. Readers check the form of the whole text and report failure by false or
 * an empty optional; those with an out parameter assign it only on success, so a caller's default
 * survives bad input. Writer and reader of a type must change together, since the date and span
 * readers rely on exact lengths and positions.
 */
#include "profile/save_text.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>

#include "catalogue/texts.hpp"
#include "engine/locale/locale.hpp"

namespace qs::SaveText {

namespace {

// A fixed ASCII set, so the locale has no say and bytes of multi-byte UTF-8 characters do not
// count as blanks.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The value of the `width` digits at `pos`, or -1 unless all of them are digits (no sign, no
// blank).
int field(std::string_view text, size_t pos, size_t width) {
    // Unsigned, because from_chars would accept a minus sign for a signed type.
    unsigned v = 0;
    // The caller must have checked that `pos + width` lies within the text; nothing here does.
    const char* first = text.data() + pos;
    const auto [end, error] = std::from_chars(first, first + width, v);
    // With width 2, "1:" stops after one digit, so `end` falls short and the result is -1.
    return error == std::errc() && end == first + width ? int(v) : -1;
}

}  // namespace

std::string Int(int32_t value) { return std::to_string(value); }

void AppendInt(std::string& out, int32_t value) {
    // The lowest value, -2147483648, takes 11 characters; to_chars writes no terminator.
    char buf[12];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

void AppendInt64(std::string& out, int64_t value) {
    // The lowest 64-bit value takes 20 characters with its sign.
    char buf[21];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

bool ReadInt64(std::string_view text, int64_t& out) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Catches blank text and a lone sign, which would otherwise pass the loop and read as 0.
    if (text.empty()) return false;
    // Accumulated as a magnitude, so the lowest value (one past the highest) still reads.
    constexpr uint64_t kHighest = uint64_t(INT64_MAX);
    const uint64_t limit = negative ? kHighest + 1 : kHighest;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        const uint64_t digit = uint64_t(c - '0');
        // Tested before multiplying, so `v` cannot wrap. For a positive number with v =
        // 922337203685477580, a next digit 7 gives a bound equal to v and passes, while 8 gives a
        // bound one lower and fails.
        if (v > (limit - digit) / 10) return false;
        v = v * 10 + digit;
    }
    // Negated while unsigned: the magnitude of INT64_MIN has no positive int64_t, so negating
    // after the cast would overflow.
    out = negative ? int64_t(0 - v) : int64_t(v);
    return true;
}

// Reads at 64 bits first, so 2147483648 is refused by the range test and not wrapped to a negative
// number.
bool ReadInt(std::string_view text, int32_t& out) {
    int64_t v = 0;
    if (!ReadInt64(text, v) || v < INT32_MIN || v > INT32_MAX) return false;
    out = int32_t(v);
    return true;
}

std::string Bool(bool value) { return value ? "True" : "False"; }

void AppendBool(std::string& out, bool value) { out += value ? "True" : "False"; }

// An empty result means neither word matched; callers must tell it apart from a value of false.
std::optional<bool> ReadBool(std::string_view text) {
    if (catalogue::EqualsIgnoreCaseAscii(text, "true")) return true;
    if (catalogue::EqualsIgnoreCaseAscii(text, "false")) return false;
    return std::nullopt;
}

std::string Number(float value) { return eng::round_trip(value); }

void AppendNumber(std::string& out, float value) { eng::append_round_trip(out, value); }

bool ReadNumber(std::string_view text, float& out) {
    float v;
    // `v` is unset until the parse succeeds, so the order of the two tests matters. Infinities and
    // NaN are refused here, though ReadDouble takes them.
    if (!eng::parse_round_trip(text, v) || !std::isfinite(v)) return false;
    out = v;
    return true;
}

std::string Date(const eng::DateTime& utc) {
    std::string out;
    AppendDate(out, utc);
    return out;
}

void AppendDate(std::string& out, const eng::DateTime& utc) {
    const eng::DateTime::Ymd date = utc.ymd();
    // Moments before year 1 or after 9999 never come from the clock or a read text; their
    // fields are signed or longer than the form, and are padded as a general format would.
    if (utc.ticks < 0 || date.year > 9999) {
        // A year of five digits makes the text 20 characters long, which ReadDate refuses.
        fmt::format_to(std::back_inserter(out), "{:02}/{:02}/{:04} {:02}:{:02}:{:02}", date.month, date.day, date.year,
                       utc.hour(), utc.minute(), utc.second());
        return;
    }
    char text[] = "00/00/0000 00:00:00";
    auto put = [&text](size_t pos, int value, int width) {
        // Fills from the right and pads with the zeros that remain: 987 at width 4 becomes "0987".
        for (size_t i = pos + size_t(width); i-- > pos; value /= 10) text[i] = char('0' + value % 10);
    };
    put(0, date.month, 2);
    put(3, date.day, 2);
    put(6, date.year, 4);
    // Whole seconds since midnight; any fraction of a second is dropped, so a date read back can
    // be slightly earlier. 50000 gives 13:53:20.
    const int seconds = int(utc.ticks % eng::DateTime::kTicksPerDay / eng::DateTime::kTicksPerSecond);
    put(11, seconds / 3600, 2);
    put(14, seconds / 60 % 60, 2);
    put(17, seconds % 60, 2);
    out.append(text, sizeof text - 1);
}

std::optional<eng::DateTime> ReadDate(std::string_view text) {
    // MM/dd/yyyy HH:mm:ss: the separators in their places and digits between them.
    if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    // The length test above keeps all these positions inside the text.
    const int month = field(text, 0, 2), day = field(text, 3, 2), year = field(text, 6, 4);
    const int hour = field(text, 11, 2), minute = field(text, 14, 2), second = field(text, 17, 2);
    // A failed field is -1, whose sign bit survives the OR, so one test covers all six.
    if ((month | day | year | hour | minute | second) < 0) return std::nullopt;
    bool ok = false;
    // The fields are only known to be digits so far; month 13 gets this far, and `ok` decides.
    eng::DateTime t = eng::DateTime::from_ymdhms(year, month, day, hour, minute, second, eng::DateTime::Kind::Utc, &ok);
    if (!ok) return std::nullopt;
    return t;
}

std::string Double(double value) {
    std::string out;
    AppendDouble(out, value);
    return out;
}

void AppendDouble(std::string& out, double value) {
    // to_chars would write "nan" and "inf", which ReadDouble refuses, so these values get words of
    // their own.
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "Infinity" : "-Infinity";
        return;
    }
    // to_chars gives the shortest text that reads back to the same double, at most 24 characters.
    char buf[32];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

bool ReadDouble(std::string_view text, double& out) {
    if (text == "Infinity") {
        out = std::numeric_limits<double>::infinity();
        return true;
    }
    if (text == "-Infinity") {
        out = -std::numeric_limits<double>::infinity();
        return true;
    }
    if (text == "NaN") {
        out = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    // from_chars alone would also take "inf", "nan(...)" and a bare ".5"; the form is checked
    // first so that only what the writer can write, and plain decimals, are read.
    size_t i = 0;
    // Moves `i` past a run of digits and tells whether there was at least one, which is what
    // refuses "1." and "1e".
    auto digits = [&] {
        const size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i > start;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (!digits()) return false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (!digits()) return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (!digits()) return false;
    }
    if (i != text.size()) return false;
    // from_chars takes no leading "+".
    const size_t from = text.front() == '+' ? 1 : 0;
    double v = 0;
    const auto [end, error] = std::from_chars(text.data() + from, text.data() + text.size(), v);
    // A number out of range, such as "1e999", sets `error` and is refused, not read as infinity.
    if (error != std::errc() || end != text.data() + text.size()) return false;
    out = v;
    return true;
}

std::string Span(TimeSpan value) {
    std::string out;
    AppendSpan(out, value);
    return out;
}

void AppendSpan(std::string& out, TimeSpan value) {
    const int64_t ticks = value.count();
    // The magnitude as unsigned, so the lowest span still has one.
    const uint64_t magnitude = ticks < 0 ? 0 - uint64_t(ticks) : uint64_t(ticks);
    constexpr uint64_t kSecond = uint64_t(eng::DateTime::kTicksPerSecond);
    constexpr uint64_t kDay = uint64_t(eng::DateTime::kTicksPerDay);
    const uint64_t days = magnitude / kDay;
    const uint64_t seconds = magnitude % kDay / kSecond;
    const uint64_t fraction = magnitude % kSecond;
    if (ticks < 0) out += '-';
    // Days and fraction are left out when zero. One day, 3661 seconds and half a second gives
    // "1.01:01:01.5000000".
    if (days != 0) fmt::format_to(std::back_inserter(out), "{}.", days);
    fmt::format_to(std::back_inserter(out), "{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
    // Padded to seven digits because ReadSpan requires exactly seven and adds them as ticks.
    if (fraction != 0) fmt::format_to(std::back_inserter(out), ".{:07}", fraction);
}

std::optional<TimeSpan> ReadSpan(std::string_view text) {
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    // The days end at the first "." before the first ":"; a "." after it starts the fraction.
    uint64_t days = 0;
    const size_t colon = text.find(':');
    const size_t dot = text.find('.');
    if (colon == std::string_view::npos) return std::nullopt;
    // With no dot, `dot` is npos, which exceeds any colon position, so the days are skipped.
    if (dot < colon) {
        // At most eight digits, so `days` cannot overflow while it is built up.
        if (dot == 0 || dot > 8) return std::nullopt;
        for (size_t i = 0; i < dot; ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            days = days * 10 + uint64_t(text[i] - '0');
        }
        // More days than 64 bits of ticks hold.
        if (days > uint64_t(INT64_MAX) / uint64_t(eng::DateTime::kTicksPerDay)) return std::nullopt;
        text.remove_prefix(dot + 1);
    }
    // Either hh:mm:ss or that plus a dot and seven digits; the fixed lengths also keep the
    // indexing below in bounds.
    if (text.size() != 8 && text.size() != 16) return std::nullopt;
    if (text[2] != ':' || text[5] != ':') return std::nullopt;
    const int hours = field(text, 0, 2), minutes = field(text, 3, 2), seconds = field(text, 6, 2);
    // Hours stop at 23, so a full day must be written as "1.00:00:00".
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59) return std::nullopt;
    uint64_t fraction = 0;
    if (text.size() == 16) {
        if (text[8] != '.') return std::nullopt;
        for (size_t i = 9; i < 16; ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            fraction = fraction * 10 + uint64_t(text[i] - '0');
        }
    }
    constexpr uint64_t kSecond = uint64_t(eng::DateTime::kTicksPerSecond);
    constexpr uint64_t kDay = uint64_t(eng::DateTime::kTicksPerDay);
    // Cannot wrap: the days alone fit in INT64_MAX ticks and the rest adds less than one more day.
    const uint64_t magnitude = days * kDay + uint64_t(hours * 3600 + minutes * 60 + seconds) * kSecond + fraction;
    // The negative side reaches one tick further, so the lowest span AppendSpan writes can be read
    // back.
    const uint64_t limit = negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
    if (magnitude > limit) return std::nullopt;
    return TimeSpan(negative ? int64_t(0 - magnitude) : int64_t(magnitude));
}

}  // namespace qs::SaveText
