#pragma once
// The player's experience and dojo skills.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/records.hpp"

namespace qs {
class CustomisationMgr;
}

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
    void Clear() {
        currentXP = 0;
        cacheValid = false;
    }
};

class DojoSkills {
public:
    using SkillType = catalogue::DojoSkillData::SkillType;

    int attackLevel = 1;
    int attackPart = 0;
    float attackMultiplier = 1;
    int defenseLevel = 1;
    int defensePart = 0;
    float defenseMultiplier = 1;

    // attack level "^" attack part "^" defence level "^" defence part (3^2^1^0).
    std::string GetSaveStr() const;
    // The four integers of the save text split at "^". False (nothing changes) when fewer than
    // four items are given or one is not an integer; extra items are ignored.
    bool Load(std::span<const std::string_view> saveData);
    // Levels 1, parts 0, multipliers from the catalogue.
    void Clear();
    void UpdateSkillMultipliers();
    void UpdateSkillMultipliers(const CustomisationMgr* catalogue);
    // The multiplier of the catalogue's part at that level and part; 1 without a catalogue,
    // item or part.
    static float GetSkillMultiplier(int skillLevel, int skillPart, SkillType skillType);
    static float GetSkillMultiplier(int skillLevel, int skillPart, SkillType skillType, const CustomisationMgr* catalogue);

    float GetAttackMultiplier() const { return attackMultiplier; }
    float GetDefenseMultiplier() const { return defenseMultiplier; }
};

}  // namespace qs::profile
