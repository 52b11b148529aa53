/*
 * Picks a front-end character name to suit the device and registers both name settings with the
 * type builder.
 */
#include "assets/custom_character_name.hpp"

#include "core/rv_extensions.hpp"
#include "engine/types/types.hpp"

namespace qs {

std::string CustomCharacterName::GetFrontendCharacterName() const {
    // List order decides: an entry that passes hides those after it, even a closer match.
    for (const DeviceString& entry : deviceSpecificFrondEndCharacterName)
        if (!entry.str.empty() && RVExtensions::AtLeastQualityLevel(entry.quality)) return entry.str;
    return {};
}

void CustomCharacterName::describe(eng::TypeBuilder<CustomCharacterName>& b) {
    b.field("inGameCharacterName", &CustomCharacterName::inGameCharacterName)
        .field("deviceSpecificFrondEndCharacterName", &CustomCharacterName::deviceSpecificFrondEndCharacterName);
}

}  // namespace qs
