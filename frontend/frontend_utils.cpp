#include "frontend/frontend_utils.hpp"

#include <limits>

namespace qs {

namespace {

int ScoreStarsOf(const catalogue::FloorRatingData& rating, int score) {
    if (score >= rating.greatScoreCutoff) return 3;
    if (score >= rating.mediumScoreCutoff) return 2;
    if (score >= rating.lowScoreCutoff) return 1;
    return 0;
}

std::shared_ptr<CustomisationMapData::MapFloor> StarsMapFloor(int districtIndex, int towerIndex, int floorIndex) {
    const CustomisationMapData* map = CustomisationMapData::GetPersistentInstance();
    return map ? map->GetFloorData(districtIndex + 1, towerIndex + 1, floorIndex + 1) : nullptr;
}

}  // namespace

int FrontendUtils::CalculateStarCount(const CustomisationMapData::MapFloor* floor, int score, int64_t timeTakenMs,
                                      bool perfectRun) {
    if (!floor || !floor->floorData || score == 0 || timeTakenMs == std::numeric_limits<int64_t>::max()) return 0;
    const catalogue::FloorRatingData& rating = *floor->floorData;
    int stars = ScoreStarsOf(rating, score);
    if (rating.greatTimeCutoff >= float(timeTakenMs / 1000)) ++stars;
    if (perfectRun) ++stars;
    return stars;
}

int FrontendUtils::CalculateStarCount(int districtIndex, int towerIndex, int floorIndex, int score, int64_t timeTakenMs,
                                      bool perfectRun) {
    if (score == 0 || timeTakenMs == std::numeric_limits<int64_t>::max()) return 0;
    return CalculateStarCount(StarsMapFloor(districtIndex, towerIndex, floorIndex).get(), score, timeTakenMs,
                              perfectRun);
}

int FrontendUtils::CalculateScoreStarCount(int districtIndex, int towerIndex, int floorIndex, int score) {
    if (score == 0) return 0;
    auto floor = StarsMapFloor(districtIndex, towerIndex, floorIndex);
    return floor && floor->floorData ? ScoreStarsOf(*floor->floorData, score) : 0;
}

}  // namespace qs
