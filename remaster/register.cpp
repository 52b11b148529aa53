#include "remaster/register.hpp"

#include "engine/types/types.hpp"
#include "remaster/add_component_action.hpp"

namespace qs {

void register_remaster_types() { eng::register_type<AddComponent>("remaster.AddComponent"); }

}  // namespace qs
