#pragma once
// What a shop's purchase button offers the price helpers: the currency its next purchase is paid
// in, set from the prices it shows.

namespace qs {

enum class PaymentMethod : int { Gold = 0, Coins = 1, Stars = 2 };

class IFrontendPurchaseButton {
public:
    virtual ~IFrontendPurchaseButton() = default;
    virtual void SetPaymentMethod(PaymentMethod method) = 0;
};

}  // namespace qs
