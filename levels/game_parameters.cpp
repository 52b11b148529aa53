/*
 * Walks the campaign's districts to count or list their towers, leaving the endless district out
 * of both.
 */
#include "levels/game_parameters.hpp"

#include "engine/types/types.hpp"

namespace qs {

int GameParameters::TowerCount() const {
    int count = 0;
    for (const auto& district : Districts)
        if (district) count += int(district->TowerWithinDistrict.size());
    return count;
}

// An empty district is skipped, but tower entries are not tested, so the list is as long as
// TowerCount says. The pointers are borrowed from the assets.
std::vector<const TowerParameters*> GameParameters::AllTowers() const {
    std::vector<const TowerParameters*> towers;
    for (const auto& district : Districts) {
        if (!district) continue;
        for (const auto& tower : district->TowerWithinDistrict) towers.push_back(tower.get());
    }
    return towers;
}

void GameParameters::describe(eng::TypeBuilder<GameParameters>& b) {
    b.field("Districts", &GameParameters::Districts)
        .field("HUDNumbers", &GameParameters::HUDNumbers)
        .field("EndlessDistrict", &GameParameters::EndlessDistrict);
}

}  // namespace qs
