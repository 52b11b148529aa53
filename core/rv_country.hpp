#pragma once
// The countries the store prices for, and their ISO 3166 codes.
#include <array>
#include <cstdint>
#include <string_view>

namespace qs {

enum class RVCountry : int32_t {
    Unknown = 0,
    UK = 1,
    USA = 2,
    Australia = 3,
    Canada = 4,
    Eurozone = 5,  // the shared euro price; never a detected country
    Austria = 6,
    Belgium = 7,
    Cyprus = 8,
    Estonia = 9,
    Finland = 10,
    France = 11,
    Germany = 12,
    Greece = 13,
    Ireland = 14,
    Italy = 15,
    Luxembourg = 16,
    Malta = 17,
    Netherlands = 18,
    Portugal = 19,
    Slovakia = 20,
    Slovenia = 21,
    Spain = 22,
    Switzerland = 23,
    Sweden = 24,
    Norway = 25,
    Denmark = 26,
    Turkey = 27,
    Russia = 28,
    Brazil = 29,
    India = 30,
    China = 31,
    Taiwan = 32,
    Singapore = 33,
    HongKong = 34,
    Korea = 35,
    Japan = 36,
    Mexico = 37,
    NewZealand = 38,
    Indonesia = 39,
    Israel = 40,
    SouthAfrica = 41,
    SaudiArabia = 42,
    UAE = 43,
};

struct RVCountryMapping {
    std::string_view code;  // two capitals
    RVCountry country;
};

// Every country but Unknown and Eurozone, once each, in the store's order.
extern const std::array<RVCountryMapping, 42> CountryTable;
// The members of the euro price: Austria to Spain.
extern const std::array<RVCountry, 17> EurozoneCountries;

const char* country_name(RVCountry c);
void register_country_types();

}  // namespace qs
