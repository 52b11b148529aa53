#pragma once
// Number and currency formatting by culture, backed by ICU's locale data.
//
// A Culture is a named bundle of formatting rules ("en-GB", "de-AT"). Formatting takes a short
// format code in the style game code already uses:
//   "N0", "n2"   grouped number with that many decimals ("N" alone: 2)
//   "F2"         fixed decimals, no grouping ("F" alone: 2)
//   "D2"         integer padded with zeros to that many digits (integral values only)
//   "C", "C0"    currency of the culture, with its own decimals unless given
//   "0.00", "00", "#,##0.0"   custom patterns of 0 # . , (culture separators)
// Midpoints round away from zero. Money in game code stays in integer minor units; only the
// final text goes through here.
//
// round_trip() is separate and culture-free: the shortest text that reads back to the same float.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/time/wall_clock.hpp"

namespace eng {

// Where a culture made by with_currency() puts its symbol.
enum class CurrencyPlacement { Before, BeforeSpace, After, AfterSpace };

class Culture {
public:
    // A culture the locale data knows ("en-GB", "zh-Hant-TW", "de"; "_" is taken as "-", any
    // letter case). None for unknown or malformed names.
    static std::optional<Culture> get(std::string_view name);
    // Culture-neutral rules: "." decimal, "," groups, "¤" as currency symbol placed before.
    static const Culture& invariant();
    // Names of every culture with a country part, in the locale data's stable order.
    static const std::vector<std::string>& specific_cultures();

    // Canonical name ("en-GB"); empty for the invariant culture.
    const std::string& name() const;
    // Country part in capitals ("GB"); empty when the culture has none.
    const std::string& country() const;
    const std::string& language() const;

    const std::string& decimal_separator() const;
    const std::string& group_separator() const;
    const std::string& negative_sign() const;
    const std::string& currency_symbol() const;
    // ISO 4217 code of the culture's currency, empty when it has none.
    const std::string& currency_code() const;

    // The same number rules with another currency symbol and placement; negative amounts show the
    // culture's negative sign in front of the whole. Decimals stay those of the culture's currency.
    Culture with_currency(std::string symbol, CurrencyPlacement placement) const;

    // Throws std::invalid_argument for a format code outside the list above, or "D" of a value with a
    // fraction.
    std::string format(double value, std::string_view format_code) const;
    std::string format(int64_t value, std::string_view format_code) const;
    std::string format(int value, std::string_view format_code) const { return format(int64_t(value), format_code); }
    // An exact amount written as plain decimal text ("-1234.505": optional "-", digits, optional
    // "." and digits), formatted without passing through binary floating point, so every digit
    // of a long amount survives and midpoints are midpoints. Throws std::invalid_argument for
    // other text, and as format() does for the format code.
    std::string format_decimal(std::string_view number, std::string_view format_code) const;

    // A date and time in the culture's general form, as a phone set to that culture writes one:
    // its short date with the year in full, a space, and its time with seconds ("1/2/2014
    // 3:04:05 PM" in en-US, "02.01.2014 15:04:05" in de-DE, "01/02/2014 15:04:05" for the
    // invariant culture), on the Gregorian calendar. The whole text must be read and every field
    // be in range; none otherwise. No time zone applies: the moment is the one written, of kind
    // Local. Any of the no-break spaces some cultures put before "PM" may be a plain one.
    std::optional<DateTime> read_general_date_time(std::string_view text) const;

    struct Impl;

private:
    explicit Culture(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}
    std::shared_ptr<const Impl> impl_;
};

inline std::string format(const Culture& culture, double value, std::string_view format_code) {
    return culture.format(value, format_code);
}
inline std::string format(const Culture& culture, int64_t value, std::string_view format_code) {
    return culture.format(value, format_code);
}
inline std::string format(const Culture& culture, int value, std::string_view format_code) {
    return culture.format(int64_t(value), format_code);
}

// A country's data, by two-letter ISO 3166 code.
class Region {
public:
    // None for codes the locale data does not list. Any letter case.
    static std::optional<Region> get(std::string_view code);
    // The currency symbol as the country's main culture writes it ("GB" gives "£"); none for an
    // unknown code.
    static std::optional<std::string> currency_symbol(std::string_view code);

    const std::string& code() const { return code_; }
    const std::string& currency_code() const { return currency_code_; }
    const std::string& currency_symbol() const { return currency_symbol_; }
    // The country's name in English ("United Kingdom").
    const std::string& english_name() const { return english_name_; }

private:
    Region() = default;
    std::string code_, currency_code_, currency_symbol_, english_name_;
};

// Shortest plain decimal text ("." point, no grouping, no exponent) that reads back to exactly
// `value`: 0.1f gives "0.1", 1440 gives "1440". Non-finite values give "NaN", "Infinity",
// "-Infinity".
std::string round_trip(float value);
// The same text added to the end of `out`.
void append_round_trip(std::string& out, float value);
// Strict reader of round-trip text and of plain decimal numbers: optional sign, digits with an
// optional "." fraction, optional exponent, or the three non-finite words. Nothing else, not
// even blanks; false (`out` left as it was) also when the value is out of float range.
bool parse_round_trip(std::string_view text, float& out);
// Inline over the form above: a small optional handed back from a call is stored in two parts
// and read back as one, and that read waits until both stores are done.
inline std::optional<float> parse_round_trip(std::string_view text) {
    float value;
    if (!parse_round_trip(text, value)) return std::nullopt;
    return value;
}

}  // namespace eng
