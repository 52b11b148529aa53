/*
 * Registers the store's types under their public names; the enumeration's names and numbers repeat
 * those of IAPCurrencyType and must change with it.
 */
#include "store/register.hpp"

#include "engine/types/types.hpp"
#include "store/iap_item.hpp"
#include "store/iap_purchaser.hpp"

namespace qs {

void register_store_types() {
    eng::register_enum<IAPCurrencyType>("store.IAPCurrencyType", {{"Cash", 0}, {"Gold", 1}, {"Ticket", 2}});
    eng::register_type<IAPProductIDString>("store.IAPProductIDString");
    eng::register_type<IAPItem>("store.IAPItem");
    eng::register_type<IAPPurchaser>("store.IAPPurchaser");
}

}  // namespace qs
