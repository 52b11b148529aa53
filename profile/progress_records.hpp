#pragma once
// The player's experience and dojo skills.
#include <memory>
#include <vector>

namespace qs::profile {

class PlayerXPState {
public:
    // The table is the catalogue's own (shared, not copied): entry i is the experience needed
    // to reach level i + 2.
    explicit PlayerXPState(std::shared_ptr<const std::vector<int>> xpTable);

    int currentXP = 0;
    std::shared_ptr<const std::vector<int>> xpToLevelTable;
    int currentLevel = 1;
    float levelPropThrough = 0;
    bool cacheValid = false;
    bool hasJustLeveled = false;

    // Sets the total without reporting a level gained.
    void SetXPRaw(int xp) {
        currentXP = xp;
        cacheValid = false;
    }
    int GetXPRaw() const { return currentXP; }
};

class DojoSkills {
public:
    int attackLevel = 1;
    int attackPart = 0;
    float attackMultiplier = 1;
    int defenseLevel = 1;
    int defensePart = 0;
    float defenseMultiplier = 1;
};

}  // namespace qs::profile
