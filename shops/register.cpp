#include "shops/register.hpp"

#include "engine/types/types.hpp"
#include "shops/frontend_dojo_mediator.hpp"
#include "shops/value_pack_buyer.hpp"

namespace qs {

void register_shops_types() {
    eng::register_type<ValuePackBuyer>("shops.ValuePackBuyer");
    eng::register_type<FrontendDojoMediator>("shops.FrontendDojoMediator");
}

}  // namespace qs
