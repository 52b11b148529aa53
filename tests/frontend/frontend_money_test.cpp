// The money widgets: wallets that count to the profile's balance, the results screens' countdown
// and count-up, their mediator on "CustomisationCentral", and the debug earn button.
#include "frontend/frontend_money.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/locale_manager.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/render/renderers.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_reward_mediator.hpp"
#include "frontend/frontend_utils.hpp"
#include "tests/profile/profile_fixture.hpp"

namespace {

using qs::FrontendMoneyValue;

// A machine that moves to "Told" on the event, so its history records each one.
eng::fsm::Fsm* MoneyListeningMachine(eng::World& w, const std::string& event) {
    auto* fsm = w.create_object("Listener")->add<eng::fsm::Fsm>();
    fsm->add_state("Idle");
    fsm->add_state("Told");
    fsm->add_global(event, "Told");
    return fsm;
}

// The machine's history notes an event as "event:" and its name, so the count covers repeats even
// when the machine is already in "Told".
long MoneyEventsSeen(const eng::fsm::Fsm* fsm, const std::string& event) {
    return std::count(fsm->history().begin(), fsm->history().end(), "event:" + event);
}

// The effect is left silent, so a test that finds it playing knows that the wallet started it.
eng::ParticleSystem* EffectBelow(eng::World& w, eng::Object* parent, std::string name) {
    auto* fx = w.create_object(std::move(name), parent)->add<eng::ParticleSystem>();
    fx->play_on_awake = false;
    fx->stop();  // it woke when added
    return fx;
}

// A gold wallet with both effects, every clip, a machine to tell and a listener to hear it.
struct WalletSim {
    // The profile gets its gold before the wallet is added and the first frame runs, so the wallet
    // opens on that balance without a count. The label keeps the name "Label_Gold" even when
    // another currency is asked for.
    explicit WalletSim(int gold, FrontendMoneyValue::Money type = FrontendMoneyValue::Money::Gold) {
        eng::World& w = ps.sim().world();
        qs::LocaleManager::DetermineLocale();
        ears = w.create_object("Ears");
        ears->add<eng::AudioListener>();
        ps.profile().currentGold = gold;
        eng::Object* o = w.create_object("Label_Gold");
        label = o->add<eng::ui::Label>();
        wallet = o->add<FrontendMoneyValue>();
        wallet->moneyType = type;
        wallet->moneyChangeEffectUp = eng::Ref<eng::ParticleSystem>(EffectBelow(w, o, "Up"));
        wallet->moneyChangeEffectDown = eng::Ref<eng::ParticleSystem>(EffectBelow(w, o, "Down"));
        // Every noise gets a clip of its own, so Heard can tell by pointer which one was played.
        for (auto* clip : {&wallet->moneyNoise, &wallet->cashFinishNoise, &wallet->goldFinishNoise,
                           &wallet->cashFinishReduceNoise, &wallet->goldFinishReduceNoise}) {
            *clip = eng::make_asset<eng::AudioClip>();
            (*clip)->length = 0.5f;
        }
        machine = MoneyListeningMachine(w, "OnGoldFillFinish");
        wallet->fsmsToInform.push_back(eng::Ref<eng::fsm::Fsm>(machine));
        // The callback captures this object's address, so a WalletSim has to stay where it was
        // built.
        wallet->OnMoneyChangeFinished = [this] { ++finishes; };
        ps.sim().step();
    }
    eng::Sim& sim() { return ps.sim(); }
    std::string Shown() const { return label->visible_text(); }
    // Looks for the clip among the one-shots of every audio source on the listener's object, which
    // is where the wallet's finish noises are expected.
    bool Heard(const eng::AudioClip* clip) const {
        for (eng::Component* c : ears->components())
            if (auto* source = dynamic_cast<eng::AudioSource*>(c)) {
                auto clips = source->one_shot_clips();
                if (std::find(clips.begin(), clips.end(), clip) != clips.end()) return true;
            }
        return false;
    }
    // Null whenever no count is sounding; the tests use that to see that the loop has ended.
    eng::AudioSource* Loop() const { return wallet->moneyNoiseLoopSource.get(); }

    // The raw pointers below refer to objects in this sim's world and are good only as long as it
    // lives.
    profile_test::ProfileSim ps;
    eng::Object* ears;
    eng::ui::Label* label;
    FrontendMoneyValue* wallet;
    eng::fsm::Fsm* machine;
    int finishes = 0;
};

// A count lasts one second of game time, or 64 frames after the one that starts it. From 120 to
// 100 the label passes 110 after 32 of them and ends on 100 after 64.
TEST(FrontendMoneyValue, AFallingBalanceCountsDownWithItsEffectAndLoopThenTellsEveryListener) {
    WalletSim s(120);
    EXPECT_EQ(s.Shown(), "^120");
    s.ps.profile().currentGold = 100;
    s.sim().step();  // the count starts
    ASSERT_NE(s.Loop(), nullptr);
    EXPECT_TRUE(s.Loop()->is_playing());
    EXPECT_TRUE(s.wallet->moneyChangeEffectDown->is_playing());
    EXPECT_FALSE(s.wallet->moneyChangeEffectUp->is_playing());
    s.sim().steps(32);
    EXPECT_EQ(s.Shown(), "^110") << "half a second of game time into the count";
    EXPECT_EQ(s.finishes, 0);
    s.sim().steps(32);
    EXPECT_EQ(s.Shown(), "^100");
    EXPECT_EQ(s.finishes, 1);
    EXPECT_EQ(MoneyEventsSeen(s.machine, "OnGoldFillFinish"), 1);
    // The finish noise depends on the direction: the "reduce" clip for this fall, the plain one
    // for the rise to 150 below.
    EXPECT_TRUE(s.Heard(s.wallet->goldFinishReduceNoise.get()));
    EXPECT_FALSE(s.Heard(s.wallet->goldFinishNoise.get()));
    EXPECT_EQ(s.Loop(), nullptr);
    EXPECT_FALSE(s.wallet->moneyChangeEffectDown->is_playing());

    s.ps.profile().currentGold = 150;  // the callback stays set for the next count
    // Seventy frames cover the starting frame and the 64 of the count, with a few to spare.
    s.sim().steps(70);
    EXPECT_EQ(s.Shown(), "^150");
    EXPECT_EQ(s.finishes, 2);
    EXPECT_TRUE(s.Heard(s.wallet->goldFinishNoise.get()));
}

TEST(FrontendMoneyValue, AtTimeScaleZeroTheCountStandsStillAndItsLoopStops) {
    WalletSim s(120);
    s.ps.profile().currentGold = 100;
    s.sim().steps(17);
    const std::string midway = s.Shown();
    ASSERT_NE(midway, "^120");
    s.sim().clock().set_time_scale(0);
    // Some three times the frames a whole count needs, so a count that ignored the time scale
    // would have finished.
    s.sim().steps(200);
    EXPECT_EQ(s.Shown(), midway);
    EXPECT_EQ(s.Loop(), nullptr);
    EXPECT_EQ(s.finishes, 0);
}

// Disabling the wallet silences the loop at once. Enabling it shows the final balance straight
// away, but the callback, the event and the noise wait for the next frame and come just once.
TEST(FrontendMoneyValue, DisabledMidCountItShowsTheBalanceWhenEnabledAndFinishesOnTheNextFrame) {
    WalletSim s(120);
    s.ps.profile().currentGold = 100;
    s.sim().steps(17);
    // Kept because the wallet drops its own reference when disabled, and the source itself must be
    // seen to have stopped.
    eng::AudioSource* loop = s.Loop();
    ASSERT_NE(loop, nullptr);
    s.wallet->set_enabled(false);
    EXPECT_EQ(s.Loop(), nullptr);
    EXPECT_FALSE(loop->is_playing());
    s.sim().steps(5);
    s.wallet->set_enabled(true);
    EXPECT_EQ(s.Shown(), "^100") << "at once";
    EXPECT_EQ(s.finishes, 0);
    s.sim().step();
    EXPECT_EQ(s.finishes, 1);
    EXPECT_EQ(MoneyEventsSeen(s.machine, "OnGoldFillFinish"), 1);
    EXPECT_TRUE(s.Heard(s.wallet->goldFinishReduceNoise.get()));
    s.sim().steps(70);
    EXPECT_EQ(s.finishes, 1) << "no second count";
    EXPECT_FALSE(s.wallet->moneyLerper.IsCounting());
}

// A count keeps the target it started with: the first runs from 120 to 100 although the balance is
// already 300, and a second then runs from 100 to 300, each with its own finish.
TEST(FrontendMoneyValue, AChangeDuringACountIsCountedAfterIt) {
    WalletSim s(120);
    s.ps.profile().currentGold = 100;
    s.sim().steps(17);
    s.ps.profile().currentGold = 300;
    // Stops in the very frame the first count finishes, before the next one can change the label.
    ASSERT_TRUE(s.sim().step_until([&] { return s.finishes == 1; }, 64));
    EXPECT_EQ(s.Shown(), "^100") << "the first count ends on its own target";
    EXPECT_EQ(MoneyEventsSeen(s.machine, "OnGoldFillFinish"), 1);
    s.sim().step();
    EXPECT_TRUE(s.wallet->moneyChangeEffectUp->is_playing());
    EXPECT_NE(s.Loop(), nullptr);
    s.sim().steps(64);
    EXPECT_EQ(s.Shown(), "^300");
    EXPECT_EQ(s.finishes, 2);
}

TEST(FrontendMoneyValue, AnIdleCoinWalletGroupsItsThousands) {
    WalletSim coins(0, FrontendMoneyValue::Money::Coins);
    coins.ps.profile().currentCoins = 1234567;
    // Switching the wallet off and on makes it take up the new balance at once, with no count to
    // wait for.
    coins.wallet->set_enabled(false);
    coins.wallet->set_enabled(true);
    EXPECT_EQ(coins.label->text(), std::string(qs::FrontendUtils::CashPrefix) + "1,234,567");
    EXPECT_EQ(coins.Shown(), "{1,234,567");
}

// A results panel holding the amount label, inactive until a counter writes to it.
eng::ui::Label* CashAmountBelow(eng::World& w, eng::Object* parent) {
    eng::Object* o = w.create_object("Label_STAT_CASHAMOUNT", parent);
    o->set_active(false);
    return o->add<eng::ui::Label>();
}

// Without a value the sum runs from 10,000 to 0 and is at 5,000 halfway. With 4,000 set it covers
// 6,000, so halfway it has lost 3,000 and shows 7,000.
TEST(FrontendMoneyCountdown, AnInitialSumCountsDownToTheValueSetThenIdlesAtZero) {
    const struct {
        const char* name;
        int money;  // -1: none set
        const char* midway;
        const char* last;
    } rows[] = {{"initial alone", -1, "5,000", "0"}, {"then a value", 4000, "7,000", "4,000"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        profile_test::ProfileSim ps;
        qs::LocaleManager::DetermineLocale();
        eng::World& w = ps.sim().world();
        eng::Object* panel = w.create_object("Panel_Results");
        auto* countdown = panel->add<qs::FrontendMoneyCountdown>();
        eng::ui::Label* amount = CashAmountBelow(w, panel);
        ps.sim().steps(3);
        EXPECT_FALSE(countdown->moneyLerper.IsCounting()) << "nothing before an initial sum";
        countdown->SetInitialMoney(10000);
        if (row.money >= 0) countdown->SetMoney(row.money);
        // This frame starts the count, and the 32 after it are half a second.
        ps.sim().step();
        ps.sim().steps(32);
        // The label's object began inactive, so the countdown must have switched it on.
        EXPECT_TRUE(amount->object().active_self());
        EXPECT_EQ(amount->text(), row.midway);
        ps.sim().steps(40);
        // The cash symbol appears only on the final amount; the midway text above is the bare
        // number.
        EXPECT_EQ(amount->text(), std::string(qs::FrontendUtils::CashSymbol) + row.last);
        // Both sums return to 0 at the end, and the ten idle frames below show that this does not
        // start another count.
        EXPECT_EQ(countdown->currentMoney, 0);
        EXPECT_EQ(countdown->initialMoney, 0);
        ps.sim().steps(10);
        EXPECT_FALSE(countdown->moneyLerper.IsCounting());
    }
}

// The count starts in SetTargetValue itself, which writes "0" at once, so 32 frames later the
// label is at half of 250, which is 125.
TEST(FrontendMoneyCounterUpper, ARewardCountsUpOnceAndTellsItsMachine) {
    profile_test::ProfileSim ps;
    qs::LocaleManager::DetermineLocale();
    eng::World& w = ps.sim().world();
    eng::Object* panel = w.create_object("Panel_Reward");
    auto* upper = panel->add<qs::FrontendMoneyCounterUpper>();
    eng::fsm::Fsm* machine = MoneyListeningMachine(w, qs::FrontendMoneyCounterUpper::FinishEvent);
    upper->fsm = eng::Ref<eng::fsm::Fsm>(machine);
    eng::ui::Label* amount = CashAmountBelow(w, panel);
    ps.sim().step();
    upper->SetTargetValue(250);
    EXPECT_EQ(amount->text(), "0");
    ps.sim().steps(32);
    EXPECT_EQ(amount->text(), "125");
    ps.sim().steps(40);
    EXPECT_EQ(amount->text(), std::string(qs::FrontendUtils::CashSymbol) + "250");
    EXPECT_EQ(MoneyEventsSeen(machine, qs::FrontendMoneyCounterUpper::FinishEvent), 1);

    // A second target is stored and can be read back, but the label stays on the first reward and
    // the machine is not told again.
    upper->SetTargetValue(900);
    EXPECT_EQ(upper->TargetValue(), 900);
    ps.sim().steps(70);
    EXPECT_FALSE(upper->moneyLerper.IsCounting());
    EXPECT_EQ(amount->text(), std::string(qs::FrontendUtils::CashSymbol) + "250") << "no second count";
    EXPECT_EQ(MoneyEventsSeen(machine, qs::FrontendMoneyCounterUpper::FinishEvent), 1);
}

// Runs with and without the mediator. Without it the expected pointer is null, so the same checks
// show that the counters start up cleanly and hold no mediator.
TEST(FrontendRewardMediator, TheScreensCountersRegisterWithTheMediatorOnCustomisationCentral) {
    for (bool central : {true, false}) {
        SCOPED_TRACE(central);
        profile_test::ProfileSim ps;
        eng::World& w = ps.sim().world();
        qs::FrontendRewardMediator* mediator = nullptr;
        if (central) mediator = w.create_object("CustomisationCentral")->add<qs::FrontendRewardMediator>();
        auto* wallet = w.create_object("Label_Coins")->add<FrontendMoneyValue>();
        auto* countdown = w.create_object("Panel_Results")->add<qs::FrontendMoneyCountdown>();
        // The counters look for the mediator as they start, so it has to exist before this frame.
        ps.sim().step();
        EXPECT_EQ(qs::FrontendRewardMediator::GetFromCustomisationCentral(), mediator);
        EXPECT_EQ(wallet->myMediator.get(), mediator);
        EXPECT_EQ(countdown->myMediator.get(), mediator);
        if (mediator) {
            EXPECT_EQ(mediator->moneyValue.get(), wallet);
            EXPECT_EQ(mediator->moneyCountdown.get(), countdown);
        }
    }
}

TEST(FrontendEarnMoney, EachClickAddsItsEarnedCurrency) {
    profile_test::ProfileSim ps;
    qs::CustomisationPlayer& profile = ps.profile();
    auto* coins = ps.sim().world().create_object("Button_DebugEarnCoins")->add<qs::FrontendEarnMoney>();
    coins->moneyType = qs::FrontendEarnMoney::MoneyType::Coin;
    // The type is left alone here, so the gold gained below also shows that gold is the default.
    auto* gold = ps.sim().world().create_object("Button_DebugEarnGold")->add<qs::FrontendEarnMoney>();
    gold->moneyCount = 3;
    const int coinsBefore = profile.GetCurrentCoins(), goldBefore = profile.GetCurrentGold();
    // One click comes as a message by name and the others as direct calls. Two gold clicks of 3
    // each make the 6 expected below.
    ps.sim().world().send_message(&coins->object(), "OnClick");
    gold->OnClick();
    gold->OnClick();
    EXPECT_EQ(profile.GetCurrentCoins(), coinsBefore + 10) << "ten by default";
    EXPECT_EQ(profile.GetCurrentGold(), goldBefore + 6);
    // Earning must also mark the profile as changed, or the new balances would not be known to
    // need saving.
    EXPECT_TRUE(profile.isSaveDirty);
}

}  // namespace
