#pragma once
// The player's country, the culture that formats displayed numbers and prices, and the region's
// currency data, decided once per run from the device's locale.
//
// The process's C and C++ locales are never touched: display code formats through
// FormattingCulture(), and saved texts use their own fixed form.
#include <string>

#include "core/rv_country.hpp"
#include "core/rv_decimal.hpp"
#include "engine/locale/locale.hpp"

namespace qs {

class LocaleManager {
public:
    static constexpr RVCountry FallbackCountry = RVCountry::USA;

    // Decides country, culture and region on the first call; later calls do nothing.
    static void DetermineLocale();

    // Each getter decides the locale first.
    static const std::string& CurrentCountryISO();
    static RVCountry CurrentCountry();
    static const eng::Culture& CurrentCulture();
    static const eng::Region& CurrentRegion();
    // Whether the current culture is the fallback one (a country outside the table).
    static bool UsingFallbackCulture();

    // The current country, or the fallback country when it is unknown.
    static RVCountry CountryToUseForCurrency();
    static bool IsEurozoneCountry(RVCountry country);

    // The amount in the currency format of the current culture (or the given one), rounded
    // to the culture's decimals with midpoints away from zero.
    static std::string MakeCurrencyString(const Decimal& amount);
    static std::string MakeCurrencyString(const eng::Culture& culture, const Decimal& amount);

    // The game's own culture for unknown countries: en-US numbers, prices as "1.99 USD" and
    // "-1.99 USD".
    static const eng::Culture& FallbackCulture();
    static const eng::Region& FallbackRegion();

    // What display formatting follows: the invariant culture until the locale is decided, then
    // the current culture. Asking does not decide the locale.
    static const eng::Culture& FormattingCulture();
    static bool IsDetermined();
};

}  // namespace qs
