#include "profile/customisation_player.hpp"

namespace qs {

namespace {

// The first multiplier of that kind held in the list, or null.
template <class Holders>
const profile::MultiplierUpgrade* FirstMultiplier(const Holders& holders, profile::MultiplierToWhat what) {
    for (const auto& holder : holders) {
        if (!holder) continue;
        const auto* m = dynamic_cast<const profile::MultiplierUpgrade*>(holder->upgrade.get());
        if (m && m->toWhat == what) return m;
    }
    return nullptr;
}

}  // namespace

float CustomisationPlayer::GetHealthMultiplier() const {
    const auto* m = FirstMultiplier(temporaryUpgradeLoadout, MultiplierToWhat::Health);
    return m ? m->multiplier : 1.0f;
}

}  // namespace qs
