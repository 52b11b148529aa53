#include "frontend/frontend_slot_machine.hpp"

#include <cmath>
#include <cstdio>

#include <fmt/format.h>

#include "analytics/core/swrve_analytics_provider.hpp"
#include "catalogue/ab_test_container.hpp"
#include "catalogue/customisation_mgr.hpp"
#include "core/locale_manager.hpp"
#include "engine/content/content.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_failure_panels.hpp"
#include "frontend/frontend_slot_reel.hpp"
#include "frontend/frontend_utils.hpp"
#include "frontend/slot_machine_state.hpp"
#include "profile/customisation_player.hpp"
#include "profile/utc_now.hpp"

namespace qs {

namespace {

// The reels start this many positions before their ends, so that at one speed they stop A, B, C.
constexpr int kSlotReelLeadA = 60;
constexpr int kSlotReelLeadB = 70;
constexpr int kSlotReelLeadC = 80;

// At most 7 significant digits, so 1.4f reads "1.4" and not "1.4000001".
std::string SlotMultiplierText(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", double(value));
    std::string text = buffer;
    const std::string& separator = LocaleManager::FormattingCulture().decimal_separator();
    if (const size_t dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, separator);
    return text;
}

// The amount in the float product, truncated, as the pay table and the payout both compute it.
int SlotTruncatedPay(int winAmount, float multiplier) { return int(multiplier * float(winAmount)); }

int SlotCurrencyValue(CurrencyType type) {
    const int value = int(type);
    return value >= 0 && value <= 2 ? value : -1;
}

FrontendSlotButton* FindSlotButton(eng::World& world) {
    const eng::TypeInfo* type = eng::type_of<FrontendSlotButton>();
    if (!type) return nullptr;
    for (eng::Component* c : world.live_of(*type)) {
        if (!c || c->destroying() || !c->object().active_in_hierarchy()) continue;
        auto* button = static_cast<FrontendSlotButton*>(c);
        if (button->saveLoadHandler) return button;
    }
    return nullptr;
}

}  // namespace

// ---- FrontendSlotMachine

void FrontendSlotMachine::on_create() {
    customisationMgr = CustomisationMgr::Standalone();
    customisationPlayer = CustomisationPlayer::GetPersistentInstance();
    if (!fsm.get()) fsm = eng::Ref<eng::fsm::Fsm>(object().get<eng::fsm::Fsm>());
    // Content paths stay within one file, and the button lives in the character screen's: unset,
    // the screen takes the menu's one slot button, which woke before it.
    if (!slotButton.get()) slotButton = eng::Ref<FrontendSlotButton>(FindSlotButton(world()));
    FrontendSlotButton* button = slotButton.get();
    saveLoadHandler = button ? button->saveLoadHandler : nullptr;
    if (!saveLoadHandler) {
        eng::Log::error("The slot machine has no slot button state to build from", &object());
        return;
    }
    if (customisationMgr) slotMachine = SlotMachineIngameFactory(*saveLoadHandler, *customisationMgr).GetSlotMachine();
    if (!slotMachine) {
        eng::Log::error("The slot machine cannot be built: the catalogue needs three reels with strips", &object());
    } else {
        frontendReelA = MakeReel(slotReelAnchorA.get(), slotMachine->ReelDefinitionA());
        frontendReelB = MakeReel(slotReelAnchorB.get(), slotMachine->ReelDefinitionB());
        frontendReelC = MakeReel(slotReelAnchorC.get(), slotMachine->ReelDefinitionC());
    }
    analyticsSender = std::make_unique<SlotMachineAnalyticsSender>(*this, *saveLoadHandler);
}

FrontendSlotReel* FrontendSlotMachine::MakeReel(eng::Object* anchor, const std::vector<int>& strip) {
    const eng::Template* source = slotReelPrefab.get();
    if (!anchor || !source) return nullptr;
    eng::Object* copy = eng::instantiate(world(), *source, anchor->position(), eng::Quat::identity(), anchor);
    if (!copy) return nullptr;
    copy->set_local_scale(eng::Vec3{1, 1, 1});
    FrontendSlotReel* reel = copy->get<FrontendSlotReel>();
    if (!reel) return nullptr;
    reel->PopulateInactive();
    reel->InitReel(strip);
    return reel;
}

void FrontendSlotMachine::SendToFsm(std::string_view event) {
    if (eng::fsm::Fsm* machine = fsm.get()) machine->send_event(event);
}

bool FrontendSlotMachine::CanBeUsed() const { return slotMachine && slotMachine->CanBeUsed() && !isAnimating; }
int FrontendSlotMachine::AttemptsLeft() const { return slotMachine ? slotMachine->AttemptsLeft : 0; }
bool FrontendSlotMachine::MaxAttemptsReached() const { return slotMachine && slotMachine->CanAttemptsBeAdded(); }

int FrontendSlotMachine::AttemptPrice() const {
    const AbTestContainer* tuning = SwrveAnalyticsProvider::AbTestContainerIfMade();
    const std::optional<int> tuned = tuning ? tuning->SlotAttemptPriceModifier() : std::nullopt;
    return tuned && *tuned > 0 ? *tuned : attemptPrice;
}

void FrontendSlotMachine::SlotMachineOpen() {
    if (!saveLoadHandler) return;
    SlotMachineSaveLoadHandler& state = *saveLoadHandler;
    ++state.OpenedCount;
    state.attemptsLeft = AttemptsLeft();
    const SaveText::TimeSpan gap{UtcNow().ticks - state.LastTimeOpened.ticks};
    analyticsSender->SendOpenAnalyticsEvent();
    if (state.OpenedCount >= 2) {
        const double hours = double(gap.count()) / double(eng::DateTime::kTicksPerSecond) / 3600.0;
        state.MinHoursBetweenOpen = std::min(state.MinHoursBetweenOpen, hours);
        state.MaxHoursBetweenOpen = std::max(state.MaxHoursBetweenOpen, hours);
        const FrontendSlotButton* button = slotButton.get();
        const float start = button ? button->RealMultiplierStartValue : 1;
        if (state.RewardMultiplier > start) {
            ++state.OpenedCountInARowWithMultiplier;
            if (state.OpenedCountInARowWithMultiplier > 1) {
                state.MinHoursBetweenOpenWithMultiplier = std::min(state.MinHoursBetweenOpenWithMultiplier, hours);
                state.MaxHoursBetweenOpenWithMultiplier = std::max(state.MaxHoursBetweenOpenWithMultiplier, hours);
                state.AccumulatedTimeOpenWithMultiplier += gap;
            }
        } else {
            state.OpenedCountInARowWithMultiplier = 0;
        }
        analyticsSender->SendOpenAverageDataAnalyticsEvent();
    }
    cashCount = customisationPlayer ? customisationPlayer->GetCurrentCoins() : 0;
}

void FrontendSlotMachine::SlotMachineClose() {
    consecutiveUses_ = 0;
    if (!saveLoadHandler) return;
    saveLoadHandler->attemptsLeft = AttemptsLeft();
    analyticsSender->SendClosedAnalyticsEvent();
    saveLoadHandler->LastTimeOpened = UtcNow();
}

void FrontendSlotMachine::HandlePulled() { SendToFsm("HandlePulled"); }

void FrontendSlotMachine::OnHandleFailed() {
    if (!isAnimating) SendToFsm("OnHandleFailed");
}

void FrontendSlotMachine::UseMachine() {
    if (!slotMachine) return;
    if (CanBeUsed()) {
        slotMachine->GetResult();
        saveLoadHandler->attemptsLeft = slotMachine->AttemptsLeft;
        ++saveLoadHandler->TotalAmountSlotMachineUsed;
        ++spinsStarted_;
        start_routine(AnimateReels());
        ++consecutiveUses_;
        saveLoadHandler->HasUsedFreeAttempt = true;
    }
    if (!slotMachine->CanBeUsed()) SendToFsm("NoAttemptsLeft");
}

eng::Routine FrontendSlotMachine::AnimateReels() {
    SendToFsm("SpinStarted");
    isAnimating = true;
    const int endA = slotMachine->ReelAPosition();
    const int endB = slotMachine->ReelBPosition();
    const int endC = slotMachine->ReelCPosition();
    FrontendSlotReel* reels[3] = {frontendReelA, frontendReelB, frontendReelC};
    const int ends[3] = {endA, endB, endC};
    const int leads[3] = {kSlotReelLeadA, kSlotReelLeadB, kSlotReelLeadC};
    const std::vector<int>* strips[3] = {&slotMachine->ReelDefinitionA(), &slotMachine->ReelDefinitionB(),
                                         &slotMachine->ReelDefinitionC()};
    for (int i = 0; i < 3; ++i)
        if (reels[i]) reels[i]->StartSpinning(float(ends[i] - leads[i]), ends[i], *strips[i]);
    for (FrontendSlotReel* reel : reels) {
        if (!reel) continue;
        co_await reel->WaitForSpinToEnd();
    }
    SendToFsm("SpinEnded");
    co_await eng::seconds(delayBeforeUsableAgain);
    isAnimating = false;
}

int FrontendSlotMachine::Payout(const SlotWinSet& line) const {
    return SlotTruncatedPay(line.winAmount, saveLoadHandler ? saveLoadHandler->RewardMultiplier : 1);
}

void FrontendSlotMachine::GiveReward() {
    const SlotWinSet* result = Result();
    if (!result || !saveLoadHandler) return;
    // The graph may call it more than once per spin; only the first call pays.
    if (spinPaid_ == spinsStarted_) return;
    spinPaid_ = spinsStarted_;
    const int x = Payout(*result);
    int gold = 0;
    int cash = 0;
    if (result->currencyType == CurrencyType::Cash) {
        cash = x;
        if (customisationPlayer) customisationPlayer->AddCoinEarned(x);
        saveLoadHandler->TotalSlotCashEarned += x;
    } else if (result->currencyType == CurrencyType::Gold) {
        gold = x;
        if (customisationPlayer) customisationPlayer->AddGoldEarned(x);
        saveLoadHandler->TotalSlotGoldEarned += x;
    }
    analyticsSender->SendUsedEvent(result->reelA, result->reelB, result->reelC, gold, cash);
    analyticsSender->SendSlotUserUpdateEvent();
    cashCount = customisationPlayer ? customisationPlayer->GetCurrentCoins() : 0;
}

void FrontendSlotMachine::AddAttempt() {
    if (!slotMachine || !customisationPlayer) return;
    // At the maximum the attempt would be clamped away when the machine is next built.
    if (!slotMachine->CanAttemptsBeAdded()) {
        eng::Log::warning(
            fmt::format("No attempt bought: the slot machine holds the most, {}", slotMachine->AttemptsLeft),
            &object());
        return;
    }
    const int before = cashCount;
    const int now = customisationPlayer->GetCurrentCoins();
    const int price = AttemptPrice();
    if (customisationPlayer->AttemptPurchase(price, true, false)) {
        slotMachine->GiveAttempt();
        saveLoadHandler->attemptsLeft = slotMachine->AttemptsLeft;
        saveLoadHandler->TotalSlotCashSpent += price;
        analyticsSender->SendAttemptAddedEvent(before < now);
        analyticsSender->SendSlotUserUpdateEvent();
        SendToFsm("AttemptPurchaseSucceeded");
    } else {
        SendToFsm("AttemptPurchaseFailed");
        FrontendCoinFailurePanel::Display();
    }
}

int FrontendSlotMachine::NextWinSetIndex() {
    const int count = slotMachine        ? int(slotMachine->WinSets().size())
                      : customisationMgr ? int(customisationMgr->allSlotMachineWinSets.size())
                                         : 0;
    if (winSetCounter >= count) return -1;
    return winSetCounter++;
}

std::string FrontendSlotMachine::ResultLocalisationKey() const {
    const SlotWinSet* result = Result();
    return result ? result->localisationKey : std::string();
}

int FrontendSlotMachine::ResultWinSetIndex() const { return slotMachine ? slotMachine->LastWinSetIndex() : -1; }

int FrontendSlotMachine::ResultTypeOfCurrency() const {
    const SlotWinSet* result = Result();
    return result ? SlotCurrencyValue(result->currencyType) : -1;
}

std::string FrontendSlotMachine::ResultDisplayString() const {
    const SlotWinSet* result = Result();
    if (!result) return {};
    switch (result->currencyType) {
        case CurrencyType::Cash:
        case CurrencyType::Gold: return FrontendUtils::FormatAmount(Payout(*result)) + "[-]";
        case CurrencyType::Real: return std::string(RealMoneyResultText);
    }
    return {};
}

std::string FrontendSlotMachine::MultiplierStartValue() const {
    const FrontendSlotButton* button = slotButton.get();
    return SlotMultiplierText(button ? button->RealMultiplierStartValue : 0);
}
std::string FrontendSlotMachine::MultiplierMaxValue() const {
    const FrontendSlotButton* button = slotButton.get();
    return SlotMultiplierText(button ? button->RealMultiplierMaxValue : 0);
}
std::string FrontendSlotMachine::MultiplierIncreaseValue() const {
    const FrontendSlotButton* button = slotButton.get();
    return SlotMultiplierText(button ? button->RealMultiplierIncreaseValue : 0);
}
std::string FrontendSlotMachine::MultiplierCurrentValue() const {
    return SlotMultiplierText(saveLoadHandler ? saveLoadHandler->RewardMultiplier : 0);
}

void FrontendSlotMachine::SetNextRealMultiplierValue() {
    const FrontendSlotButton* button = slotButton.get();
    nextMultiplierValue = button ? button->RealMultiplierStartValue : 0;
}

std::string FrontendSlotMachine::NextRealMultiplierValue() {
    const FrontendSlotButton* button = slotButton.get();
    if (!button) return "done";
    const float v = nextMultiplierValue;
    const float s = button->RealMultiplierStartValue;
    const float m = button->RealMultiplierMaxValue;
    const float i = button->RealMultiplierIncreaseValue;
    if (m < 0 || i < 0 || s < 0 || !(v + i < m + 1.5f * i)) return "done";
    nextMultiplierValue = v + i;
    return SlotMultiplierText(v);
}

eng::Object* FrontendSlotMachine::slotButtonObject() const {
    FrontendSlotButton* button = slotButton.get();
    return button ? &button->object() : nullptr;
}

void FrontendSlotMachine::set_slotButtonObject(eng::Object* o) {
    if (o) slotButton = eng::Ref<FrontendSlotButton>(o->get<FrontendSlotButton>());
}

void FrontendSlotMachine::describe(eng::TypeBuilder<FrontendSlotMachine>& b) {
    b.field("slotReelPrefab", &FrontendSlotMachine::slotReelPrefab)
        .field("slotReelAnchorA", &FrontendSlotMachine::slotReelAnchorA)
        .field("slotReelAnchorB", &FrontendSlotMachine::slotReelAnchorB)
        .field("slotReelAnchorC", &FrontendSlotMachine::slotReelAnchorC)
        .field("slotButton", &FrontendSlotMachine::slotButton)
        .field("delayBetweenReelStarts", &FrontendSlotMachine::delayBetweenReelStarts)
        .field("delayBetweenReelStops", &FrontendSlotMachine::delayBetweenReelStops)
        .field("delayBeforeUsableAgain", &FrontendSlotMachine::delayBeforeUsableAgain)
        .field("fsm", &FrontendSlotMachine::fsm)
        .field("multiplierBaseValue", &FrontendSlotMachine::multiplierBaseValue)
        .field("multiplierMaxValue", &FrontendSlotMachine::multiplierMaxValue)
        .field("multiplierIncrease", &FrontendSlotMachine::multiplierIncrease)
        .field("attemptPrice", &FrontendSlotMachine::attemptPrice)
        .method("SlotMachineOpen", &FrontendSlotMachine::SlotMachineOpen)
        .method("SlotMachineClose", &FrontendSlotMachine::SlotMachineClose)
        .method("HandlePulled", &FrontendSlotMachine::HandlePulled)
        .method("OnHandleFailed", &FrontendSlotMachine::OnHandleFailed)
        .method("UseMachine", &FrontendSlotMachine::UseMachine)
        .method("AddAttempt", &FrontendSlotMachine::AddAttempt)
        .method("GiveReward", &FrontendSlotMachine::GiveReward)
        .method("ResetCounters", [](FrontendSlotMachine& m, const eng::Value& v) { m.ResetCounters(int(v.as_int())); })
        .method("NextWinSetIndex", &FrontendSlotMachine::NextWinSetIndex)
        .property("CanBeUsed", &FrontendSlotMachine::CanBeUsed)
        .property("AttemptsLeft", &FrontendSlotMachine::AttemptsLeft)
        .property("MaxAttemptsReached", &FrontendSlotMachine::MaxAttemptsReached)
        .property("AttemptPrice", &FrontendSlotMachine::AttemptPrice)
        .property("ResultLocalisationKey", &FrontendSlotMachine::ResultLocalisationKey)
        .property("ResultWinSetIndex", &FrontendSlotMachine::ResultWinSetIndex)
        .property("ResultTypeOfCurrency", &FrontendSlotMachine::ResultTypeOfCurrency)
        .property("ResultDisplayString", &FrontendSlotMachine::ResultDisplayString)
        .property("MultiplierStartValue", &FrontendSlotMachine::MultiplierStartValue)
        .property("MultiplierMaxValue", &FrontendSlotMachine::MultiplierMaxValue)
        .property("MultiplierIncreaseValue", &FrontendSlotMachine::MultiplierIncreaseValue)
        .property("MultiplierCurrentValue", &FrontendSlotMachine::MultiplierCurrentValue)
        .property(
            "NextRealMultiplierValue",
            [](const FrontendSlotMachine& m) { return const_cast<FrontendSlotMachine&>(m).NextRealMultiplierValue(); },
            [](FrontendSlotMachine& m, const eng::Value&) { m.SetNextRealMultiplierValue(); })
        .property(
            "ConsecutiveUses", [](const FrontendSlotMachine& m) { return m.consecutiveUses_; },
            [](FrontendSlotMachine& m, int v) { m.consecutiveUses_ = v; });
}

// ---- FrontendSlotWinSet

void FrontendSlotWinSet::on_start() {
    if (!slotButton.get()) slotButton = eng::Ref<FrontendSlotButton>(FindSlotButton(world()));
    if (FrontendSlotButton* button = slotButton.get()) saveLoadHandler = button->saveLoadHandler;
}

void FrontendSlotWinSet::SetIndex(int index) {
    const CustomisationMgr* catalogue = CustomisationMgr::Standalone();
    if (!catalogue || index < 0 || size_t(index) >= catalogue->allSlotMachineWinSets.size()) {
        eng::Log::warning(fmt::format("No slot machine line {} in the catalogue", index), &object());
        return;
    }
    const auto& line = catalogue->allSlotMachineWinSets[size_t(index)];
    if (!line) return;
    winSet.emplace(line->reelA, line->reelB, line->reelC, line->winAmount, line->currencyType, line->localisationKey);
}

int FrontendSlotWinSet::Price() const {
    if (!winSet) return 0;
    return SlotTruncatedPay(winSet->winAmount, saveLoadHandler ? saveLoadHandler->RewardMultiplier : 1);
}

int FrontendSlotWinSet::TypeOfCurrency() const { return winSet ? SlotCurrencyValue(winSet->currencyType) : -1; }

std::string FrontendSlotWinSet::DisplayString() const {
    if (!winSet) return {};
    switch (winSet->currencyType) {
        case CurrencyType::Cash:
        case CurrencyType::Gold: return FrontendUtils::FormatAmount(Price()) + "[-]";
        case CurrencyType::Real: return std::string(RealMoneyText);
    }
    return {};
}

std::string FrontendSlotWinSet::OriginalPriceString() const {
    if (!winSet) return {};
    switch (winSet->currencyType) {
        case CurrencyType::Gold: return FrontendUtils::GoldPrefix + FrontendUtils::FormatAmount(Price()) + "[-]";
        case CurrencyType::Cash: return FrontendUtils::CashPrefix + FrontendUtils::FormatAmount(Price()) + "[-]";
        case CurrencyType::Real: return std::string(RealMoneyText);
    }
    return {};
}

eng::Object* FrontendSlotWinSet::slotButtonObject() const {
    FrontendSlotButton* button = slotButton.get();
    return button ? &button->object() : nullptr;
}

void FrontendSlotWinSet::set_slotButtonObject(eng::Object* o) {
    if (o) slotButton = eng::Ref<FrontendSlotButton>(o->get<FrontendSlotButton>());
}

void FrontendSlotWinSet::describe(eng::TypeBuilder<FrontendSlotWinSet>& b) {
    b.field("slotButton", &FrontendSlotWinSet::slotButton)
        .field("localisationKey", &FrontendSlotWinSet::localisationKey)
        .method("SetIndex", [](FrontendSlotWinSet& w, const eng::Value& v) { w.SetIndex(int(v.as_int())); })
        .property("reelA", &FrontendSlotWinSet::reelA)
        .property("reelB", &FrontendSlotWinSet::reelB)
        .property("reelC", &FrontendSlotWinSet::reelC)
        .property("Price", &FrontendSlotWinSet::Price)
        .property("TypeOfCurrency", &FrontendSlotWinSet::TypeOfCurrency)
        .property("DisplayString", &FrontendSlotWinSet::DisplayString)
        .property("OriginalPriceString", &FrontendSlotWinSet::OriginalPriceString);
}

}  // namespace qs
