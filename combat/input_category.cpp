/*
 * Sorts attacks into designer-defined categories by their tags. A combo step is compared through
 * its own tag list, an executed attack through its AttackParameters, and one shared tag is enough
 * in both cases. The kick direction for analytics uses separate lists but the same tag test.
 */
#include "combat/input_category.hpp"

#include "combat/attack_parameters.hpp"
#include "combat/combat_attack.hpp"
#include "combat/input_attack_factory.hpp"
#include "engine/types/types.hpp"

namespace qs {

namespace {
bool AnyTagOf(const InputCategory::Tags& tags, const CombatAttack& attack) {
    const AttackParameters* p = attack.AttackParameters;
    // An attack without parameters has no tags to compare, so it belongs to no category.
    if (!p) return false;
    for (const auto& tag : tags)
        if (tag && p->HasTag(tag.get())) return true;
    return false;
}
}  // namespace

// The first list of a category wins; tags in a later list of the same category are not consulted.
const InputCategory::Tags* InputCategory::GetTagCategory(TagCategory category) const {
    for (const TagList& list : tagCategories)
        if (list.category == category) return &list.tags;
    return nullptr;
}

bool InputCategory::IsInputAttackCategory(TagCategory category, const InputAttack& step) const {
    const Tags* tags = GetTagCategory(category);
    if (!tags) return false;
    for (const auto& tag : *tags)
        for (const auto& t : step.tag)
            if (tag && t == tag) return true;
    return false;
}

bool InputCategory::IsTagCategory(TagCategory category, const CombatAttack& attack) const {
    const Tags* tags = GetTagCategory(category);
    return tags && AnyTagOf(*tags, attack);
}

AnalyticsAttributes::NumKicksExecuted::KickDirection InputCategory::GetKickDirection(const CombatAttack& attack) const {
    // List order decides: an attack with tags in both the first and second lists gets the first
    // one's direction, and one in neither gets All.
    for (const AnalyticsTagList& list : analyticsTagCategories)
        if (AnyTagOf(list.tags, attack)) return list.kickDirection;
    return AnalyticsAttributes::NumKicksExecuted::KickDirection::All;
}

void InputCategory::TagList::describe(eng::TypeBuilder<TagList>& b) {
    b.field("category", &TagList::category).field("tags", &TagList::tags);
}

void InputCategory::AnalyticsTagList::describe(eng::TypeBuilder<AnalyticsTagList>& b) {
    b.field("kickDirection", &AnalyticsTagList::kickDirection).field("tags", &AnalyticsTagList::tags);
}

void InputCategory::describe(eng::TypeBuilder<InputCategory>& b) {
    b.field("tagCategories", &InputCategory::tagCategories)
        .field("analyticsTagCategories", &InputCategory::analyticsTagCategories);
}

}  // namespace qs
