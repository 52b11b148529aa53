/*
 * Registers the enums and types of combo recognition and of the combo guide's widgets with the
 * engine, each under a name starting with "combat.".
 */
#include "combat/combo_register.hpp"

#include "combat/combo_renderer.hpp"
#include "combat/input_attack_factory.hpp"
#include "combat/input_recognition_manager.hpp"
#include "engine/types/types.hpp"

namespace qs {

void register_combo_types() {
    // The numbers have to stay in step with the enum's own values, because InstructionRenderer
    // uses the input type's value as an index into possibleSprites.
    eng::register_enum<InputInstruction::InputType>("combat.InputType", {{"Tap", 0}, {"Swipe", 1}});
    eng::register_enum<InputInstruction::PlayerHeight>("combat.PlayerHeight",
                                                       {{"Low", 0}, {"Normal", 1}, {"High", 2}, {"Unset", 3}});
    eng::register_type<InputInstruction::InstructionStep>("combat.InstructionStep");
    eng::register_type<InputInstruction::Instruction>("combat.Instruction");
    eng::register_type<InputInstruction>("combat.InputInstruction");
    eng::register_type<InputAttackFactory::TagList>("combat.InputAttackFactoryTagList");
    eng::register_type<InputAttackFactory>("combat.InputAttackFactory");
    eng::register_type<InputRecognitionManager>("combat.InputRecognitionManager");
    eng::register_type<InstructionRenderer>("combat.InstructionRenderer");
    eng::register_type<ComboRenderer>("combat.ComboRenderer");
}

}  // namespace qs
