// The profile's currencies, experience, dojo skills and the flags other subsystems set.
#include <charconv>
#include <memory>
#include <string>

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/currency_events.hpp"
#include "core/event_distributor.hpp"
#include "core/locale_manager.hpp"
#include "engine/locale/locale.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "profile/customisation_player.hpp"
#include "profile/stamina_bridge.hpp"

namespace qs {

using profile::SaturatingAdd;

// Only changes the balance in memory and marks it; the write waits for the next Save.
// AddCoinBought saves at once instead.
void CustomisationPlayer::AddCoin(int coin) {
    currentCoins = SaturatingAdd(currentCoins, coin);
    isSaveDirty = true;
}

void CustomisationPlayer::AddGold(int gold) {
    currentGold = SaturatingAdd(currentGold, gold);
    isSaveDirty = true;
}

namespace {

namespace AA = AnalyticsAttributes;

// The store hands the price paid as a float; widened as it stands, 4.99 would report as
// 4.98999977111816. Its shortest decimal text is the price the player saw.
double PricePaid(float localCost) {
    const std::string text = eng::round_trip(localCost);
    // The plain widening is the fallback: from_chars leaves its output untouched when it cannot
    // parse the text. It also ignores the locale, so the decimal separator it accepts is a point
    // on every device.
    double widened = double(localCost);
    std::from_chars(text.data(), text.data() + text.size(), widened);
    return widened;
}

// The hub counts the real-money purchase and remembers it as the latest conversion of that
// currency; the number is what both reports carry.
int CountRealMoneyPurchase(int& convertedId) {
    // A reference to the hub's own counter, so the addition below changes it in place. With the
    // counter at 6, this purchase becomes number 7, convertedId is set to 7 and 7 is returned.
    int& purchases = AnalyticsSubmitter::IAPPurchaseID();
    purchases = SaturatingAdd(purchases, 1);
    convertedId = purchases;
    return purchases;
}

}  // namespace

// The new balance goes to Save before anything is reported, so the bought gold does not wait for a
// later save point. If Save finds no prefs, the profile stays marked and the reports go out all
// the same.
void CustomisationPlayer::AddGoldBought(int gold, float localCost, std::string_view goldID) {
    currentGold = SaturatingAdd(currentGold, gold);
    isSaveDirty = true;
    Save();
    // Must come before the reports: the first one reads ConvertedGoldID again and would otherwise
    // carry the number of an earlier purchase.
    const int purchase = CountRealMoneyPurchase(AnalyticsSubmitter::ConvertedGoldID());
    // One moment for both reports.
    const AA::TimeOfDay now = AA::TimeOfDay::CurrentLocalTime();
    // This report carries the balance after the purchase, the next one the amount bought and the
    // price. Buying 100 gold with 50 in hand reports a total of 150 here and a purchase of 100
    // there.
    AnalyticsSubmitter::Submit(PurchasedGoldAnyAnalyticsEvent(
        AA::SessionID::CurrentID(), AA::GoldPurchasedID(std::string(goldID)), AA::PlayerLevel::CurrentLevel(),
        AA::CampaignProgress::CurrentProgress(), now, AA::CumulativeGameTime::CurrentCumulativeTime(),
        AA::CumulativeMissionTime::CurrentCumulativeTime(), AA::CumulativeEndlessModeTime::CurrentCumulativeTime(),
        AA::IAPPurchaseID(purchase), AA::ConvertedGUID(AnalyticsSubmitter::ConvertedGoldID()),
        AA::TotalCurrentCurrency(currentGold)));
    AnalyticsSubmitter::Submit(PurchasedGoldAnalyticsEvent(
        goldID, AA::SessionID::CurrentID(), AA::GoldPurchased(gold), AA::PlayerLevel::CurrentLevel(),
        AA::CampaignProgress::CurrentProgress(), now, AA::CumulativeGameTime::CurrentCumulativeTime(),
        AA::CumulativeMissionTime::CurrentCumulativeTime(), AA::CumulativeEndlessModeTime::CurrentCumulativeTime(),
        AA::IAPPurchaseID(purchase), AA::PaymentProvider("Google"),
        AA::LocalCurrency(AA::RealWorldCurrencyUsed::LocalCurrency().Value()), AA::LocalCost(PricePaid(localCost))));
}

// The same steps as AddGoldBought, on the coin balance. Both draw their numbers from one counter
// but keep separate conversions: a gold purchase numbered 7 and then a coin purchase numbered 8
// leave ConvertedGoldID at 7 and set ConvertedCashID to 8.
void CustomisationPlayer::AddCoinBought(int coin, float localCost, std::string_view coinID) {
    currentCoins = SaturatingAdd(currentCoins, coin);
    isSaveDirty = true;
    Save();
    const int purchase = CountRealMoneyPurchase(AnalyticsSubmitter::ConvertedCashID());
    const AA::TimeOfDay now = AA::TimeOfDay::CurrentLocalTime();
    AnalyticsSubmitter::Submit(PurchasedCashAnyAnalyticsEvent(
        AA::SessionID::CurrentID(), AA::CashPurchasedID(std::string(coinID)), AA::PlayerLevel::CurrentLevel(),
        AA::CampaignProgress::CurrentProgress(), now, AA::CumulativeGameTime::CurrentCumulativeTime(),
        AA::CumulativeMissionTime::CurrentCumulativeTime(), AA::CumulativeEndlessModeTime::CurrentCumulativeTime(),
        AA::IAPPurchaseID(purchase), AA::ConvertedGUID(AnalyticsSubmitter::ConvertedCashID()),
        AA::TotalCurrentCurrency(currentCoins)));
    AnalyticsSubmitter::Submit(PurchasedCashAnalyticsEvent(
        coinID, AA::SessionID::CurrentID(), AA::CashPurchased(coin), AA::PlayerLevel::CurrentLevel(),
        AA::CampaignProgress::CurrentProgress(), now, AA::CumulativeGameTime::CurrentCumulativeTime(),
        AA::CumulativeMissionTime::CurrentCumulativeTime(), AA::CumulativeEndlessModeTime::CurrentCumulativeTime(),
        AA::IAPPurchaseID(purchase), AA::PaymentProvider("Google"),
        AA::LocalCurrency(AA::RealWorldCurrencyUsed::LocalCurrency().Value()), AA::LocalCost(PricePaid(localCost))));
}

// ---------------------------------------------------------------------------------------------
// Experience

void CustomisationPlayer::AddXP(int xp) {
    // The experience state is made in on_create, not in the constructor, so every experience call
    // here allows for its absence. Without it the amount is not kept anywhere.
    if (playerXPState) playerXPState->AddXP(xp);
    isSaveDirty = true;
}

void CustomisationPlayer::ApplyXPPurchaseBonus(float purchaseXPBonus) {
    if (playerXPState) playerXPState->ApplyXPPurchaseBonus(purchaseXPBonus);
    isSaveDirty = true;
}

// Without an experience state these three answer as for a beginner: level 1, no progress and no
// level-up.
int CustomisationPlayer::GetCurrentLevel() { return playerXPState ? playerXPState->GetCurrentLevel() : 1; }
float CustomisationPlayer::GetPropToNextLevel() { return playerXPState ? playerXPState->GetPropToNextLevel() : 0; }
bool CustomisationPlayer::GetWouldLevelUp(int addedXP) { return playerXPState && playerXPState->WouldLevelUp(addedXP); }

// Reading uses the flag up: the first call after a level-up returns true and clears it, and the
// next returns false. Two callers polling this would take the news from each other.
bool CustomisationPlayer::GetHasJustLeveled() {
    if (!playerXPState || !playerXPState->GetHasJustLeveled()) return false;
    playerXPState->ResetHasJustLeveled();
    return true;
}

void CustomisationPlayer::ResetHasJustLeveled() {
    if (playerXPState) playerXPState->ResetHasJustLeveled();
}

// ---------------------------------------------------------------------------------------------
// Dojo

bool CustomisationPlayer::GetCurrentSkill(int& skillLevel, int& skillPart, SkillType skillType) const {
    // The constructor makes dojoSkills, so the dojo calls use it without a null check. Code that
    // replaces the record has to put a non-null one in its place.
    return dojoSkills->GetCurrent(skillLevel, skillPart, skillType);
}

void CustomisationPlayer::GetCurrentSwrveIDs(std::string& attackSwrveID, std::string& defenseSwrveID) const {
    dojoSkills->GetCurrentSwrveIDs(attackSwrveID, defenseSwrveID);
}

// The record gets swrveID by mutable reference and may write to it. The profile is marked for
// saving whatever the record did with the request.
void CustomisationPlayer::UpgradeDojoSkill(SkillType skillType, std::string& swrveID) {
    dojoSkills->UpgradeSkill(skillType, swrveID);
    isSaveDirty = true;
}

int CustomisationPlayer::GetDojoSkillsAttackDisplayValue() const { return dojoSkills->GetAttackDisplayValue(); }
int CustomisationPlayer::GetDojoSkillsDefenseDisplayValue() const { return dojoSkills->GetDefenseDisplayValue(); }
float CustomisationPlayer::GetDojoSkillsDisplayAttackMultiplier() const {
    return dojoSkills->GetDisplayAttackMultiplier();
}
float CustomisationPlayer::GetDojoSkillsDisplayDefenseMultiplier() const {
    return dojoSkills->GetDisplayDefenseMultiplier();
}
float CustomisationPlayer::GetDojoSkillsNextAttackMultiplier() const { return dojoSkills->GetNextAttackMultiplier(); }
float CustomisationPlayer::GetDojoSkillsNextDefenseMultiplier() const { return dojoSkills->GetNextDefenseMultiplier(); }
float CustomisationPlayer::GetDojoSkillsMaxAttackMultiplier() const {
    return dojoSkills->GetMaxAttackMultiplierForLevel();
}
float CustomisationPlayer::GetDojoSkillsMaxDefenseMultiplier() const {
    return dojoSkills->GetMaxDefenseMultiplierForLevel();
}

// ---------------------------------------------------------------------------------------------
// Flags

void CustomisationPlayer::SetHasUsedVendingMachines(bool state) {
    hasUsedVendingMachines = state;
    isSaveDirty = true;
}

void CustomisationPlayer::SetPlayerAppRateState(RateMyAppStatus state) {
    playerAppRateState = state;
    isSaveDirty = true;
}

// The three flags are cleared as a group. This does not mark the profile, so a Save that follows
// with no other change writes nothing.
void CustomisationPlayer::OnIGMFloorCompleteFinished() {
    weaponUsedLastLevel = false;
    weaponPurchasedSinceLastLevel = false;
    upgradePurchasedSinceLastLevel = false;
}

// The argument is ignored: passing false raises the flag as well.
void CustomisationPlayer::SetHasCompletedFirstTwentyMinutes(bool) {
    hasCompletedFirstTwentyMinutes = true;
    isSaveDirty = true;
}

// Clearing first makes the result independent of the stamina held before: 4 becomes 0 and then 1.
// Without a bridge nothing changes.
void CustomisationPlayer::DownToLastStamina() {
    StaminaBridge* bridge = StaminaBridge::Instance();
    if (!bridge) return;
    bridge->ClearStamina();
    bridge->AddStamina(1);
}

}  // namespace qs
