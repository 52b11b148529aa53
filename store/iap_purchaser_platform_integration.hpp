#pragma once
// One store behind the purchaser: it takes one purchase at a time and reports its end.
#include <string_view>

#include "engine/core/delegate.hpp"

namespace qs {

class IAPItem;

class IAPPurchaserPlatformIntegration {
public:
    // The product id, whether the purchase went through, and the store's extra information.
    using CompleteEvent = eng::Event<std::string_view, bool, std::string_view>;

    virtual ~IAPPurchaserPlatformIntegration() = default;

    CompleteEvent PurchaseRequestComplete;

    // Whether the integration took the request; its end comes through PurchaseRequestComplete.
    virtual bool StartPurchaseRequest(IAPItem& item) = 0;
    virtual bool RequestProductListAndUpdateIaps() = 0;
    // Once a frame, from the purchaser.
    virtual void Update() = 0;
    // Unhooks from the store and releases it.
    virtual void Dispose() = 0;
};

}  // namespace qs
