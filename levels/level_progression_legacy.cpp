// Saves from before stars were stored: their floors get the stars the star rule gives them, once.
#include "catalogue/customisation_map_data.hpp"
#include "levels/level_progression_data.hpp"
#include "profile/player_save_data.hpp"

namespace qs {

namespace {

// The band the legacy cut-offs give a score. The merge takes no stars from its caller, so it
// only travels with the record.
int LegacyStarBand(const catalogue::FloorRatingData* rating, int score) {
    if (!rating) return 0;
    if (score >= rating->legacyGreatScoreCutoff) return 3;
    if (score >= rating->legacyAverageScoreCutoff) return 2;
    if (score >= rating->legacyBadScoreCutoff) return 1;
    return 0;
}

}  // namespace

void LevelProgressionData::UpgradeLegacySaveData() {
    // The map may start before the level manager has read the progress; upgrading an unread
    // tree would save it over the stored one.
    if (!IsLoaded()) SaveData::LoadLevelProgression();
    State& s = state();
    if (s.IsLevelDataUpgraded) return;
    const CustomisationMapData* map = CustomisationMapData::GetPersistentInstance();
    if (!map || !map->mapDistricts) return;
    for (City& city : s.world.children) {
        for (District& district : city.children) {
            for (Tower& tower : district.children) {
                for (int f = 0; f < tower.GetChildCount(); ++f) {
                    Floor& floor = tower.children[size_t(f)];
                    if (!floor.isLegacy) continue;
                    auto entry = map->GetFloorData(district.Index() + 1, tower.Index() + 1, floor.Index() + 1);
                    if (entry) {
                        FloorCompletionData record = floor.FloorData;
                        record.NumStars = LegacyStarBand(entry->floorData.get(), record.HighScore);
                        SetFloorCompletionData(city.Index(), district.Index(), tower.Index(), floor.Index(), record);
                    }
                    floor.isLegacy = false;
                }
            }
        }
    }
    s.IsLevelDataUpgraded = true;
    SaveLevelDataUpgrade();
    SaveData::SaveLevelProgression();
}

}  // namespace qs
