// The challenges screen over the goal fixture's rolling set: a claim pays a completed
// challenge's coins or gold once and refills the set, the claim button follows its challenge,
// and the badge counts the claims waiting.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/physics.hpp"
#include "engine/ui/input.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_challenge_claim_button.hpp"
#include "frontend/frontend_challenges.hpp"
#include "goals/challenge.hpp"
#include "goals/challenge_mgr.hpp"
#include "profile/customisation_player.hpp"
#include "tests/goals/goal_fixture.hpp"

namespace {

using Reward = qs::catalogue::ChallengeReward::RewardType;

// Boots the goal fixture's game, adds a player profile and a challenge mediator, then alters the
// listed challenges and checks what the player is paid and shown. A claim goes from the button
// through the mediator to the profile and the challenge set, and tests enter at either the button
// or the mediator. Start has to run before profile or mediator is used. Both pointers lead into
// the Sim's world, so a test that resets the Sim must call Start again before it touches them.
class ChallengesScreen : public goal_test::GoalSetTest {
protected:
    std::map<std::string, std::string> extra_files() const override {
        std::map<std::string, std::string> f = GoalSetTest::extra_files();
        // Assignment replaces the whole table if the base map already has one at this path. The
        // claim button test compares its label with the Collect and Reward texts.
        f["resources/English.txt"] = "KILL_TIMED = Kill {0} in {1} s\nCollect = Collect!\nReward = Reward:\n";
        return f;
    }
    void Start() {
        // Boot comes first, as the lines below need the Sim's world. The step at the end gives
        // both new components a frame before the test uses them.
        Boot();
        profile = sim->world().create_object("CustomisationPlayerState")->add<qs::CustomisationPlayer>();
        mediator = sim->world().create_object("ChallengeMediator")->add<qs::FrontendChallengeMediator>();
        sim->step();
    }
    // Plain pointers into the world. The label sits on an object of its own, so destroying the
    // button's object leaves it behind.
    struct Claim {
        eng::ui::Button* button;
        qs::FrontendChallengeClaimButton* claim;
        eng::ui::Label* label;
    };
    Claim MakeClaimButton(float delay) {
        eng::Object* o = sim->world().create_object("Claim");
        o->add<eng::ui::Sprite>();
        o->add<eng::BoxCollider>();
        // A braced list is evaluated from left to right, so the Button is on the object before the
        // claim component is added.
        Claim c{o->add<eng::ui::Button>(), o->add<qs::FrontendChallengeClaimButton>(),
                sim->world().create_object("CollectLabel")->add<eng::ui::Label>()};
        c.claim->collectLabel = eng::Ref<eng::ui::Label>(c.label);
        c.claim->SetMediatorObj(&mediator->object());
        // Set before the first step, so the component never runs a frame with another delay.
        c.claim->delay.time = delay;
        sim->step();
        return c;
    }

    qs::CustomisationPlayer* profile = nullptr;
    qs::FrontendChallengeMediator* mediator = nullptr;
};

TEST_F(ChallengesScreen, AClaimPaysCoinsOrGoldOfACompletedChallengeOnceAndRefillsTheSet) {
    // The answer is what the mediator should return. Coins and gold are the expected gains, not
    // the final balances.
    struct Row {
        const char* name;
        bool completed, claimed;
        Reward type;
        bool answer;
        int coins, gold;
    };
    // Only the cash and gold rows change a balance. The other reward types still count as claims:
    // they return true and refill the slot, but add no coins or gold.
    const std::vector<Row> rows{
        {"cash", true, false, Reward::Cash, true, 500, 0},
        {"gold", true, false, Reward::Gold, true, 0, 500},
        {"equipment", true, false, Reward::Equipment, true, 0, 0},
        {"ammo", true, false, Reward::Ammo, true, 0, 0},
        {"xp", true, false, Reward::XP, true, 0, 0},
        {"time bonus", true, false, Reward::TimeBonus, true, 0, 0},
        {"perk", true, false, Reward::Perk, true, 0, 0},
        {"multiplier", true, false, Reward::BonusMultiplier, true, 0, 0},
        {"points", true, false, Reward::Points, true, 0, 0},
        {"already claimed", true, true, Reward::Cash, false, 0, 0},
        {"not completed", false, false, Reward::Cash, false, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a new game, since a claim changes both the balances and the set. The old
        // Sim goes before the fixture sets up the next one.
        sim.reset();
        GoalSetTest::SetUp();
        Start();
        ASSERT_EQ(slots(), (std::vector<std::string>{"A", "B", "C"}));
        // The shared pointer keeps A alive after the refill takes it out of its slot, so the
        // second claim below is made on the very same challenge.
        const std::shared_ptr<qs::Challenge> a = listed("A");
        a->reward.type = row.type;
        a->reward.rewardValue = 500;
        a->SetCompleted(row.completed);
        a->SetClaimed(row.claimed);
        // Balances are compared as differences, so what the profile starts with does not matter.
        const int coins = profile->GetCurrentCoins(), gold = profile->GetCurrentGold();

        EXPECT_EQ(mediator->RequestClaimChallenge(a), row.answer);
        EXPECT_EQ(profile->GetCurrentCoins() - coins, row.coins);
        EXPECT_EQ(profile->GetCurrentGold() - gold, row.gold);
        // D is the next challenge after A, B and C and takes the claimed one's slot. A refused
        // claim leaves A where it was.
        EXPECT_EQ(slots()[0], row.answer ? "D" : "A") << "the set is refilled after a claim";
        EXPECT_FALSE(mediator->RequestClaimChallenge(a)) << "a claim pays once";
        EXPECT_EQ(profile->GetCurrentCoins() - coins, row.coins);
    }
    EXPECT_FALSE(mediator->RequestClaimChallenge(nullptr));
}

TEST_F(ChallengesScreen, APressClaimsAfterTheDelayAndTwoPressesClaimOnce) {
    // A button in a template of its own, as the pause menu's are, finds the scene's mediator.
    for (bool mediatorGiven : {true, false}) {
        SCOPED_TRACE(mediatorGiven ? "mediator given" : "mediator found");
        sim.reset();
        GoalSetTest::SetUp();
        Start();
        const std::shared_ptr<qs::Challenge> a = listed("A");
        a->reward = {Reward::Cash, 500};
        a->SetCompleted(true);
        Claim c = MakeClaimButton(0.2f);
        // Cleared after the button has already run its first frame, so a lookup made only at
        // start-up would not be enough.
        if (!mediatorGiven) c.claim->mediator = {};
        c.claim->SetChallenge(a);
        const int coins = profile->GetCurrentCoins();
        c.claim->OnClick();
        sim->step();
        // One frame into the 0.2 s delay, so the first press is still waiting when the second
        // arrives.
        c.claim->OnClick();
        EXPECT_EQ(profile->GetCurrentCoins(), coins) << "the delay runs first";
        // 20 steps are about 0.31 s, enough for both presses to have run out their delay. A gain
        // of exactly 500 shows that only one was paid.
        sim->steps(20);
        EXPECT_EQ(profile->GetCurrentCoins(), coins + 500);
        EXPECT_TRUE(a->Claimed);
    }
}

TEST_F(ChallengesScreen, TheClaimButtonTakesTouchesExactlyWhileItsChallengeIsCompleted) {
    Start();
    const std::shared_ptr<qs::Challenge> a = listed("A");
    for (bool clearDefault : {false, true}) {
        SCOPED_TRACE(clearDefault ? "transparent black default" : "white default");
        Claim c = MakeClaimButton(0);
        auto* sprite = c.button->object().get<eng::ui::Sprite>();
        // Changed before SetChallenge, so that the refreshes below already see this default.
        if (clearDefault) c.button->default_color = eng::Color::clear();
        a->SetCompleted(false);
        // The button takes its state from the challenge within this call: the checks below follow
        // without a step.
        c.claim->SetChallenge(a);
        EXPECT_FALSE(c.button->is_enabled());
        EXPECT_FALSE(c.button->object().get<eng::BoxCollider>()->enabled());
        EXPECT_EQ(c.label->text(), "Reward:");
        EXPECT_EQ(sprite->color(), c.button->disabled_color);

        a->SetCompleted(true);
        // Set again after the completion, as this call is what the test relies on to refresh the
        // button.
        c.claim->SetChallenge(a);
        EXPECT_TRUE(c.button->is_enabled());
        EXPECT_TRUE(c.button->object().get<eng::BoxCollider>()->enabled());
        EXPECT_EQ(c.label->text(), "Collect!");
        // With the transparent black default the sprite keeps the disabled colour from the pass
        // above, even though the button is now enabled.
        EXPECT_EQ(sprite->color(), clearDefault ? c.button->disabled_color : eng::Color::white())
            << "the colour is refreshed unless the default is transparent black";
        sim->world().destroy(&c.button->object());
        sim->step();
    }
}

TEST_F(ChallengesScreen, TheBadgeCountsWaitingClaimsAndShowsItselfAgainAtTheEndOfTheFrame) {
    Start();
    listed("A")->SetCompleted(true);
    listed("B")->SetCompleted(true);
    eng::Object* button = sim->world().create_object("Button_Challenges");
    eng::Object* badge = sim->world().create_object("Badge");
    auto* count = badge->add<eng::ui::Label>();
    auto* notification = button->add<qs::FrontendChallengeNotification>();
    notification->NotificationLabel = eng::Ref<eng::ui::Label>(count);
    notification->NotificationObject = eng::Ref<eng::Object>(badge);
    // Hidden before the notification's first frame, so the badge can only be seen if the component
    // shows it.
    badge->set_active(false);
    sim->step();
    EXPECT_EQ(count->text(), "2");
    EXPECT_TRUE(badge->active_self());

    badge->set_active(false);  // another script hides it
    sim->step();
    EXPECT_TRUE(badge->active_self()) << "shown again while claims wait";

    // No step follows the claim, so the label has to change during the call itself.
    ASSERT_TRUE(mediator->RequestClaimChallenge(listed("A")));
    EXPECT_EQ(count->text(), "1") << "the refill's swap refreshes the badge";
    ASSERT_TRUE(mediator->RequestClaimChallenge(listed("B")));
    sim->step();
    // The challenges that refilled the two slots are not completed, so nothing is left to count.
    EXPECT_EQ(count->text(), "0");
    EXPECT_FALSE(badge->active_self());

    // The notification is gone before the next refresh, which must not reach the destroyed
    // component.
    sim->world().destroy(button);
    sim->step();
    challenges().RefreshChallengeSet();  // raises swaps to nobody
}

TEST_F(ChallengesScreen, TheModeButtonAsksForChallengeModeAndThePopulatorFormatsItsAmounts) {
    Start();
    // Cleared first, so that a true value can only come from the click.
    challenges().ChallengeModeRequested = false;
    sim->world().create_object("Mode")->add<qs::FrontendChallengeModeRequestButton>()->OnClick();
    EXPECT_TRUE(challenges().ChallengeModeRequested);
    EXPECT_EQ(qs::FrontendBoatChallengePopulator::FormatMoney(500), "[FFFFFF]{[-][D8D4D5]500");
    EXPECT_EQ(qs::FrontendBoatChallengePopulator::FormatTime(30), "+30s");
}

}  // namespace
