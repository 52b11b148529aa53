#pragma once
// Money widgets. The wallet labels count to the profile's balance whenever it changes, with a
// looping sound, an effect up or down and a closing sound; the results screens count a sum down
// from a start value, or a reward up from 0; a debug button adds earned currency. Counters run
// on scaled game time.
#include <string>
#include <vector>

#include "core/lerpers.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
class AudioClip;
class AudioSource;
class ParticleSystem;
namespace fsm {
class Fsm;
}
}  // namespace eng

namespace qs {

class CustomisationPlayer;
class FrontendRewardMediator;

// On a balance label.
class FrontendMoneyValue : public eng::Behaviour {
public:
    enum class Money : int { Gold = 0, Coins = 1 };
    using OnMoneyChangeFinishedDel = eng::Delegate<void()>;

    Money moneyType = Money::Gold;
    eng::Ref<CustomisationPlayer> playerInstance;
    int currentMoney = -1;
    IntLerper moneyLerper;
    eng::Ref<eng::ParticleSystem> moneyChangeEffectUp;
    eng::Ref<eng::ParticleSystem> moneyChangeEffectDown;
    eng::Ref<FrontendRewardMediator> myMediator;
    OnMoneyChangeFinishedDel OnMoneyChangeFinished;
    eng::AssetRef<eng::AudioClip> moneyNoise;
    eng::AssetRef<eng::AudioClip> cashFinishNoise;
    eng::AssetRef<eng::AudioClip> goldFinishNoise;
    eng::AssetRef<eng::AudioClip> cashFinishReduceNoise;
    eng::AssetRef<eng::AudioClip> goldFinishReduceNoise;
    eng::Ref<eng::AudioSource> moneyNoiseLoopSource;
    float volume = 1;
    float pitch = 1;
    bool increasingAmount = false;
    std::vector<eng::Ref<eng::fsm::Fsm>> fsmsToInform;

    // 0 without a profile.
    int GetPlayersMoney() const;
    // Shows the amount on the label of the same object.
    void SetCurrentMoney(int money);
    void PlayEffect(bool increasing);
    void StopEffect();
    void StartLoopingMoneyNoise();
    void StopLoopingMoneyNoise();
    void PlayFinishNoise(bool increment);

    void on_start() override;
    void on_enable() override;
    void on_disable() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendMoneyValue>& b);
};

// Counts a sum from its initial value down (or up) to the value set, on "Label_STAT_CASHAMOUNT".
class FrontendMoneyCountdown : public eng::Behaviour {
public:
    int currentMoney = 0;
    int initialMoney = -1;  // -1: nothing to count yet
    IntLerper moneyLerper;
    eng::Ref<FrontendRewardMediator> myMediator;

    void SetInitialMoney(int money);
    void SetMoney(int money);
    // CashSymbol and the amount in the static form (the final value), the amount alone while
    // counting.
    void SetDisplayValue(int value, bool staticForm);

    void on_start() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendMoneyCountdown>& b);
};

// Counts a reward up from 0, once, and tells its machine when it is done.
class FrontendMoneyCounterUpper : public eng::Behaviour {
public:
    static constexpr const char* FinishEvent = "TriggerRewardCountUpFinish";

    IntLerper moneyLerper;
    bool started = false;
    eng::AssetRef<eng::AudioClip> moneyAddedLoopingSound;
    eng::Ref<eng::AudioSource> loopingSource;
    eng::Ref<eng::fsm::Fsm> fsm;
    int targetValue = 0;

    int TargetValue() const { return targetValue; }
    // Stores the value and starts the count, unless one has started already.
    void SetTargetValue(int value);
    void StartCount();
    void Finalise();
    void PlayLoopingSound();
    void StopLoopingSound();
    void SetDisplayValue(int value, bool staticForm);

    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendMoneyCounterUpper>& b);
};

// A debug button: each click adds earned currency to the profile.
class FrontendEarnMoney : public eng::Behaviour {
public:
    enum class MoneyType : int { Gold = 0, Coin = 1 };

    MoneyType moneyType = MoneyType::Gold;
    eng::Ref<CustomisationPlayer> player;
    int moneyCount = 10;

    void OnClick();

    static void describe(eng::TypeBuilder<FrontendEarnMoney>& b);
};

}  // namespace qs
