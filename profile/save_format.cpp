// The profile's save text. The writer and readers below are the least the profile's life cycle
// needs; the full token format is written in this file as it grows.
#include "profile/customisation_player.hpp"

#include "engine/prefs/prefs.hpp"
#include "engine/world/engine.hpp"

namespace qs {

std::string CustomisationPlayer::BuildSaveString() { return "Version|" + std::to_string(c_currentHighestVersion) + "|"; }

void CustomisationPlayer::Load() {
    eng::Prefs* prefs = world().engine().prefs_or_null();
    std::string stored = prefs ? prefs->get_string(CustomisationPlayerPrefKey) : std::string();
    if (stored.empty()) LoadAndEquipDefaultCustomisationSet();
}

void CustomisationPlayer::LoadAndEquipDefaultCustomisationSet() {
    // A new profile has no vests from older versions to refund.
    reimbursementSaveData->SetHasRecievedVestReimbursement();
}

}  // namespace qs
