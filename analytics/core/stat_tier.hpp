#pragma once
// How much an event matters to a provider: a provider may skip the tier-one events.
#include <cstdint>

namespace qs {

enum class StatTier : int32_t { TierTwo = 0, TierOne = 1 };

}  // namespace qs
