#pragma once
// The scene's character assembler: dresses its own object as the character it names, with the
// parts the character manager has chosen and loaded. It acts each time it is enabled, so
// re-enabling the object rebuilds it.
#include <string>

#include "assets/custom_object_manager.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

// The assembler over any manager with the character manager's calls (`IsReady`,
// `ApplyChangesTo`), so that a test can stand in for the manager.
template <class Manager>
class CharacterAssemblerFor : public eng::Behaviour {
public:
    std::string characterName;
    eng::Ref<Manager> characterManager;  // found when it wakes
    // The rebuilds asked of it from outside.
    int assembleCount = 0;

    void on_create() override { characterManager = eng::Ref<Manager>(world().template find_first<Manager>()); }
    // Before the manager is ready there is nothing to build: whoever waits on readiness (the
    // profile) rebuilds through ExternalAssembleCharacter.
    void on_enable() override {
        Manager* manager = characterManager.get();
        if (manager && manager->IsReady()) AssembleCharacter();
    }

    // The build then waits on its own for the parts to load and for this object.
    void AssembleCharacter() {
        if (Manager* manager = characterManager.get()) manager->ApplyChangesTo(&object(), characterName);
    }
    void ExternalAssembleCharacter() {
        ++assembleCount;
        AssembleCharacter();
    }
};

class CustomCharacterAssembler : public CharacterAssemblerFor<CustomCharacterManager> {
public:
    static void describe(eng::TypeBuilder<CustomCharacterAssembler>& b);
};

}  // namespace qs
