/*
 * Derives the player's level from total experience and tracks two dojo skills whose strength comes
 * from the catalogue. Additions of experience go through UpdateCache, which recomputes the level
 * and the proportion and can announce gained levels; setting the total directly only marks the
 * cache stale, and the getters then refresh it without announcing. A skill is held as a level and
 * part pair, and its multiplier is looked up again after a load, clear or upgrade. Skill methods
 * that take no catalogue fetch the current one and fall back to fixed results when there is none.
 */
#include "profile/progress_records.hpp"

#include <algorithm>
#include <cmath>

#include "catalogue/customisation_mgr.hpp"
#include "engine/core/log.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_notifications.hpp"
#include "profile/save_text.hpp"

namespace qs::profile {

namespace {
// The engine is tested first, so without a running one the customisation centre is not asked and
// callers get null, which they treat as having no catalogue.
const CustomisationMgr* current_catalogue() {
    return eng::Engine::current_or_null() ? CustomisationMgr::GetFromCustomisationCentral() : nullptr;
}
}  // namespace

PlayerXPState::PlayerXPState(std::shared_ptr<const std::vector<int>> xpTable) : xpToLevelTable(std::move(xpTable)) {}

// The static empty vector gives the reference something to point at when no table was supplied;
// the level then computes as 1 and the proportion as 1.
const std::vector<int>& PlayerXPState::Table() const {
    static const std::vector<int> none;
    return xpToLevelTable ? *xpToLevelTable : none;
}

// Stops at the first threshold above the value, so the table must be in ascending order. With
// {100, 250, 500}, 99 gives level 1, 100 gives 2 and 250 gives 3; an empty table gives 1.
int PlayerXPState::CalculateLevelFromXP(int xpValue, const std::vector<int>& xpTable) {
    int level = 1;
    for (int threshold : xpTable) {
        if (threshold > xpValue) break;
        ++level;
    }
    return level;
}

// Relies on currentLevel being up to date, which is why UpdateCache sets the level first. With
// thresholds {100, 250} and 150 points the level is 2, so the result is (150 - 100) / (250 - 100),
// about 0.33.
float PlayerXPState::CaclulateProportionThroughLevel() const {
    const std::vector<int>& table = Table();
    // At the highest level there is no next threshold to measure against, so the bar reads as
    // full.
    if (currentLevel - 1 >= int(table.size()) || currentLevel < 1) return 1;
    const int next = table[size_t(currentLevel - 1)];
    // Level 1 has no threshold below it and is measured from 0.
    const int prev = currentLevel >= 2 ? table[size_t(currentLevel - 2)] : 0;
    return float(double(currentXP) - prev) / float(double(next) - prev);
}

void PlayerXPState::UpdateCache(bool hasXPChanged) {
    cacheValid = false;
    // The level cached before the recount is the baseline for announcements, so it has to be read
    // before it is overwritten.
    const int old = currentLevel;
    currentLevel = CalculateLevelFromXP(currentXP, Table());
    if (hasXPChanged) {
        // Runs once per level gained: going from 2 to 4 queues two notifications. A level that
        // stays the same or drops queues none.
        for (int gained = old; gained < currentLevel; ++gained) {
            eng::Log::info("Queue level up");
            eng::Engine* engine = eng::Engine::current_or_null();
            eng::Object* button = engine ? engine->world().find("Button_LevelUp") : nullptr;
            // Without a queue the level-up is not shown, but it still counts as just gained.
            if (button)
                if (FrontendNotificationQueue* queue = FrontendNotificationQueue::GetFromNotificationQueue())
                    queue->AddNotificationTriggeredOnClick(button);
            hasJustLeveled = true;
        }
    }
    levelPropThrough = CaclulateProportionThroughLevel();
    cacheValid = true;
}

void PlayerXPState::AddXPNoLevelCutoff(int addedXP) {
    if (addedXP <= 0) return;
    currentXP = SaturatingAdd(currentXP, addedXP);
    UpdateCache(true);
}

void PlayerXPState::AddXPWithLevelCutoff(int addedXP) {
    if (addedXP <= 0) return;
    // Refreshed without announcing, because the next threshold is chosen from the cached level,
    // which may be stale after SetXPRaw or Clear.
    if (!cacheValid) UpdateCache(false);
    const std::vector<int>& table = Table();
    if (currentLevel < 1 || currentLevel - 1 >= int(table.size())) return;
    const int next = table[size_t(currentLevel - 1)];
    const int64_t sum = int64_t(currentXP) + addedXP;
    // With thresholds {100, 250} and 90 points, adding 5 gives 95, while adding 500 stops at 101.
    // Reaching exactly 100 also gives 101. The 64-bit sum keeps a large addition from overflowing
    // before the comparison.
    currentXP = sum < next ? int(sum) : SaturatingAdd(next, 1);
    UpdateCache(true);
}

void PlayerXPState::ApplyXPPurchaseBonus(float purchaseXPBonus) {
    // The product is capped before it becomes an int; NaN gives no bonus.
    const double product = std::floor(double(currentXP) * double(purchaseXPBonus));
    // Written as a negated comparison so that NaN, for which every ordering test is false, takes
    // the early return along with negative and fractional results. For example, 150 points at 0.25
    // give 37.5, floored to 37, for a new total of 187.
    if (!(product >= 1)) return;
    const int64_t bonus = product >= double(INT32_MAX) ? INT32_MAX : int64_t(product);
    currentXP = SaturatingAdd(currentXP, bonus);
    UpdateCache(true);
}

bool PlayerXPState::WouldLevelUp(int addedXP) {
    if (!cacheValid) UpdateCache(false);
    const std::vector<int>& table = Table();
    if (currentLevel < 1 || currentLevel - 1 >= int(table.size())) return false;
    // Compares the addition with the points still missing, in 64 bits so the subtraction cannot
    // overflow. With 90 points and a threshold of 100, 10 levels up and 9 does not.
    return int64_t(addedXP) >= int64_t(table[size_t(currentLevel - 1)]) - currentXP;
}

int PlayerXPState::GetCurrentLevel() {
    if (!cacheValid) UpdateCache(false);
    return currentLevel;
}

float PlayerXPState::GetPropToNextLevel() {
    if (!cacheValid) UpdateCache(false);
    return levelPropThrough;
}

std::string DojoSkills::GetSaveStr() const {
    std::string out = SaveText::Int(attackLevel);
    out += '^';
    out += SaveText::Int(attackPart);
    out += '^';
    out += SaveText::Int(defenseLevel);
    out += '^';
    out += SaveText::Int(defensePart);
    return out;
}

bool DojoSkills::Load(std::span<const std::string_view> saveData) {
    if (saveData.size() < 4) return false;
    // All four values are parsed into a local array before a member is touched, so a bad fourth
    // item cannot leave the skills half loaded.
    int values[4];
    for (size_t i = 0; i < 4; ++i) {
        std::optional<int32_t> v = SaveText::ReadInt(saveData[i]);
        if (!v) return false;
        values[i] = *v;
    }
    attackLevel = values[0];
    attackPart = values[1];
    defenseLevel = values[2];
    defensePart = values[3];
    UpdateSkillMultipliers();
    return true;
}

void DojoSkills::Clear() {
    attackLevel = 1;
    attackPart = 0;
    defenseLevel = 1;
    defensePart = 0;
    UpdateSkillMultipliers();
}

void DojoSkills::UpdateSkillMultipliers() { UpdateSkillMultipliers(current_catalogue()); }

void DojoSkills::UpdateSkillMultipliers(const CustomisationMgr* catalogue) {
    attackMultiplier = GetSkillMultiplier(attackLevel, attackPart, SkillType::Attack, catalogue);
    defenseMultiplier = GetSkillMultiplier(defenseLevel, defensePart, SkillType::Defense, catalogue);
}

float DojoSkills::GetSkillMultiplier(int skillLevel, int skillPart, SkillType skillType) {
    return GetSkillMultiplier(skillLevel, skillPart, skillType, current_catalogue());
}

// Matches on the part's own skillPart number, not its position in the list, and skips null
// entries.
float DojoSkills::GetSkillMultiplier(int skillLevel, int skillPart, SkillType skillType,
                                     const CustomisationMgr* catalogue) {
    std::shared_ptr<catalogue::DojoSkillData> item;
    if (!catalogue || !catalogue->FindDojoItem(item, skillLevel, skillType) || !item) return 1;
    for (const auto& part : item->proportions)
        if (part && part->skillPart == skillPart) return part->multiplier;
    return 1;
}

bool DojoSkills::GetCurrent(int& skillLevel, int& skillPart, SkillType skillType) const {
    switch (skillType) {
        case SkillType::Attack:
            skillLevel = attackLevel;
            skillPart = attackPart;
            return true;
        case SkillType::Defense:
            skillLevel = defenseLevel;
            skillPart = defensePart;
            return true;
    }
    // Reached only for a value outside the two known skills; the outputs are still set, so callers
    // that ignore the result have usable numbers.
    skillLevel = 1;
    skillPart = 0;
    return false;
}

std::shared_ptr<catalogue::DojoSkillData> DojoSkills::Item(const CustomisationMgr& catalogue, int level,
                                                           SkillType type) {
    std::shared_ptr<catalogue::DojoSkillData> item;
    if (!catalogue.FindDojoItem(item, level, type)) return nullptr;
    return item;
}

void DojoSkills::UpgradeSkill(SkillType skillType, std::string& swrveID) {
    UpgradeSkill(skillType, swrveID, current_catalogue());
}

// Changes a skill only when the catalogue has an entry for the step. With parts 0, 1 and 2 at
// level 1, repeated calls go to part 1, part 2, then level 2 part 0. If the level has no higher
// part and the next level has no item, the skill stays as it is and the id remains "-1".
void DojoSkills::UpgradeSkill(SkillType skillType, std::string& swrveID, const CustomisationMgr* catalogue) {
    swrveID = "-1";
    if (!catalogue) return;
    int* level = nullptr;
    int* part = nullptr;
    switch (skillType) {
        case SkillType::Attack:
            level = &attackLevel;
            part = &attackPart;
            break;
        case SkillType::Defense:
            level = &defenseLevel;
            part = &defensePart;
            break;
    }
    if (!level) return;
    auto current = Item(*catalogue, *level, skillType);
    if (!current) return;
    for (const auto& p : current->proportions) {
        // The sum is widened so that a part at the 32-bit maximum does not overflow.
        if (p && int64_t(p->skillPart) == int64_t(*part) + 1) {
            *part += 1;
            UpdateSkillMultipliers(catalogue);
            swrveID = p->swrveID;
            return;
        }
    }
    if (*level == INT32_MAX) return;
    if (auto next = Item(*catalogue, *level + 1, skillType)) {
        *level += 1;
        *part = 0;
        UpdateSkillMultipliers(catalogue);
        swrveID = next->swrveID;
    }
}

void DojoSkills::GetCurrentSwrveIDs(std::string& attackSwrveID, std::string& defenseSwrveID) const {
    GetCurrentSwrveIDs(attackSwrveID, defenseSwrveID, current_catalogue());
}

void DojoSkills::GetCurrentSwrveIDs(std::string& attackSwrveID, std::string& defenseSwrveID,
                                    const CustomisationMgr* catalogue) const {
    attackSwrveID = "-1";
    defenseSwrveID = "-1";
    if (!catalogue) return;
    auto find = [&](int level, int part, SkillType type, std::string& out) {
        if (auto item = Item(*catalogue, level, type))
            for (const auto& p : item->proportions)
                if (p && p->skillPart == part) {
                    out = p->swrveID;
                    return;
                }
    };
    find(attackLevel, attackPart, SkillType::Attack, attackSwrveID);
    find(defenseLevel, defensePart, SkillType::Defense, defenseSwrveID);
}

int DojoSkills::Base(const CustomisationMgr& catalogue, int level, SkillType type) {
    // One below the smallest integer would overflow, so that level is given no base.
    if (level == INT32_MIN) return 0;
    auto previous = Item(catalogue, level - 1, type);
    if (!previous || previous->proportions.empty() || !previous->proportions.back()) return 0;
    // Takes the last entry by position, so the order of the catalogue's list decides which value
    // counts as the end of the level.
    return previous->proportions.back()->displayValue;
}

int DojoSkills::DisplayValue(SkillType type) const {
    const CustomisationMgr* catalogue = current_catalogue();
    if (!catalogue) return 100;
    int level = 1, part = 0;
    GetCurrent(level, part, type);
    if (auto item = Item(*catalogue, level, type))
        for (const auto& p : item->proportions)
            if (p && p->skillPart == part) return p->displayValue;
    return 100;
}

float DojoSkills::DisplayMultiplier(SkillType type) const {
    const CustomisationMgr* catalogue = current_catalogue();
    if (!catalogue) return 0;
    int level = 1, part = 0;
    GetCurrent(level, part, type);
    // The figure is the gain within the level: a display value of 130 over a base of 120 shows 10.
    // The subtraction is done in 64 bits before conversion.
    return float(int64_t(DisplayValue(type)) - Base(*catalogue, level, type));
}

float DojoSkills::NextMultiplier(SkillType type) const {
    const CustomisationMgr* catalogue = current_catalogue();
    if (!catalogue) return 0;
    int level = 1, part = 0;
    GetCurrent(level, part, type);
    const float base = float(Base(*catalogue, level, type));
    auto item = Item(*catalogue, level, type);
    if (!item) return -base;
    const auto& list = item->proportions;
    // Treats the part as an index into the list, unlike DisplayValue, which searches by skillPart.
    // Out-of-range indexes and null entries both give null.
    auto at = [&](int64_t index) -> const catalogue::DojoSkillProp* {
        return index >= 0 && index < int64_t(list.size()) ? list[size_t(index)].get() : nullptr;
    };
    // Level 1 reads the entry at the current part's index, other levels the one after it. At level
    // 2 part 0, with a base of 100 and entries 110 and 120, the result is 20. When no entry is
    // found the result is the negated base.
    if (level == 1)
        if (const auto* p = at(part)) return float(p->displayValue) - base;
    if (const auto* p = at(int64_t(part) + 1)) return float(p->displayValue) - base;
    return -base;
}

float DojoSkills::MaxMultiplier(SkillType type) const {
    const CustomisationMgr* catalogue = current_catalogue();
    if (!catalogue) return 0;
    int level = 1, part = 0;
    GetCurrent(level, part, type);
    const float base = float(Base(*catalogue, level, type));
    auto item = Item(*catalogue, level, type);
    if (!item || item->proportions.empty() || !item->proportions.back()) return -base;
    return float(item->proportions.back()->displayValue) - base;
}

}  // namespace qs::profile
