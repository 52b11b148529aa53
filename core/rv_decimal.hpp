#pragma once
// An exact decimal amount for real-money prices: a signed integer of up to 96 bits scaled by a
// power of ten (0 to 28 places). Prices never pass through binary floating point, so 1.005 is
// 1.005 and rounds to 1.01.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qs {

class Decimal {
public:
    static constexpr int kMaxScale = 28;

    constexpr Decimal() = default;
    constexpr Decimal(int64_t whole) : mantissa_(whole) {}  // NOLINT: whole amounts convert freely
    constexpr Decimal(int whole) : mantissa_(whole) {}      // NOLINT

    // Plain decimal text: optional sign, digits, optional "." and up to 28 digits after it. None
    // for anything else or for a magnitude beyond 96 bits.
    static std::optional<Decimal> parse(std::string_view text);
    // A float amount kept to 7 significant digits, midpoints away from zero, trailing zeros
    // dropped: 2.69f is 2.69, not the binary value's 2.6900000572. None for NaN, infinities and
    // magnitudes beyond 96 bits; a value below 28 places rounds to zero.
    static std::optional<Decimal> from_float(float value);

    // Rounded to `places` decimals (0 to 28), midpoints away from zero.
    Decimal rounded(int places) const;

    // Plain text with every place kept: "-1234.50". Zero has no sign.
    std::string to_string() const;
    // The nearest double (exact for amounts of up to 15 significant digits).
    double to_double() const;

    int scale() const { return scale_; }
    bool is_negative() const { return mantissa_ < 0; }
    bool is_zero() const { return mantissa_ == 0; }

    Decimal operator-() const {
        Decimal d = *this;
        d.mantissa_ = -d.mantissa_;
        return d;
    }

    // Same value whatever the scale: 1.5 equals 1.50.
    friend bool operator==(const Decimal& a, const Decimal& b);

private:
    __int128 mantissa_ = 0;
    int scale_ = 0;
};

// 1234.50_m: the literal's own digits, exactly.
Decimal operator""_m(const char* text);

}  // namespace qs
