#pragma once
// Helpers the front-end screens share. Today: the stars of a floor run, from its score, time
// and whether the player was ever hit.
#include <cstdint>

#include "catalogue/customisation_map_data.hpp"

namespace qs {

class FrontendUtils {
public:
    // Indices from 0. Score stars (3 great, 2 medium, 1 low cut-off), a time star when the
    // whole seconds taken are within the great time, a perfect star: 0 to 5. 0 for score 0, for
    // a floor never completed (the largest time), or without the map's floor.
    static int CalculateStarCount(int districtIndex, int towerIndex, int floorIndex, int score, int64_t timeTakenMs,
                                  bool perfectRun);
    static int CalculateStarCount(const CustomisationMapData::MapFloor* floor, int score, int64_t timeTakenMs,
                                  bool perfectRun);
    // The score stars alone.
    static int CalculateScoreStarCount(int districtIndex, int towerIndex, int floorIndex, int score);
};

}  // namespace qs
