#pragma once
// The names of one game mode's character objects: the in-game one, and the front-end one chosen
// by the device's quality level, as weaker devices show a lighter front-end character.
#include <string>
#include <vector>

#include "core/device_quality.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class CustomCharacterName {
public:
    std::string inGameCharacterName = "sk_HeavyHero_ingame";
    // Tried in order.
    std::vector<DeviceString> deviceSpecificFrondEndCharacterName;

    // The first entry the device's quality level reaches whose `str` is not empty; "" when none.
    std::string GetFrontendCharacterName() const;
    const std::string& GetInGameCharacterName() const { return inGameCharacterName; }

    static void describe(eng::TypeBuilder<CustomCharacterName>& b);
};

}  // namespace qs
