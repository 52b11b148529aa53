#include "profile/stamina_bridge.hpp"

#include <algorithm>

namespace qs {

namespace {
Mode current_mode() {
    LevelManager* manager = LevelManager::InstanceIfExists();
    return manager ? manager->CurrentGameMode() : Mode::Story;
}
}  // namespace

int StaminaBridge::CurrentStamina() const {
    auto it = stamina_.find(current_mode());
    return it == stamina_.end() ? kMaxStamina : it->second;
}

void StaminaBridge::AddStamina(int amount) {
    const Mode mode = current_mode();
    stamina_[mode] = std::clamp(CurrentStamina() + amount, 0, kMaxStamina);
}

}  // namespace qs
