#include "store/iap_purchaser.hpp"

#include "engine/world/engine.hpp"

namespace qs {

IAPPurchaser* IAPPurchaser::Instance() { return &eng::engine_local<IAPPurchaser>(); }

}  // namespace qs
