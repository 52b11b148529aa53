// The floor's side points and sections, and the level policy.
#include <cmath>

#include "levels/campaign_assets.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_policy_endless.hpp"
#include "levels/level_policy_index_based.hpp"

namespace qs {

// Does nothing until AssignLevelPolicy has picked a policy and the level data is present, since
// the policy does the actual work.
void LevelManager::SetupLevelSides() {
    if (!currentLevelDataContainer_ || !currentLevelDataContainer_->levelData || !currentPolicy) return;
    currentPolicy->SetupLevelSides(*historicalLevelDataContainer_, *currentLevelDataContainer_);
}

// The sides must be stored before the sections restart, because SetNextSection(true) takes the
// first section's left edge from them.
void LevelManager::SetLevelSides(float leftmostX, float rightmostX) {
    if (LevelData* data = GetLevelData()) {
        data->LevelSides[0] = {leftmostX, 0, 0};
        data->LevelSides[1] = {rightmostX, 0, 0};
    }
    SetNextSection(true);
}

// Restarts at the first section or steps to the next one. With a level length of 30 and 3
// sections, each is 10 long: a reset at x = 0 gives 0 to 10, and the next calls give 10 to 20 and
// 20 to 30.
void LevelManager::SetNextSection(bool reset) {
    // Raised before the sides move, so listeners still see the section that has ended. A reset
    // raises it as well.
    OnSectionEnded.raise();
    qs::CurrentLevelDataContainer* current = currentLevelDataContainer_.get();
    if (!current || !current->currentTowerParams || !current->levelData) return;
    LevelData& data = *current->levelData;
    const float length =
        data.GetLevelLengthX() / float(current->currentTowerParams->GetFloorSectionsCount(current->currentFloorIdx));
    if (reset) {
        current->currentSectionIdx = 0;
        data.CurrentSectionSides[0] = data.LevelSides[0];
    } else {
        ++current->currentSectionIdx;
        // The old right edge becomes the new left edge, so this must happen before the right edge
        // is recalculated.
        data.CurrentSectionSides[0] = data.CurrentSectionSides[1];
    }
    data.CurrentSectionSides[1] = data.CurrentSectionSides[0] + eng::Vec3{length, 0, 0};
}

eng::Vec3 LevelManager::GetSectionMiddle() const {
    const LevelData* data = GetLevelData();
    if (!data) return {};
    return (data->CurrentSectionSides[0] + data->CurrentSectionSides[1]) * 0.5f;
}

// Returns a share from 0 to 1, not a number up to 100. Between x = 0 and x = 10, a position at 4
// gives 0.4.
float LevelManager::LevelSidePercentage(eng::Vec3 position) const {
    const LevelData* data = GetLevelData();
    if (!data || data->LevelSides.size() != 2) return 0;
    const eng::Vec3 left = data->LevelSides[0], right = data->LevelSides[1];
    const float span = (right - left).length();
    // Coinciding sides leave no strip to measure along.
    if (span <= 0) return 0;
    float along = (position - left).length();
    // A length has no sign, so the dot product tells the side. At x = -2 it is 2 times -10, below
    // zero, so the distance becomes -2 and the share is clamped to 0.
    if (eng::dot(left - position, left - right) <= 0) along = -along;
    const float share = along / span;
    return share < 0 ? 0 : share > 1 ? 1 : share;
}

// Policy and level type are set together so that they agree. Any type other than Endless is stored
// as Normal, and the previous policy is destroyed.
void LevelManager::AssignLevelPolicy(LevelType type) {
    if (type == LevelType::Endless) {
        currentPolicy = std::make_unique<LevelPolicy_Endless>();
        m_CurrentLevelType = LevelType::Endless;
    } else {
        currentPolicy = std::make_unique<LevelPolicy_IndexBased>();
        m_CurrentLevelType = LevelType::Normal;
    }
}

bool LevelManager::IsLoadLevelByIndexPossible(std::string_view towerName, int floorIdx) {
    return currentPolicy && currentPolicy->IsLoadLevelByIndexPossible(towerName, floorIdx);
}

}  // namespace qs
