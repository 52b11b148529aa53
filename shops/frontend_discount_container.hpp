#pragma once
// The discounts the profile keeps for the shops during one run (never saved). Least form: the
// lists, and the perk discounts' adding and clearing; the shops grow the other operations.
#include <string>
#include <utility>
#include <vector>

namespace qs {

// Discounts on generic shop items, by the item's analytics id. Several records may carry one id.
class FrontendDiscountContainer {
public:
    struct Discount {
        std::string analyticsId;
        float discount = 0;  // the fraction taken off the price, 0.2 = 20 %
    };
    std::vector<Discount> discounts;
};

// Discounts of the perk shop.
class FrontendPerkDiscountContainer {
public:
    struct Discount {
        std::string perkID;  // empty: every perk
        float discount = 0;  // the fraction taken off the price
    };
    std::vector<Discount> discounts;

    void AddDiscount(std::string perkID, float discount) { discounts.push_back({std::move(perkID), discount}); }
    void ClearDiscounts() { discounts.clear(); }
};

}  // namespace qs
