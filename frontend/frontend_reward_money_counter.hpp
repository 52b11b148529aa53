#pragma once
// One subtotal of a results panel, counted up on its "Label_STAT_CASHAMOUNT" child: the
// mediator says what to count, a mid-way action may fire an icon or count on to a larger
// value, and the end starts the next counters of the chain or, on the last one, moves the
// mediator on. A counter without the label counts and finishes all the same.
#include <string>
#include <vector>

#include "core/lerpers.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"
#include "frontend/frontend_reward_mediator.hpp"

namespace eng {
template <class T>
class TypeBuilder;
class AudioClip;
class AudioSource;
namespace fsm {
class Fsm;
}
namespace ui {
class Label;
class Tween;
}  // namespace ui
}  // namespace eng

namespace qs {

class FrontendChainableAdapter;

class FrontendRewardMoneyCounterUpper : public eng::Behaviour {
public:
    static constexpr const char* LabelName = "Label_STAT_CASHAMOUNT";
    static constexpr const char* FinishEvent = "MoneyFinished";

    IntLerper moneyLerper;
    eng::Ref<FrontendChainableAdapter> nextChainedElement;
    std::vector<eng::Ref<FrontendChainableAdapter>> auxillaryNextChainedElements;
    bool forceThisIsLastCounter = false;
    bool started = false;
    bool isMoreToDo = false;
    bool isExtraCount = false;
    int extraCountTarget = 0;
    FrontendRewardMediator::MidWayAction extraAction = nullptr;
    FrontendRewardMediator::SubtotalType displayValue = FrontendRewardMediator::SubtotalType::ScoreMoney;
    FrontendRewardMediator::WhatFinished lastOfWhat = FrontendRewardMediator::WhatFinished::NotApplicable;
    eng::Ref<FrontendRewardMediator> mediator;
    eng::AssetRef<eng::AudioClip> moneyAddedLoopingSound;
    eng::Ref<eng::AudioSource> loopingSource;
    eng::Ref<eng::fsm::Fsm> fsm;

    void OnClick() { StartTrigger(); }
    // Ignored once started.
    void StartTrigger();
    // A tween's finished callback.
    void StartTrigger(eng::ui::Tween*) { StartTrigger(); }
    void Finalise();
    void PlayLoopingSound();
    void StopLoopingSound();
    // Minutes (within the hour) only when above 0, then seconds and milliseconds:
    // 65,432 ms is "1:05.432", 5,007 ms "05.007".
    static std::string FormatTime(int milliseconds);
    std::string DisplayText(int value, bool staticForm) const;
    int CurrentValue() const { return currentValue_; }

    void on_start() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendRewardMoneyCounterUpper>& b);

private:
    FrontendRewardMediator* Mediator();
    void Show(int value, bool staticForm);

    eng::Ref<eng::ui::Label> label_;
    bool labelLooked_ = false;
    int currentValue_ = 0;
};

}  // namespace qs
