#pragma once
// The endless results screen of the arcade menu: the resolver shows the last endless run's card
// to the screen's graph and pays the run's bonus bags one by one, pausing after a level-up until
// the graph clears shouldWaitForPlayer; then the wave, rank, analytics and cloud saves follow
// once. The card counts the bags paid, so no bag is paid twice.
#include <memory>
#include <optional>
#include <string>

#include "catalogue/records.hpp"
#include "engine/core/ref.hpp"
#include "engine/sched/routine.hpp"
#include "engine/world/world.hpp"
#include "frontend/frontend_delay_trigger.hpp"
#include "frontend/frontend_report_card.hpp"

namespace eng {
template <class T>
class TypeBuilder;
namespace fsm {
class Fsm;
}
}  // namespace eng

namespace qs {

class CustomisationPlayer;
class FrontendMenuBridge;
class FrontendRewardLevelUpButton;

class FrontendEndlessResultsResolver : public eng::Behaviour {
public:
    static constexpr const char* FinishedRewardsEvent = "FinishedRewards";

    eng::Ref<CustomisationPlayer> player;
    // The level-up panel's button, for the graph; the resolver's operations leave it alone.
    eng::Ref<FrontendRewardLevelUpButton> levelUpButton;
    eng::Ref<eng::fsm::Fsm> fsm;
    int awardIndex = 0;
    int currentXpBag = 0;  // XP bags paid by this award
    bool shouldWaitForPlayer = false;
    int request_ReqdBonusIndex = 0;

    // The router's endless card when it was taken at start, else the one set; null when none.
    FrontendEndlessReportCard* ReportCard();
    const FrontendEndlessReportCard* ReportCard() const;
    void SetReportCard(const FrontendEndlessReportCard& newReportCard);

    // ---- what the screen's graph reads
    int reference_CashCollected() const;
    int reference_WaveReached() const;
    int reference_NumBonuses() const;
    int reference_NumCashBags() const;
    std::string reference_ReqdBonus() const;
    std::string reference_ReqdBonusImage() const;
    std::string reference_ReqdBonusName() const;
    int reference_ReqdBonusAmount() const;
    bool reference_WillLevelUp() const;
    bool reference_NewRecord() const;

    // Starts paying the card's bags unless it is collected or an award is already running.
    void AwardEverything();
    // Pays one bag; true only for an XP bag that raises the player's level.
    bool AwardBonus(int whichBonus);
    void AwardCash();
    void AwardWaveReached();
    void AwardRankReached();
    static void GetConsumableTypeAndEffectFromSlot(const std::string& slot,
                                                   std::shared_ptr<catalogue::ConsumableType>& consumableType,
                                                   catalogue::ConsumedEffect& effect, std::string& details);
    int CalculateTotalOfType(catalogue::ConsumedEffect whichEffect) const;
    int GetNumberOfXPBags() const;
    bool WillLevelUp(int addedXP) const;
    void DoAnalytics();
    void SaveProgressionToCloud(const FrontendEndlessReportCard& card);
    // Only clearing shouldWaitForPlayer ends a wait.
    void StopWaitingForPlayer() {}

    // The bags the award pays: BonusBagsCount, but never more than the card lists.
    static int BagsToAward(const FrontendEndlessReportCard& card);
    bool IsAwarding() const { return eng::routine_running(award_); }

    void on_start() override;

    static void describe(eng::TypeBuilder<FrontendEndlessResultsResolver>& b);

private:
    eng::Routine AwardRoutine();
    CustomisationPlayer* RefreshPlayer();
    const catalogue::ConsumableType* RequestedBag() const;

    eng::Ref<FrontendMenuBridge> cardHolder_;
    std::optional<FrontendEndlessReportCard> ownCard_;
    eng::RoutineHandle award_;
};

// The level-up panel's button that tells the resolver the player is ready, after its delay.
class FrontendUnpauseWaitForPlayer : public eng::Behaviour {
public:
    eng::Ref<FrontendEndlessResultsResolver> resultsResolver;
    FrontendDelayTrigger delay;

    void OnClick() { delay.Set(); }
    void Trigger();
    void on_start() override { delay.Reset(); }
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendUnpauseWaitForPlayer>& b);
};

}  // namespace qs
