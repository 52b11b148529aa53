/*
 * Describes characterName to the engine; the cast types the member pointer for this class, even if
 * inherited.
 */
#include "assets/custom_character_assembler.hpp"

#include "engine/types/types.hpp"

namespace qs {

void CustomCharacterAssembler::describe(eng::TypeBuilder<CustomCharacterAssembler>& b) {
    b.field("characterName",
            static_cast<std::string CustomCharacterAssembler::*>(&CustomCharacterAssembler::characterName));
}

}  // namespace qs
