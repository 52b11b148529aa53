// Weapons in the profile.
#include <algorithm>

#include "engine/world/engine.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

void CustomisationPlayer::ReduceCooldownOnAllWeapons() {
    // Every weapon level cools down at once, equipped or not.
    const float step = world().engine().clock().delta();
    for (const auto& cooldown : weaponCooldowns())
        if (cooldown) cooldown->cooldownRemaining = std::max(0.0f, cooldown->cooldownRemaining - step);
}

// Clip sizes come with the weapon figures; until then every count stands.
void CustomisationPlayer::SanityCheckAmmo() {}

// Needs the weapon part manager's element configuration; until then the model is left as built.
void CustomisationPlayer::ConfigureInGameWeapon() {}

}  // namespace qs
