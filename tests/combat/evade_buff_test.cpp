// Skill-evade windows on enemy strikes, the rewards of a skill evade, and the damage buff.
#include <gtest/gtest.h>

#include <any>

#include "combat/buffs_component.hpp"
#include "combat/character_body.hpp"
#include "combat/evade_controller.hpp"
#include "combat/skill_evade.hpp"
#include "core/effects_table.hpp"
#include "core/event_distributor.hpp"
#include "core/pool_manager.hpp"
#include "core/rv_chronomatic.hpp"
#include "engine/content/make_asset.hpp"
#include "levels/level_manager.hpp"
#include "tests/combat/presentation_fixture.hpp"

namespace presentation_test {
namespace {

using combat_test::Fighter;
using T = qs::GameplayEvent::Type;

// Fixture for one enemy and one player. SetUp builds a new sim, records the game's events in log
// and turns off impact on the player's receiver, so enemy strikes miss unless a test turns it back
// on. The analytics pointer refers to the level manager's own counters, so tests read them live.
class Evades : public ::testing::Test {
protected:
    void SetUp() override {
        sim = make_sim();
        player = combat_test::make_fighter(sim->world(), "Player", {.x = 0, .player = true});
        enemy = combat_test::make_fighter(sim->world(), "Enemy", {.x = 1});
        player.receiver->impact = false;
        evades = player.object->add<qs::EvadeController>();
        log.listen();
        analytics = &qs::LevelManager::Instance()->Analytics();
        sim->step();
    }
    // An enemy attack on the player with strikes at these times, lasting 0.3 s past the last.
    qs::CombatAttackPtr EnemyAttack(std::vector<float> strikes) {
        auto* p = combat_test::make_attack(strikes);
        // strikes must not be empty, because back() is read here. With {0.5} the attack runs until
        // 0.8 s, which leaves time after the miss to watch its effects before the attack ends.
        p->BreakOutTime = strikes.back() + 0.3f;
        auto attack = combat_test::attack_on(enemy, p, player.ref(), qs::Facing::Left);
        enemy.controller->PerformAttack(attack);
        return attack;
    }
    // Rounds to whole frames at 64 a second: 0.6 s is 38.4, so 38 frames run. These are real
    // frames, so while the clock is slowed less game time passes than the argument says.
    void Run(double seconds) { sim->steps(int(seconds * 64 + 0.5)); }
    std::vector<int> types() const { return log.types(); }
    float scale() { return sim->clock().time_scale(); }

    std::unique_ptr<eng::Sim> sim;
    Fighter player, enemy;
    qs::EvadeController* evades = nullptr;
    combat_test::EventLog log;
    qs::LevelAnalytics* analytics = nullptr;
};

TEST_F(Evades, AnEvadeBeforeTheWindowOpensIsAPlainMiss) {
    // The order is the point: the evade comes before OpenOn, so the new window never hears it.
    // With the two calls swapped, the same miss would become a skill evade, as in the next test.
    evades->OnEvadeStarted();
    qs::SkillEvade::OpenOn(*enemy.object, *player.object);
    auto attack = EnemyAttack({0.5f});
    Run(0.6);
    EXPECT_EQ(types(), (std::vector<int>{int(T::EvadeStarted), int(T::Evade)}));
    const auto* contact = std::any_cast<qs::CombatContactPtr>(&log.events[1]->additionalInfo);
    ASSERT_TRUE(contact && *contact);
    // Compares addresses: the event must carry the contact stored in the attack, not a copy of it.
    EXPECT_EQ(contact->get(), &attack->Contacts.front());
    EXPECT_EQ(analytics->EnemyMisses, 1);
    EXPECT_EQ(analytics->PlayerEvades, 0);
    EXPECT_FALSE(attack->Contacts.front().Evaded);
}

TEST_F(Evades, AnEvadeInsideTheWindowMakesTheMissASkillEvadeWithItsRewards) {
    std::vector<eng::Ref<eng::Object>> locked;
    evades->RegisterSuccessDelegate([&](eng::Ref<eng::Object> a) { locked.push_back(a); });
    int evaded_reports = 0;
    enemy.strikes->StrikeEvaded.add([&](qs::CombatContactPtr) { ++evaded_reports; });

    qs::SkillEvade::OpenOn(*enemy.object, *player.object);
    auto attack = EnemyAttack({0.5f});
    Run(0.1);
    evades->OnEvadeStarted();  // long before the strike ends
    // Contacts is empty until the strike makes one, so that is tested before front() is called.
    ASSERT_TRUE(sim->step_until([&] { return !attack->Contacts.empty() && attack->Contacts.front().Missed; }));

    // 0.2 for 0.025 s of the slowed clock: about 0.125 s of real time.
    double slowed_real = 0;
    // Steps until the slowdown has begun and then ended, adding up the slowed frames. While
    // slowed_real is 0 the slowdown has not been seen yet, so a scale of 1 does not stop the loop;
    // 64 frames is the limit if it never comes.
    for (int i = 0; i < 64 && (slowed_real == 0 || scale() < 1); ++i) {
        sim->step();
        if (scale() < 1) {
            EXPECT_FLOAT_EQ(scale(), 0.2f);
            slowed_real += kFrame;
        }
    }
    // 0.025 / 0.2 = 0.125 s, which is 8 frames at 64 a second. The small tolerance absorbs summing
    // error, and the upper bound allows two extra frames.
    EXPECT_GE(slowed_real, 0.125 - 1e-9);
    EXPECT_LE(slowed_real, 0.125 + 2 * kFrame);

    // The log ends with SkillEvade because the attack lasts until 0.8 s and is still running here;
    // its EvadeCancelled comes later.
    EXPECT_EQ(types(), (std::vector<int>{int(T::EvadeStarted), int(T::SkillEvadeStarted), int(T::SkillEvade)}));
    const auto* contact = std::any_cast<qs::CombatContactPtr>(&log.events[2]->additionalInfo);
    ASSERT_TRUE(contact && contact->get() == &attack->Contacts.front());
    EXPECT_TRUE(attack->Contacts.front().Evaded);
    EXPECT_EQ(evaded_reports, 1);
    EXPECT_EQ(locked, (std::vector<eng::Ref<eng::Object>>{enemy.ref()}));
    EXPECT_EQ(analytics->PlayerEvades, 1);
    EXPECT_EQ(analytics->EnemyMisses, 0);

    auto* buffs = player.object->get<qs::BuffsComponent>();
    ASSERT_TRUE(buffs && buffs->Token);
    EXPECT_FLOAT_EQ(buffs->Token->Multiplier(), 2);
    EXPECT_FLOAT_EQ(scale(), 1);
    EXPECT_FALSE(evades->SkillEvadeActive);
    EXPECT_NE(sim->world().find("_RVChrono"), nullptr);
}

TEST_F(Evades, AnImpactingStrikeClosesTheWindow) {
    qs::SkillEvade::OpenOn(*enemy.object, *player.object);
    player.receiver->impact = true;
    player.receiver->apply_damage = false;
    auto attack = EnemyAttack({0.2f, 0.6f});
    Run(0.3);
    // 19 frames have passed, about 0.3 s, so the strike at 0.2 has impacted and the one at 0.6 is
    // still to come. Turning impact off now makes that second strike miss after an evade, which
    // would count if the window were still open.
    player.receiver->impact = false;
    evades->OnEvadeStarted();
    Run(1.0);
    ASSERT_FALSE(attack->Contacts.empty());
    ASSERT_TRUE(attack->Contacts.front().Impacted);
    EXPECT_EQ(attack->FinishedStrikes, 2);
    EXPECT_EQ(types(), (std::vector<int>{int(T::HitInterrupt), int(T::EvadeStarted)}))
        << "nothing more is sent, not even at the end";
    EXPECT_EQ(analytics->EnemyMisses, 0);
}

TEST_F(Evades, EachMissedStrikeAfterOneEvadeIsASkillEvadeCountedUnlessTheSlowMotionRuns) {
    struct Case {
        float second_strike;
        int counted;
    };
    // The slow motion after the strike at 0.5 covers 0.025 s of game time, up to about 0.525. A
    // second strike at 0.52 falls inside it and is not counted; one at 1.2 falls after it and is.
    // Both still send SkillEvade.
    for (Case c : {Case{0.52f, 1}, Case{1.2f, 2}}) {
        analytics->PlayerEvades = 0;
        log.events.clear();
        qs::SkillEvade::OpenOn(*enemy.object, *player.object);
        EnemyAttack({0.5f, c.second_strike});
        evades->OnEvadeStarted();
        // Each slow motion spends 0.125 s of real time on 0.025 s of game time, so the attack
        // falls 0.1 s behind. The strike at 1.2 s thus lands near 1.3 s of real time, well within
        // the 1.7 s run.
        Run(c.second_strike + 0.5);  // the slow motion stretches the attack
        EXPECT_EQ(analytics->PlayerEvades, c.counted) << c.second_strike;
        int skill = 0;
        for (const auto& e : log.events) skill += e->type == T::SkillEvade;
        EXPECT_EQ(skill, 2) << c.second_strike;
        Run(1.0);  // the slow motion and the attack are over
    }
}

TEST_F(Evades, EveryAttackThatOpenedAWindowReportsItsEndAndAnInterruptionCarriesNone) {
    qs::SkillEvade::OpenOn(*enemy.object, *player.object);
    auto attack = EnemyAttack({0.5f});
    evades->OnEvadeStarted();
    Run(1.0);
    ASSERT_FALSE(log.events.empty());
    EXPECT_EQ(int(log.events.back()->type), int(T::EvadeCancelled)) << "also after a skill evade";
    const auto* finished = std::any_cast<qs::CombatAttackPtr>(&log.events.back()->additionalInfo);
    ASSERT_TRUE(finished);
    EXPECT_EQ(finished->get(), attack.get());

    log.events.clear();
    // A weak_ptr lets the test see when the last owner lets go. Holding a shared_ptr here would
    // keep the window alive and make the expired check below fail.
    std::weak_ptr<qs::SkillEvade> window = qs::SkillEvade::OpenOn(*enemy.object, *player.object);
    EXPECT_FALSE(window.expired()) << "its subscriptions keep it";
    EnemyAttack({0.5f});
    Run(0.1);
    // At about 0.1 s the strike at 0.5 has not happened, so the interruption is the one thing to
    // report.
    enemy.attacks->Interrupt();
    sim->step();
    ASSERT_EQ(types(), (std::vector<int>{int(T::EvadeCancelled)}));
    const auto* none = std::any_cast<qs::CombatAttackPtr>(&log.events[0]->additionalInfo);
    // The payload still holds a CombatAttackPtr, so the cast succeeds, but that pointer is null.
    // Listeners must test both.
    ASSERT_TRUE(none);
    EXPECT_EQ(*none, nullptr);
    EXPECT_TRUE(window.expired()) << "nothing holds a cleaned-up window";
    EXPECT_EQ(evades->EvadeStarted.count(), 0u);
}

TEST_F(Evades, TheSuccessEffectAppearsAtTheSocketsMirroredForLeftAndItsCuePlays) {
    auto* hand = sim->world().create_object("Hand", player.object);
    hand->set_local_position({0, 1, 0});
    auto* socket_type = eng::make_asset<qs::SocketType>();
    auto* params = eng::make_asset<qs::CharacterSocketsParameters>();
    qs::SocketData socket;
    socket.socketType = socket_type;
    socket.ChildName = "Hand";
    params->Sockets = {socket};
    player.object->set_active(false);
    // m_Parameters is set while the object is inactive, so the sockets are already described when
    // it becomes active again.
    player.object->add<qs::CharacterSockets>()->m_Parameters = params;
    player.object->set_active(true);
    evades->SetSkillEvadeEffect(&socket, plain(), make_cue({1}));

    struct Case {
        float player_yaw;  // 0 faces left
        float effect_yaw;  // the template is turned 90
    };
    // The template's yaw of 90 is kept for a player at yaw 90 and turned to the opposite heading,
    // 270, for a player at yaw 0.
    for (Case c : {Case{0, 270}, Case{90, 90}}) {
        player.object->set_rotation(eng::Quat::angle_axis(c.player_yaw, eng::Vec3::up()));
        // Makes sure the chromatic object exists before objects are counted, so that the effect is
        // the one object added by the success call.
        ASSERT_NE(qs::RVChronomaticComponent::FindOrCreate(), nullptr);
        sim->step();
        const size_t before = sim->world().object_count();
        evades->OnSkillEvadeSuccess(enemy.ref());
        EXPECT_EQ(sim->world().object_count(), before + 1);
        eng::Object* effect = sim->world().find("Plain(Clone)");
        ASSERT_NE(effect, nullptr);
        EXPECT_FLOAT_EQ(effect->position().y, 1);
        EXPECT_NEAR(effect->euler().y, c.effect_yaw, 1e-3f) << c.player_yaw;
        EXPECT_EQ(playing_sources(*player.object), 1);
        // The next case finds its effect by the same name and again expects exactly one playing
        // source, so this clone must be gone and this cue finished by then.
        sim->world().destroy(effect);
        Run(1.5);
    }
}

TEST_F(Evades, StartingAnEvadeTellsTheWindowsAndTheGame) {
    int heard = 0;
    qs::EvadeController::EvadeDelegate listener([&] { ++heard; });
    evades->RegisterDelegate(listener);
    evades->OnEvadeStarted();
    // Removing the delegate needs the same listener object that was registered. It silences the
    // delegate but not the game event, hence one call heard and two events logged.
    evades->UnregisterDelegate(listener);
    evades->OnEvadeStarted();
    sim->step();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(types(), (std::vector<int>{int(T::EvadeStarted), int(T::EvadeStarted)}));
}

// ---- the buff

class Buff : public Evades {
protected:
    void SetUp() override {
        Evades::SetUp();
        buffs = player.object->add<qs::BuffsComponent>();
    }
    qs::CombatAttackPtr PlayerAttack(float damage) {
        auto* p = combat_test::make_attack({0.3f});
        p->Damage = damage;
        auto attack = combat_test::attack_on(player, p, enemy.ref(), qs::Facing::Right);
        player.controller->PerformAttack(attack);
        return attack;
    }
    qs::BuffsComponent* buffs = nullptr;
};

TEST_F(Buff, AttacksStartedDuringItAreDoubledAndTheFirstImpactEndsIt) {
    enemy.receiver->impact = false;
    buffs->StartBuff(2, 3);
    auto first = PlayerAttack(5);
    // No frame has run since the attack started, so the multiplier is applied at the start and not
    // on impact: 5 × 2 = 10.
    EXPECT_FLOAT_EQ(first->Damage, 10);
    Run(1.0);
    EXPECT_TRUE(buffs->BuffActive()) << "a strike that does not impact leaves it";

    enemy.receiver->impact = true;
    auto second = PlayerAttack(5);
    EXPECT_FLOAT_EQ(second->Damage, 10);
    Run(0.5);
    // About 1.5 s into a 3 s buff, so the impact ended it and not its length. The token must go
    // too, or later attacks would stay doubled.
    EXPECT_FALSE(buffs->BuffActive());
    EXPECT_TRUE(player.attacks->DamageCalc.Tokens.empty());
    Run(0.5);
    EXPECT_FLOAT_EQ(PlayerAttack(5)->Damage, 5);
}

TEST_F(Buff, ItsEffectOverrideHoldsForItsLength) {
    auto* binding = eng::make_asset<qs::EffectBinding>();
    binding->Tag = eng::make_asset<qs::EffectTag>();
    buffs->BuffEffect = eng::make_asset<qs::EffectsTable>();
    buffs->BuffEffect->Table = {binding};
    qs::TableInternal* table = buffs->EffectsContainer->internalTable();
    buffs->StartBuff(2, 1);
    EXPECT_EQ(table->FindEffect(binding->Tag.get()), binding);
    // 58 frames, just under the buff's 1 s; the 13 frames run below bring the total to 71, about
    // 1.11 s, just past it.
    Run(0.9);
    EXPECT_EQ(table->FindEffect(binding->Tag.get()), binding);
    Run(0.2);
    EXPECT_FALSE(buffs->BuffActive());
    EXPECT_EQ(table->FindEffect(binding->Tag.get()), nullptr);
}

TEST_F(Buff, ARestartedBuffEndsAtTheFirstCancel) {
    buffs->StartBuff(2, 3);
    Run(1.0);
    // Restarting replaces the token instead of adding a second one, but the first start's cancel
    // at 3 s stays pending. The buff therefore ends at 3 s and not at 4 s, three seconds after the
    // restart.
    buffs->StartBuff(2, 3);
    EXPECT_EQ(player.attacks->DamageCalc.Tokens.size(), 1u);
    // 64 + 125 = 189 frames, about 2.95 s since the first start, so this checks just before the
    // first cancel is due.
    Run(1.95);
    EXPECT_TRUE(buffs->BuffActive());
    Run(0.1);  // t = 3.05
    EXPECT_FALSE(buffs->BuffActive());
    EXPECT_TRUE(player.attacks->DamageCalc.Tokens.empty());
}

}  // namespace
}  // namespace presentation_test
