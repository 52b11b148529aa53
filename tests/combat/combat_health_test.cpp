// Health, damage tokens, target slots and their names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/combat/combat_fixture.hpp"

namespace combat_test {
namespace {

// Checks what a health component announces and how damage and target slots are computed. HealthLog
// turns three separate health events into lines of one list, so a test can compare the order
// across events as well as the amounts. The Health fixture subscribes that log before each test
// body runs, and the tests empty it between steps to look at one action at a time. The damage
// tests multiply tokens into a single factor, and the target tests check how slot indices are
// handed out and how the slot list grows.
struct HealthLog {
    std::vector<std::string> lines;
    // The handlers capture the address of this log, so it must neither move nor go away while the
    // component can still raise events.
    void watch(qs::CombatHealth* h) {
        h->DamageTaken.add([this](qs::CombatHealth*, float amount) { lines.push_back("damage " + fmt(amount)); });
        h->HealthChanged.add([this](qs::CombatHealth*, float old) { lines.push_back("changed from " + fmt(old)); });
        h->Died.add([this](qs::CombatHealth*) { lines.push_back("died"); });
    }
    // std::to_string writes six decimals, so 5 arrives as "5.000000". Trimming zeros leaves "5."
    // and the point is then dropped. The point also protects whole numbers: 10 becomes "10." and
    // not "1".
    static std::string fmt(float v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    }
    // Hands over the lines and leaves an empty list, so the next comparison sees only what
    // happened after this call.
    std::vector<std::string> take() { return std::exchange(lines, {}); }
};

class Health : public ::testing::Test {
protected:
    void SetUp() override {
        sim = make_sim();
        health = sim->world().create_object("Fighter")->add<qs::CombatHealth>();
        log.watch(health);
    }
    std::unique_ptr<eng::Sim> sim;
    qs::CombatHealth* health = nullptr;
    HealthLog log;
};

TEST_F(Health, StartsFullAtItsMaximum) {
    EXPECT_FLOAT_EQ(health->MaxHealth, 15);
    EXPECT_FLOAT_EQ(health->CurrentHealth(), 15);
    EXPECT_TRUE(health->HealthMaxed());
    EXPECT_FLOAT_EQ(health->CurrentHealthPercent(), 100);
    health->SetCurrentHealth(14.9f);
    EXPECT_FALSE(health->HealthMaxed());
}

TEST_F(Health, DamageBelowTheEpsilonCountsAsNothingAndNeverHeals) {
    // One amount is positive but too small, the other negative. Both are announced as damage 0,
    // without a "changed" line, and health stays at 15.
    for (float amount : {0.5f, -5.0f}) {
        health->TakeDamage(amount);
        EXPECT_EQ(log.take(), (std::vector<std::string>{"damage 0"})) << amount;
        EXPECT_FLOAT_EQ(health->CurrentHealth(), 15);
    }
}

TEST_F(Health, AFatalHitReportsDamageThenChangeThenDeathOnce) {
    health->SetCurrentHealth(3);
    // Drops whatever the setup call logged, so the list below holds only the effects of the hit.
    log.take();
    health->TakeDamage(5);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"damage 5", "changed from 3", "died"}));
    // Health is not clamped at zero: 3 - 5 leaves -2, and the next hit of 2 takes it to -4.
    EXPECT_FLOAT_EQ(health->CurrentHealth(), -2);
    EXPECT_TRUE(health->IsDead());
    // A dead fighter still takes damage and reports the change, but Died is not raised a second
    // time.
    health->TakeDamage(2);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"damage 2", "changed from -2"}));
    EXPECT_FLOAT_EQ(health->CurrentHealth(), -4);
}

TEST_F(Health, SettingAndLoadingClampToTheMaximum) {
    health->SetCurrentHealth(20);
    EXPECT_FLOAT_EQ(health->CurrentHealth(), 15);
    // The second argument is the new maximum. It becomes 8 and the requested 10 is cut down to it.
    health->LoadHealth(10, 8);
    EXPECT_FLOAT_EQ(health->MaxHealth, 8);
    EXPECT_FLOAT_EQ(health->CurrentHealth(), 8);
    // With one argument the value becomes the maximum too, so 12 is not clamped to the earlier 8.
    health->LoadHealth(12);
    EXPECT_FLOAT_EQ(health->MaxHealth, 12);
    EXPECT_FLOAT_EQ(health->CurrentHealth(), 12);
}

TEST_F(Health, KillRaisesOnlyForTheLiving) {
    health->Kill();
    // Kill goes round the damage path: there is a change and a death but no "damage" line.
    EXPECT_EQ(log.take(), (std::vector<std::string>{"changed from 15", "died"}));
    health->Kill();
    EXPECT_TRUE(log.take().empty());
    // Revived by a load, a later fall raises Died again.
    health->LoadHealth(5);
    log.take();
    // 5 - 5 is exactly 0, and that already counts as death.
    health->TakeDamage(5);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"damage 5", "changed from 5", "died"}));
}

TEST_F(Health, ASubscriberLeavingDuringDiedDoesNotStopTheOthers) {
    using Handler = eng::Event<qs::CombatHealth*>::Handler;
    int leaver_calls = 0, after_calls = 0;
    Handler leaver(eng::DelegateKey(uint64_t(7)), [&](qs::CombatHealth* h) {
        ++leaver_calls;
        // Removal goes by key alone. The handler passed here has an empty body and shares only key
        // 7 with the one that was added.
        h->Died.remove(Handler(eng::DelegateKey(uint64_t(7)), [](qs::CombatHealth*) {}));
    });
    health->Died.add(leaver);
    // Added after the leaver, so it comes later in the same raise. It would be the one skipped if
    // a removal during the raise shifted the list under the loop.
    health->Died.add([&](qs::CombatHealth*) { ++after_calls; });
    health->Kill();
    EXPECT_EQ(leaver_calls, 1);
    EXPECT_EQ(after_calls, 1);
    // Kill does nothing to the dead, so health has to be loaded again before Died can be raised a
    // second time.
    health->LoadHealth(5);
    health->Kill();
    EXPECT_EQ(leaver_calls, 1);  // it left
    EXPECT_EQ(after_calls, 2);
}

TEST_F(Health, DestructionAnnouncesItselfThenDropsTheDeathSubscribers) {
    std::vector<std::string> seen;
    health->Destroyed.add([&](qs::CombatHealth* h) {
        seen.push_back(h == health ? "destroyed" : "destroyed other");
        seen.push_back("died subscribers " + std::to_string(h->Died.count()));
    });
    health->Died.add([&](qs::CombatHealth* h) {
        seen.push_back("died");
        (void)h;
    });
    sim->world().destroy(health);
    sim->step();
    // The two subscribers are the fixture's log and the handler above, both still attached while
    // Destroyed is being raised. No "died" entry appears, because destruction is not a death.
    EXPECT_EQ(seen, (std::vector<std::string>{"destroyed", "died subscribers 2"}));
}

// ---------------------------------------------------------------------------------------------

TEST(DamageTokens, ConditionalTokensApplyOnlyToTheirCategory) {
    auto sim = make_sim();
    const auto* categories = eng::Resources::load<qs::InputCategory>("InputCategory");
    ASSERT_NE(categories, nullptr);
    qs::DamageEvaluator calc;
    calc.AddToken(std::make_shared<qs::DamageToken>(2));
    calc.AddToken(std::make_shared<qs::ConditionalDamageToken>(1.5f, qs::InputCategory::TagCategory::Punch));
    calc.AddToken(std::make_shared<qs::ConditionalDamageToken>(3, qs::InputCategory::TagCategory::Kick));

    struct Case {
        const char* tag;
        float expected;
    };
    // The plain token always gives 2. Jab counts as a punch, 2 * 1.5 = 3; SweepKick counts as a
    // kick, 2 * 3 = 6; Swing matches neither conditional token and stays at 2.
    for (const Case& c : {Case{"Jab", 3}, Case{"SweepKick", 6}, Case{"Swing", 2}}) {
        qs::AttackParameters* p = make_attack();
        p->TagsNew.push_back(tag(c.tag));
        qs::CombatAttack attack(p, {}, {});
        EXPECT_FLOAT_EQ(calc.Evaluate(attack, categories), c.expected) << c.tag;
        // Without the category asset only the plain token applies.
        EXPECT_FLOAT_EQ(calc.Evaluate(attack, nullptr), 2) << c.tag;
    }
}

TEST(DamageTokens, RemovingTakesTheFirstOccurrenceOfThatToken) {
    qs::DamageEvaluator calc;
    auto twice = std::make_shared<qs::DamageToken>(2);
    calc.AddToken(twice);
    calc.AddToken(std::make_shared<qs::DamageToken>(5));
    calc.AddToken(twice);
    qs::CombatAttack attack(nullptr, {}, {}, 0.0f);
    // Tokens multiply, and one added twice counts twice: 2 * 5 * 2 = 20. Removing it once leaves 5
    // * 2 = 10.
    EXPECT_FLOAT_EQ(calc.Evaluate(attack, nullptr), 20);
    calc.RemoveToken(twice.get());
    EXPECT_FLOAT_EQ(calc.Evaluate(attack, nullptr), 10);
    qs::DamageToken stranger(7);
    // Tokens are matched by address, so one that was never added changes nothing.
    calc.RemoveToken(&stranger);
    EXPECT_FLOAT_EQ(calc.Evaluate(attack, nullptr), 10);
    calc.RemoveToken(twice.get());
    calc.RemoveToken(calc.Tokens.front().get());
    // With all tokens gone the result is 1, the neutral factor, and not 0.
    EXPECT_FLOAT_EQ(calc.Evaluate(attack, nullptr), 1);
}

// ---------------------------------------------------------------------------------------------

TEST(CombatTargets, SlotsStartWithSelfAndGrowWhenRead) {
    auto sim = make_sim();
    eng::Object* fighter = sim->world().create_object("Fighter");
    auto* targets = fighter->add<qs::CombatTargets>();
    EXPECT_EQ(targets->Self().get(), fighter);
    EXPECT_FALSE(targets->Victim());
    EXPECT_FALSE(targets->Attacker());
    EXPECT_FALSE(targets->Grab());
    EXPECT_EQ(targets->SlotCount(), 4u);
    EXPECT_FALSE(targets->Get(7));
    // Reading index 7 stretches the list from 4 slots to 8, one more than the index, and yields an
    // empty reference.
    EXPECT_EQ(targets->SlotCount(), 8u);
    targets->SetTarget(fighter->ref());
    EXPECT_EQ(targets->Victim().get(), fighter);
}

TEST(CombatTargets, AutomaticNamesAreNumberedFromFourInOrderOfFirstUse) {
    // Kept outside the block so the numbers outlive the first engine, which must be gone before
    // the second one is made.
    std::vector<int> first_run;
    {
        auto sim = make_sim();
        auto* a = eng::make_asset<qs::CombatTargetName>();
        auto* b = eng::make_asset<qs::CombatTargetName>();
        auto* fixed = eng::make_asset<qs::CombatTargetName>();
        fixed->FixedIndex = qs::CombatTargets::TargetName::Attacker;
        // A braced list is evaluated from left to right, so b asks first and gets 4, then a gets
        // 5. Asking again returns the same numbers, and the fixed name keeps its 2 without using
        // up an automatic one.
        first_run = {b->Index(), a->Index(), b->Index(), a->Index(), fixed->Index()};

        eng::Object* fighter = sim->world().create_object("Fighter");
        auto* targets = fighter->add<qs::CombatTargets>();
        targets->Set(*a, fighter->ref());
        // The name a resolved to index 5, so the plain index and the name reach the same slot.
        EXPECT_EQ(targets->Get(5).get(), fighter);
        EXPECT_EQ(targets->Get(*fixed).get(), nullptr);
    }
    EXPECT_EQ(first_run, (std::vector<int>{4, 5, 4, 5, 2}));

    auto sim = make_sim();
    EXPECT_EQ(eng::make_asset<qs::CombatTargetName>()->Index(), 4);  // a new engine counts afresh
}

}  // namespace
}  // namespace combat_test
