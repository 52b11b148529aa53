#pragma once
// The symbols of one slot-machine reel, as designers weight them.
#include <vector>

#include "engine/types/types.hpp"

namespace qs {

struct SlotReelDistribution {
    std::vector<int> numbers;

    static void describe(eng::TypeBuilder<SlotReelDistribution>& b) { b.field("numbers", &SlotReelDistribution::numbers); }
};

}  // namespace qs
