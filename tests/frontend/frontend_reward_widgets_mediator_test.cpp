// The reward widgets that read the mediator on "CustomisationCentral" or move it on: the gold
// and unlocked-name labels, the noisy icons, Done and Skip, the panel buttons and the XP step.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/localization.hpp"
#include "engine/render/renderers.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/tween.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_reward_mediator.hpp"
#include "frontend/frontend_reward_widgets.hpp"
#include "frontend/frontend_reward_xp.hpp"
#include "frontend/frontend_tweens.hpp"
#include "tests/levels/progress_fixture.hpp"

namespace {

using qs::FrontendRewardMediator;
using State = qs::FrontendRewardMediator::MyState;

// The campaign of the progress fixture with the reward mediator on "CustomisationCentral".
struct RewardWidgetsSim {
    // The member initialiser of sim has already run when this body starts, so the world exists.
    // The step lets the mediator start before a test adds widgets that look for it.
    RewardWidgetsSim() {
        mediator = sim->world().create_object(FrontendRewardMediator::ObjectName)->add<FrontendRewardMediator>();
        sim->step();
    }
    template <class T>
    T* Add(const std::string& name) {
        return sim->world().create_object(name)->add<T>();
    }
    // Returns the label rather than its object, so a test can set a text first and then add the
    // widget beside it through label->object().
    eng::ui::Label* Labelled(const std::string& name) {
        return sim->world().create_object(name)->add<eng::ui::Label>();
    }

    std::unique_ptr<eng::Sim> sim = progress_test::start();
    FrontendRewardMediator* mediator = nullptr;
};

// Each case gets its own sim, so gold set for one value can't show up in the other. The label must
// show 0 after one frame, although no gold was set, and 10 one frame after the mediator's field
// changes.
TEST(FrontendRewardMoneyValue, ShowsZeroGoldOnItsFirstFrameThenTheMediatorsNewValue) {
    using Value = qs::FrontendRewardMoneyValue::RewardValue;
    struct Case {
        const char* name;
        Value which;
        // A pointer to member lets each row name the mediator field that its enum value is
        // expected to read.
        int FrontendRewardMediator::*gold;
    };
    for (const Case& c :
         {Case{"tower", Value::TowerCompleteGold, &FrontendRewardMediator::towerCompleteGold},
          Case{"district", Value::DistrictCompleteGold, &FrontendRewardMediator::districtCompleteGold}}) {
        SCOPED_TRACE(c.name);
        RewardWidgetsSim s;
        eng::ui::Label* label = s.Labelled("Gold");
        label->object().add<qs::FrontendRewardMoneyValue>()->moneyValue = c.which;
        s.sim->step();
        EXPECT_EQ(label->text(), "[FFFFFF]^[-]0");
        s.mediator->*c.gold = 10;
        s.sim->step();
        EXPECT_EQ(label->text(), "[FFFFFF]^[-]10");
    }
    RewardWidgetsSim s;
    eng::ui::Label* label = s.Labelled("Gold");
    label->set_text("kept");
    // 7 is neither of the two values tested above. The mediator does hold gold here, so a fallback
    // to the tower's gold would replace the text.
    label->object().add<qs::FrontendRewardMoneyValue>()->moneyValue = static_cast<Value>(7);
    s.mediator->towerCompleteGold = 10;
    s.sim->steps(2);
    EXPECT_EQ(label->text(), "kept") << "another value writes nothing";
}

TEST(FrontendRewardNextUnlockedValue, ShowsTheUnlockedNameAndItsTextOrNothing) {
    RewardWidgetsSim s;
    eng::ui::Label* label = s.Labelled("Unlocked");
    // The marker text tells a label that was not written from one that was written with an empty
    // string.
    label->set_text("kept");
    label->object().add<qs::FrontendRewardNextUnlockedValue>();
    s.sim->steps(2);
    EXPECT_EQ(label->text(), "kept") << "nothing unlocked: the empty name is not written";

    qs::FrontendReportCard card;
    card.result = qs::FrontendReportCard::Result::Success;
    card.isNewTowerUnlocked = true;
    card.whichDistrictUnlocked = 0;
    card.whichTowerUnlocked = 1;
    s.mediator->OnLevelComplete(card);
    s.sim->step();
    // The expected name is asked of the mediator itself, so the test does not depend on the
    // wording of the localized tower name.
    const std::string name =
        s.mediator->GetNextUnlockedDisplayValue(qs::FrontendRewardNextUnlockedValue::UnlockedItem::Tower);
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(label->text(), name + " " + qs::Localization::Localize("HasBeenUnlocked"));

    // This time the empty name must be written, because the label still shows the previous unlock.
    // At the start of the test the name had been empty all along, so there was no change to write.
    s.mediator->OnLevelComplete(qs::FrontendReportCard{});  // the next card unlocks nothing
    s.sim->step();
    EXPECT_EQ(label->text(), "");
}

// Every row presses its button in a fresh sim and records the first state other than Idle that the
// mediator takes. For the notifying button the expected state is Idle itself, so its loop runs
// through all twelve frames without a change.
TEST(FrontendRewardPanelButtons, EachMovesTheMediatorOnAfterItsDelayAndTheNotifyingLevelUpButtonNever) {
    struct Case {
        const char* name;
        std::function<qs::FrontendRewardPanelButton*(eng::Object*)> add;
        State after;
    };
    const Case cases[] = {
        {"tower", [](eng::Object* o) { return o->add<qs::FrontendRewardTowerCompleteButton>(); }, State::TowerFinalise},
        {"district", [](eng::Object* o) { return o->add<qs::FrontendRewardDistrictCompleteButton>(); },
         State::DistrictFinalise},
        {"unlock", [](eng::Object* o) { return o->add<qs::FrontendUnlockCompleteButton>(); }, State::UnlockFinalise},
        {"level-up", [](eng::Object* o) { return o->add<qs::FrontendRewardLevelUpButton>(); }, State::XPFinalise},
        {"notifying level-up",
         [](eng::Object* o) {
             auto* b = o->add<qs::FrontendRewardLevelUpButton>();
             // With this flag set the button must leave the mediator's state alone, in contrast to
             // the plain level-up row above, which reaches XPFinalise.
             b->ShouldDoMediatorNotification = true;
             return b;
         },
         State::Idle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RewardWidgetsSim s;
        qs::FrontendRewardPanelButton* button = c.add(s.sim->world().create_object("Button"));
        // At 64 frames a second, 0.1 s runs out in the seventh frame, well within the twelve
        // frames watched below.
        button->delay.time = 0.1f;
        s.sim->step();
        // The mediator's own steps would move on from the state at once; watch the state set.
        State seen = State::Idle;
        button->OnClick();
        // The loop stops at the first change, so seen keeps the state that the button set, even if
        // the mediator would leave it on the next frame.
        for (int i = 0; i < 12 && seen == State::Idle; ++i) {
            s.sim->step();
            seen = s.mediator->myState;
        }
        EXPECT_EQ(seen, c.after);
    }
}

// Done is pressed twice. Each press marks the credits as done at once, but the state may move only
// after the effects have finished, and only for the first press.
TEST(FrontendRewardScreenDoneButton, TheFirstDoneCountsTheWalletUpOnceItsEffectsEndAndARepeatDoesNot) {
    RewardWidgetsSim s;
    s.mediator->floorDisplayTime = 10;  // holds MoneyFinalise's successor back while watched
    eng::Object* o = s.sim->world().create_object("Button_RewardDone");
    auto* effects = o->add<qs::FrontendEffectsButtonTrigger>();
    auto* fx = s.sim->world().create_object("Fx")->add<eng::ParticleSystem>();
    // With looping off, emission lasts 0.25 s and the last particle lives another 0.25 s. That
    // makes about 32 frames, so the 40 frames stepped after each press see the effect out.
    fx->play_on_awake = false;
    fx->looping = false;
    fx->duration = 0.25f;
    fx->start_lifetime = 0.25f;
    fx->object().set_active(false);
    effects->effects.emplace_back(fx);
    auto* done = o->add<qs::FrontendRewardScreenDoneButton>();
    s.sim->step();
    EXPECT_EQ(done->effects.get(), effects) << "the trigger on its own object";

    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        // Putting the state back to Idle makes any change after this press the work of this press.
        // Otherwise the second one would start from the RankingFinalise left by the first.
        s.mediator->myState = State::Idle;
        s.sim->world().send_message(o, "OnClick");
        EXPECT_TRUE(s.mediator->Credits().done);
        // The state is still Idle right after the press, because the move waits for the effects to
        // end.
        EXPECT_EQ(s.mediator->myState, State::Idle);
        s.sim->steps(40);  // the effects die out
        // The finish callback must be gone after both presses. One left behind would run again at
        // the end of the next effects.
        EXPECT_TRUE(effects->OnEffectsFinish.empty());
        // MoneyFinalise has run and RankingFinalise waits out the display time.
        EXPECT_EQ(s.mediator->myState, press == 1 ? State::RankingFinalise : State::Idle);
    }
}

TEST(FrontendRewardSkipButton, SetsTheMediatorsSkipFlag) {
    RewardWidgetsSim s;
    auto* skip = s.Add<qs::FrontendRewardSkipButton>("Button_RewardSkip");
    s.sim->step();
    EXPECT_FALSE(s.mediator->IsSkipping());
    skip->OnClick();
    EXPECT_TRUE(s.mediator->IsSkipping());
}

// The icon's condition decides which mediator field it registers in. Fire's first argument then
// decides whether the sprite name it is given is used, while the tween is started in both cases.
TEST(FrontendRewardNoisyIcon, RegistersAndAVariableIconTakesItsSpriteThenPlaysItsTween) {
    RewardWidgetsSim s;
    eng::Object* o = s.sim->world().create_object("Icon");
    auto* sprite = o->add<eng::ui::Sprite>();
    sprite->set_sprite_name("plain");
    auto* tween = o->add<eng::ui::AlphaTween>();
    // The tween is off at the start, so finding it enabled later proves that Fire switched it on.
    tween->set_enabled(false);
    auto* icon = o->add<qs::FrontendRewardNoisyIcon>();
    icon->whatFiresMe = qs::FrontendRewardNoisyIcon::Condition::TattooCashBonus;
    s.sim->step();
    EXPECT_EQ(s.mediator->tattooCashBonusIcon.get(), icon);
    // An icon registered in the wrong field, or in both, would be caught here.
    EXPECT_EQ(s.mediator->totalCashBonusIcon.get(), nullptr);

    // With false the name "ignored" must not reach the sprite, yet the tween still plays.
    icon->Fire(false, "ignored", nullptr);
    EXPECT_EQ(sprite->sprite_name(), "plain");
    EXPECT_TRUE(tween->enabled());
    icon->Fire(true, "icon_xp", nullptr);
    EXPECT_EQ(sprite->sprite_name(), "icon_xp");
}

// The award goes in two steps: AwardXP hands over to the mediator, and AwardXPComplete releases
// the next element of the chain on the following frame. With skipping on, that element is started
// and taken straight to its end.
TEST(FrontendRewardXP, AwardsThroughTheMediatorThenStartsTheNextElementOnceComplete) {
    for (bool skipping : {false, true}) {
        SCOPED_TRACE(skipping ? "skipping" : "not skipping");
        RewardWidgetsSim s;
        eng::Object* o = s.sim->world().create_object("XP");
        auto* xp = o->add<qs::FrontendRewardXP>();
        eng::Object* next = s.sim->world().create_object("Next");
        auto* tween = next->add<eng::ui::AlphaTween>();
        tween->set_enabled(false);
        // Five seconds is 320 frames, far more than the test runs, so a tween at its end can only
        // have been skipped there.
        tween->duration = 5;
        auto* adapter = next->add<qs::FrontendChainableAdapter>();
        xp->nextChainElement = eng::Ref<qs::FrontendChainableAdapter>(adapter);
        s.sim->step();
        EXPECT_EQ(s.mediator->xpReward.get(), xp);
        // The flag is set before the award, so that the XP step can pick it up in the frames after
        // it is triggered.
        if (skipping) s.mediator->OnClickSkip();

        xp->AwardXP();
        EXPECT_EQ(s.mediator->myState, State::RankingFinalise);
        s.sim->steps(3);
        EXPECT_EQ(xp->isSkipping, skipping) << "mirrors the mediator once triggered";
        // Three frames have passed since the award, but the next element must still wait for
        // AwardXPComplete.
        EXPECT_FALSE(tween->enabled());
        xp->AwardXPComplete();
        s.sim->step();
        EXPECT_EQ(tween->enabled(), !skipping) << "a skipped tween is at its end";
        EXPECT_EQ(tween->skipped(), skipping);
        // Switching the tween off by hand makes a second start visible, since that would enable it
        // again within the next three frames.
        tween->set_enabled(false);
        s.sim->steps(3);
        EXPECT_FALSE(tween->enabled()) << "the chain starts once";
    }
}

}  // namespace
