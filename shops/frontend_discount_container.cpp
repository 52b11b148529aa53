/*
 * Answers perk discount queries through one shared linear search, so both public methods agree on
 * the record that applies.
 */
#include "shops/frontend_discount_container.hpp"

#include <algorithm>
#include <cmath>

#include "catalogue/records.hpp"

namespace qs {

const FrontendPerkDiscountContainer::Discount* FrontendPerkDiscountContainer::FindPerkDiscount(
    const catalogue::ConsumableType* type) const {
    // An empty perkID matches even a null type and hides the records after it.
    for (const Discount& d : discounts)
        if (d.perkID.empty() || (type && d.perkID == type->uniqueTag)) return &d;
    return nullptr;
}

bool FrontendPerkDiscountContainer::HasDiscount(const catalogue::ConsumableType* type) const {
    return FindPerkDiscount(type) != nullptr;
}

float FrontendPerkDiscountContainer::GetDiscountModifier(const catalogue::ConsumableType* type) const {
    const Discount* d = FindPerkDiscount(type);
    // NaN must be caught here, because std::clamp would return it unchanged.
    if (!d || !std::isfinite(d->discount)) return 0;
    return std::clamp(d->discount, 0.0f, 1.0f);
}

}  // namespace qs
