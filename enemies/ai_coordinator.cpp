#include "enemies/ai_coordinator.hpp"

#include "engine/types/types.hpp"

namespace qs {

// The list is run-time state, filled by enemies as they spawn; nothing of it is authored.
void AICoordinator::describe(eng::TypeBuilder<AICoordinator>&) {}

}  // namespace qs
