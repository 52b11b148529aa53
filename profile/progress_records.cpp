#include "profile/progress_records.hpp"

#include "catalogue/customisation_mgr.hpp"
#include "engine/world/engine.hpp"
#include "profile/save_text.hpp"

namespace qs::profile {

namespace {
const CustomisationMgr* current_catalogue() {
    return eng::Engine::current_or_null() ? CustomisationMgr::GetFromCustomisationCentral() : nullptr;
}
}  // namespace

PlayerXPState::PlayerXPState(std::shared_ptr<const std::vector<int>> xpTable) : xpToLevelTable(std::move(xpTable)) {}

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

float DojoSkills::GetSkillMultiplier(int skillLevel, int skillPart, SkillType skillType,
                                     const CustomisationMgr* catalogue) {
    std::shared_ptr<catalogue::DojoSkillData> item;
    if (!catalogue || !catalogue->FindDojoItem(item, skillLevel, skillType) || !item) return 1;
    for (const auto& part : item->proportions)
        if (part && part->skillPart == skillPart) return part->multiplier;
    return 1;
}

}  // namespace qs::profile
