/*
 * Runs a subtotal from 0 to the value the mediator hands out, sometimes on to a second one, and
 * then passes control along. StartTrigger fetches the targets and starts the lerp and the looping
 * sound; on_update moves the lerp on and rewrites the label. When the last leg ends, Finalise
 * stops the sound, sends the state machine its event, and either starts the chained elements or
 * reports to the mediator. The mediator's skip flag is read while counting and again at the end,
 * so a skip carries on down the chain.
 */
#include "frontend/frontend_reward_money_counter.hpp"

#include <fmt/format.h>

#include "engine/audio/audio.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/tween.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_tweens.hpp"
#include "frontend/frontend_utils.hpp"

namespace qs {

using SubtotalType = FrontendRewardMediator::SubtotalType;

// Searches again only when the held reference is dead, so a counter created before the mediator
// can still find it when its count starts.
FrontendRewardMediator* FrontendRewardMoneyCounterUpper::Mediator() {
    if (!mediator.alive())
        mediator = eng::Ref<FrontendRewardMediator>(FrontendRewardMediator::GetFromCustomisationCentral());
    return mediator.get();
}

void FrontendRewardMoneyCounterUpper::on_start() { Mediator(); }

// Without a mediator the targets stay 0 and no action is set, which leaves a single leg from 0 to
// 0.
void FrontendRewardMoneyCounterUpper::StartTrigger() {
    if (started) return;
    int primary = 0;
    bool hasSecondary = false;
    int secondary = 0;
    FrontendRewardMediator::MidWayAction action = nullptr;
    if (FrontendRewardMediator* m = Mediator())
        m->GetWorkingValues(displayValue, primary, hasSecondary, secondary, action);
    isExtraCount = hasSecondary;
    extraCountTarget = secondary;
    extraAction = action;
    isMoreToDo = isExtraCount || extraAction != nullptr;
    currentValue_ = 0;
    Show(0, false);
    moneyLerper.StartLerp(0, primary);
    started = true;
    PlayLoopingSound();
}

void FrontendRewardMoneyCounterUpper::on_update() {
    if (!started || !moneyLerper.IsCounting()) return;
    // Found when the count started; not searched for again every frame.
    FrontendRewardMediator* m = mediator.get();
    // Read every counting frame, so a skip pressed mid-count takes effect, and a second leg is cut
    // short on the frame after it starts.
    if (m && m->IsSkipping()) moneyLerper.SkipToTheEnd();
    int value = currentValue_;
    if (!moneyLerper.DoLerp(world().engine().clock().delta(), value)) {
        if (value != currentValue_) Show(value, false);
        currentValue_ = value;
        return;
    }
    currentValue_ = value;
    // With a primary of 100 and a secondary of 150, the first leg ends at 100, the action fires
    // and the lerp restarts from 100 to 150. The flag is cleared first, so the end at 150 falls
    // through to Finalise.
    if (isMoreToDo) {
        isMoreToDo = false;
        if (extraAction && m) (m->*extraAction)();
        if (isExtraCount) {
            moneyLerper.StartLerp(currentValue_, extraCountTarget);
            Show(currentValue_, false);
            return;
        }
    }
    Finalise();
    Show(currentValue_, true);
}

// The auxiliary elements are started only when nextChainedElement is alive. In that case the
// mediator is told of the end only if forceThisIsLastCounter is set; with no next element it is
// told regardless.
void FrontendRewardMoneyCounterUpper::Finalise() {
    StopLoopingSound();
    if (eng::fsm::Fsm* machine = fsm.get()) machine->send_event(FinishEvent);
    FrontendRewardMediator* m = mediator.get();
    const bool skipping = m && m->IsSkipping();
    if (FrontendChainableAdapter* next = nextChainedElement.get()) {
        next->ToggleChainer();
        if (skipping) next->ForceSkip();
        for (const eng::Ref<FrontendChainableAdapter>& extra : auxillaryNextChainedElements) {
            FrontendChainableAdapter* element = extra.get();
            if (!element) continue;
            element->ToggleChainer();
            if (skipping) element->ForceSkip();
        }
        if (!forceThisIsLastCounter) return;
    }
    if (m) m->OnMoneyCountingUpFinished(lastOfWhat);
}

void FrontendRewardMoneyCounterUpper::PlayLoopingSound() {
    loopingSource = eng::Ref<eng::AudioSource>(FrontendUtils::PlayLoopingSound(moneyAddedLoopingSound.get()));
}

void FrontendRewardMoneyCounterUpper::StopLoopingSound() {
    FrontendUtils::StopLoopingSound(loopingSource.get());
    loopingSource = {};
}

// Negative input counts as 0 and whole hours are dropped: 3,661,000 ms gives "1:01.000", and
// exactly one hour gives "00.000".
std::string FrontendRewardMoneyCounterUpper::FormatTime(int milliseconds) {
    const int ms = milliseconds < 0 ? 0 : milliseconds;
    const int minutes = (ms / 60000) % 60;
    const int seconds = (ms / 1000) % 60;
    const int millis = ms % 1000;
    if (minutes > 0) return fmt::format("{}:{:02}.{:03}", minutes, seconds, millis);
    return fmt::format("{:02}.{:03}", seconds, millis);
}

// The static form matters only for money, which then gets the cash symbol in front; scores and
// times read the same while running and at rest.
std::string FrontendRewardMoneyCounterUpper::DisplayText(int value, bool staticForm) const {
    switch (displayValue) {
        case SubtotalType::TotalScore: return std::to_string(value);
        case SubtotalType::TotalTime: return FormatTime(value);
        default: break;
    }
    std::string amount = FrontendUtils::FormatAmount(value);
    return staticForm ? FrontendUtils::CashSymbol + amount : amount;
}

// A failed search is remembered too, so a counter without the label does not search its children
// again.
void FrontendRewardMoneyCounterUpper::Show(int value, bool staticForm) {
    if (!labelLooked_) {
        // Looked up once: the count runs every frame.
        labelLooked_ = true;
        if (eng::Object* child = object().find_child(LabelName))
            label_ = eng::Ref<eng::ui::Label>(child->get<eng::ui::Label>());
    }
    eng::ui::Label* label = label_.get();
    if (!label) return;
    if (!label->object().active_self()) label->object().set_active(true);
    label->set_text(DisplayText(value, staticForm));
}

// StartTrigger has two overloads, so the lambda picks the one without a tween.
void FrontendRewardMoneyCounterUpper::describe(eng::TypeBuilder<FrontendRewardMoneyCounterUpper>& b) {
    b.field("moneyLerper", &FrontendRewardMoneyCounterUpper::moneyLerper)
        .field("nextChainedElement", &FrontendRewardMoneyCounterUpper::nextChainedElement)
        .field("auxillaryNextChainedElements", &FrontendRewardMoneyCounterUpper::auxillaryNextChainedElements)
        .field("forceThisIsLastCounter", &FrontendRewardMoneyCounterUpper::forceThisIsLastCounter)
        .field("displayValue", &FrontendRewardMoneyCounterUpper::displayValue)
        .field("lastOfWhat", &FrontendRewardMoneyCounterUpper::lastOfWhat)
        .field("moneyAddedLoopingSound", &FrontendRewardMoneyCounterUpper::moneyAddedLoopingSound)
        .field("fsm", &FrontendRewardMoneyCounterUpper::fsm)
        .method("OnClick", [](FrontendRewardMoneyCounterUpper& c) { c.OnClick(); })
        .method("StartTrigger", [](FrontendRewardMoneyCounterUpper& c) { c.StartTrigger(); });
}

}  // namespace qs
