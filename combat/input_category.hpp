#pragma once
// Groups attack tags into the categories the game tells apart (punch, kick, weapon...) and maps
// kick tags to the analytics kick directions. The attack component loads the one asset named
// "InputCategory" from the resources.
#include <vector>

#include "analytics/attributes/num_kicks_executed.hpp"
#include "combat/attack_tag.hpp"
#include "engine/content/asset.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class CombatAttack;
struct InputAttack;

class InputCategory : public eng::Asset {
public:
    enum class TagCategory : int { Punch = 0, Kick = 1, Weapon = 2, Aerial = 3, Floor = 4, Normal = 5, Ranged = 6 };
    using Tags = std::vector<eng::AssetRef<AttackTag>>;

    struct TagList {
        TagCategory category = TagCategory::Punch;
        Tags tags;
        static void describe(eng::TypeBuilder<TagList>& b);
    };
    struct AnalyticsTagList {
        AnalyticsAttributes::NumKicksExecuted::KickDirection kickDirection =
            AnalyticsAttributes::NumKicksExecuted::KickDirection::NormalE;
        Tags tags;
        static void describe(eng::TypeBuilder<AnalyticsTagList>& b);
    };

    std::vector<TagList> tagCategories;
    std::vector<AnalyticsTagList> analyticsTagCategories;

    // The tags of the first list of that category, or null.
    const Tags* GetTagCategory(TagCategory category) const;
    // Some tag of the category's list is among the combo step's tags (by identity).
    bool IsInputAttackCategory(TagCategory category, const InputAttack& step) const;
    // Some tag of the category's list is among the attack's tags (by identity); false for an
    // attack without parameters.
    bool IsTagCategory(TagCategory category, const CombatAttack& attack) const;
    // The direction of the first analytics list holding any of the attack's tags, else All.
    AnalyticsAttributes::NumKicksExecuted::KickDirection GetKickDirection(const CombatAttack& attack) const;

    static void describe(eng::TypeBuilder<InputCategory>& b);
};

}  // namespace qs
