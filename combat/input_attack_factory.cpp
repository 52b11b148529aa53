/*
 * Turns the text of a combo definition into InputAttack steps. Init must run first, because it
 * builds the table from reference to tags that CreateAttack searches through GetAttackTags; before
 * that, each reference counts as unknown and its step is dropped. The on-screen instruction of a
 * step comes from the separate InputInstruction asset, and a step without one is still kept.
 */
#include "combat/input_attack_factory.hpp"

#include <fmt/format.h>

#include "engine/core/log.hpp"
#include "engine/core/text.hpp"
#include "engine/types/types.hpp"

namespace qs {

const InputInstruction::Instruction* InputInstruction::GetInstruction(std::string_view reference) const {
    for (const Instruction& i : allInstructions)
        if (i.reference == reference) return &i;
    return nullptr;
}

void InputAttackFactory::Init() {
    referenceToTagsDict.clear();
    for (const TagList& list : allTags) {
        // Creates the entry even when the list holds no usable tag, so such a reference is known
        // and its step is kept with an empty tag list.
        Tags& joined = referenceToTagsDict[list.Reference];
        for (const auto& tag : list.tags) {
            if (!tag) continue;
            joined.push_back(tag);
            // try_emplace leaves an existing entry alone: a tag listed under "jab" and later under
            // "back kick" stays mapped to "jab".
            tagToReferenceDict.try_emplace(tag.get(), list.Reference);
        }
    }
}

const InputAttackFactory::Tags* InputAttackFactory::GetAttackTags(std::string_view reference) const {
    auto it = referenceToTagsDict.find(reference);
    return it == referenceToTagsDict.end() ? nullptr : &it->second;
}

// The match is exact and case-sensitive, and blanks are not trimmed as they are for references:
// "left" or "Left " gives Unknown.
Facing InputAttackFactory::MatchFacing(std::string_view facing) {
    if (facing == "Right") return Facing::Right;
    if (facing == "Left") return Facing::Left;
    return Facing::Unknown;
}

std::vector<InputAttack> InputAttackFactory::CreateAttack(const std::vector<std::string>& tags,
                                                          const std::vector<std::string>& facings) const {
    std::vector<InputAttack> out;
    // The index i pairs a tag with its facing, and dropped steps do not shift that pairing. With
    // tags "jab", "", "back kick" and facings Right, Left, Left, the result has two steps, and
    // "back kick" takes its facing from index 2 although it lands at index 1.
    for (size_t i = 0; i < tags.size(); ++i) {
        if (tags[i].empty()) {
            eng::Log::warning(fmt::format("Combo step {}: no reference; the step is dropped", i));
            continue;
        }
        const std::string_view reference = eng::trim_blanks(tags[i]);
        const Tags* list = GetAttackTags(reference);
        if (!list) {
            eng::Log::warning(
                fmt::format("Combo step {}: unknown reference \"{}\"; the step is dropped", i, reference));
            continue;
        }
        // A facing list shorter than the tags leaves the last steps without a facing.
        const Facing facing = i < facings.size() ? MatchFacing(facings[i]) : Facing::Unknown;
        if (facing == Facing::Unknown) {
            eng::Log::warning(
                fmt::format("Combo step {} (\"{}\"): facing \"{}\" is neither Right nor Left; the step is dropped", i,
                            reference, i < facings.size() ? facings[i] : std::string()));
            continue;
        }
        InputAttack step;
        step.name = std::string(reference);
        step.tag = *list;
        step.facing = facing;
        // Points into the asset's allInstructions vector, so the asset must outlive the step and
        // the vector must not be resized meanwhile.
        step.instruction = instructionFactory ? instructionFactory->GetInstruction(reference) : nullptr;
        out.push_back(std::move(step));
    }
    return out;
}

void InputInstruction::InstructionStep::describe(eng::TypeBuilder<InstructionStep>& b) {
    b.field("inputType", &InstructionStep::inputType).field("direction", &InstructionStep::direction);
}

void InputInstruction::Instruction::describe(eng::TypeBuilder<Instruction>& b) {
    b.field("reference", &Instruction::reference)
        .field("steps", &Instruction::steps)
        .field("modifierRequired", &Instruction::modifierRequired)
        .field("result", &Instruction::result);
}

void InputInstruction::describe(eng::TypeBuilder<InputInstruction>& b) {
    b.field("allInstructions", &InputInstruction::allInstructions);
}

void InputAttackFactory::TagList::describe(eng::TypeBuilder<TagList>& b) {
    b.field("Reference", &TagList::Reference).field("tags", &TagList::tags);
}

void InputAttackFactory::describe(eng::TypeBuilder<InputAttackFactory>& b) {
    b.field("allTags", &InputAttackFactory::allTags)
        .field("instructionFactory", &InputAttackFactory::instructionFactory);
}

}  // namespace qs
