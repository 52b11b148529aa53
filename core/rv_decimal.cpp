/*
 * Converts decimal amounts between text, float, double and an integer mantissa with a count of
 * decimal places, and rounds and compares them. A value is mantissa_ divided by ten to the power
 * scale_, so 1.50 is held as 150 with scale 2 and keeps its last zero. Text is the common route:
 * literals go through parse, and to_double goes through to_string.
 */
#include "core/rv_decimal.hpp"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace qs {

namespace {
// Applied to the magnitude, so the range is the same on both sides of zero. One more decimal digit
// on top of 96 bits still fits __int128, which lets callers multiply by ten first and check
// afterwards.
constexpr __int128 kMaxMantissa = (__int128(1) << 96) - 1;

// Gives 1 for n of zero or less.
__int128 pow10(int n) {
    __int128 p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}
}  // namespace

std::optional<Decimal> Decimal::parse(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    __int128 m = 0;
    int scale = 0, digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        // Trailing zeros count as places too, so a 29th digit after the point is refused even when
        // it is 0.
        if (point && ++scale > kMaxScale) return std::nullopt;
        m = m * 10 + (c - '0');
        if (m > kMaxMantissa) return std::nullopt;
        ++digits;
    }
    // Refuses empty text, a lone sign and "1.", but accepts ".5".
    if (digits == 0 || (point && scale == 0)) return std::nullopt;
    Decimal d;
    d.mantissa_ = negative ? -m : m;
    d.scale_ = scale;
    return d;
}

std::optional<Decimal> Decimal::from_float(float value) {
    if (!std::isfinite(value)) return std::nullopt;
    // Negative zero compares equal to 0.0f and leaves here as well.
    if (value == 0.0f) return Decimal();
    // The float's exact value in scientific form: every float is a finite binary fraction, so
    // enough digits leave nothing behind and the midpoint test below is exact.
    char buf[160];
    // The sign is put back at the end. The text takes at most 126 characters: one digit, the
    // point, 120 digits and a four-character exponent.
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(double(value)), std::chars_format::scientific, 120);
    if (res.ec != std::errc()) return std::nullopt;
    std::string_view text(buf, size_t(res.ptr - buf));
    const size_t e = text.find('e');
    std::string digits;
    digits += text[0];
    digits.append(text.substr(2, e - 2));
    int exponent = 0;
    // from_chars reads a minus sign but not a plus, so a plus is stepped over.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);
    // Keep 7 significant digits, fewer when they would pass the 28th place.
    int keep = 7;
    if (6 - exponent > kMaxScale) keep -= (6 - exponent) - kMaxScale;
    // An exponent of -29 or lower leaves no digit to keep.
    if (keep <= 0) return Decimal();
    __int128 m = 0;
    for (int i = 0; i < keep; ++i) m = m * 10 + (digits[size_t(i)] - '0');
    if (digits[size_t(keep)] >= '5') ++m;  // a 5 and anything after is at or past the midpoint
    // For 2.69f the digits are 2690000 with scale 6, and dropping zeros leaves 269 with scale 2. A
    // carry needs no special case: 99999997952 rounds to 10000000 with scale -4, which the last
    // loop expands to 100000000000.
    int scale = keep - 1 - exponent;
    while (scale > 0 && m % 10 == 0) {
        m /= 10;
        --scale;
    }
    for (; scale < 0; ++scale) {
        m *= 10;
        if (m > kMaxMantissa) return std::nullopt;
    }
    Decimal d;
    d.mantissa_ = value < 0 ? -m : m;
    d.scale_ = scale;
    return d;
}

Decimal Decimal::rounded(int places) const {
    if (places < 0) places = 0;
    if (places > kMaxScale) places = kMaxScale;
    Decimal d = *this;
    if (places >= scale_) {
        // Widening is exact unless it would leave 96 bits; then the value keeps its own places.
        __int128 widened = mantissa_ * pow10(places - scale_);
        if (widened <= kMaxMantissa && widened >= -kMaxMantissa) {
            d.mantissa_ = widened;
            d.scale_ = places;
        }
        return d;
    }
    __int128 div = pow10(scale_ - places);
    __int128 q = mantissa_ / div, r = mantissa_ % div;
    if (r < 0) r = -r;
    // Division truncates toward zero, so a remainder of half or more moves q one step away from
    // zero. For 1.005 at two places, q is 100, r is 5 and div is 10, giving 101, or 1.01.
    if (2 * r >= div) q += mantissa_ < 0 ? -1 : 1;
    d.mantissa_ = q;
    d.scale_ = places;
    return d;
}

std::string Decimal::to_string() const {
    __int128 m = mantissa_ < 0 ? -mantissa_ : mantissa_;
    std::string digits;
    // Runs at least once, so zero yields "0".
    do {
        digits.insert(digits.begin(), char('0' + int(m % 10)));
        m /= 10;
    } while (m > 0);
    // Pads so that a digit stands before the point: 5 with scale 2 becomes "005", then "0.05".
    if (int(digits.size()) <= scale_) digits.insert(0, size_t(scale_ + 1) - digits.size(), '0');
    if (scale_ > 0) digits.insert(digits.size() - size_t(scale_), 1, '.');
    if (mantissa_ < 0) digits.insert(0, 1, '-');
    return digits;
}

double Decimal::to_double() const {
    std::string s = to_string();
    double out = 0;
    std::from_chars(s.data(), s.data() + s.size(), out);  // locale-free, correctly rounded
    return out;
}

bool operator==(const Decimal& a, const Decimal& b) {
    // Taking the larger scale means neither side loses digits: 15 with scale 1 becomes 150 with
    // scale 2 and matches 1.50.
    int scale = a.scale_ > b.scale_ ? a.scale_ : b.scale_;
    Decimal x = a.rounded(scale), y = b.rounded(scale);
    return x.scale_ == y.scale_ && x.mantissa_ == y.mantissa_;
}

// Receives the literal's source spelling, without any minus, which is applied afterwards by
// operator-. Spellings that parse refuses, such as 1e3, throw at run time.
Decimal operator""_m(const char* text) {
    std::optional<Decimal> d = Decimal::parse(text);
    if (!d) throw std::invalid_argument(std::string("not a decimal amount: ") + text);
    return *d;
}

}  // namespace qs
