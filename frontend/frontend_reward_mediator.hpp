#pragma once
// The results screens' mediator on the scene object "CustomisationCentral". The screen's widgets
// register with it and move its state on; its per-frame step counts the floor's money, credits
// coins, gold and XP to the profile, and leads through the follow-up panels the card allows.
//
// Each credit runs once per card: a second Done, panel press, counter end or ranking step for
// the same card shows what it showed and credits nothing. A new card starts afresh.
#include <string>
#include <vector>

#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"
#include "frontend/frontend_report_card.hpp"
#include "frontend/frontend_reward_tweener_tigger.hpp"
#include "frontend/frontend_reward_widgets.hpp"

namespace eng {
template <class T>
class TypeBuilder;
namespace ui {
class Label;
}
}  // namespace eng

namespace qs {

class CustomisationMgr;
class CustomisationPlayer;
class FriendBragPopulator;
class FrontendCharacterProgressBar;
class FrontendMoneyValue;
class FrontendMoneyCountdown;
class FrontendRewardXP;
class LevelManager;
struct FriendProgressItem;

class FrontendRewardMediator : public eng::Behaviour {
public:
    static constexpr const char* ObjectName = "CustomisationCentral";
    static constexpr float NotificationsDelay = 1.8f;

    enum class MyState : int {
        Idle = 0,
        FloorFinalise = 1,
        BragStart = 2,
        BragFinalise = 3,
        TowerStart = 4,
        TowerFinalise = 5,
        BossStart = 6,
        BossFinalise = 7,
        DistrictStart = 8,
        DistrictFinalise = 9,
        FailureFinalise = 10,
        FloorCompleteDone = 11,
        RankingFinalise = 12,
        MoneyFinalise = 13,
        XPFinalise = 14,
        UnlockStart = 15,
        UnlockFinalise = 16,
        RateMyApp = 17,
    };
    enum class SubtotalType : int {
        TotalScore = 0,
        TotalTime = 1,
        ScoreMoney = 2,
        TimeMoney = 3,
        AccessoriesMoney = 4,
        TattoosMoney = 5,
        FloorMoney = 6,
        FloorFailureMoney = 7,
        ChallengesMoney = 8,
    };
    enum class WhatFinished : int {
        FloorCount = 0,
        FloorFailureCount = 1,
        TowerCount = 2,
        BossCount = 3,
        DistrictCount = 4,
        NotApplicable = 5,
    };
    using TweenDirection = TweenerTigger::TweenDirection;
    using MidWayAction = void (FrontendRewardMediator::*)();

    MyState myState = MyState::Idle;
    float myDelay = -1;
    eng::Ref<eng::ui::Label> floorFinalScoreLabel;
    float floorDisplayTime = 0;
    float bragDisplayTime = 0;
    eng::Ref<eng::ui::Label> failureFinalScoreLabel;
    float towerDisplayTime = 0;
    std::vector<TweenerTigger> bossCompleteTweens;
    float bossDisplayTime = 0;
    std::vector<TweenerTigger> rewardsCompleteTweens;
    std::vector<TweenerTigger> failureCompleteTweens;
    eng::Ref<CustomisationPlayer> playerInstance;
    // The card of the floor the menu opened after; a fresh card until one is handed over.
    FrontendReportCard lastReport;
    eng::Ref<CustomisationMgr> customisationMgr;
    eng::Ref<FrontendRewardNoisyIcon> timeRecordIcon;
    eng::Ref<FrontendRewardNoisyIcon> scoreRecordIcon;
    eng::Ref<FrontendRewardNoisyIcon> tattooCashBonusIcon;
    eng::Ref<FrontendRewardNoisyIcon> totalCashBonusIcon;
    bool isSkipping = false;
    int totalMoneyForCollection = 0;
    eng::Ref<LevelManager> myLevelMgr;
    eng::Ref<FrontendMoneyValue> moneyValue;
    eng::Ref<FrontendCharacterProgressBar> progressBar;
    eng::Ref<FrontendRewardXP> xpReward;
    eng::Ref<FrontendMoneyCountdown> moneyCountdown;
    std::vector<TweenerTigger> moneyCompleteTweens;
    float xpMultiplier = 0;
    float cashMultiplier = 0;
    bool hasTriggeredLevelUp = false;
    // The real time since start-up at which the reward screen was opened.
    float RewardDisplayStartedTime = 0;
    eng::Ref<FriendBragPopulator> bragPopulator;
    int towerCompleteGold = 0;
    int districtCompleteGold = 0;

    // The mediator on the active scene object "CustomisationCentral", or null.
    static FrontendRewardMediator* GetFromCustomisationCentral();

    // ---- Entry and registration ----------------------------------------------------------------
    // Keeps the card; a death (not a time-out) locks the level's health, and a friend stuck on
    // this floor goes to the brag panel.
    void OnLevelComplete(const FrontendReportCard& reportCard);
    void OnStartRewardScreen();
    void RegisterMoneyValue(FrontendMoneyValue* value);
    void RegisterCharacterProgressBar(FrontendCharacterProgressBar* bar);
    void RegisterXPReward(FrontendRewardXP* reward);
    void RegisterMoneyCountdown(FrontendMoneyCountdown* countdown);
    // A condition outside the four is ignored.
    void RegisterNoisyIcon(FrontendRewardNoisyIcon* noisyIcon, FrontendRewardNoisyIcon::Condition condition);

    // ---- Counting and panels -------------------------------------------------------------------
    void GetWorkingValues(SubtotalType subtotalType, int& primaryValue, bool& hasSecondary, int& secondaryValue,
                          MidWayAction& midWayAction);
    void OnMoneyCountingUpFinished(WhatFinished whatFinished);
    void OnSuccessScreenDone();
    void OnTotalMoneyFinished();
    void OnXPFinished();
    void OnNotificationsDone();
    void OnClickSkip() { isSkipping = true; }
    bool IsSkipping() const { return isSkipping; }
    void OnBragPanelDone() { myState = MyState::BragFinalise; }
    void OnTowerCompletePanelDone() { myState = MyState::TowerFinalise; }
    void OnDistrictCompletePanelDone() { myState = MyState::DistrictFinalise; }
    void OnLevelUpPanelDone() { myState = MyState::XPFinalise; }
    void OnTowerUnlockPanelDone() { myState = MyState::UnlockFinalise; }
    void OnRankingComplete() { myState = MyState::RankingFinalise; }

    // ---- Values for widgets and the screen graph ----------------------------------------------
    const FrontendReportCard& GetReportCard() const { return lastReport; }
    // A selector outside the two values gives 0.
    int GetDisplayMoneyValue(FrontendRewardMoneyValue::RewardValue whichMoney) const;
    // A selector outside the two values gives the empty text.
    std::string GetNextUnlockedDisplayValue(FrontendRewardNextUnlockedValue::UnlockedItem whichUnlocked) const;
    bool HasTattooPerkBonus();
    bool HasCompletedTower() const { return lastReport.isTowerComplete && !lastReport.isReplayPlay; }
    bool IsNewTowerUnlocked() const { return lastReport.isNewTowerUnlocked && !lastReport.isReplayPlay; }
    bool HasCompletedDistrict() const { return lastReport.isDistrictComplete && !lastReport.isReplayPlay; }
    bool IsNewDistrictUnlocked() const { return lastReport.isNewDistrictUnlocked && !lastReport.isReplayPlay; }
    bool HasTriggeredLevelUp() const { return hasTriggeredLevelUp; }
    bool ShouldShowBragPanel() const { return HasABrag(); }
    bool HasABrag() const;

    // Numbers from 1. A floor without a map-economy record falls back to the catalogue; a star
    // count with no bounty gives 0 and a warning naming the floor.
    int GetFloorCompleteMoney(int districtNumber, int towerNumber, int floorNumber, bool success,
                              bool isRepeatPlay) const;
    int GetScoreMoney(int districtNumber, int towerNumber, int floorNumber, bool success, bool isRepeatPlay,
                      int starCount) const;
    int GetTowerCompleteGold(int districtNumber, int towerNumber) const;
    int GetDistrictCompleteGold(int districtNumber) const;
    int GetTattoosMoney();
    int GetAccessoriesMoney() const { return 0; }
    float GetReplayModifier(int districtNumber, int towerNumber, int floorNumber) const;

    // ---- Mid-way actions and steps -------------------------------------------------------------
    void DoScoreRecord();
    void DoTimeRecord();
    void DoTattooCashBonus();
    void DoTotalCashBonus();
    static void TriggerTweenerSet(const std::vector<TweenerTigger>& set) { TweenerTigger::TriggerTweenerSet(set); }
    void NotifyEventDistributor();
    void DoMoneyCountdown();
    void SetupBragPanel(const FriendProgressItem* friendItem);

    // The steps of this card that have run, each at most once.
    struct CreditsRun {
        bool successTotal = false;
        bool done = false;
        bool failureCoins = false;
        bool towerGold = false;
        bool districtGold = false;
        bool xp = false;
        bool starBountyWarned = false;
    };
    const CreditsRun& Credits() const { return credits_; }
    // The panel state whose step ran last for this card (Idle before any): a state a skipping
    // screen passes through within a frame, whereas the panel stays up until its button.
    MyState PanelShown() const { return panelShown_; }

    void on_start() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendRewardMediator>& b);

private:
    CustomisationPlayer* Player();
    CustomisationMgr* Catalogue() const;
    LevelManager* Levels() const;
    void RunStep();
    void GoTo(MyState state, float delay);
    void GoToUnlockCheck();
    void ApplyXPFinaliseChoice();
    void FloorFinaliseStep();
    void FailureFinaliseStep();
    void AwardXP();
    void ShowFinalAmount(const eng::Ref<eng::ui::Label>& label, int amount);
    void FireIcon(const eng::Ref<FrontendRewardNoisyIcon>& icon, bool isVariableSprite, const std::string& sprite);
    void WarnMissingStarBounty(int districtNumber, int towerNumber, int floorNumber, int starCount) const;

    mutable CreditsRun credits_;
    MyState panelShown_ = MyState::Idle;
    int failureCoinsShown_ = 0;
};

}  // namespace qs
