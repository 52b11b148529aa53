/*
 * Turns a date text into a moment, trying the ISO form first and the save text's reader second.
 * The ISO reader works by fixed positions: it checks separators and digits, lets from_ymdhms judge
 * the calendar, then adds a fraction and takes off a zone. A fault at any step gives no date
 * rather than a partial one.
 */
#include "social/playerdb/service_dates.hpp"

#include "profile/save_text.hpp"

namespace qs {

namespace {
// The decimal value of `count` digits at `at`; -1 when any is not a digit or the text is short.
int ServiceDateDigits(std::string_view text, size_t at, size_t count) {
    // Testing the length first lets a caller pass a position past the end, as the zone reading
    // does with a short ending.
    if (at + count > text.size()) return -1;
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

std::optional<eng::DateTime> ReadIsoServiceDate(std::string_view text) {
    // yyyy-MM-ddTHH:mm:ss is 19 characters; the 'T' may be a space.
    if (text.size() < 19 || text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != ' ') ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    const int year = ServiceDateDigits(text, 0, 4), month = ServiceDateDigits(text, 5, 2);
    const int day = ServiceDateDigits(text, 8, 2), hour = ServiceDateDigits(text, 11, 2);
    const int minute = ServiceDateDigits(text, 14, 2), second = ServiceDateDigits(text, 17, 2);
    // The value -1 has all its bits set, so the combined number is negative as soon as one field
    // failed.
    if ((year | month | day | hour | minute | second) < 0) return std::nullopt;
    bool ok = false;
    eng::DateTime t = eng::DateTime::from_ymdhms(year, month, day, hour, minute, second, eng::DateTime::Kind::Utc, &ok);
    if (!ok) return std::nullopt;

    size_t at = 19;
    if (at < text.size() && text[at] == '.') {
        ++at;
        const size_t first = at;
        int64_t ticks = 0, scale = eng::DateTime::kTicksPerSecond;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            // Digits past the tick's resolution are read and dropped.
            if (scale > 1) {
                // Each digit is worth a tenth of the one before: ".25" adds two tenths and five
                // hundredths of kTicksPerSecond.
                scale /= 10;
                ticks += (text[at] - '0') * scale;
            }
            ++at;
        }
        if (at == first) return std::nullopt;
        t = t.add_ticks(ticks);
    }
    if (at == text.size()) return t;
    if (text[at] == 'Z' && at + 1 == text.size()) return t;
    if (text[at] != '+' && text[at] != '-') return std::nullopt;
    const int sign = text[at] == '+' ? 1 : -1;
    const int zoneHours = ServiceDateDigits(text, at + 1, 2);
    size_t minutesAt = at + 3;
    // The colon is optional, so "+02:00" and "+0200" read alike. Twelve o'clock with either
    // becomes 10:00 UTC.
    if (minutesAt < text.size() && text[minutesAt] == ':') ++minutesAt;
    const int zoneMinutes = ServiceDateDigits(text, minutesAt, 2);
    // The last test refuses text after the zone; a bare "+02" fails because its minutes read as
    // -1.
    if (zoneHours < 0 || zoneHours > 14 || zoneMinutes < 0 || zoneMinutes > 59 || minutesAt + 2 != text.size())
        return std::nullopt;
    // A moment east of UTC is earlier in UTC.
    const eng::DateTime utc = t.add_seconds(-sign * (zoneHours * 3600.0 + zoneMinutes * 60.0));
    if (utc.ticks < 0) return std::nullopt;
    return eng::DateTime{utc.ticks, eng::DateTime::Kind::Utc};
}
}  // namespace

std::optional<eng::DateTime> ReadServiceDate(std::string_view text) {
    if (std::optional<eng::DateTime> iso = ReadIsoServiceDate(text)) return iso;
    return SaveText::ReadDate(text);
}

}  // namespace qs
