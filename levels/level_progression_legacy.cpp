// Floor records of saves from before stars were stored get their stars from the map.
#include <algorithm>

#include "catalogue/customisation_map_data.hpp"
#include "levels/level_progression_data.hpp"

namespace qs {

void LevelProgressionData::UpgradeLegacySaveData() {
    Tree& t = tree();
    if (t.IsLevelDataUpgraded || t.floors.empty()) return;
    CustomisationMapData* map = CustomisationMapData::GetPersistentInstance();
    if (!map || !map->mapDistricts) return;
    for (auto& [key, record] : t.floors) {
        const auto& [city, district, tower, floor] = key;
        std::shared_ptr<CustomisationMapData::MapFloor> data = map->GetFloorData(district + 1, tower + 1, floor + 1);
        if (!data || !data->floorData) continue;
        const catalogue::FloorRatingData& r = *data->floorData;
        // A cut-off left at 0 is no legacy figure: counting it would give every floor its stars.
        const int best = record.HighScore;
        auto reaches = [best](int cutoff) { return cutoff > 0 && best >= cutoff; };
        int stars = 0;
        if (reaches(r.legacyGreatScoreCutoff))
            stars = 3;
        else if (reaches(r.legacyAverageScoreCutoff))
            stars = 2;
        else if (reaches(r.legacyBadScoreCutoff))
            stars = 1;
        record.NumStars = std::max(record.NumStars, stars);
    }
    t.IsLevelDataUpgraded = true;
}

}  // namespace qs
