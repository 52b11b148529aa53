#pragma once
// Designer data: per game mode, the names of the character objects and the mode's fixed player.
// Least form: the asset and its name lookups, which answer "" until the per-mode configurations
// are filled in.
#include <string>

#include "engine/content/asset.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class CharacterNameContainer : public eng::Asset {
public:
    std::string GetFrontendCharacterName() const { return {}; }
    std::string GetInGameCharacterName() const { return {}; }

    static void describe(eng::TypeBuilder<CharacterNameContainer>&) {}
};

}  // namespace qs
