// Coins and gold earned: the balance grows and the profile is marked changed.
#include "profile/customisation_player.hpp"

namespace qs {

void CustomisationPlayer::AddCoinEarned(int amount) {
    currentCoins += amount;
    isSaveDirty = true;
}

void CustomisationPlayer::AddGoldEarned(int amount) {
    currentGold += amount;
    isSaveDirty = true;
}

}  // namespace qs
