/*
 * Chooses between the saved and the alternate equipment set, asking the level manager for the mode
 * at each call, so the same call can return a different set after a mode change.
 */
#include "profile/equipment.hpp"

#include "engine/types/types.hpp"
#include "levels/level_manager.hpp"

namespace qs::profile {

namespace {
bool in_story_mode() {
    LevelManager* manager = LevelManager::Instance();
    return !manager || manager->CurrentGameMode() == Mode::Story;
}
}  // namespace

CharacterDataEquipmentSet& CharacterDataEquipmentSetContainer::GetCurrentModeEquipmentSet() {
    return in_story_mode() ? *saveDataEquipmentSet : *currentAlternateEquipmentSet;
}

void CharacterDataEquipmentSetContainer::ResetCurrentModeEquipmentSet() {
    // Replaces the object rather than emptying it, so references obtained earlier must not be used
    // afterwards.
    if (!in_story_mode()) currentAlternateEquipmentSet = std::make_shared<CharacterDataEquipmentSet>();
}

}  // namespace qs::profile
