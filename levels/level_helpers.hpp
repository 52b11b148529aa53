#pragma once
// Small components placed in level scenes.
#include "engine/world/world.hpp"

namespace qs {

// A marker: a campaign floor with exactly two of them takes their positions as its sides.
class PossiblePlayerStart : public eng::Behaviour {};

}  // namespace qs
