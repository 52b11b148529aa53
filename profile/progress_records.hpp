#pragma once
// The player's experience and dojo skills.
#include <cstdint>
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

// Sums of saved counts stop at the 32-bit limits rather than wrap (signed overflow is undefined).
inline int SaturatingAdd(int a, int64_t b) {
    const int64_t sum = int64_t(a) + b;
    if (sum > INT32_MAX) return INT32_MAX;
    if (sum < INT32_MIN) return INT32_MIN;
    return int(sum);
}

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

    // Amounts of 0 or less change nothing; each level gained is announced.
    void AddXP(int xp) { AddXPNoLevelCutoff(xp); }
    void AddXPNoLevelCutoff(int addedXP);
    // Gains at most one level: the total stops one point past the next threshold. Nothing at the
    // highest level, which has no next threshold.
    void AddXPWithLevelCutoff(int addedXP);
    // A proportion of the experience already held, floored; below one whole point nothing.
    void ApplyXPPurchaseBonus(float purchaseXPBonus);

    // 1 + the number of leading entries at most the value.
    static int CalculateLevelFromXP(int xpValue, const std::vector<int>& xpTable);
    float CaclulateProportionThroughLevel() const;
    bool WouldLevelUp(int addedXP);
    int GetCurrentLevel();
    float GetPropToNextLevel();
    // Recomputes the cached level and proportion; when the total changed, announces each level
    // gained since the cached one.
    void UpdateCache(bool hasXPChanged);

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
    bool GetHasJustLeveled() const { return hasJustLeveled; }
    void ResetHasJustLeveled() { hasJustLeveled = false; }

private:
    const std::vector<int>& Table() const;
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
    static float GetSkillMultiplier(int skillLevel, int skillPart, SkillType skillType,
                                    const CustomisationMgr* catalogue);

    float GetAttackMultiplier() const { return attackMultiplier; }
    float GetDefenseMultiplier() const { return defenseMultiplier; }

    // The pair of that skill and true; (1, 0) and false for another type.
    bool GetCurrent(int& skillLevel, int& skillPart, SkillType skillType) const;
    // The next part of the level, else the first part of the next level; swrveID is the part's
    // analytics id, or the next level's own id, or "-1" when nothing changed.
    void UpgradeSkill(SkillType skillType, std::string& swrveID);
    void UpgradeSkill(SkillType skillType, std::string& swrveID, const CustomisationMgr* catalogue);
    // The analytics ids of the two current parts; "-1" for one the catalogue does not have.
    void GetCurrentSwrveIDs(std::string& attackSwrveID, std::string& defenseSwrveID) const;
    void GetCurrentSwrveIDs(std::string& attackSwrveID, std::string& defenseSwrveID,
                            const CustomisationMgr* catalogue) const;

    // The hero bar's figures. Display values are 100 and the others 0 without a catalogue.
    int GetAttackDisplayValue() const { return DisplayValue(SkillType::Attack); }
    int GetDefenseDisplayValue() const { return DisplayValue(SkillType::Defense); }
    float GetDisplayAttackMultiplier() const { return DisplayMultiplier(SkillType::Attack); }
    float GetDisplayDefenseMultiplier() const { return DisplayMultiplier(SkillType::Defense); }
    float GetNextAttackMultiplier() const { return NextMultiplier(SkillType::Attack); }
    float GetNextDefenseMultiplier() const { return NextMultiplier(SkillType::Defense); }
    float GetMaxAttackMultiplierForLevel() const { return MaxMultiplier(SkillType::Attack); }
    float GetMaxDefenseMultiplierForLevel() const { return MaxMultiplier(SkillType::Defense); }

private:
    int DisplayValue(SkillType type) const;
    float DisplayMultiplier(SkillType type) const;
    float NextMultiplier(SkillType type) const;
    float MaxMultiplier(SkillType type) const;
    // The display value of the last part of the level below, 0 when it has no item (or no parts).
    static int Base(const CustomisationMgr& catalogue, int level, SkillType type);
    static std::shared_ptr<catalogue::DojoSkillData> Item(const CustomisationMgr& catalogue, int level, SkillType type);
};

}  // namespace qs::profile
