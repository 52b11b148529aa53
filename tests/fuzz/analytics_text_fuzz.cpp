// Attribute texts carry whatever callers hand them, item ids from content among them. The JSON
// array form must stay valid JSON for any bytes and read back to the same strings (ill-formed
// UTF-8 as U+FFFD); number and duration texts must read back, under their culture's separators,
// to the value they were made from. The first byte picks the renderer; the rest is its input.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/attributes/attribute_kinds.hpp"
#include "analytics/attributes/attribute_text.hpp"
#include "analytics/attributes/time_span.hpp"
#include "engine/locale/locale.hpp"
#include "engine/locale/utf8.hpp"

namespace {

namespace AT = qs::AttributeText;

// The invariant culture, a decimal comma and a negative sign of more than one byte.
const std::vector<eng::Culture>& cultures() {
    static const std::vector<eng::Culture> all = {eng::Culture::invariant(), *eng::Culture::get("de-DE"),
                                                  *eng::Culture::get("sv-SE")};
    return all;
}

[[noreturn]] void fail(const char* what) {
    std::fputs(what, stderr);
    std::fputc('\n', stderr);
    std::abort();
}

// The number a culture's text stands for, or nothing when it is not a whole number text.
std::optional<double> readBack(std::string_view text, const eng::Culture& culture) {
    if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
    if (text == "Infinity") return std::numeric_limits<double>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
    std::string plain;
    const std::string& minus = culture.negative_sign();
    if (text.substr(0, minus.size()) == minus) {
        plain += '-';
        text.remove_prefix(minus.size());
    }
    const std::string& point = culture.decimal_separator();
    const size_t at = text.find(point);
    if (at != std::string_view::npos) {
        plain.append(text.substr(0, at)).append(".").append(text.substr(at + point.size()));
    } else {
        plain.append(text);
    }
    if (plain.find_first_not_of("-0123456789.E+") != std::string::npos) return std::nullopt;
    // The process's C locale is never changed, so strtod reads "." points; unlike from_chars it
    // also hands back subnormal values.
    char* end = nullptr;
    const double value = std::strtod(plain.c_str(), &end);
    if (plain.empty() || end != plain.c_str() + plain.size()) return std::nullopt;
    return value;
}

void checkNumber(const std::string& text, const eng::Culture& culture, double expected, double tolerance,
                 const char* what) {
    const std::optional<double> read = readBack(text, culture);
    if (!read) fail(what);
    if (std::isnan(expected) != std::isnan(*read)) fail(what);
    if (std::isnan(expected)) return;
    if (std::isinf(expected) || std::isinf(*read)) {
        // Fifteen digits of a value within its rounding of the largest double read back as beyond it.
        const bool roundedPastTheLargest = !std::isinf(expected) &&
                                           std::fabs(expected) + tolerance >= std::numeric_limits<double>::max() &&
                                           std::signbit(*read) == std::signbit(expected);
        if (*read != expected && !roundedPastTheLargest) fail(what);
        return;
    }
    if (std::fabs(*read - expected) > tolerance + std::numeric_limits<double>::denorm_min()) fail(what);
}

template <class T>
T take(const uint8_t*& data, size_t& size) {
    T value{};
    const size_t n = std::min(size, sizeof value);
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

void fuzzList(const uint8_t* data, size_t size) {
    // Entries are length-prefixed; a length byte of 255 stands for an absent entry.
    std::vector<std::optional<std::string>> entries;
    while (size > 0) {
        const uint8_t length = take<uint8_t>(data, size);
        if (length == 255) {
            entries.emplace_back(std::nullopt);
            continue;
        }
        const size_t n = std::min<size_t>(length, size);
        entries.emplace_back(std::string(reinterpret_cast<const char*>(data), n));
        data += n;
        size -= n;
    }
    const qs::TextListAttribute attribute("items", entries);
    const std::string json = *attribute.TextValue();
    for (char c : json)
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) fail("a raw byte in the array");
    const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_array() || parsed.size() != entries.size()) fail("the array does not parse back");
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i]) {
            if (!parsed[i].is_null()) fail("an absent entry is not null");
        } else if (!parsed[i].is_string() || parsed[i].get<std::string>() != eng::utf8::sanitize(*entries[i])) {
            fail("an entry reads back changed");
        }
    }
    std::vector<std::string> present;
    for (const auto& e : entries)
        if (e) present.push_back(*e);
    const nlohmann::json plain = nlohmann::json::parse(AT::JsonArray(present), nullptr, false);
    if (!plain.is_array() || plain.size() != present.size()) fail("the plain array does not parse back");
}

void fuzzNumbers(const uint8_t* data, size_t size) {
    const double d = take<double>(data, size);
    const float f = take<float>(data, size);
    const int64_t ticks = take<int64_t>(data, size);
    const int32_t i = take<int32_t>(data, size);
    const double totalSeconds = AT::TotalSeconds(qs::TimeSpan(ticks));
    const double heldSeconds = std::clamp(totalSeconds, double(std::numeric_limits<int32_t>::min()),
                                          double(std::numeric_limits<int32_t>::max()));
    const double heldTenths = std::clamp(totalSeconds * 10, double(std::numeric_limits<int32_t>::min()),
                                         double(std::numeric_limits<int32_t>::max())) /
                              10;
    for (const eng::Culture& culture : cultures()) {
        // Fifteen digits keep a double to within half a unit of its fifteenth digit, seven a float.
        checkNumber(AT::General(d, culture), culture, d, std::fabs(d) * 5.1e-15, "double");
        checkNumber(AT::General(f, culture), culture, f, std::fabs(double(f)) * 5.1e-7, "float");
        checkNumber(AT::Integer(i, culture), culture, i, 0, "integer");
        checkNumber(AT::WholeSeconds(qs::TimeSpan(ticks), culture), culture, heldSeconds, 0.5, "whole seconds");
        checkNumber(AT::TenthsOfSeconds(qs::TimeSpan(ticks), culture), culture, heldTenths,
                    0.05 + std::fabs(heldTenths) * 1e-6, "tenths");
        checkNumber(AT::Seconds(qs::TimeSpan(ticks), culture), culture, totalSeconds, std::fabs(totalSeconds) * 5.1e-15,
                    "seconds");
        const std::string integer = AT::Integer(i, culture);
        const std::string expectedCode = i <= 9 ? "0" + integer : integer;
        if (AT::TwoDigit(i, culture) != expectedCode) fail("two-digit code");
    }
    const qs::TimeSpan span = qs::TimeSpanFromSeconds(d);
    if (std::isnan(d) && span.count() != 0) fail("NaN seconds make a duration");
    // Half a millisecond of rounding, and the doubles' own rounding of seconds that large.
    if (std::isfinite(d) && std::fabs(d) < 9e11 &&
        std::fabs(double(span.count()) * 1e-7 - d) > 0.0005 + std::fabs(d) * 1e-15)
        fail("a duration misses its seconds");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t mode = data[0];
    ++data;
    --size;
    switch (mode % 3) {
        case 0: fuzzList(data, size); break;
        case 1: fuzzNumbers(data, size); break;
        case 2: {
            const std::string text(reinterpret_cast<const char*>(data), size);
            if (qs::TextAttribute("text", text).TextValue() != text) fail("a text changed");
            break;
        }
    }
    return 0;
}
