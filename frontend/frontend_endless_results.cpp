/*
 * Feeds the endless results screen from a report card and pays out what the card lists. The card
 * lives either in the menu bridge or in the resolver's own copy, and everything reaches it through
 * ReportCard. AwardEverything starts a routine that pays one bag at a time through AwardBonus,
 * whose result decides whether the routine waits for the player before going on. Progress is
 * written to the card itself, and the closing steps run only after the last bag and its wait are
 * over.
 */
#include "frontend/frontend_endless_results.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <climits>

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/endless_success_screen_event.hpp"
#include "catalogue/customisation_mgr.hpp"
#include "catalogue/int_conversions.hpp"
#include "engine/core/log.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/types/types.hpp"
#include "frontend/frontend_menu_bridge.hpp"
#include "frontend/frontend_reward_widgets.hpp"
#include "profile/customisation_player.hpp"
#include "social/friends/friend_progress_item.hpp"
#include "social/friends/friend_tracker_proxy.hpp"
#include "social/network/facebook_proxy.hpp"

namespace qs {

using catalogue::ConsumableType;
using catalogue::ConsumedEffect;

namespace {

// The bonus a bag's slot stands for; an item for every slot but the three bonus ones (an
// unknown slot is an item too, not the catalogue's fallback of a coin bonus).
ConsumedEffect EndlessBagEffect(const ConsumableType& bag) {
    ConsumedEffect effect = ConsumedEffect::Ammo;
    std::string details;
    // Ammo here only means "none of the three bonuses", which sends the bag to the default branch
    // of AwardBonus. It is returned outright so that nothing the failed lookup may have left in
    // effect is used.
    if (!catalogue::ConsumableGroup::TryEffectFromSlot(bag.slot, effect, details)) return ConsumedEffect::Ammo;
    return effect;
}

// The displayed amount, the totals and the payment all use this one conversion, so the screen
// shows the number that is paid.
int EndlessBagAmount(const ConsumableType& bag) { return catalogue::TruncateToInt(bag.multiplierValue); }

}  // namespace

void FrontendEndlessResultsResolver::describe(eng::TypeBuilder<FrontendEndlessResultsResolver>& b) {
    using R = FrontendEndlessResultsResolver;
    // The graph has to write request_ReqdBonusIndex before it reads the reference_ReqdBonus
    // properties, since they all describe the bag at that index.
    b.field("player", &R::player)
        .field("levelUpButton", &R::levelUpButton)
        .field("fsm", &R::fsm)
        .property(
            "shouldWaitForPlayer", [](const R& r) { return r.shouldWaitForPlayer; },
            [](R& r, bool v) { r.shouldWaitForPlayer = v; })
        .property(
            "request_ReqdBonusIndex", [](const R& r) { return r.request_ReqdBonusIndex; },
            [](R& r, int v) { r.request_ReqdBonusIndex = v; })
        .property("reference_CashCollected", &R::reference_CashCollected)
        .property("reference_WaveReached", &R::reference_WaveReached)
        .property("reference_NumBonuses", &R::reference_NumBonuses)
        .property("reference_NumCashBags", &R::reference_NumCashBags)
        .property("reference_ReqdBonus", &R::reference_ReqdBonus)
        .property("reference_ReqdBonusImage", &R::reference_ReqdBonusImage)
        .property("reference_ReqdBonusName", &R::reference_ReqdBonusName)
        .property("reference_ReqdBonusAmount", &R::reference_ReqdBonusAmount)
        .property("reference_WillLevelUp", &R::reference_WillLevelUp)
        .property("reference_NewRecord", &R::reference_NewRecord)
        .method("AwardEverything", &R::AwardEverything)
        .method("AwardCash", &R::AwardCash)
        .method("StopWaitingForPlayer", &R::StopWaitingForPlayer);
}

void FrontendEndlessResultsResolver::on_start() {
    // Without a bridge, a card given earlier through SetReportCard stays in use.
    if (FrontendMenuBridge* bridge = FrontendMenuBridge::GetPersistentMenuBridge()) {
        cardHolder_ = eng::Ref<FrontendMenuBridge>(bridge);
        ownCard_.reset();
    }
    RefreshPlayer();
}

FrontendEndlessReportCard* FrontendEndlessResultsResolver::ReportCard() {
    // The pointer leads to the stored card, not to a copy, so BagsAwarded and Collected written
    // through it last as long as the bridge or the own card does.
    if (FrontendMenuBridge* bridge = cardHolder_.get()) return &bridge->endlessReport;
    return ownCard_ ? &*ownCard_ : nullptr;
}

const FrontendEndlessReportCard* FrontendEndlessResultsResolver::ReportCard() const {
    return const_cast<FrontendEndlessResultsResolver*>(this)->ReportCard();
}

void FrontendEndlessResultsResolver::SetReportCard(const FrontendEndlessReportCard& newReportCard) {
    // ReportCard prefers the bridge, so the reference must be dropped for the new card to be seen.
    cardHolder_ = {};
    ownCard_ = newReportCard;
}

CustomisationPlayer* FrontendEndlessResultsResolver::RefreshPlayer() {
    // Fetched anew for each payment and also kept in the player field, where the graph can read
    // it.
    player = eng::Ref<CustomisationPlayer>(CustomisationPlayer::GetPersistentInstance());
    return player.get();
}

// ---- properties

int FrontendEndlessResultsResolver::reference_CashCollected() const {
    const FrontendEndlessReportCard* card = ReportCard();
    return card ? card->CashCollected : 0;
}

int FrontendEndlessResultsResolver::reference_WaveReached() const {
    const FrontendEndlessReportCard* card = ReportCard();
    return card ? card->WaveReached : 0;
}

int FrontendEndlessResultsResolver::reference_NumBonuses() const {
    const FrontendEndlessReportCard* card = ReportCard();
    return card ? static_cast<int>(card->BonusBags.size()) : 0;
}

int FrontendEndlessResultsResolver::reference_NumCashBags() const {
    const FrontendEndlessReportCard* card = ReportCard();
    return card ? card->CashBagsCount : 0;
}

const ConsumableType* FrontendEndlessResultsResolver::RequestedBag() const {
    const FrontendEndlessReportCard* card = ReportCard();
    if (!card || request_ReqdBonusIndex < 0 || static_cast<size_t>(request_ReqdBonusIndex) >= card->BonusBags.size())
        return nullptr;
    // The list may hold empty entries, so callers have to expect null even for an index in range.
    return card->BonusBags[static_cast<size_t>(request_ReqdBonusIndex)].get();
}

std::string FrontendEndlessResultsResolver::reference_ReqdBonus() const {
    const ConsumableType* bag = RequestedBag();
    return bag ? bag->slot : std::string();
}

std::string FrontendEndlessResultsResolver::reference_ReqdBonusImage() const {
    const ConsumableType* bag = RequestedBag();
    return bag ? bag->hudIconName : std::string();
}

std::string FrontendEndlessResultsResolver::reference_ReqdBonusName() const {
    const ConsumableType* bag = RequestedBag();
    return bag ? bag->localisationKey : std::string();
}

int FrontendEndlessResultsResolver::reference_ReqdBonusAmount() const {
    const ConsumableType* bag = RequestedBag();
    return bag ? EndlessBagAmount(*bag) : 0;
}

bool FrontendEndlessResultsResolver::reference_WillLevelUp() const {
    // Tests the XP of all listed bags together, whereas AwardBonus tests each bag alone. With 100
    // XP to go, two bags of 60 give true here, though the first on its own would not level up.
    return WillLevelUp(CalculateTotalOfType(ConsumedEffect::Bonus_XP01));
}

bool FrontendEndlessResultsResolver::reference_NewRecord() const {
    const FrontendEndlessReportCard* card = ReportCard();
    const CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    // Equalling the old best is no record: with a best of 12, wave 12 gives false and wave 13
    // gives true.
    return card && profile && profile->EndlessHighestLevel() < card->WaveReached;
}

// ---- the award

int FrontendEndlessResultsResolver::BagsToAward(const FrontendEndlessReportCard& card) {
    // The size is capped before the cast so it fits an int. A count of 5 with 3 bags listed gives
    // 3, a count of 2 gives 2, and a negative count gives 0.
    const int listed = static_cast<int>(std::min<size_t>(card.BonusBags.size(), INT_MAX));
    return std::clamp(card.BonusBagsCount, 0, listed);
}

void FrontendEndlessResultsResolver::AwardEverything() {
    const FrontendEndlessReportCard* card = ReportCard();
    // Two routines at once would share awardIndex and the card's progress, so a start is refused
    // while one is running.
    if (!card || card->Collected || IsAwarding()) return;
    if (card->BonusBagsCount > static_cast<int>(card->BonusBags.size()))
        eng::Log::warning(fmt::format("the endless card counts {} bonus bags but lists {}; {} are paid",
                                      card->BonusBagsCount, card->BonusBags.size(), BagsToAward(*card)),
                          &object());
    award_ = start_routine(AwardRoutine());
}

eng::Routine FrontendEndlessResultsResolver::AwardRoutine() {
    FrontendEndlessReportCard* card = ReportCard();
    // An award that was cut short resumes after the last bag paid: with BagsAwarded at 1 and three
    // bags, only indexes 1 and 2 are paid. A negative count starts at 0.
    awardIndex = card ? std::max(card->BagsAwarded, 0) : 0;
    currentXpBag = 0;
    while (true) {
        while (shouldWaitForPlayer) co_await eng::end_of_frame();
        // The card is looked up again after the wait, because its holder may have gone or been
        // replaced while the routine was suspended. With no card left the routine ends without
        // sending the finished event.
        card = ReportCard();
        if (!card) co_return;
        if (awardIndex >= BagsToAward(*card)) break;
        // A level-up raises the flag, and the wait sits at the top of the loop before the end
        // check. A level-up from the last bag is therefore also waited out before the closing
        // steps.
        shouldWaitForPlayer = AwardBonus(awardIndex);
        ++awardIndex;
        // Written before the next possible suspension, so a routine stopped during the wait does
        // not leave a paid bag uncounted.
        card->BagsAwarded = awardIndex;
    }
    // Reached even when there are no bags to pay. Nothing suspends from here to the end, so the
    // card found in the last pass stays usable for the save and the Collected mark.
    AwardWaveReached();
    AwardRankReached();
    DoAnalytics();
    SaveProgressionToCloud(*card);
    card->Collected = true;
    // Sent last, so a graph reacting to it already finds the card marked as collected.
    if (eng::fsm::Fsm* graph = fsm.get()) graph->send_event(FinishedRewardsEvent);
}

bool FrontendEndlessResultsResolver::AwardBonus(int whichBonus) {
    const FrontendEndlessReportCard* card = ReportCard();
    CustomisationPlayer* profile = RefreshPlayer();
    if (!card || !profile || whichBonus < 0 || static_cast<size_t>(whichBonus) >= card->BonusBags.size()) return false;
    const ConsumableType* bag = card->BonusBags[static_cast<size_t>(whichBonus)].get();
    // An empty entry pays nothing and asks for no wait, so the award moves straight on to the next
    // bag.
    if (!bag) return false;
    const int amount = EndlessBagAmount(*bag);
    switch (EndlessBagEffect(*bag)) {
        case ConsumedEffect::Bonus_Gold01: profile->AddGoldEarned(amount); return false;
        case ConsumedEffect::Bonus_XP01: {
            ++currentXpBag;
            // Has to be asked before AddXP, since afterwards the bag's XP is already part of the
            // profile and the question would be about adding it a second time.
            const bool levelsUp = profile->GetWouldLevelUp(amount);
            profile->AddXP(amount);
            return levelsUp;
        }
        case ConsumedEffect::Bonus_Cash01: profile->AddCoinEarned(amount); return false;
        default: profile->AcceptFoundConsumable(bag); return false;
    }
}

void FrontendEndlessResultsResolver::AwardCash() {
    const FrontendEndlessReportCard* card = ReportCard();
    CustomisationPlayer* profile = RefreshPlayer();
    // Cash stands apart from the bag award: AwardRoutine does not call this, and the card's
    // Collected and BagsAwarded are neither checked nor changed here.
    if (card && profile) profile->AddCoinEarned(card->CashCollected);
}

void FrontendEndlessResultsResolver::AwardWaveReached() {
    const FrontendEndlessReportCard* card = ReportCard();
    FriendTrackerProxy* friends = FriendTrackerProxy::Instance();
    if (!card || !friends) return;
    // AwardRoutine calls this before AwardRankReached, so the new wave is in the local user's
    // record when the rank is read.
    friends->GetLocalUser()->maxEndless = card->WaveReached;
}

void FrontendEndlessResultsResolver::AwardRankReached() {
    const FrontendEndlessReportCard* card = ReportCard();
    if (!card || !FacebookProxy::IsLoggedIn()) return;
    FriendTrackerProxy* friends = FriendTrackerProxy::Instance();
    CustomisationPlayer* profile = RefreshPlayer();
    if (!friends || !profile) return;
    const int rank = friends->LocalPlayerRank();
    // A smaller rank is better, and 0 means none is stored yet. With 5 stored, rank 3 replaces it
    // and rank 7 does not; with 0 stored, whatever rank comes is taken.
    if (profile->HighestEndlessRank() == 0 || profile->HighestEndlessRank() > rank)
        profile->SetHighestEndlessRank(rank);
}

void FrontendEndlessResultsResolver::GetConsumableTypeAndEffectFromSlot(const std::string& slot,
                                                                        std::shared_ptr<ConsumableType>& consumableType,
                                                                        ConsumedEffect& effect, std::string& details) {
    // Cleared first, so the caller's old value does not survive when there is no catalogue to
    // search.
    consumableType.reset();
    if (CustomisationMgr* catalogue = CustomisationMgr::GetFromCustomisationCentral())
        catalogue->FindConsumableTypeBySlot(slot, consumableType);
    // Unlike EndlessBagEffect, this keeps the catalogue's own fallback for an unknown slot.
    effect = catalogue::ConsumableGroup::GetEffectFromSlot(slot, details);
}

int FrontendEndlessResultsResolver::CalculateTotalOfType(ConsumedEffect whichEffect) const {
    const FrontendEndlessReportCard* card = ReportCard();
    if (!card) return 0;
    int total = 0;
    for (const std::shared_ptr<ConsumableType>& bag : card->BonusBags) {
        // Asking for Ammo would total every bag that is not one of the three bonuses, because
        // EndlessBagEffect can fold unknown slots into it.
        if (!bag || EndlessBagEffect(*bag) != whichEffect) continue;
        // The sum is formed in double, so it cannot overflow before it is brought back to int:
        // 2,000,000,000 plus 500,000,000 no longer fits an int but is exact here.
        total = catalogue::SaturatedInt(static_cast<double>(total) + EndlessBagAmount(*bag));
    }
    return total;
}

int FrontendEndlessResultsResolver::GetNumberOfXPBags() const {
    const FrontendEndlessReportCard* card = ReportCard();
    if (!card) return 0;
    // Counts the XP bags on the whole list, paid or not, while currentXpBag counts those the
    // running award has reached.
    return static_cast<int>(std::count_if(card->BonusBags.begin(), card->BonusBags.end(), [](const auto& bag) {
        return bag && EndlessBagEffect(*bag) == ConsumedEffect::Bonus_XP01;
    }));
}

bool FrontendEndlessResultsResolver::WillLevelUp(int addedXP) const {
    CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    return profile && profile->GetWouldLevelUp(addedXP);
}

void FrontendEndlessResultsResolver::DoAnalytics() {
    const FrontendEndlessReportCard* card = ReportCard();
    // The event gets three entries whatever the card holds. A missing bag leaves its own entry
    // empty without shifting the others, and bags after the third are not reported.
    std::vector<std::optional<std::string>> contents(3, std::string());
    for (size_t i = 0; card && i < contents.size() && i < card->BonusBags.size(); ++i)
        if (card->BonusBags[i]) contents[i] = card->BonusBags[i]->swrveID;
    AnalyticsSubmitter::Submit(EndlessModeSuccessScreenAnalyticsEvent(
        AnalyticsAttributes::SessionID::CurrentID(), AnalyticsAttributes::BonusBagsContents(std::move(contents))));
}

void FrontendEndlessResultsResolver::SaveProgressionToCloud(const FrontendEndlessReportCard& card) {
    FriendTrackerProxy* friends = FriendTrackerProxy::Instance();
    if (!friends) return;
    friends->SaveEndlessProgress(card.WaveReached);
    friends->SaveWeeklyEndlessProgress(card.WaveReached, card.EnemiesKilled, card.PerksUsed);
}

// ---- FrontendUnpauseWaitForPlayer

void FrontendUnpauseWaitForPlayer::describe(eng::TypeBuilder<FrontendUnpauseWaitForPlayer>& b) {
    b.field("resultsResolver", &FrontendUnpauseWaitForPlayer::resultsResolver)
        .field("delay", &FrontendUnpauseWaitForPlayer::delay)
        .method("OnClick", &FrontendUnpauseWaitForPlayer::OnClick);
}

void FrontendUnpauseWaitForPlayer::on_update() {
    if (delay.IsTriggered()) Trigger();
}

void FrontendUnpauseWaitForPlayer::Trigger() {
    if (FrontendEndlessResultsResolver* resolver = resultsResolver.get()) resolver->StopWaitingForPlayer();
    // IsTriggered stays true until this reset, so without it Trigger would run again on every
    // update.
    delay.Reset();
}

}  // namespace qs
