// The profile's currencies, experience, dojo skills and the flags other subsystems set.
#include <memory>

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

void CustomisationPlayer::AddCoin(int coin) {
    currentCoins = SaturatingAdd(currentCoins, coin);
    isSaveDirty = true;
}

void CustomisationPlayer::AddGold(int gold) {
    currentGold = SaturatingAdd(currentGold, gold);
    isSaveDirty = true;
}

namespace {

// The two purchase reports shared by bought gold and bought coins.
void ReportPurchase(bool gold, int amount, float localCost, std::string_view productId, const CurrencyReportState& at,
                    int balance) {
    int& purchases = AnalyticsSubmitter::IAPPurchaseID();
    purchases = SaturatingAdd(purchases, 1);
    int& converted = gold ? AnalyticsSubmitter::ConvertedGoldID() : AnalyticsSubmitter::ConvertedCashID();
    converted = purchases;

    PurchasedAnyAnalyticsEvent::Values any;
    any.name = gold ? "purchase.Gold_IAP_Any" : "purchase.Cash_IAP_Any";
    any.sessionId = std::to_string(AnalyticsSubmitter::SessionID());
    any.productId = std::string(productId);
    any.playerLevel = at.level;
    any.progress = at.progress;
    any.timeOfDay = at.timeOfDay;
    any.cumulativeGameSec = int64_t(AnalyticsSubmitter::TotalPlayTimeSec());
    any.cumulativeMissionSec = int64_t(AnalyticsSubmitter::TotalMissionTimeSec());
    any.cumulativeEndlessSec = int64_t(AnalyticsSubmitter::TotalEndlessModeTimeSec());
    any.purchaseId = purchases;
    any.convertedId = converted;
    any.balance = balance;
    AnalyticsSubmitter::Submit(PurchasedAnyAnalyticsEvent(any));

    PurchasedCurrencyAnalyticsEvent::Values bought;
    bought.name = "purchase." + std::string(productId);
    bought.sessionId = std::to_string(AnalyticsSubmitter::SessionID());
    bought.amount = amount;
    bought.playerLevel = at.level;
    bought.progress = at.progress;
    bought.timeOfDay = at.timeOfDay;
    bought.localCost = localCost;
    bought.cumulativeGameSec = any.cumulativeGameSec;
    bought.cumulativeMissionSec = any.cumulativeMissionSec;
    bought.cumulativeEndlessSec = any.cumulativeEndlessSec;
    bought.purchaseId = purchases;
    bought.provider = "Google";
    bought.localCurrency = LocaleManager::CurrentRegion().currency_symbol();
    AnalyticsSubmitter::Submit(PurchasedCurrencyAnalyticsEvent(bought));
}

}  // namespace

void CustomisationPlayer::AddGoldBought(int gold, float localCost, std::string_view goldID) {
    currentGold = SaturatingAdd(currentGold, gold);
    isSaveDirty = true;
    Save();
    ReportPurchase(true, gold, localCost, goldID, CurrencyReportContext(), currentGold);
}

void CustomisationPlayer::AddCoinBought(int coin, float localCost, std::string_view coinID) {
    currentCoins = SaturatingAdd(currentCoins, coin);
    isSaveDirty = true;
    Save();
    ReportPurchase(false, coin, localCost, coinID, CurrencyReportContext(), currentCoins);
}

// ---------------------------------------------------------------------------------------------
// Experience

void CustomisationPlayer::AddXP(int xp) {
    if (playerXPState) playerXPState->AddXP(xp);
    isSaveDirty = true;
}

void CustomisationPlayer::ApplyXPPurchaseBonus(float purchaseXPBonus) {
    if (playerXPState) playerXPState->ApplyXPPurchaseBonus(purchaseXPBonus);
    isSaveDirty = true;
}

int CustomisationPlayer::GetCurrentLevel() { return playerXPState ? playerXPState->GetCurrentLevel() : 1; }
float CustomisationPlayer::GetPropToNextLevel() { return playerXPState ? playerXPState->GetPropToNextLevel() : 0; }
bool CustomisationPlayer::GetWouldLevelUp(int addedXP) { return playerXPState && playerXPState->WouldLevelUp(addedXP); }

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
    return dojoSkills->GetCurrent(skillLevel, skillPart, skillType);
}

void CustomisationPlayer::GetCurrentSwrveIDs(std::string& attackSwrveID, std::string& defenseSwrveID) const {
    dojoSkills->GetCurrentSwrveIDs(attackSwrveID, defenseSwrveID);
}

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

void CustomisationPlayer::OnIGMFloorCompleteFinished() {
    weaponUsedLastLevel = false;
    weaponPurchasedSinceLastLevel = false;
    upgradePurchasedSinceLastLevel = false;
}

void CustomisationPlayer::SetHasCompletedFirstTwentyMinutes(bool) {
    hasCompletedFirstTwentyMinutes = true;
    isSaveDirty = true;
}

void CustomisationPlayer::DownToLastStamina() {
    StaminaBridge* bridge = StaminaBridge::Instance();
    if (!bridge) return;
    bridge->ClearStamina();
    bridge->AddStamina(1);
}

}  // namespace qs
