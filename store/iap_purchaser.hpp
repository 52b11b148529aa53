#pragma once
// The store integration, in its least form: the one purchaser of the engine and the event it
// raises when a store purchase request ends. The purchase flow itself comes with the store.
#include <string_view>

#include "engine/core/delegate.hpp"

namespace qs {

class IAPPurchaser {
public:
    // The product id, whether the purchase went through, and the store's extra information.
    // The texts come from the store: listeners must not parse or log them as given.
    using PurchaseRequestCompleteDel = eng::Event<std::string_view, bool, std::string_view>::Handler;
    eng::Event<std::string_view, bool, std::string_view> PurchaseRequestComplete;

    // Never null: one purchaser per engine, made on first use.
    static IAPPurchaser* Instance();
};

}  // namespace qs
