/*
 * Registers FrontendDojoMediator with the engine's type system under the name
 * "shops.FrontendDojoMediator".
 */
#include "profile/save_format_register.hpp"

#include "engine/types/types.hpp"
#include "shops/frontend_dojo_mediator.hpp"

namespace qs {

void register_save_format_types() { eng::register_type<FrontendDojoMediator>("shops.FrontendDojoMediator"); }

}  // namespace qs
