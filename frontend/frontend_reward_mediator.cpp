/*
 * Works out what a finished floor pays in coins, gold and XP, credits it to the player, and steps
 * the reward screens from panel to panel. OnLevelComplete stores the report card and clears the
 * credit flags. Counters, wallets and buttons then call back and set myState, and on_update waits
 * out myDelay before RunStep acts on that state. A Start state publishes a panel and falls to
 * Idle, and the matching Finalise state pays and picks what follows. The flags in credits_ are
 * shared by the payment steps, so a step reached twice for the same card does not pay twice.
 */
#include "frontend/frontend_reward_mediator.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/skip_screen_event.hpp"
#include "catalogue/customisation_map_data.hpp"
#include "catalogue/customisation_mgr.hpp"
#include "catalogue/int_conversions.hpp"
#include "core/app_rating.hpp"
#include "core/event_distributor.hpp"
#include "core/gameplay_event.hpp"
#include "core/localization.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_character_progress.hpp"
#include "frontend/frontend_money.hpp"
#include "frontend/frontend_reward_widgets.hpp"
#include "frontend/frontend_reward_xp.hpp"
#include "frontend/frontend_utils.hpp"
#include "goals/score_manager.hpp"
#include "levels/floor_rewards.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_progression_data.hpp"
#include "profile/customisation_player.hpp"
#include "profile/player_save_data.hpp"
#include "social/friends/friend_brag_populator.hpp"
#include "social/friends/friend_tracker_proxy.hpp"
#include "social/network/facebook_proxy.hpp"
#include "social/network/open_graph.hpp"

namespace qs {

namespace {

using BonusType = ScoreManager::BonusType;
constexpr const char* RecordIconSprite = "Icon_Record";

// Callers add up in 64 bits and narrow here, so a sum past the int range sticks at the limit:
// 2147483647 + 100 gives 2147483647 instead of wrapping to a negative payout.
int RewardSumToInt(int64_t sum) {
    return int(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// Null when no engine is running, when the world has no object of that name, or when the object
// lacks the component, so callers must test the result.
FrontendRewardMediator* FrontendRewardMediator::GetFromCustomisationCentral() {
    eng::Engine* engine = eng::Engine::current_or_null();
    eng::Object* central = engine ? engine->world().find(ObjectName) : nullptr;
    return central ? central->get<FrontendRewardMediator>() : nullptr;
}

// ---- Lookups ----------------------------------------------------------------------------------

CustomisationPlayer* FrontendRewardMediator::Player() {
    // The cached reference is looked up again once its object has gone, so a player replaced
    // between scenes is picked up. The result can still be null, and the callers here check it.
    if (!playerInstance.alive())
        playerInstance = eng::Ref<CustomisationPlayer>(CustomisationPlayer::GetPersistentInstance());
    return playerInstance.get();
}

// The reference cached by on_start wins while it is alive. The fallback is not stored, because the
// method is const, so it is asked for again on each call until a reference is cached.
CustomisationMgr* FrontendRewardMediator::Catalogue() const {
    if (CustomisationMgr* mgr = customisationMgr.get()) return mgr;
    return CustomisationMgr::Standalone();
}

// Same pattern as Catalogue: the cached manager first, then whichever instance exists now, which
// may be none.
LevelManager* FrontendRewardMediator::Levels() const {
    if (LevelManager* levels = myLevelMgr.get()) return levels;
    return LevelManager::InstanceIfExists();
}

// Fills the caches early. Nothing depends on this having run, since Player, Catalogue and Levels
// each fall back to a fresh lookup.
void FrontendRewardMediator::on_start() {
    Player();
    customisationMgr = eng::Ref<CustomisationMgr>(CustomisationMgr::Standalone());
    myLevelMgr = eng::Ref<LevelManager>(LevelManager::InstanceIfExists());
}

// ---- Entry and registration -------------------------------------------------------------------

void FrontendRewardMediator::OnLevelComplete(const FrontendReportCard& reportCard) {
    // The card is copied, so the caller's may go away. Clearing credits_ re-arms the payments, so
    // this must be called once per finished level: a second call for the same run would let it be
    // paid again.
    lastReport = reportCard;
    credits_ = {};
    panelShown_ = MyState::Idle;
    // The health lock is for a run that was lost. A failure by running out of time does not set
    // it.
    if (lastReport.result == FrontendReportCard::Result::Failure && !lastReport.isOutOfTime) {
        if (CustomisationPlayer* player = Player()) player->SetLevelHealthLock();
    }
    if (!HasABrag()) return;
    if (const FriendTrackerProxy* friends = FriendTrackerProxy::Instance()) {
        // The card counts from 1 and the tracker from 0, so floor (1, 2, 3) on the card is asked
        // for as (0, 1, 2).
        const FriendTrackerProxy::RecordList stuck =
            friends->FriendsInFloor(lastReport.district - 1, lastReport.tower - 1, lastReport.floor - 1);
        // One friend is shown even when several are on the floor: the first in the tracker's list.
        if (!stuck.empty()) SetupBragPanel(stuck.front().get());
    }
}

void FrontendRewardMediator::OnStartRewardScreen() {
    // Taken in real time, the same clock OnSuccessScreenDone reads to report how long the screen
    // was viewed.
    RewardDisplayStartedTime = world().engine().clock().real_time_since_startup();
}

void FrontendRewardMediator::RegisterMoneyValue(FrontendMoneyValue* value) {
    // The screens credit coins, so the wallet whose end they wait for is the coin wallet, whichever
    // of the menu's wallets starts last.
    const FrontendMoneyValue* kept = moneyValue.get();
    // Refuses just one change, a live coin wallet giving way to a wallet of another kind. A coin
    // wallet replaces whatever is there, and a null value passes the test and clears the
    // reference.
    if (kept && value && kept->moneyType == FrontendMoneyValue::Money::Coins &&
        value->moneyType != FrontendMoneyValue::Money::Coins)
        return;
    moneyValue = eng::Ref<FrontendMoneyValue>(value);
}

void FrontendRewardMediator::RegisterCharacterProgressBar(FrontendCharacterProgressBar* bar) {
    progressBar = eng::Ref<FrontendCharacterProgressBar>(bar);
}

void FrontendRewardMediator::RegisterXPReward(FrontendRewardXP* reward) {
    xpReward = eng::Ref<FrontendRewardXP>(reward);
}

void FrontendRewardMediator::RegisterMoneyCountdown(FrontendMoneyCountdown* countdown) {
    moneyCountdown = eng::Ref<FrontendMoneyCountdown>(countdown);
}

void FrontendRewardMediator::RegisterNoisyIcon(FrontendRewardNoisyIcon* noisyIcon,
                                               FrontendRewardNoisyIcon::Condition condition) {
    using Condition = FrontendRewardNoisyIcon::Condition;
    // One slot per condition, so the last icon registered for a condition is the one that fires.
    // Conditions without a slot here are ignored.
    const eng::Ref<FrontendRewardNoisyIcon> icon(noisyIcon);
    switch (condition) {
        case Condition::TimeRecord: timeRecordIcon = icon; break;
        case Condition::ScoreRecord: scoreRecordIcon = icon; break;
        case Condition::TattooCashBonus: tattooCashBonusIcon = icon; break;
        case Condition::TotalCashBonus: totalCashBonusIcon = icon; break;
        default: break;
    }
}

// ---- The per-frame step -----------------------------------------------------------------------

void FrontendRewardMediator::on_update() {
    // The update that takes the delay below zero still returns, and the step runs on the next one.
    // With a delay of 0.05 and frames of 0.02 the values are 0.03, 0.01 and -0.01, and the fourth
    // update runs the step. A delay of exactly 0 therefore still costs one update. Skipping passes
    // over the wait without changing myDelay.
    if (myDelay >= 0 && !isSkipping) {
        myDelay -= world().engine().clock().delta();
        return;
    }
    // The test relies on the order of MyState's values: a state that RunStep should handle must
    // lie between FloorFinalise and RateMyApp, or it is never stepped.
    const int state = int(myState);
    if (state < int(MyState::FloorFinalise) || state > int(MyState::RateMyApp)) return;
    RunStep();
}

// Sets the state together with its wait. Code that assigns myState directly leaves myDelay alone,
// so its step runs at the next update if the earlier wait has already run out.
void FrontendRewardMediator::GoTo(MyState state, float delay) {
    myState = state;
    myDelay = delay;
}

// Replays are not excluded here, unlike the brag and completion panels: the card's unlock flag
// alone decides.
void FrontendRewardMediator::GoToUnlockCheck() {
    if (lastReport.isNewTowerUnlocked)
        GoTo(MyState::UnlockStart, floorDisplayTime);
    else
        myState = MyState::FloorCompleteDone;
}

// Chooses the first panel after the XP bar, in the order brag, tower, boss, district, unlock. Just
// one is started, and its Finalise state looks for those further down. A first-time card with
// tower and district complete and no brag goes TowerStart, TowerFinalise, DistrictStart,
// DistrictFinalise, then the unlock check. A replay goes straight to the unlock check.
void FrontendRewardMediator::ApplyXPFinaliseChoice() {
    const bool fresh = !lastReport.isReplayPlay;
    if (fresh && HasABrag())
        GoTo(MyState::BragStart, bragDisplayTime);
    else if (fresh && lastReport.isTowerComplete)
        GoTo(MyState::TowerStart, floorDisplayTime);
    else if (fresh && lastReport.isBossComplete)
        GoTo(MyState::BossStart, floorDisplayTime);
    else if (fresh && lastReport.isDistrictComplete)
        GoTo(MyState::DistrictStart, floorDisplayTime);
    else
        GoToUnlockCheck();
}

void FrontendRewardMediator::RunStep() {
    const FrontendReportCard& card = lastReport;
    const bool fresh = !card.isReplayPlay;
    // The panel is recorded before the second switch moves myState on to Idle. panelShown_ then
    // keeps naming the last opened panel while the machine waits, which is what the PanelShown
    // property reports.
    switch (myState) {
        case MyState::BragStart:
        case MyState::TowerStart:
        case MyState::BossStart:
        case MyState::DistrictStart:
        case MyState::UnlockStart: panelShown_ = myState; break;
        default: break;
    }
    switch (myState) {
        // Idle is written after the step returns, so a step called this way must not choose the
        // next state itself: its choice would be overwritten.
        case MyState::FloorFinalise:
            FloorFinaliseStep();
            myState = MyState::Idle;
            break;
        // Nothing to work out for these two panels. The machine rests until a callback sets the
        // next state.
        case MyState::BragStart:
        case MyState::UnlockStart: myState = MyState::Idle; break;
        case MyState::BragFinalise:
            // The brag came first in the order, so the completion panels it held back are checked
            // again here, in the same order as in ApplyXPFinaliseChoice.
            if (fresh && card.isTowerComplete)
                GoTo(MyState::TowerStart, floorDisplayTime);
            else if (fresh && card.isBossComplete)
                GoTo(MyState::BossStart, towerDisplayTime);
            else if (fresh && card.isDistrictComplete)
                GoTo(MyState::DistrictStart, towerDisplayTime);
            else if (card.isNewTowerUnlocked)
                GoTo(MyState::RateMyApp, floorDisplayTime);
            else
                myState = MyState::FloorCompleteDone;
            break;
        case MyState::TowerStart:
            // Worked out as the panel opens and kept, so the figure widgets read through
            // GetDisplayMoneyValue is the one TowerFinalise credits.
            towerCompleteGold = GetTowerCompleteGold(card.district, card.tower);
            myState = MyState::Idle;
            break;
        case MyState::TowerFinalise:
            // Arriving here again, for instance when the counter reports its end a second time,
            // skips the gold but still picks the next panel. The flag is set even when there is no
            // player to credit.
            if (!credits_.towerGold) {
                credits_.towerGold = true;
                if (CustomisationPlayer* player = Player()) player->AddGoldEarned(towerCompleteGold);
            }
            // The rating request follows a tower only in district 1, when the unlocked tower is
            // not the first of its district (whichTowerUnlocked counts from 0) and the quality
            // level is not 0.
            if (fresh && card.isBossComplete)
                GoTo(MyState::BossStart, towerDisplayTime);
            else if (fresh && card.isDistrictComplete)
                GoTo(MyState::DistrictStart, towerDisplayTime);
            else if (card.isNewTowerUnlocked && card.district == 1 && card.whichTowerUnlocked >= 1 &&
                     eng::platform().quality.level() != 0)
                GoTo(MyState::RateMyApp, floorDisplayTime);
            else
                myState = MyState::FloorCompleteDone;
            break;
        // A boss has no gold of its own, so this step plays the tweens and BossFinalise credits
        // nothing.
        case MyState::BossStart:
            TriggerTweenerSet(bossCompleteTweens);
            myState = MyState::Idle;
            break;
        case MyState::BossFinalise:
            if (fresh && card.isDistrictComplete)
                GoTo(MyState::DistrictStart, bossDisplayTime);
            else
                GoToUnlockCheck();
            break;
        case MyState::DistrictStart:
            // As with the tower, the amount is fixed when the panel opens, and DistrictFinalise
            // credits that same amount.
            districtCompleteGold = GetDistrictCompleteGold(card.district);
            myState = MyState::Idle;
            break;
        case MyState::DistrictFinalise:
            if (!credits_.districtGold) {
                credits_.districtGold = true;
                if (CustomisationPlayer* player = Player()) player->AddGoldEarned(districtCompleteGold);
            }
            GoToUnlockCheck();
            break;
        case MyState::FailureFinalise:
            FailureFinaliseStep();
            myState = MyState::Idle;
            break;
        case MyState::FloorCompleteDone:
            // After a level-up or a first-time completion the money tweens wait NotificationsDelay
            // seconds and are started by OnNotificationsDone. Otherwise they start at once. The
            // method is invoked by its name as a string, which must match the one registered in
            // describe.
            TriggerTweenerSet(rewardsCompleteTweens);
            if (hasTriggeredLevelUp ||
                ((card.isTowerComplete || card.isDistrictComplete || card.isBossComplete) && fresh))
                invoke("OnNotificationsDone", NotificationsDelay);
            else
                TriggerTweenerSet(moneyCompleteTweens);
            myState = MyState::Idle;
            break;
        case MyState::RankingFinalise:
            // The machine then rests until the progress bar has filled and calls OnXPFinished,
            // which picks the first panel.
            AwardXP();
            myState = MyState::Idle;
            break;
        // Leaves the finished wallet on view for floorDisplayTime before XP is awarded.
        case MyState::MoneyFinalise: GoTo(MyState::RankingFinalise, floorDisplayTime); break;
        case MyState::XPFinalise: ApplyXPFinaliseChoice(); break;
        case MyState::UnlockFinalise: myState = MyState::FloorCompleteDone; break;
        case MyState::RateMyApp:
            // Without a rating service the request is skipped and the sequence ends as usual.
            if (AppRatingProxy* rating = AppRatingProxy::Instance())
                rating->AskForReview(Localization::Localize("RateMyAppTitle"),
                                     Localization::Localize("RateMyAppMessage"));
            myState = MyState::FloorCompleteDone;
            break;
        case MyState::Idle: break;
    }
}

// ---- Money ------------------------------------------------------------------------------------

int FrontendRewardMediator::GetFloorCompleteMoney(int districtNumber, int towerNumber, int floorNumber, bool success,
                                                  bool isRepeatPlay) const {
    // The map's own record takes precedence. Without one the catalogue works out the bounty, and
    // it is given the success and replay flags to apply itself. With neither the floor pays 0.
    const CustomisationMapData* map = CustomisationMapData::GetPersistentInstance();
    const std::shared_ptr<CustomisationMapData::MapFloor> record =
        map ? map->GetFloorData(districtNumber, towerNumber, floorNumber) : nullptr;
    if (!record) {
        const CustomisationMgr* mgr = Catalogue();
        return mgr ? mgr->GetFloorBounty(districtNumber, towerNumber, floorNumber, success, isRepeatPlay) : 0;
    }
    // Both modifiers apply to a failed replay, and the result is rounded down once at the end: a
    // bounty of 100 with a failure modifier of 0.25 and a replay modifier of 0.5 gives 12.5, so
    // 12.
    const float replay = isRepeatPlay ? record->replayModifier : 1.0f;
    const float failure = success ? 1.0f : record->failureModifier;
    return catalogue::FloorToInt(replay * (failure * float(record->floorBounty)));
}

int FrontendRewardMediator::GetScoreMoney(int districtNumber, int towerNumber, int floorNumber, bool success,
                                          bool /*isRepeatPlay*/, int starCount) const {
    // Looks up the bounty by star count, with the same precedence as the floor money. Replays make
    // no difference to it, which is why the parameter is unnamed.
    const CustomisationMapData* map = CustomisationMapData::GetPersistentInstance();
    const std::shared_ptr<CustomisationMapData::MapFloor> record =
        map ? map->GetFloorData(districtNumber, towerNumber, floorNumber) : nullptr;
    std::optional<std::array<int, 4>> bounty;
    float failure = 1.0f;
    // Once a map record is found the catalogue is not consulted, even if the record holds no star
    // bounty. That case ends in the warning below.
    if (record) {
        bounty = record->starBounty;
        failure = success ? 1.0f : record->failureModifier;
    } else {
        const CustomisationMgr* mgr = Catalogue();
        if (!mgr) return 0;
        bounty = mgr->GetStarBounty(districtNumber, towerNumber, floorNumber);
        // A floor found in neither earns nothing, without a word.
        if (!bounty) return 0;
    }
    // The table has four entries, so a star count of 0 to 3 is valid. The check must come before
    // the indexing, which is unchecked.
    if (!bounty || starCount < 0 || starCount >= int(bounty->size())) {
        WarnMissingStarBounty(districtNumber, towerNumber, floorNumber, starCount);
        return 0;
    }
    // The failure modifier belongs to the map record, so a catalogue bounty is paid unscaled. A
    // record's bounty of 25 with a modifier of 0.5 gives 12.
    const int stars = (*bounty)[size_t(starCount)];
    return record ? catalogue::FloorToInt(failure * float(stars)) : stars;
}

void FrontendRewardMediator::WarnMissingStarBounty(int districtNumber, int towerNumber, int floorNumber,
                                                   int starCount) const {
    // The counter and the total ask for the same figure; the designer needs to hear it once.
    if (credits_.starBountyWarned) return;
    // The flag lives in credits_, so OnLevelComplete re-arms the warning for the next floor.
    credits_.starBountyWarned = true;
    eng::Log::warning(fmt::format("floor ({}, {}, {}) has no star bounty for {} stars; it pays 0", districtNumber,
                                  towerNumber, floorNumber, starCount));
}

int FrontendRewardMediator::GetTowerCompleteGold(int districtNumber, int towerNumber) const {
    // In this table a TowerLookupData row stands for a district and its FloorLookupData rows for
    // towers. Both are matched by number, not by position, so the rows may be in any order. A
    // tower that is not listed pays 0.
    const CustomisationMgr* mgr = Catalogue();
    const FloorRewards* rewards = mgr ? mgr->FloorRewardsData.get() : nullptr;
    if (!rewards) return 0;
    for (const FloorRewards::TowerLookupData& district : rewards->AllFloorRewardDatas) {
        if (district.DistrictNumber != districtNumber) continue;
        for (const FloorRewards::FloorLookupData& tower : district.TowerData)
            if (tower.TowerNumber == towerNumber) return tower.CompleteGold;
    }
    return 0;
}

// The first row with the district's number decides, and an unlisted district pays 0.
int FrontendRewardMediator::GetDistrictCompleteGold(int districtNumber) const {
    const CustomisationMgr* mgr = Catalogue();
    const FloorRewards* rewards = mgr ? mgr->FloorRewardsData.get() : nullptr;
    if (!rewards) return 0;
    for (const FloorRewards::TowerLookupData& district : rewards->AllFloorRewardDatas)
        if (district.DistrictNumber == districtNumber) return district.CompleteGold;
    return 0;
}

int FrontendRewardMediator::GetTattoosMoney() {
    CustomisationPlayer* player = Player();
    // The fraction is dropped, so a modifier of 12.9 counts as 12 and one below 1 as no bonus at
    // all, which also makes HasTattooPerkBonus false.
    return player ? catalogue::TruncateToInt(player->GetCashEndModifier()) : 0;
}

bool FrontendRewardMediator::HasTattooPerkBonus() { return GetTattoosMoney() > 0; }

// Without a catalogue the modifier is 1, which leaves a reward unchanged.
float FrontendRewardMediator::GetReplayModifier(int districtNumber, int towerNumber, int floorNumber) const {
    const CustomisationMgr* mgr = Catalogue();
    return mgr ? mgr->GetReplayModifier(districtNumber, towerNumber, floorNumber) : 1.0f;
}

// The label belongs to the screen and may be gone, in which case nothing happens. The text is set
// before the object is activated, so the label does not appear with its old text.
void FrontendRewardMediator::ShowFinalAmount(const eng::Ref<eng::ui::Label>& label, int amount) {
    eng::ui::Label* shown = label.get();
    if (!shown) return;
    shown->set_text(FrontendUtils::CashSymbol + FrontendUtils::FormatAmount(amount));
    shown->mark_as_changed();
    if (!shown->object().active_self()) shown->object().set_active(true);
}

void FrontendRewardMediator::FloorFinaliseStep() {
    // A second run just shows the stored total. Working it out again would give less, because the
    // money bonuses have been purged by then.
    if (credits_.successTotal) {
        ShowFinalAmount(floorFinalScoreLabel, totalMoneyForCollection);
        return;
    }
    // Sets the total but credits no coins: OnSuccessScreenDone does that when the player leaves
    // the screen.
    credits_.successTotal = true;
    const FrontendReportCard& card = lastReport;
    CustomisationPlayer* player = Player();
    const int floorMoney = GetFloorCompleteMoney(card.district, card.tower, card.floor, true, card.isReplayPlay);
    const int scoreMoney = GetScoreMoney(card.district, card.tower, card.floor, true, false, card.scoreStarCount);
    const int tattooMoney = GetTattoosMoney();
    const float tattooMultiplier = player ? player->GetTattooCashMultiplier() : 1.0f;
    // The tattoo bonus is rounded up after its multiplier, 10 at 1.25 giving 13. With 100 for the
    // floor, 50 for the score and a bonus of 7 the sum is 100 + 50 + 13 + 7 = 170.
    const int tattooCash = catalogue::CeilToInt(tattooMultiplier * float(tattooMoney));
    ScoreManager* score = ScoreManager::Instance();
    const int bonus = score ? score->GetTotalBonusType(BonusType::Money) : 0;
    const int sum = RewardSumToInt(int64_t(floorMoney) + scoreMoney + tattooCash + bonus);
    // The purge must follow the reading of the bonus above. It keeps the same bonuses from being
    // counted again later.
    if (score) score->PurgeBonuses(BonusType::Money);
    DoTotalCashBonus();
    // Both start from 1, so without a player the total stays unscaled. The call has to come before
    // the total is rounded, and before AwardXP, which uses xpMultiplier in a later step.
    xpMultiplier = 1;
    cashMultiplier = 1;
    if (player) player->AwardingFloorBonuses(xpMultiplier, cashMultiplier);
    towerCompleteGold = GetTowerCompleteGold(card.district, card.tower);
    districtCompleteGold = GetDistrictCompleteGold(card.district);
    // Halves go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4.
    totalMoneyForCollection = catalogue::RoundHalfEvenToInt(float(sum) * cashMultiplier);
    ShowFinalAmount(floorFinalScoreLabel, totalMoneyForCollection);
    if (card.isFirstThreeStar) NotifyEventDistributor();
}

// The failure counterpart of FloorFinaliseStep. It pays the floor money alone, without score,
// tattoo or bonus money, and credits it here instead of waiting for a button.
void FrontendRewardMediator::FailureFinaliseStep() {
    // The amount is kept in failureCoinsShown_ so that a repeat can show it again without
    // crediting it.
    if (credits_.failureCoins) {
        ShowFinalAmount(failureFinalScoreLabel, failureCoinsShown_);
        return;
    }
    credits_.failureCoins = true;
    const FrontendReportCard& card = lastReport;
    CustomisationPlayer* player = Player();
    const int money = GetFloorCompleteMoney(card.district, card.tower, card.floor, false, card.isReplayPlay);
    xpMultiplier = 1;
    cashMultiplier = 1;
    if (player) player->AwardingFloorBonuses(xpMultiplier, cashMultiplier);
    failureCoinsShown_ = catalogue::RoundHalfEvenToInt(float(money) * cashMultiplier);
    // Bound before the coins are added, so the wallet already has the callback when the credit
    // changes its amount. The callback leads on to MoneyFinalise and the XP award.
    if (FrontendMoneyValue* wallet = moneyValue.get())
        wallet->OnMoneyChangeFinished =
            FrontendMoneyValue::OnMoneyChangeFinishedDel::bind(this, &FrontendRewardMediator::OnTotalMoneyFinished);
    if (player) player->AddCoinEarned(failureCoinsShown_);
    ShowFinalAmount(failureFinalScoreLabel, failureCoinsShown_);
    TriggerTweenerSet(failureCompleteTweens);
}

// Credits the run's XP once. The flag is set first, and the bar's callback is bound before AddXP
// so that the end of the fill this causes is heard.
void FrontendRewardMediator::AwardXP() {
    if (credits_.xp) return;
    credits_.xp = true;
    if (FrontendCharacterProgressBar* bar = progressBar.get())
        bar->OnFillFinish = decltype(bar->OnFillFinish)::bind(this, &FrontendRewardMediator::OnXPFinished);
    const FrontendReportCard& card = lastReport;
    const CustomisationMgr* mgr = Catalogue();
    // A failed floor has no base XP, but bonuses collected during the run still count.
    const int base = card.result == FrontendReportCard::Result::Success && mgr
                         ? mgr->GetFloorCompleteXP(card.district, card.tower, card.floor)
                         : 0;
    ScoreManager* score = ScoreManager::Instance();
    const int bonus = score ? score->GetTotalBonusType(BonusType::XP) : 0;
    if (score) score->PurgeBonuses(BonusType::XP);
    // The multiplier applies to the base and not to the bonus: a base of 100 at 1.5 with a bonus
    // of 20 gives 170.
    const int xp = RewardSumToInt(int64_t(catalogue::RoundHalfEvenToInt(float(base) * xpMultiplier)) + bonus);
    CustomisationPlayer* player = Player();
    if (!player) return;
    // The level is compared around AddXP, so a gain of several levels counts as one level-up. The
    // flag makes OnXPFinished hold back the next panel and FloorCompleteDone delay the money
    // tweens.
    const int levelBefore = player->GetCurrentLevel();
    player->AddXP(xp);
    if (player->GetCurrentLevel() > levelBefore) hasTriggeredLevelUp = true;
}

// ---- Callbacks --------------------------------------------------------------------------------

void FrontendRewardMediator::GetWorkingValues(SubtotalType subtotalType, int& primaryValue, bool& hasSecondary,
                                              int& secondaryValue, MidWayAction& midWayAction) {
    // Tells a counter what to count to and what to do part-way. The outputs are reset first, so a
    // subtotal with nothing to add counts to 0 and has no second value or action.
    const FrontendReportCard& card = lastReport;
    primaryValue = 0;
    hasSecondary = false;
    secondaryValue = 0;
    midWayAction = nullptr;
    switch (subtotalType) {
        case SubtotalType::TotalScore:
            primaryValue = card.score;
            midWayAction = &FrontendRewardMediator::DoScoreRecord;
            break;
        case SubtotalType::TotalTime:
            // The time is passed in milliseconds: 3 minutes 14 seconds becomes 194000.
            primaryValue = catalogue::SaturatedInt(double(card.levelTime.count()));
            midWayAction = &FrontendRewardMediator::DoTimeRecord;
            break;
        case SubtotalType::ScoreMoney:
            // The arguments must stay the same as in FloorFinaliseStep, or the counter would end
            // on a figure that differs from the one in the total.
            primaryValue = GetScoreMoney(card.district, card.tower, card.floor, true, false, card.scoreStarCount);
            break;
        case SubtotalType::TattoosMoney: {
            primaryValue = GetTattoosMoney();
            CustomisationPlayer* player = Player();
            const float multiplier = player ? player->GetTattooCashMultiplier() : 1.0f;
            // Uses the same rounding as the total. A second value is offered only if the
            // multiplier raises the amount: 10 at 1.25 gives 13 and is shown, 10 at 1.0 gives 10
            // and is not.
            secondaryValue = catalogue::CeilToInt(multiplier * float(primaryValue));
            hasSecondary = secondaryValue > primaryValue;
            midWayAction = &FrontendRewardMediator::DoTattooCashBonus;
            break;
        }
        case SubtotalType::FloorMoney:
            primaryValue = GetFloorCompleteMoney(card.district, card.tower, card.floor, true, card.isReplayPlay);
            break;
        case SubtotalType::FloorFailureMoney:
            primaryValue = GetFloorCompleteMoney(card.district, card.tower, card.floor, false, card.isReplayPlay);
            break;
        // These subtotals pay nothing and keep the zeros set above.
        case SubtotalType::TimeMoney:
        case SubtotalType::AccessoriesMoney:
        case SubtotalType::ChallengesMoney: break;
    }
}

// Only notes which step is due. The payment itself happens in a later on_update, so a counter's
// callback never credits anything directly.
void FrontendRewardMediator::OnMoneyCountingUpFinished(WhatFinished whatFinished) {
    switch (whatFinished) {
        case WhatFinished::FloorCount: myState = MyState::FloorFinalise; break;
        case WhatFinished::FloorFailureCount: myState = MyState::FailureFinalise; break;
        case WhatFinished::TowerCount: myState = MyState::TowerFinalise; break;
        case WhatFinished::BossCount: myState = MyState::BossFinalise; break;
        case WhatFinished::DistrictCount: myState = MyState::DistrictFinalise; break;
        case WhatFinished::NotApplicable: break;
    }
}

void FrontendRewardMediator::OnSuccessScreenDone() {
    // Guards against a second press, which would add the coins again.
    if (credits_.done) return;
    credits_.done = true;
    // Drops a step still waiting to run, such as a FloorFinalise set just before the press. The
    // total is settled directly below instead.
    myState = MyState::Idle;
    const FrontendReportCard& card = lastReport;
    // Done pressed before the floor counter ended would credit nothing and still claim the bonus;
    // the total is worked out here instead.
    if (!credits_.successTotal && card.result == FrontendReportCard::Result::Success) FloorFinaliseStep();
    CustomisationPlayer* player = Player();
    if (player) {
        player->AddCoinEarned(totalMoneyForCollection);
        // The progress below is written at once; without this the coins would wait for the
        // profile's next save point, and a crash between would keep the bonus claimed and lose
        // the coins.
        player->ForceSave();
    }
    // Comes after the total is final, since the countdown starts from totalMoneyForCollection.
    DoMoneyCountdown();
    // The progression data and the friend tracker count from 0, while the Open Graph call further
    // down takes the card's own numbers from 1.
    const int district = card.district - 1;
    const int tower = card.tower - 1;
    const int floor = card.floor - 1;
    LevelProgressionData::Floor* stored = LevelProgressionData::GetFloorCompletionData(0, district, tower, floor)
                                              ? LevelProgressionData::GetFloor(0, district, tower, floor)
                                              : nullptr;
    // The claim is marked after the coins are saved, and the progression is saved straight away. A
    // floor without a completion record still pays its coins.
    if (stored) {
        stored->FloorData.BonusClaimed = true;
        SaveData::SaveLevelProgression();
    } else {
        eng::Log::warning(fmt::format("floor ({}, {}, {}) has no completion record; its bonus stays unclaimed",
                                      card.district, card.tower, card.floor),
                          &object());
    }
    // The last argument is true for a first-time play and false for a replay.
    if (FriendTrackerProxy* friends = FriendTrackerProxy::Instance())
        friends->SaveProgress(0, district, tower, floor, !card.isReplayPlay);
    if (FacebookProxy::IsLoggedIn()) OpenGraphFloor(card.district, card.tower, card.floor).Complete(false, {});
    if (AnalyticsSubmitter::StartTutorialActive()) {
        namespace Attr = AnalyticsAttributes;
        // Measured from OnStartRewardScreen, so that must have been called when the screen opened.
        const double viewed = double(world().engine().clock().real_time_since_startup() - RewardDisplayStartedTime);
        AnalyticsSubmitter::Submit(SkipScreenAnalyticsEvent(SkipScreenAnalyticsEvent::RewardScreen,
                                                            Attr::SessionID::CurrentID(), Attr::WasSkipped(isSkipping),
                                                            Attr::TimeViewed(TimeSpanFromSeconds(viewed))));
        // Checked after the skip event is submitted, so the event goes out while the tutorial
        // still counts as active.
        AnalyticsSubmitter::CheckTutorialComplete();
    }
}

void FrontendRewardMediator::DoMoneyCountdown() {
    if (FrontendMoneyCountdown* countdown = moneyCountdown.get()) countdown->SetInitialMoney(totalMoneyForCollection);
}

// Moves on to MoneyFinalise and then lets go of the wallet, so a later change of money does not
// restart the sequence. The delegate is cleared only if it is still this one, which leaves a
// callback bound by someone else in place.
void FrontendRewardMediator::OnTotalMoneyFinished() {
    myState = MyState::MoneyFinalise;
    if (FrontendMoneyValue* wallet = moneyValue.get()) {
        const auto self =
            FrontendMoneyValue::OnMoneyChangeFinishedDel::bind(this, &FrontendRewardMediator::OnTotalMoneyFinished);
        if (wallet->OnMoneyChangeFinished == self) wallet->OnMoneyChangeFinished = {};
    }
}

// The bar is released first, so a later fill does not come back here. After a level-up no panel is
// chosen, and the sequence stays where it is until another callback moves it on.
void FrontendRewardMediator::OnXPFinished() {
    if (FrontendCharacterProgressBar* bar = progressBar.get()) bar->OnFillFinish = {};
    if (FrontendRewardXP* reward = xpReward.get()) reward->AwardXPComplete();
    if (!hasTriggeredLevelUp) ApplyXPFinaliseChoice();
}

// The delayed half of FloorCompleteDone, reached by name through invoke.
void FrontendRewardMediator::OnNotificationsDone() { TriggerTweenerSet(moneyCompleteTweens); }

// ---- Values for widgets -----------------------------------------------------------------------

int FrontendRewardMediator::GetDisplayMoneyValue(FrontendRewardMoneyValue::RewardValue whichMoney) const {
    using RewardValue = FrontendRewardMoneyValue::RewardValue;
    // Returns amounts worked out earlier and does no lookup. FloorFinaliseStep sets both, and the
    // tower and district Start steps set them again.
    switch (whichMoney) {
        case RewardValue::TowerCompleteGold: return towerCompleteGold;
        case RewardValue::DistrictCompleteGold: return districtCompleteGold;
        default: return 0;
    }
}

std::string FrontendRewardMediator::GetNextUnlockedDisplayValue(
    FrontendRewardNextUnlockedValue::UnlockedItem whichUnlocked) const {
    using UnlockedItem = FrontendRewardNextUnlockedValue::UnlockedItem;
    std::string name;
    const LevelManager* levels = Levels();
    if (!levels) return name;
    const FrontendReportCard& card = lastReport;
    switch (whichUnlocked) {
        case UnlockedItem::Tower:
            if (!card.isNewTowerUnlocked) break;
            // If the district has no tower at that index, the unlocked one is taken to be the
            // first of the next district. With towers 0 to 4 in district 0, index 5 gives the name
            // of tower 0 in district 1.
            if (!levels->GetTowerDisplayName(name, card.whichDistrictUnlocked, card.whichTowerUnlocked))
                levels->GetTowerDisplayName(name, card.whichDistrictUnlocked + 1, 0);
            break;
        case UnlockedItem::District:
            // The card's district counts from 1, so as an index it names the next district.
            levels->GetDistrictDisplayName(name, card.district);
            break;
        default: break;
    }
    return name;
}

// Asks the tracker afresh on each call and does not look at whether the run was a replay.
// ApplyXPFinaliseChoice and BragFinalise make that check themselves where it matters.
bool FrontendRewardMediator::HasABrag() const {
    const FriendTrackerProxy* friends = FriendTrackerProxy::Instance();
    if (!friends) return false;
    return !friends->FriendsInFloor(lastReport.district - 1, lastReport.tower - 1, lastReport.floor - 1).empty();
}

// ---- Mid-way actions ----------------------------------------------------------------------------

void FrontendRewardMediator::FireIcon(const eng::Ref<FrontendRewardNoisyIcon>& icon, bool isVariableSprite,
                                      const std::string& sprite) {
    // An icon that was never registered, or whose screen has closed, is passed over. The flag
    // tells the icon whether its sprite varies: the record icons use a fixed one, the bonus icons
    // one named by the player's buff.
    if (FrontendRewardNoisyIcon* noisy = icon.get()) noisy->Fire(isVariableSprite, sprite, nullptr);
}

// Handed out by GetWorkingValues as the score counter's mid-way action, so the test for a record
// is made when it runs and not when it is handed out.
void FrontendRewardMediator::DoScoreRecord() {
    if (lastReport.isNewHighScore) FireIcon(scoreRecordIcon, false, RecordIconSprite);
}

void FrontendRewardMediator::DoTimeRecord() {
    if (lastReport.isNewFastestTime) FireIcon(timeRecordIcon, false, RecordIconSprite);
}

void FrontendRewardMediator::DoTattooCashBonus() {
    CustomisationPlayer* player = Player();
    std::string iconName;
    if (player && player->HasTattooBuff(iconName)) FireIcon(tattooCashBonusIcon, true, iconName);
}

// Has no counter of its own. FloorFinaliseStep calls it directly while the total is being worked
// out.
void FrontendRewardMediator::DoTotalCashBonus() {
    CustomisationPlayer* player = Player();
    std::string iconName;
    if (player && player->HasTotalCashBuff(iconName)) FireIcon(totalCashBonusIcon, true, iconName);
}

// Sent from the guarded part of FloorFinaliseStep, so a repeat of that step does not send the
// event again.
void FrontendRewardMediator::NotifyEventDistributor() {
    if (EventDistributor* events = EventDistributor::Instance())
        events->RecieveEvent(std::make_shared<GameplayEvent>(GameplayEvent::Type::KrovanRank));
}

// Fills the panel ahead of time, when the level ends. The panel itself opens later, at BragStart.
void FrontendRewardMediator::SetupBragPanel(const FriendProgressItem* friendItem) {
    if (!friendItem) return;
    if (FriendBragPopulator* populator = bragPopulator.get()) populator->DisplayBragFriend(*friendItem);
}

void FrontendRewardMediator::describe(eng::TypeBuilder<FrontendRewardMediator>& b) {
    // The names are strings that scene data, the screen's graph and invoke refer to, so renaming a
    // member here also means changing those users. moneyValue and moneyCountdown can be set from
    // the scene and are replaced when a widget registers itself.
    b.field("floorFinalScoreLabel", &FrontendRewardMediator::floorFinalScoreLabel)
        .field("floorDisplayTime", &FrontendRewardMediator::floorDisplayTime)
        .field("bragDisplayTime", &FrontendRewardMediator::bragDisplayTime)
        .field("failureFinalScoreLabel", &FrontendRewardMediator::failureFinalScoreLabel)
        .field("towerDisplayTime", &FrontendRewardMediator::towerDisplayTime)
        .field("bossCompleteTweens", &FrontendRewardMediator::bossCompleteTweens)
        .field("bossDisplayTime", &FrontendRewardMediator::bossDisplayTime)
        .field("rewardsCompleteTweens", &FrontendRewardMediator::rewardsCompleteTweens)
        .field("failureCompleteTweens", &FrontendRewardMediator::failureCompleteTweens)
        .field("moneyValue", &FrontendRewardMediator::moneyValue)
        .field("moneyCountdown", &FrontendRewardMediator::moneyCountdown)
        .field("moneyCompleteTweens", &FrontendRewardMediator::moneyCompleteTweens)
        .field("bragPopulator", &FrontendRewardMediator::bragPopulator)
        // The screen's graph shows the panel the mediator last opened.
        .property("PanelShown", [](const FrontendRewardMediator& m) { return int(m.PanelShown()); })
        .property("HasTriggeredLevelUp", [](const FrontendRewardMediator& m) { return m.HasTriggeredLevelUp(); })
        .property("StarCount", [](const FrontendRewardMediator& m) { return m.GetReportCard().starCount; })
        .property("IsSkipping", [](const FrontendRewardMediator& m) { return m.IsSkipping(); })
        .method("OnNotificationsDone", [](FrontendRewardMediator& m) { m.OnNotificationsDone(); })
        .method("OnClickSkip", [](FrontendRewardMediator& m) { m.OnClickSkip(); })
        .method("OnSuccessScreenDone", [](FrontendRewardMediator& m) { m.OnSuccessScreenDone(); })
        .method("OnBragPanelDone", [](FrontendRewardMediator& m) { m.OnBragPanelDone(); })
        .method("OnTowerCompletePanelDone", [](FrontendRewardMediator& m) { m.OnTowerCompletePanelDone(); })
        .method("OnDistrictCompletePanelDone", [](FrontendRewardMediator& m) { m.OnDistrictCompletePanelDone(); })
        .method("OnLevelUpPanelDone", [](FrontendRewardMediator& m) { m.OnLevelUpPanelDone(); })
        .method("OnTowerUnlockPanelDone", [](FrontendRewardMediator& m) { m.OnTowerUnlockPanelDone(); })
        .method("OnRankingComplete", [](FrontendRewardMediator& m) { m.OnRankingComplete(); })
        .method("OnStartRewardScreen", [](FrontendRewardMediator& m) { m.OnStartRewardScreen(); });
}

}  // namespace qs
