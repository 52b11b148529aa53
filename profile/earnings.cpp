// Coins and gold earned in play, rewards, challenges, gifts, refunds and value packs: the balance
// grows (saturating at the 32-bit limits), the profile is marked changed and the earning is
// reported; coins also count towards the challenges.
#include <memory>

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/currency_events.hpp"
#include "core/event_distributor.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

using profile::SaturatingAdd;

CurrencyReportState CustomisationPlayer::CurrencyReportContext() {
    CurrencyReportState state;
    state.level = GetCurrentLevel();
    if (LevelManager* manager = LevelManager::InstanceIfExists())
        if (auto done = manager->LatestCompletedLevel())
            state.progress = CampaignProgress{SaturatingAdd(done->DistrictIndex, 1), SaturatingAdd(done->TowerIndex, 1),
                                              SaturatingAdd(done->FloorIndex, 1)};
    const eng::DateTime local = world().engine().wall().local_now();
    state.timeOfDay = TimeOfDay{local.hour(), local.minute()};
    return state;
}

void CustomisationPlayer::NotifyChallengeMode(int coinEarned) {
    EventDistributor* bus = EventDistributor::Instance();
    if (!bus) return;
    bus->RecieveEvent(std::make_shared<const GameplayEvent>(GameplayEvent::Type::Collect,
                                                            GameplayEvent::PurchasedThing::Cash, coinEarned));
}

void CustomisationPlayer::AddCoinEarned(int coin) {
    NotifyChallengeMode(coin);
    currentCoins = SaturatingAdd(currentCoins, coin);
    isSaveDirty = true;
    const CurrencyReportState at = CurrencyReportContext();
    AnalyticsSubmitter::Submit(EarnedCashAnalyticsEvent(std::to_string(AnalyticsSubmitter::SessionID()), coin, at.level,
                                                        at.progress, at.timeOfDay, currentCoins));
}

void CustomisationPlayer::AddGoldEarned(int gold) {
    currentGold = SaturatingAdd(currentGold, gold);
    isSaveDirty = true;
    const CurrencyReportState at = CurrencyReportContext();
    AnalyticsSubmitter::Submit(EarnedGoldAnalyticsEvent(std::to_string(AnalyticsSubmitter::SessionID()), gold, at.level,
                                                        at.progress, at.timeOfDay, currentGold));
}

}  // namespace qs
