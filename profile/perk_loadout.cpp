// The perk loadout and the life of perks.
#include <algorithm>

#include "profile/customisation_player.hpp"
#include "profile/utc_now.hpp"

namespace qs {

void CustomisationPlayer::SanityCheckTemporaryUpgrades() {
    std::erase_if(temporaryUpgrades, [](const std::shared_ptr<TemporaryUpgrade>& u) {
        return dynamic_cast<const CountdownUpgrade*>(u.get()) != nullptr;
    });
}

void CustomisationPlayer::ResolveTattooUpgrades() {
    const eng::DateTime now = UtcNow();
    // Tattoos that are not worn lose their expired perks too.
    for (const auto& tattoo : ownedTattoos()) {
        if (!tattoo) continue;
        for (int slot = 0; slot < tattoo->Slots(); ++slot) {
            std::shared_ptr<TimeBasedUpgrade> perk = tattoo->GetUpgradeAtIndex(slot);
            if (!perk || !(perk->expireTime < now)) continue;
            std::erase_if(temporaryUpgradeLoadout, [&](const std::shared_ptr<Upgrade>& u) { return u.get() == perk.get(); });
            tattoo->ClearSlot(slot);
            SanityCheckAmmo();
            isSaveDirty = true;
        }
    }
}

void CustomisationPlayer::ReduceAllCountdownUpgrades() {
    // No allocation in steady state: the scratch list keeps its capacity.
    finished_.clear();
    for (const auto& entry : temporaryUpgradeLoadout) {
        auto* countdown = dynamic_cast<CountdownUpgrade*>(entry.get());
        if (!countdown) continue;
        countdown->ReduceCountdown();
        upgradesUpdated = true;
        // The player's damage-taken multiplier goes back to normal through the player
        // controller, which joins here once it exists.
        if (countdown->IsComplete()) finished_.push_back(countdown);
    }
    if (finished_.empty()) return;
    auto finished = [this](const auto& u) {
        return std::find(finished_.begin(), finished_.end(), static_cast<Upgrade*>(u.get())) != finished_.end();
    };
    std::erase_if(temporaryUpgrades, finished);
    std::erase_if(temporaryUpgradeLoadout, finished);
    finished_.clear();
}

}  // namespace qs
