/*
 * Makes the reel's numbers known to the engine's type description by name.
 */
#include "frontend/slot_reel_distribution.hpp"

#include "engine/types/types.hpp"

namespace qs {

void SlotReelDistribution::describe(eng::TypeBuilder<SlotReelDistribution>& b) {
    b.field("numbers", &SlotReelDistribution::numbers);
}

}  // namespace qs
