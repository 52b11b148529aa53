#pragma once
// The discounts the profile keeps for the shops during one run (never saved).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qs {

namespace catalogue {
struct ConsumableType;
}

// Discounts on generic shop items, by the item's analytics id. Several records may carry one id.
class FrontendDiscountContainer {
public:
    struct Discount {
        std::string analyticsId;
        float discount = 0;  // the fraction taken off the price, 0.2 = 20 %
    };
    std::vector<Discount> discounts;

    // Appended even when the id already has a record: the first one added keeps answering.
    void AddDiscount(std::string analyticsId, float discount) {
        discounts.push_back({std::move(analyticsId), discount});
    }
    void ClearDiscounts() { discounts.clear(); }
    // Ids are compared exactly, letter case included.
    bool HasDiscount(std::string_view analyticsId) const {
        for (const Discount& d : discounts)
            if (d.analyticsId == analyticsId) return true;
        return false;
    }
    // The first record's fraction; 0 without one.
    float GetDiscountModifier(std::string_view analyticsId) const {
        for (const Discount& d : discounts)
            if (d.analyticsId == analyticsId) return d.discount;
        return 0;
    }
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
    bool HasDiscounts() const { return !discounts.empty(); }
    // Some record names every perk or the consumable's unique tag; false for none.
    bool HasDiscount(const catalogue::ConsumableType* type) const;
    // The first matching record's fraction, in list order; 0 when none matches. Fractions come
    // from outside (the vending perk, messages): NaN or infinite reads as 0, any other is clamped
    // to [0, 1].
    float GetDiscountModifier(const catalogue::ConsumableType* type) const;

private:
    const Discount* FindPerkDiscount(const catalogue::ConsumableType* type) const;
};

}  // namespace qs
