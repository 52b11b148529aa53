#pragma once
// The designer assets that describe combo steps: InputAttackFactory maps step references
// ("jab", "back kick") to the attack tags that satisfy them, and InputInstruction says how each
// reference is performed (taps and swipes), for the on-screen combo guide.
//
// Both are shared data; the factory's two lookup tables are built in memory by Init.
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "combat/attack_tag.hpp"
#include "combat/facing.hpp"
#include "combat/swipe_type.hpp"
#include "engine/content/asset.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class InputInstruction : public eng::Asset {
public:
    enum class InputType : int { Tap = 0, Swipe = 1 };
    enum class PlayerHeight : int { Low = 0, Normal = 1, High = 2, Unset = 3 };

    struct InstructionStep {
        InputType inputType = InputType::Tap;
        SwipeType direction = SwipeType::Right;
        static void describe(eng::TypeBuilder<InstructionStep>& b);
    };
    struct Instruction {
        std::string reference;
        std::vector<InstructionStep> steps;
        PlayerHeight modifierRequired = PlayerHeight::Unset;  // the height the player must be at before
        PlayerHeight result = PlayerHeight::Unset;            // the height after
        static void describe(eng::TypeBuilder<Instruction>& b);
    };

    std::vector<Instruction> allInstructions;

    // The first instruction with that reference, or null.
    const Instruction* GetInstruction(std::string_view reference) const;

    static void describe(eng::TypeBuilder<InputInstruction>& b);
};

// One step of a combo.
struct InputAttack {
    std::string name;                                            // the step's reference
    std::vector<eng::AssetRef<AttackTag>> tag;                   // any of these satisfies the step
    Facing facing = Facing::Right;                               // Right: as the combo started; Left: turned round
    const InputInstruction::Instruction* instruction = nullptr;  // none when the reference has none
};

class InputAttackFactory : public eng::Asset {
public:
    using Tags = std::vector<eng::AssetRef<AttackTag>>;
    struct TagList {
        std::string Reference;
        Tags tags;
        static void describe(eng::TypeBuilder<TagList>& b);
    };

    std::vector<TagList> allTags;
    eng::AssetRef<InputInstruction> instructionFactory;

    // Built by Init.
    std::map<std::string, Tags, std::less<>> referenceToTagsDict;
    std::unordered_map<const AttackTag*, std::string> tagToReferenceDict;
    const std::unordered_map<const AttackTag*, std::string>& TagToReferenceDict() const { return tagToReferenceDict; }

    // Rebuilds the reference lists (lists of equal references are joined). A tag keeps the
    // first reference it was ever mapped to: the tag table is not cleared, so a second Init
    // keeps earlier mappings.
    void Init();

    // The steps of a combo definition. An empty or unknown reference, or a facing that is
    // neither "Right" nor "Left" (a missing one included), drops its step with a warning.
    std::vector<InputAttack> CreateAttack(const std::vector<std::string>& tags,
                                          const std::vector<std::string>& facings) const;
    // The tags of a reference, or null.
    const Tags* GetAttackTags(std::string_view reference) const;
    static Facing MatchFacing(std::string_view facing);

    static void describe(eng::TypeBuilder<InputAttackFactory>& b);
};

}  // namespace qs
