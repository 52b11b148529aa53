/*
 * Turns attribute values into the text that analytics events carry. Integers and finite decimals
 * are first written with culture-free digits, then given the signs and separators of the requested
 * culture in one shared step; durations become seconds, are rounded where their rule asks for it,
 * and join the same path. Text lists take a separate path that checks the UTF-8 before escaping it
 * to ASCII JSON. Nothing is kept between calls, so a result depends only on the arguments.
 */
#include "analytics/attributes/attribute_text.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/locale/utf8.hpp"

namespace qs::AttributeText {

namespace {

// A number's digits as written in the invariant culture, turned into the culture's text in one
// allocation at most: the leading minus becomes the culture's negative sign, the point its
// decimal separator, and the exponent letter a capital.
std::string AttributeTextInCulture(std::string_view invariant, const eng::Culture& culture) {
    const std::string& minus = culture.negative_sign();
    const std::string& point = culture.decimal_separator();
    size_t size = invariant.size();
    const bool negative = !invariant.empty() && invariant.front() == '-';
    // The one-byte '-' is replaced, so only the difference in length is added. "-1.5" with a
    // three-byte sign and a comma needs 4 + 2 + 0 = 6 bytes. For an empty sign the difference
    // wraps around, and the unsigned sum still comes out one byte shorter.
    if (negative) size += minus.size() - 1;
    const size_t pointAt = invariant.find('.');
    if (pointAt != std::string_view::npos) size += point.size() - 1;
    std::string text;
    text.reserve(size);
    for (size_t i = 0; i < invariant.size(); ++i) {
        const char c = invariant[i];
        // Only a minus in front becomes the culture's sign; the one inside an exponent, as in
        // "1e-05", is copied as it is.
        if (i == 0 && negative)
            text += minus;
        else if (i == pointAt)
            text += point;
        else if (c == 'e')
            text += 'E';
        else
            text += c;
    }
    return text;
}

std::string AttributeGeneralText(double value, int digits, const eng::Culture& culture) {
    // NaN and the infinities return here with fixed spellings, so the culture never touches them.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0";  // "%g" would keep the sign of a negative zero
    // "%g" chooses fixed or scientific notation by the same exponent bounds as the general
    // format, drops trailing zeros and writes at least two exponent digits.
    char digitsText[40];
    // The size returned is the length the whole text needs, even if it had been cut, so the buffer
    // must hold the longest case. With 15 digits that is 22 characters, as in
    // "-1.23456789012345e-308".
    const auto written = fmt::format_to_n(digitsText, sizeof digitsText, "{:.{}g}", value, digits);
    return AttributeTextInCulture(std::string_view(digitsText, written.size), culture);
}

void AppendAttributeJsonString(std::string& out, std::string_view utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    const auto unit = [&out](uint32_t u) {
        out += "\\u";
        out += kHex[(u >> 12) & 0xF];
        out += kHex[(u >> 8) & 0xF];
        out += kHex[(u >> 4) & 0xF];
        out += kHex[u & 0xF];
    };
    out += '"';
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        uint32_t cp;
        size_t length;
        if (lead < 0x80) {
            cp = lead;
            length = 1;
        } else if (lead < 0xE0) {
            cp = lead & 0x1F;
            length = 2;
        } else if (lead < 0xF0) {
            cp = lead & 0x0F;
            length = 3;
        } else {
            cp = lead & 0x07;
            length = 4;
        }
        // The text is well-formed here, so the continuation bytes are all present.
        for (size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        switch (cp) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (cp >= 32 && cp <= 126) {
                    out += char(cp);
                } else if (cp < 0x10000) {
                    unit(cp);
                } else {
                    const uint32_t v = cp - 0x10000;
                    unit(0xD800 + (v >> 10));
                    unit(0xDC00 + (v & 0x3FF));
                }
        }
    }
    out += '"';
}

// Establishes the well-formedness the escaper relies on; only ill-formed text pays for a repaired
// copy.
void AppendAttributeJsonEntry(std::string& out, std::string_view text) {
    if (eng::utf8::valid(text))
        AppendAttributeJsonString(out, text);
    else
        AppendAttributeJsonString(out, eng::utf8::sanitize(text));
}

}  // namespace

int32_t RoundHalfEvenToInt32(double value) {
    if (std::isnan(value)) return 0;
    const double whole = std::trunc(value);
    const double fraction = value - whole;  // exact
    double rounded;
    if (value >= 0) {
        // An exact tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The negative
        // branch mirrors this, so -2.5 gives -2.
        if (fraction == 0.5)
            rounded = std::fmod(whole, 2.0) == 0 ? whole : whole + 1;
        else
            rounded = std::floor(value + 0.5);
    } else {
        if (fraction == -0.5)
            rounded = std::fmod(whole, 2.0) == 0 ? whole : whole - 1;
        else
            rounded = std::ceil(value - 0.5);
    }
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    constexpr double kMin = std::numeric_limits<int32_t>::min();
    // The limits are tested while the value is still a double, because converting an out-of-range
    // double to an integer is undefined. Infinities end here too, at the nearer limit.
    if (rounded >= kMax) return std::numeric_limits<int32_t>::max();
    if (rounded <= kMin) return std::numeric_limits<int32_t>::min();
    return int32_t(rounded);
}

double TotalSeconds(TimeSpan duration) { return double(duration.count()) * 1e-7; }

std::string Integer(int64_t value, const eng::Culture& culture) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return AttributeTextInCulture(std::string_view(digits, size_t(end - digits)), culture);
}

std::string Flag(bool value) { return value ? "True" : "False"; }

std::string EnumName(const eng::TypeInfo* enumeration, int64_t value) {
    if (enumeration)
        for (const auto& [name, declared] : enumeration->enum_values)
            if (declared == value) return name;
    // The fallback digits are not passed through a culture, so a negative number keeps a plain
    // '-'.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::string(digits, end);
}

// An empty list gives "[]". An absent entry is the bare word null, distinct from an empty text,
// which is written as "".
std::string JsonArray(std::span<const std::optional<std::string>> entries) {
    std::string out = "[";
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) out += ", ";
        if (entries[i])
            AppendAttributeJsonEntry(out, *entries[i]);
        else
            out += "null";
    }
    out += ']';
    return out;
}

std::string JsonArray(std::span<const std::string> entries) {
    std::string out = "[";
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) out += ", ";
        AppendAttributeJsonEntry(out, entries[i]);
    }
    out += ']';
    return out;
}

std::string WholeSeconds(TimeSpan duration, const eng::Culture& culture) {
    return Integer(RoundHalfEvenToInt32(TotalSeconds(duration)), culture);
}

std::string TenthsOfSeconds(TimeSpan duration, const eng::Culture& culture) {
    // Rounding happens on whole tenths, before scaling back: 12.34 seconds become 123.4, then 123,
    // then 12.3.
    const int32_t tenths = RoundHalfEvenToInt32(TotalSeconds(duration) * 10.0);
    const float value = float(tenths) * 0.1f;  // in float arithmetic, as the contract's texts were made
    return General(value, culture);
}

std::string Seconds(TimeSpan duration, const eng::Culture& culture) { return General(TotalSeconds(duration), culture); }

std::string General(double value, const eng::Culture& culture) { return AttributeGeneralText(value, 15, culture); }

std::string General(float value, const eng::Culture& culture) {
    // Widening to double is exact but exposes the float's error, 0.1f being about 0.10000000149;
    // stopping at seven digits brings back "0.1".
    return AttributeGeneralText(double(value), 7, culture);
}

std::string TwoDigit(int64_t value, const eng::Culture& culture) {
    std::string digits = Integer(value, culture);
    if (value <= 9) digits.insert(digits.begin(), '0');
    return digits;
}

}  // namespace qs::AttributeText
