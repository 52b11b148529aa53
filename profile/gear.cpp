// Gear, tattoos and character dressing.
#include "profile/customisation_player.hpp"

namespace qs {

// Dressing goes through the character part manager's element configuration; until that exists
// the character models are left as built.
void CustomisationPlayer::ConfigCharacterEquippedGears(std::string_view) {}
void CustomisationPlayer::LoadCharacterEquippedGearFor(std::string_view) {}
void CustomisationPlayer::AssembleFrontendCharacter() {}

}  // namespace qs
