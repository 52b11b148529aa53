#pragma once
// The UTC moment the profile's timed perks are measured against: the engine's wall clock, read
// once per frame so that every check within a frame agrees.
#include "engine/time/wall_clock.hpp"

namespace qs {

// The current frame's UTC time; the system clock's when no engine runs on this thread.
eng::DateTime UtcNow();

}  // namespace qs
