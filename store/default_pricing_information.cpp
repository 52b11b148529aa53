/*
 * Expands six sampled prices per country into a full row of 87 decimals and serves the rows by
 * country. The first call for the rows computes the USA one in integer cents, then runs each
 * sampled row through an interpolation that uses the USA row as its curve. Arithmetic stays in
 * whole counts until the last step, which turns each count into a decimal through text. The
 * finished list lives in a function-local static, so the pointers that lookups hand out stay valid
 * afterwards.
 */
#include "store/default_pricing_information.hpp"

#include <cstdint>
#include <string>

namespace qs {

namespace {

// Tier numbers count from 1, so the code below subtracts 1 to index. The entries must ascend,
// begin at 1 and end at TierCount, or some tiers would be left at zero.
constexpr int kSampleTiers[6] = {1, 2, 10, 50, 60, 87};

// One line as the store samples it: the prices at kSampleTiers in counts of 10^unitExponent of
// the currency (-2 for cents); tiers between samples are whole multiples of `step` such counts
// (the line's own price unit: Indonesia's samples are in hundreds, its tiers in thousands).
struct SampledLine {
    RVCountry country;
    std::string_view name;
    int unitExponent;
    int64_t step;
    int64_t samples[6];
};

// The USA line in cents: n - 0.01 up to tier 50, then steps of 5, then the store's own steps.
std::array<int64_t, DefaultPricingInformation::TierCount> UsaCents() {
    std::array<int64_t, DefaultPricingInformation::TierCount> cents{};
    static constexpr int64_t kTopTiers[27] = {10999, 11999, 12499, 12999, 13999, 14999, 15999, 16999, 17499,
                                              17999, 18999, 19999, 20999, 21999, 22999, 23999, 24999, 29999,
                                              34999, 39999, 44999, 49999, 59999, 69999, 79999, 89999, 99999};
    for (int n = 1; n <= 50; ++n) cents[size_t(n - 1)] = n * 100 - 1;
    for (int n = 51; n <= 60; ++n) cents[size_t(n - 1)] = 4999 + 500 * (n - 50);
    // Tier 61 reads entry 0 and tier 87 entry 26, so the table needs 27 entries.
    for (int n = 61; n <= 87; ++n) cents[size_t(n - 1)] = kTopTiers[n - 61];
    return cents;
}

// a * b / c rounded to the nearest whole, halves away from zero; c > 0.
int64_t ScaledRound(int64_t a, int64_t b, int64_t c) {
    const int64_t p = a * b;
    const int64_t q = p / c, r = p % c;
    // Division truncates toward zero, so the remainder carries the sign of p: 7 / 2 gives 3
    // remainder 1 and moves to 4, while -7 / 2 gives -3 remainder -1 and moves to -4.
    if (2 * (r < 0 ? -r : r) >= c) return q + (p < 0 ? -1 : 1);
    return q;
}

Decimal UnitsToDecimal(int64_t units, int unitExponent) {
    std::string text = std::to_string(units);
    if (unitExponent > 0) {
        text.append(size_t(unitExponent), '0');
    } else if (unitExponent < 0) {
        const size_t places = size_t(-unitExponent);
        // Zeros are padded in so that a digit stands before the point: 5 with exponent -2 becomes
        // "005", then "0.05". The padding counts characters, so units must not be negative.
        if (text.size() <= places) text.insert(0, places + 1 - text.size(), '0');
        text.insert(text.size() - places, 1, '.');
    }
    return *Decimal::parse(text);
}

DefaultPricingInformation::TierLine BuildLine(const SampledLine& line,
                                              const std::array<int64_t, DefaultPricingInformation::TierCount>& usa) {
    std::array<int64_t, DefaultPricingInformation::TierCount> units{};
    for (int s = 0; s + 1 < 6; ++s) {
        const int a = kSampleTiers[s], b = kSampleTiers[s + 1];
        const int64_t va = line.samples[s], vb = line.samples[s + 1];
        const int64_t ua = usa[size_t(a - 1)], span = usa[size_t(b - 1)] - ua;
        // Samples go in as they are, without rounding to step: Indonesia's tier 1 stays 95
        // although its step is 10.
        units[size_t(a - 1)] = va;
        units[size_t(b - 1)] = vb;
        for (int n = a + 1; n < b; ++n) {
            // Keeping the value multiplied by span leaves one division and so one rounding.
            // Mexico's tier 3 is 26 * 800 + 103 * 100 = 31100, and 31100 / 800 = 38.875 rounds to
            // 39. For the USA samples the formula gives back the USA row itself.
            const int64_t exact = va * span + (vb - va) * (usa[size_t(n - 1)] - ua);  // times span
            // Dividing by step as well and multiplying it back lands on a multiple of step:
            // Indonesia's tier 3 is 228000 / 8000 = 28.5, rounded to 29, so 290.
            int64_t v = ScaledRound(exact, 1, span * line.step) * line.step;
            // When rounding lands on or under the previous tier, the price moves one step above
            // it. Tiers must therefore be filled in ascending order.
            if (v <= units[size_t(n - 2)]) v = units[size_t(n - 2)] + line.step;
            units[size_t(n - 1)] = v;
        }
    }
    DefaultPricingInformation::TierLine tiers;
    for (size_t i = 0; i < tiers.size(); ++i) tiers[i] = UnitsToDecimal(units[i], line.unitExponent);
    return tiers;
}

// The store's samples; Canada is the USA line and the UAE the Saudi one.
constexpr SampledLine kSampledLines[] = {
    {RVCountry::USA, "PriceTiersUSA", -2, 1, {99, 199, 999, 4999, 9999, 99999}},
    {RVCountry::Canada, "PriceTiersCanada", -2, 1, {99, 199, 999, 4999, 9999, 99999}},
    {RVCountry::Mexico, "PriceTiersMexico", 0, 1, {13, 26, 129, 649, 1299, 12999}},
    {RVCountry::Australia, "PriceTiersAustralia", -2, 1, {99, 199, 1049, 5199, 10999, 104999}},
    {RVCountry::NewZealand, "PriceTiersNewZealand", -2, 1, {129, 259, 1399, 6499, 12499, 124999}},
    {RVCountry::Japan, "PriceTiersJapan", 0, 1, {85, 170, 850, 4300, 8500, 85000}},
    {RVCountry::Eurozone, "PriceTiersEuro", -2, 1, {89, 179, 899, 4499, 8999, 89999}},
    // Whole francs leave 37 prices for the 39 tiers between 10 and 48: half francs do.
    {RVCountry::Switzerland, "PriceTiersSwitzerland", -1, 5, {10, 20, 100, 480, 1000, 10000}},
    {RVCountry::Norway, "PriceTiersNorway", 0, 1, {7, 14, 70, 349, 700, 7000}},
    {RVCountry::UK, "PriceTiersUK", -2, 1, {69, 149, 699, 3499, 6999, 69999}},
    {RVCountry::Denmark, "PriceTiersDenmark", 0, 1, {7, 13, 65, 329, 649, 6499}},
    {RVCountry::Sweden, "PriceTiersSweden", 0, 1, {7, 15, 75, 379, 749, 7499}},
    {RVCountry::China, "PriceTiersChina", 0, 1, {6, 12, 68, 328, 648, 6498}},
    {RVCountry::Singapore, "PriceTiersSingapore", -2, 1, {128, 258, 1298, 6498, 12898, 128898}},
    {RVCountry::HongKong, "PriceTiersHongKong", 0, 1, {8, 15, 78, 398, 788, 7888}},
    {RVCountry::Taiwan, "PriceTiersTaiwan", 0, 1, {30, 60, 300, 1490, 2990, 29900}},
    {RVCountry::Russia, "PriceTiersRussia", 0, 1, {33, 66, 329, 1690, 3290, 32990}},
    {RVCountry::Turkey, "PriceTiersTurkey", -2, 1, {179, 359, 1799, 8999, 17999, 179999}},
    {RVCountry::India, "PriceTiersIndia", 0, 1, {55, 110, 550, 2700, 5500, 54900}},
    {RVCountry::Indonesia, "PriceTiersIndonesia", 2, 10, {95, 190, 950, 4790, 9490, 94990}},
    {RVCountry::Israel, "PriceTiersIsrael", -1, 1, {39, 79, 399, 1999, 3999, 39999}},
    {RVCountry::SouthAfrica, "PriceTiersSouthAfrica", -2, 1, {799, 1599, 7999, 39999, 79999, 799999}},
    {RVCountry::SaudiArabia, "PriceTiersSaudiArabia", -2, 1, {369, 729, 3699, 18499, 36999, 369999}},
    {RVCountry::UAE, "PriceTiersUAE", -2, 1, {369, 729, 3699, 18499, 36999, 369999}},
};

}  // namespace

const std::vector<DefaultPricingInformation::Line>& DefaultPricingInformation::Lines() {
    static const std::vector<Line> lines = [] {
        const auto usa = UsaCents();
        std::vector<Line> built;
        built.reserve(std::size(kSampledLines));
        for (const SampledLine& s : kSampledLines) built.push_back({s.country, s.name, BuildLine(s, usa)});
        return built;
    }();
    return lines;
}

const DefaultPricingInformation::TierLine* DefaultPricingInformation::PriceTierTable(RVCountry country) {
    for (const Line& line : Lines())
        if (line.country == country) return &line.tiers;
    // Null is left to the caller to handle; IAPItem retries euro members with the Eurozone row.
    return nullptr;
}

}  // namespace qs
