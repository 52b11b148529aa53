/*
 * Animates money labels by stepping an IntLerper in on_update and writing each new value as text.
 * The wallet label polls the profile and starts a count whenever the balance differs from the
 * amount it shows, so code that changes the balance need not notify it. The two results counters
 * are driven from outside instead: one is given a start and an end value, the other a target that
 * it counts to once. Both write through ShowCashAmount, and the counters with sound keep a
 * reference to the looping source so that they can stop it.
 */
#include "frontend/frontend_money.hpp"

#include "core/scene_helpers.hpp"
#include "engine/audio/audio.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/render/renderers.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_reward_mediator.hpp"
#include "frontend/frontend_utils.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

namespace {

// Works on the named child of the owner and activates it if needed, so a label hidden in the scene
// appears once there is an amount to show. A missing child or label makes the call do nothing.
void ShowCashAmount(eng::Object& owner, int value, bool staticForm) {
    eng::Object* child = owner.find_child("Label_STAT_CASHAMOUNT");
    if (!child) return;
    if (!child->active_self()) child->set_active(true);
    eng::ui::Label* label = child->get<eng::ui::Label>();
    if (!label) return;
    std::string amount = FrontendUtils::FormatAmount(value);
    label->set_text(staticForm ? FrontendUtils::CashSymbol + amount : std::move(amount));
}

void StopEffectOf(const eng::Ref<eng::ParticleSystem>& effect) {
    if (eng::ParticleSystem* system = effect.get()) system->stop();
}

}  // namespace

// ---- FrontendMoneyValue ----

int FrontendMoneyValue::GetPlayersMoney() const {
    const CustomisationPlayer* player = playerInstance.get();
    if (!player) return 0;
    return moneyType == Money::Coins ? player->GetCurrentCoins() : player->GetCurrentGold();
}

void FrontendMoneyValue::SetCurrentMoney(int money) {
    // Stored even when the object has no label, because on_update compares this field with the
    // balance to decide whether a count is due.
    currentMoney = money;
    if (eng::ui::Label* label = object().get<eng::ui::Label>())
        label->set_text((moneyType == Money::Coins ? FrontendUtils::CashPrefix : FrontendUtils::GoldPrefix) +
                        FrontendUtils::FormatAmount(money));
}

void FrontendMoneyValue::PlayEffect(bool increasing) {
    FrontendUtils::PlayParticleEffect(increasing ? moneyChangeEffectUp.get() : moneyChangeEffectDown.get());
}

void FrontendMoneyValue::StopEffect() {
    StopEffectOf(moneyChangeEffectUp);
    StopEffectOf(moneyChangeEffectDown);
}

void FrontendMoneyValue::StartLoopingMoneyNoise() {
    moneyNoiseLoopSource = eng::Ref<eng::AudioSource>(FrontendUtils::PlayLoopingSound(moneyNoise.get()));
}

void FrontendMoneyValue::StopLoopingMoneyNoise() {
    FrontendUtils::StopLoopingSound(moneyNoiseLoopSource.get());
    // Dropping the reference is what tells the pause check in on_update that no loop is left to
    // stop.
    moneyNoiseLoopSource = {};
}

void FrontendMoneyValue::PlayFinishNoise(bool increment) {
    eng::AudioClip* clip = nullptr;
    if (moneyType == Money::Coins)
        clip = increment ? cashFinishNoise.get() : cashFinishReduceNoise.get();
    else
        clip = increment ? goldFinishNoise.get() : goldFinishReduceNoise.get();
    PlayUISound(clip);
}

void FrontendMoneyValue::on_start() {
    if (FrontendRewardMediator* mediator = FrontendRewardMediator::GetFromCustomisationCentral()) {
        mediator->RegisterMoneyValue(this);
        myMediator = eng::Ref<FrontendRewardMediator>(mediator);
    }
    playerInstance = eng::Ref<CustomisationPlayer>(CustomisationPlayer::GetPersistentInstance());
    // Replaces the initial -1 with the real balance, so the first update sees no difference and
    // the label does not count up on opening.
    SetCurrentMoney(GetPlayersMoney());
}

void FrontendMoneyValue::on_enable() {
    // At creation the profile is not taken yet; starting shows the balance then.
    if (started()) SetCurrentMoney(GetPlayersMoney());
}

void FrontendMoneyValue::on_disable() {
    StopLoopingMoneyNoise();
    // Adopts the balance without touching the label; on_enable rewrites the text when the widget
    // is shown again. A change made before that point therefore appears at once and is not
    // counted.
    currentMoney = GetPlayersMoney();
    moneyLerper.SkipToTheEnd();
}

void FrontendMoneyValue::on_update() {
    const eng::Clock& clock = world().engine().clock();
    // The count runs on scaled time and stands still at a time scale of 0, so the loop would
    // otherwise drone on through a pause.
    if (clock.time_scale() == 0 && moneyNoiseLoopSource.get()) StopLoopingMoneyNoise();

    if (moneyLerper.IsCounting()) {
        int value = currentMoney;
        // On the last step the delegate and the machines are told before the label is updated
        // below, so a listener that reads currentMoney still sees the value of the previous step.
        if (moneyLerper.DoLerp(clock.delta(), value)) {
            StopEffect();
            StopLoopingMoneyNoise();
            PlayFinishNoise(increasingAmount);
            OnMoneyChangeFinished.invoke();
            const char* event = moneyType == Money::Coins ? "OnCashFillFinish" : "OnGoldFillFinish";
            for (const eng::Ref<eng::fsm::Fsm>& machine : fsmsToInform)
                if (eng::fsm::Fsm* fsm = machine.get()) fsm->send_event(event);
        }
        if (value != currentMoney) SetCurrentMoney(value);
        return;
    }

    // The balance is not read while a count runs. If it goes from 100 to 150 and then to 170
    // during the count, the label first counts to 150, and a later frame starts a second count
    // from 150 to 170.
    const int target = GetPlayersMoney();
    if (target == currentMoney) return;
    moneyLerper.StartLerp(currentMoney, target);
    // Remembered because currentMoney moves during the count; the direction is needed again at the
    // end to pick the closing sound.
    increasingAmount = currentMoney < target;
    PlayEffect(increasingAmount);
    StartLoopingMoneyNoise();
}

void FrontendMoneyValue::describe(eng::TypeBuilder<FrontendMoneyValue>& b) {
    b.field("moneyType", &FrontendMoneyValue::moneyType)
        .field("currentMoney", &FrontendMoneyValue::currentMoney)
        .field("moneyLerper", &FrontendMoneyValue::moneyLerper)
        .field("moneyChangeEffectUp", &FrontendMoneyValue::moneyChangeEffectUp)
        .field("moneyChangeEffectDown", &FrontendMoneyValue::moneyChangeEffectDown)
        .field("moneyNoise", &FrontendMoneyValue::moneyNoise)
        .field("cashFinishNoise", &FrontendMoneyValue::cashFinishNoise)
        .field("goldFinishNoise", &FrontendMoneyValue::goldFinishNoise)
        .field("cashFinishReduceNoise", &FrontendMoneyValue::cashFinishReduceNoise)
        .field("goldFinishReduceNoise", &FrontendMoneyValue::goldFinishReduceNoise)
        .field("volume", &FrontendMoneyValue::volume)
        .field("pitch", &FrontendMoneyValue::pitch)
        .field("fsmsToInform", &FrontendMoneyValue::fsmsToInform);
}

// ---- FrontendMoneyCountdown ----

void FrontendMoneyCountdown::SetInitialMoney(int money) {
    // Resets the end value too, so this must come before SetMoney. SetInitialMoney(500) followed
    // by SetMoney(200) counts from 500 to 200; in the opposite order the 200 is lost and the count
    // goes from 500 to 0.
    currentMoney = 0;
    initialMoney = money;
}

void FrontendMoneyCountdown::SetMoney(int money) { currentMoney = money; }

void FrontendMoneyCountdown::SetDisplayValue(int value, bool staticForm) {
    ShowCashAmount(object(), value, staticForm);
}

void FrontendMoneyCountdown::on_start() {
    if (FrontendRewardMediator* mediator = FrontendRewardMediator::GetFromCustomisationCentral()) {
        mediator->moneyCountdown = eng::Ref<FrontendMoneyCountdown>(this);
        myMediator = eng::Ref<FrontendRewardMediator>(mediator);
    }
}

void FrontendMoneyCountdown::on_update() {
    if (moneyLerper.IsCounting()) {
        int value = currentMoney;
        if (moneyLerper.DoLerp(world().engine().clock().delta(), value)) {
            currentMoney = value;
            SetDisplayValue(value, true);
            // Making both values equal puts the widget back to idle. Otherwise the check at the
            // end of this method would see two different values on the next frame and start
            // another count.
            currentMoney = 0;
            initialMoney = 0;
        } else if (value != currentMoney) {
            // During a count this field holds the running value and no longer the end value, which
            // was handed to the lerper at the start. A SetMoney made meanwhile is overwritten by
            // the next step that changes the value.
            currentMoney = value;
            SetDisplayValue(value, false);
        }
        return;
    }
    // Equal values start nothing, so a sum that begins and ends at the same amount leaves the
    // label untouched.
    if (initialMoney == -1 || initialMoney == currentMoney) return;
    moneyLerper.StartLerp(initialMoney, currentMoney);
}

void FrontendMoneyCountdown::describe(eng::TypeBuilder<FrontendMoneyCountdown>& b) {
    b.field("currentMoney", &FrontendMoneyCountdown::currentMoney)
        .field("initialMoney", &FrontendMoneyCountdown::initialMoney)
        .field("moneyLerper", &FrontendMoneyCountdown::moneyLerper)
        .method("SetInitialMoney",
                [](FrontendMoneyCountdown& c, const eng::Value& v) { c.SetInitialMoney(v.as_int()); })
        .method("SetMoney", [](FrontendMoneyCountdown& c, const eng::Value& v) { c.SetMoney(v.as_int()); });
}

// ---- FrontendMoneyCounterUpper ----

void FrontendMoneyCounterUpper::SetTargetValue(int value) {
    targetValue = value;
    StartCount();
}

void FrontendMoneyCounterUpper::StartCount() {
    // Nothing in this class lowers started again, so each widget counts once. The target must be
    // set first: StartCount on its own would count from 0 to 0 and use up that one run. A target
    // set later is stored, but the lerper keeps the one it was given.
    if (started) return;
    SetDisplayValue(0, false);
    moneyLerper.StartLerp(0, targetValue);
    started = true;
    PlayLoopingSound();
}

void FrontendMoneyCounterUpper::Finalise() {
    StopLoopingSound();
    if (eng::fsm::Fsm* machine = fsm.get()) machine->send_event(FinishEvent);
}

void FrontendMoneyCounterUpper::PlayLoopingSound() {
    loopingSource = eng::Ref<eng::AudioSource>(FrontendUtils::PlayLoopingSound(moneyAddedLoopingSound.get()));
}

void FrontendMoneyCounterUpper::StopLoopingSound() {
    FrontendUtils::StopLoopingSound(loopingSource.get());
    loopingSource = {};
}

void FrontendMoneyCounterUpper::SetDisplayValue(int value, bool staticForm) {
    ShowCashAmount(object(), value, staticForm);
}

void FrontendMoneyCounterUpper::on_update() {
    // Once the lerper has finished, this check also keeps Finalise from being called again on
    // later frames.
    if (!started || !moneyLerper.IsCounting()) return;
    int value = 0;
    if (moneyLerper.DoLerp(world().engine().clock().delta(), value)) {
        // The finish event is sent before the final text with the cash symbol is written.
        Finalise();
        SetDisplayValue(value, true);
    } else {
        SetDisplayValue(value, false);
    }
}

void FrontendMoneyCounterUpper::describe(eng::TypeBuilder<FrontendMoneyCounterUpper>& b) {
    // TargetValue is written through SetTargetValue, so assigning the property also starts the
    // count.
    b.field("moneyLerper", &FrontendMoneyCounterUpper::moneyLerper)
        .field("moneyAddedLoopingSound", &FrontendMoneyCounterUpper::moneyAddedLoopingSound)
        .field("fsm", &FrontendMoneyCounterUpper::fsm)
        .property("TargetValue", &FrontendMoneyCounterUpper::TargetValue,
                  [](FrontendMoneyCounterUpper& c, int value) { c.SetTargetValue(value); })
        .method("StartCount", &FrontendMoneyCounterUpper::StartCount)
        .method("Finalise", &FrontendMoneyCounterUpper::Finalise);
}

// ---- FrontendEarnMoney ----

void FrontendEarnMoney::OnClick() {
    // Looked up on each click, so the button also works with a profile that appeared after the
    // button did.
    player = eng::Ref<CustomisationPlayer>(CustomisationPlayer::GetPersistentInstance());
    CustomisationPlayer* profile = player.get();
    if (!profile) return;
    if (moneyType == MoneyType::Coin)
        profile->AddCoinEarned(moneyCount);
    else
        profile->AddGoldEarned(moneyCount);
}

void FrontendEarnMoney::describe(eng::TypeBuilder<FrontendEarnMoney>& b) {
    b.field("moneyType", &FrontendEarnMoney::moneyType)
        .field("moneyCount", &FrontendEarnMoney::moneyCount)
        .method("OnClick", &FrontendEarnMoney::OnClick);
}

}  // namespace qs
