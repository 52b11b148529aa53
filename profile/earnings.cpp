// Coins and gold earned in play, rewards, challenges, gifts, refunds and value packs: the balance
// grows (saturating at the 32-bit limits), the profile is marked changed and the earning is
// reported; coins also count towards the challenges.
#include <memory>

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/currency_events.hpp"
#include "core/event_distributor.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

using profile::SaturatingAdd;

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
    namespace AA = AnalyticsAttributes;
    AnalyticsSubmitter::Submit(
        EarnedCashAnalyticsEvent(AA::SessionID::CurrentID(), AA::CashEarned(coin), AA::PlayerLevel::CurrentLevel(),
                                 AA::CampaignProgress::CurrentProgress(), AA::TimeOfDay::CurrentLocalTime(),
                                 AA::TotalCurrentCurrency(currentCoins)));
}

void CustomisationPlayer::AddGoldEarned(int gold) {
    currentGold = SaturatingAdd(currentGold, gold);
    isSaveDirty = true;
    namespace AA = AnalyticsAttributes;
    AnalyticsSubmitter::Submit(
        EarnedGoldAnalyticsEvent(AA::SessionID::CurrentID(), AA::GoldEarned(gold), AA::PlayerLevel::CurrentLevel(),
                                 AA::CampaignProgress::CurrentProgress(), AA::TimeOfDay::CurrentLocalTime(),
                                 AA::TotalCurrentCurrency(currentGold)));
}

}  // namespace qs
