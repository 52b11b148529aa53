#pragma once
// The text forms of analytics attribute values, one function per rule of the analytics contract.
// The culture-dependent forms take the culture to write in, the current one by default; the
// default is read on every call, so a text asked for after the locale is decided follows it.
//
// Number texts are written into a buffer on the stack first, so each returns its text with no
// other allocation.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "analytics/attributes/time_span.hpp"
#include "core/locale_manager.hpp"
#include "engine/locale/locale.hpp"
#include "engine/types/types.hpp"

namespace qs::AttributeText {

// Decimal digits, no grouping; a negative value starts with the culture's negative sign.
std::string Integer(int64_t value, const eng::Culture& culture = LocaleManager::CurrentCulture());

// "True" or "False".
std::string Flag(bool value);

// The name the enumeration's registration declares for `value`, letter for letter; the digits of
// the number when no name is declared for it or the enumeration is not registered.
std::string EnumName(const eng::TypeInfo* enumeration, int64_t value);
template <class E>
std::string EnumName(E value) {
    static_assert(std::is_enum_v<E>, "EnumName writes enumeration values");
    return EnumName(eng::type_of<E>(), int64_t(value));
}

// A JSON array of JSON strings, "[" and "]" around entries separated by ", ". The texts are read
// as UTF-8 (ill-formed bytes as U+FFFD) and everything outside printable ASCII is escaped as
// UTF-16 units, so the result is plain ASCII; an absent entry is null.
std::string JsonArray(std::span<const std::optional<std::string>> entries);
std::string JsonArray(std::span<const std::string> entries);

// Total seconds rounded half to even and held to the 32-bit range, as an integer.
std::string WholeSeconds(TimeSpan duration, const eng::Culture& culture = LocaleManager::CurrentCulture());
// Tenths of seconds rounded half to even, written as a float of seven digits: "12.3", "7".
std::string TenthsOfSeconds(TimeSpan duration, const eng::Culture& culture = LocaleManager::CurrentCulture());
// Total seconds in the general format of a double.
std::string Seconds(TimeSpan duration, const eng::Culture& culture = LocaleManager::CurrentCulture());

// The platform's general number format: correctly rounded to 15 significant digits for a double
// and 7 for a float, trailing zeros dropped, scientific ("1.234568E+07", "1E-05") when the
// leading digit's exponent is below -4 or not below the digit count. Zero of either sign is "0";
// NaN and the infinities are "NaN", "Infinity" and "-Infinity".
std::string General(double value, const eng::Culture& culture = LocaleManager::CurrentCulture());
std::string General(float value, const eng::Culture& culture = LocaleManager::CurrentCulture());

// The integer text with a "0" in front of any number of 9 or less, for district and tower codes.
std::string TwoDigit(int64_t value, const eng::Culture& culture = LocaleManager::CurrentCulture());

// The rounding of every analytics duration: half to even on the double, then truncated and held
// to the 32-bit range (NaN gives 0).
int32_t RoundHalfEvenToInt32(double value);

// Ticks to seconds by a multiplication with the double nearest 1e-7, as the platform does it.
double TotalSeconds(TimeSpan duration);

}  // namespace qs::AttributeText
