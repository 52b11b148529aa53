#pragma once
// What in-game messaging asks of any of the four shops: gifts, discounts and prompts by an item
// reference whose format each shop defines.
#include <string_view>

namespace qs {

class IFrontendShopMediator {
public:
    virtual ~IFrontendShopMediator() = default;

    virtual void GiftItem(std::string_view itemReference) = 0;
    // Fractions of the price taken off; gold first.
    virtual void ApplyDiscount(std::string_view itemReference, float goldDiscount, float coinDiscount) = 0;
    virtual bool IsDiscountValid(std::string_view itemReference) = 0;
    virtual void PromptItem(std::string_view itemReference) = 0;
    virtual bool DoesSuppressIGM() = 0;
    virtual void UnsuppressIGM() = 0;
};

}  // namespace qs
