#include "hud/hud_values_updater.hpp"

#include "combat/singleton_lookup.hpp"
#include "goals/score_manager.hpp"

namespace qs {

void HUDValuesUpdater::PickupCollected(int xpCount, int cashTotal, int lastCashAmount, eng::Object* pickup) {
    lastPickup = {xpCount, cashTotal, lastCashAmount, eng::Ref<eng::Object>(pickup)};
    ++pickupsCollected;
}

void HUDValuesUpdater::on_enable() {
    if (ScoreManager* scores = ScoreManager::Instance()) scores->hudUpdater = eng::Ref<HUDValuesUpdater>(this);
}

void HUDValuesUpdater::on_destroy() {
    // Tear-down must not bring a score manager back to life.
    if (ScoreManager* scores = ExistingInstance<ScoreManager>())
        if (scores->hudUpdater.get() == this) scores->hudUpdater = {};
}

}  // namespace qs
