#pragma once
// The symbols of one slot-machine reel, as designers weight them.
#include <vector>

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

struct SlotReelDistribution {
    std::vector<int> numbers;

    static void describe(eng::TypeBuilder<SlotReelDistribution>& b);
};

}  // namespace qs
