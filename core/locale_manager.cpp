/*
 * Works out the device's country, culture and region on first demand and answers later calls from
 * the stored result. DetermineLocale does the work and puts fallbacks where a lookup finds
 * nothing, which lets the accessors dereference the optionals. FormattingCulture and IsDetermined
 * only look at the state and never start the lookup.
 */
#include "core/locale_manager.hpp"

#include <algorithm>
#include <optional>

#include "core/device_locale.hpp"
#include "engine/world/engine.hpp"

namespace qs {

namespace {

struct State {
    bool determined = false;
    std::string iso;
    RVCountry country = RVCountry::Unknown;
    std::optional<eng::Culture> culture;
    bool fallback = false;
    std::optional<eng::Region> region;
};

State& state() { return eng::engine_local<State>(); }

// "en-GB" matches "GB". The strict size test guarantees a character before the code, and requiring
// a dash there stops a match on the tail of a longer part.
bool ends_with_country(const std::string& name, const std::string& iso) {
    return name.size() > iso.size() && name.compare(name.size() - iso.size(), iso.size(), iso) == 0 &&
           name[name.size() - iso.size() - 1] == '-';
}

// Cyprus gets the Greek culture whatever the device language. Otherwise the exact pair is tried,
// then the first listed culture of that country: if "en-DE" is unknown, one ending in "-DE" will
// do.
std::optional<eng::Culture> culture_for(const std::string& language, const std::string& iso) {
    if (iso == "CY") return eng::Culture::get("el-GR");
    if (std::optional<eng::Culture> c = eng::Culture::get(language + "-" + iso)) return c;
    if (iso.empty()) return std::nullopt;
    for (const std::string& name : eng::Culture::specific_cultures())
        if (ends_with_country(name, iso)) return eng::Culture::get(name);
    return std::nullopt;
}

// Sets the three together, so an Unknown country goes with the fallback culture and
// CountryToUseForCurrency then picks FallbackCountry.
void use_fallback(State& s) {
    s.culture = LocaleManager::FallbackCulture();
    s.fallback = true;
    s.country = RVCountry::Unknown;
}

}  // namespace

void LocaleManager::DetermineLocale() {
    State& s = state();
    if (s.determined) return;
    // Set before the device is read, so a failed read is not repeated; the fallbacks stored below
    // stand for later calls.
    s.determined = true;

    eng::LocaleName device;
    try {
        device = DeviceLocale::Read();
    } catch (...) {
        // The platform cannot say where the device is: treat it as an unknown country.
        s.iso.clear();
        use_fallback(s);
        s.region = FallbackRegion();
        return;
    }
    s.iso = device.country;

    std::optional<eng::Culture> culture = culture_for(device.language, s.iso);
    s.culture.reset();
    s.fallback = false;
    if (culture) {
        // Cyprus is settled here without consulting the table.
        if (s.iso == "CY") {
            s.country = RVCountry::Cyprus;
            s.culture = culture;
        } else {
            auto it = std::find_if(CountryTable.begin(), CountryTable.end(),
                                   [&](const RVCountryMapping& m) { return m.code == s.iso; });
            // A culture counts only if the country is in the table; otherwise it is dropped and
            // the fallback below applies.
            if (it != CountryTable.end()) {
                s.country = it->country;
                s.culture = culture;
            }
        }
    }
    if (!s.culture) use_fallback(s);

    // Looked up from the code alone, so a country missing from the table can still have its own
    // region beside the fallback culture. The stored code stays the device's own.
    std::optional<eng::Region> region = eng::Region::get(s.iso);
    s.region = region ? *region : FallbackRegion();
}

const std::string& LocaleManager::CurrentCountryISO() {
    DetermineLocale();
    return state().iso;
}

RVCountry LocaleManager::CurrentCountry() {
    DetermineLocale();
    return state().country;
}

const eng::Culture& LocaleManager::CurrentCulture() {
    DetermineLocale();
    return *state().culture;
}

const eng::Region& LocaleManager::CurrentRegion() {
    DetermineLocale();
    return *state().region;
}

bool LocaleManager::UsingFallbackCulture() {
    DetermineLocale();
    return state().fallback;
}

RVCountry LocaleManager::CountryToUseForCurrency() {
    RVCountry c = CurrentCountry();
    return c == RVCountry::Unknown ? FallbackCountry : c;
}

bool LocaleManager::IsEurozoneCountry(RVCountry country) {
    return std::find(EurozoneCountries.begin(), EurozoneCountries.end(), country) != EurozoneCountries.end();
}

std::string LocaleManager::MakeCurrencyString(const Decimal& amount) {
    return MakeCurrencyString(CurrentCulture(), amount);
}

std::string LocaleManager::MakeCurrencyString(const eng::Culture& culture, const Decimal& amount) {
    // Handed over as decimal text, the amount keeps every digit, and the formatter rounds it at
    // the culture's decimals with midpoints away from zero.
    return culture.format_decimal(amount.to_string(), "C");
}

const eng::Culture& LocaleManager::FallbackCulture() {
    static const eng::Culture c = eng::Culture::get("en-US")->with_currency("USD", eng::CurrencyPlacement::AfterSpace);
    return c;
}

const eng::Region& LocaleManager::FallbackRegion() {
    static const eng::Region r = *eng::Region::get("US");
    return r;
}

// Before the locale is determined this gives the invariant culture, so formatting text does not
// trigger a device read.
const eng::Culture& LocaleManager::FormattingCulture() {
    const State& s = state();
    return s.determined ? *s.culture : eng::Culture::invariant();
}

bool LocaleManager::IsDetermined() { return state().determined; }

}  // namespace qs
