/*
 * Links two-letter country codes, RVCountry values and their names, and lists the countries that
 * share the euro price. The enum's integer ties these together: it indexes kNames directly, and
 * register_country_types pairs the same names with the same numbers for the engine's type
 * registry. The tables are constant, so registration is the one call here with a lasting effect.
 * Adding a country means extending the enum, kNames, both uses of 44 and the registration list
 * together.
 */
#include "core/rv_country.hpp"

#include "engine/types/types.hpp"

namespace qs {

using C = RVCountry;

// One pair too few would still compile, leaving a last entry with an empty code and Unknown; one
// too many is a compile error.
const std::array<RVCountryMapping, 42> CountryTable = {{
    {"GB", C::UK},          {"US", C::USA},         {"AU", C::Australia}, {"CA", C::Canada},   {"AT", C::Austria},
    {"BE", C::Belgium},     {"CY", C::Cyprus},      {"EE", C::Estonia},   {"FI", C::Finland},  {"FR", C::France},
    {"DE", C::Germany},     {"GR", C::Greece},      {"IE", C::Ireland},   {"IT", C::Italy},    {"LU", C::Luxembourg},
    {"MT", C::Malta},       {"NL", C::Netherlands}, {"PT", C::Portugal},  {"SK", C::Slovakia}, {"SI", C::Slovenia},
    {"ES", C::Spain},       {"CH", C::Switzerland}, {"SE", C::Sweden},    {"NO", C::Norway},   {"DK", C::Denmark},
    {"TR", C::Turkey},      {"RU", C::Russia},      {"BR", C::Brazil},    {"IN", C::India},    {"CN", C::China},
    {"TW", C::Taiwan},      {"SG", C::Singapore},   {"HK", C::HongKong},  {"KR", C::Korea},    {"JP", C::Japan},
    {"MX", C::Mexico},      {"NZ", C::NewZealand},  {"ID", C::Indonesia}, {"IL", C::Israel},   {"ZA", C::SouthAfrica},
    {"SA", C::SaudiArabia}, {"AE", C::UAE},
}};

const std::array<RVCountry, 17> EurozoneCountries = {
    C::Austria, C::Belgium,    C::Cyprus, C::Estonia,     C::Finland,  C::France,   C::Germany,  C::Greece, C::Ireland,
    C::Italy,   C::Luxembourg, C::Malta,  C::Netherlands, C::Portugal, C::Slovakia, C::Slovenia, C::Spain,
};

namespace {
// Entry i must name enum value i: kNames[22] is "Spain" because Spain is 22.
constexpr const char* kNames[] = {
    "Unknown",    "UK",          "USA",         "Australia", "Canada",   "Eurozone", "Austria",    "Belgium",
    "Cyprus",     "Estonia",     "Finland",     "France",    "Germany",  "Greece",   "Ireland",    "Italy",
    "Luxembourg", "Malta",       "Netherlands", "Portugal",  "Slovakia", "Slovenia", "Spain",      "Switzerland",
    "Sweden",     "Norway",      "Denmark",     "Turkey",    "Russia",   "Brazil",   "India",      "China",
    "Taiwan",     "Singapore",   "HongKong",    "Korea",     "Japan",    "Mexico",   "NewZealand", "Indonesia",
    "Israel",     "SouthAfrica", "SaudiArabia", "UAE",
};
// Checks the count only; two swapped names would pass, so the order has to be kept by hand.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == 44);
}  // namespace

// An enum can hold integers that have no enumerator, hence the range check before indexing: 5
// gives "Eurozone", while 44 and -1 give "Unknown". The result points at a string literal, so
// callers must not free it.
const char* country_name(RVCountry c) {
    int i = int(c);
    return i >= 0 && i < 44 ? kNames[i] : "Unknown";
}

void register_country_types() {
    // The array behind the braces lives as long as this variable, so the pairs stay valid
    // throughout the call below.
    std::initializer_list<std::pair<const char*, int64_t>> values = {
        {kNames[0], 0},   {kNames[1], 1},   {kNames[2], 2},   {kNames[3], 3},   {kNames[4], 4},   {kNames[5], 5},
        {kNames[6], 6},   {kNames[7], 7},   {kNames[8], 8},   {kNames[9], 9},   {kNames[10], 10}, {kNames[11], 11},
        {kNames[12], 12}, {kNames[13], 13}, {kNames[14], 14}, {kNames[15], 15}, {kNames[16], 16}, {kNames[17], 17},
        {kNames[18], 18}, {kNames[19], 19}, {kNames[20], 20}, {kNames[21], 21}, {kNames[22], 22}, {kNames[23], 23},
        {kNames[24], 24}, {kNames[25], 25}, {kNames[26], 26}, {kNames[27], 27}, {kNames[28], 28}, {kNames[29], 29},
        {kNames[30], 30}, {kNames[31], 31}, {kNames[32], 32}, {kNames[33], 33}, {kNames[34], 34}, {kNames[35], 35},
        {kNames[36], 36}, {kNames[37], 37}, {kNames[38], 38}, {kNames[39], 39}, {kNames[40], 40}, {kNames[41], 41},
        {kNames[42], 42}, {kNames[43], 43},
    };
    eng::register_enum<RVCountry>("core.RVCountry", values);
}

}  // namespace qs
