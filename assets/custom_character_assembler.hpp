#pragma once
// The scene's character assembler: builds the front-end character from the parts its manager
// has loaded. Least form: it counts the assemblies asked of it.
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class CustomCharacterAssembler : public eng::Behaviour {
public:
    int assembleCount = 0;

    void ExternalAssembleCharacter() { ++assembleCount; }
};

}  // namespace qs
