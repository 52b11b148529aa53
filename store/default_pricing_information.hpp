#pragma once
// The default price tiers: 24 country lines of 87 prices each, in the country's own currency.
// The USA line follows the store's rule; the others hold the store's sampled tiers (1, 2, 10,
// 50, 60, 87) exactly and lie in between on the USA line's shape, rounded to the line's unit
// and kept strictly rising. Built once, never changed.
#include <array>
#include <string_view>
#include <vector>

#include "core/rv_country.hpp"
#include "core/rv_decimal.hpp"

namespace qs {

class DefaultPricingInformation {
public:
    static constexpr int TierCount = 87;
    using TierLine = std::array<Decimal, TierCount>;  // index 0 is tier 1

    struct Line {
        RVCountry country;
        std::string_view name;  // "PriceTiersUSA"
        TierLine tiers;
    };

    // The 24 lines in table order.
    static const std::vector<Line>& Lines();
    // The line entered under the country, or null (euro members, Brazil, Korea, Unknown).
    static const TierLine* PriceTierTable(RVCountry country);
};

}  // namespace qs
