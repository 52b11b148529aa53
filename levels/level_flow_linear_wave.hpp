#pragma once
// The linear wave: steps of this class, the endless wave derived from it included, are the waves
// that the HUD numbers and the score manager count as the factory announces them. Boss waves
// and the other kinds are not of it.
#include "levels/level_flow.hpp"

namespace qs {

class LevelFlowLinearWave : public LevelFlow {};

}  // namespace qs
