#include "messaging/register.hpp"

#include "engine/types/types.hpp"
#include "messaging/igm_manager.hpp"

namespace qs {

void register_messaging_types() { eng::register_type<IGMManager>("messaging.IGMManager"); }

}  // namespace qs
