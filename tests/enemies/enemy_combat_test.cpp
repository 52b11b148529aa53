// The enemy under attack: counter-attacks, the prone window, damage by interruptibility, death
// and removal, being evaded.
#include <gtest/gtest.h>

#include "combat/character_tag.hpp"
#include "combat/combat_strikes.hpp"
#include "enemies/movement_controller.hpp"
#include "engine/anim/animation.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderers.hpp"
#include "tests/enemies/controller_fixture.hpp"

namespace controller_test {
namespace {

using Fixed = qs::CharacterTag::Fixed;

// Answers no reaction at all.
class SilentSelector : public eng::Asset, public qs::ReactionSelectorInterface {
public:
    // Null stands for a strike the enemy has no answer to; the last part of the strike test relies
    // on it.
    qs::ReactionInterface* SelectReaction(const qs::CombatContactPtr&) override { return nullptr; }
};

// The counter-attack the enemy is making, if any.
const qs::AttackParameters* CounterBeingMade(const qs::EnemyController* enemy) {
    // Returns null when no attack is under way, so a test can compare the result with an expected
    // asset or with null directly.
    const auto* attacks = enemy->object().get<qs::CombatAttackComponent>();
    return attacks->CurrentAttack() ? attacks->CurrentAttack()->AttackParameters : nullptr;
}

// Replaces the enemy's random draw and ignores the bounds it is asked for, so the caller must pick
// a roll inside the range of the response weights.
void FixRoll(qs::EnemyController* enemy, int roll) {
    enemy->DrawRange = [roll](int, int) { return roll; };
}

// The roll picks one response first and the reach is checked afterwards. A pick that is out of
// reach is dropped and does not pass to another response.
TEST(EnemyResponses, TheRollFallsOverTheMatchingResponsesAndOnlyOneInReachIsMade) {
    // Reaches with the buffer: far 2.25, mid 1.5, near 1. A roll of 45 passes far (30) and is won
    // by mid (60), then near (100).
    struct Row {
        float x;
        const char* made;  // none: no response
    };
    // At 2.0 the far response would reach, but the roll of 45 belongs to mid, whose reach is 1.5,
    // so nothing is made. Exactly 1.5 still counts as in reach; one kStep more does not.
    for (const Row& row : {Row{1.5f, "grunt/counter_mid"}, Row{1.0f, "grunt/counter_mid"}, Row{2.0f, nullptr},
                           Row{1.5f + float(kStep), nullptr}}) {
        SCOPED_TRACE(row.x);
        Arena a;
        qs::EnemyController* enemy = a.Spawn("Grunt", row.x);
        a.Step();
        FixRoll(enemy, 45);
        a.PlayerAttack(&enemy->object());
        EXPECT_EQ(CounterBeingMade(enemy), row.made ? a.Asset<qs::AttackParameters>(row.made) : nullptr);
        if (!row.made) continue;
        EXPECT_FALSE(enemy->HasCombatToken()) << "a counter-attack takes no token";
        EXPECT_EQ(enemy->object().get<qs::CombatAttackComponent>()->CurrentAttack()->Victim().get(), a.player);
    }
}

TEST(EnemyResponses, NoneForAnAttackWithoutStrikesWithoutTagsOrWhenEvadedRecently) {
    // Out of the player's reach, so no strike lands and makes it prone.
    Arena a;
    // At 2 the far response, with its reach of 2.25, is still possible, so distance is not what
    // stops a counter in the cases below.
    qs::EnemyController* enemy = a.Spawn("Grunt", 2);
    a.Step();
    int draws = 0;
    enemy->DrawRange = [&](int, int) {
        ++draws;
        return 1;
    };
    // An attack with no strikes opens no response window, hence no draw at all.
    a.PlayerAttack(&enemy->object(), {});
    a.Step(20);
    EXPECT_EQ(draws, 0);
    // The strike comes at 0.25 s, which is 16 frames of 1/64 s, so 16 draws are expected. The 20
    // steps run past the strike and close the window before the next case.
    a.PlayerAttack(&enemy->object(), {0.25f}, 10, "Cross");
    a.Step(20);
    EXPECT_EQ(draws, 16) << "no response takes Cross, but its window draws once a frame until its strike";
    // A roll of 1 would win the far response, but the count stays at 16: the evaded flag stops the
    // enemy before it draws.
    enemy->IveBeenEvadedRecently = true;
    a.PlayerAttack(&enemy->object());
    a.Step(20);
    EXPECT_EQ(CounterBeingMade(enemy), nullptr);
    EXPECT_EQ(draws, 16);
}

// A response that is not made leaves the window open, so the draw is repeated. The strikes are
// given as 0.5 and 0.25 to show that the earliest one closes the window, not the first in the
// list: 0.25 s is 16 frames, while 0.5 s would give 32 draws.
TEST(EnemyResponses, TheWindowRedrawsEachFrameUntilTheFirstStrikeAndEndsWithTheAttacker) {
    struct Row {
        bool destroyAttacker;
        int draws;
    };
    for (const Row& row : {Row{false, 16}, Row{true, 1}}) {
        SCOPED_TRACE(row.destroyAttacker);
        Arena a;
        qs::EnemyController* enemy = a.Spawn("Grunt", 1.5f);  // the roll of 99 falls to near, out of reach
        a.Step();
        int draws = 0;
        enemy->DrawRange = [&](int, int) {
            ++draws;
            return 99;
        };
        a.PlayerAttack(&enemy->object(), {0.5f, 0.25f});
        // The attacker goes before any frame has run. The single draw expected in this row is
        // therefore the one made as the attack began, and the later frames add none.
        if (row.destroyAttacker) a.sim->world().destroy_now(a.player);
        a.Step(30);
        EXPECT_EQ(draws, row.draws);
    }
}

// Runs with one and then two living enemies. A permission step is added only when there is another
// living enemy to take the turn.
TEST(EnemyResponses, ARespondingEnemyKicksOffATurnOnlyAmongOthersAndMarksTheDeadUntargetable) {
    for (int enemies : {1, 2}) {
        SCOPED_TRACE(enemies);
        Arena a;
        qs::EnemyController* enemy = a.Spawn("Grunt", 1);
        qs::EnemyController* dead = a.Spawn("Grunt", 3);
        if (enemies == 2) a.Spawn("Grunt", 4);
        // The crate carries the "Enemy" tag but has no controller. It must not be counted in
        // AllEnemies, so the expected size is just the living controllers.
        eng::Object* crate = a.sim->world().create_object("Crate");
        crate->set_tag("Enemy");
        a.Step();
        dead->object().get<qs::CombatHealth>()->Kill();
        qs::AICoordinator* ai = qs::AICoordinator::Instance();
        ASSERT_EQ(ai->AllEnemies.size(), size_t(enemies)) << "the dead one left the list";
        // Taken after the kill, so the comparison below covers only what the response itself adds.
        const int steps = ai->PermissionSteps();
        // A roll of 1 falls to the far response, whose reach of 2.25 covers the distance of 1.
        FixRoll(enemy, 1);
        a.PlayerAttack(&enemy->object());
        ASSERT_EQ(CounterBeingMade(enemy), a.Asset<qs::AttackParameters>("grunt/counter_far"));
        EXPECT_EQ(ai->PermissionSteps(), steps + (enemies > 1 ? 1 : 0));
        // No frame runs between the kill and this check, so a timer cannot have set the tag.
        EXPECT_TRUE(qs::CharacterTagExtensions::HasCharacterTag(&dead->object(), Fixed::NotTargetable));
        EXPECT_FALSE(qs::CharacterTagExtensions::HasCharacterTag(&enemy->object(), Fixed::NotTargetable));
    }
}

// The prone time is 1.5 s, or 96 frames. The first strike alone would end it at frame 96; the
// second, at frame 64, moves the end to frame 160. The checks fall at frames 128 and 161.
TEST(EnemyResponses, AStruckEnemyIsProneAndASecondStrikeMovesTheEnd) {
    Arena a;
    qs::EnemyController* enemy = a.Spawn("Grunt", 2);
    // Given no turn: a turn lets the enemy respond again at once.
    enemy->object().get<TestBehaviourComponent>()->behaviour->canAttack = false;
    a.Step();
    enemy->ReceiveStrike(a.Blow(&enemy->object()));
    EXPECT_FALSE(enemy->AbleToRespond);
    FixRoll(enemy, 1);
    a.Step(64);  // 1.0 s
    // The roll of 1 and the distance of 2 would allow the far response, as the end of this test
    // shows, so being prone is what prevents it here.
    a.PlayerAttack(&enemy->object());
    EXPECT_EQ(CounterBeingMade(enemy), nullptr) << "prone: no counter";
    enemy->ReceiveStrike(a.Blow(&enemy->object()));
    a.Step(64);  // 2.0 s
    EXPECT_FALSE(enemy->AbleToRespond) << "the second strike restarted the 1.5 s";
    a.Step(33);
    EXPECT_TRUE(enemy->AbleToRespond);
    a.Step(40);
    a.PlayerAttack(&enemy->object());
    EXPECT_EQ(CounterBeingMade(enemy), a.Asset<qs::AttackParameters>("grunt/counter_far"));
}

// A disable cancels the timers that would end the prone and evaded times, so the re-enable has to
// end both itself. Otherwise the enemy would stay unable to respond.
TEST(EnemyResponses, ReEnabledByTheCoordinatorTheEnemyMayRespondAndIsNoLongerEvaded) {
    Arena a;
    qs::EnemyController* enemy = a.Spawn("Grunt", 1);
    a.Step();
    int ended = 0;
    enemy->EvadeVulnerabilityEnded.add([&] { ++ended; });
    enemy->ReceiveStrike(a.Blow(&enemy->object()));
    enemy->object().get<qs::CombatStrikeController>()->OnStrikeEvaded(a.Blow(a.player));
    EXPECT_TRUE(enemy->IveBeenEvadedRecently);
    // Half a second is well inside the 1.5 s, so both timers are still pending when the disable
    // comes.
    a.Step(32);
    enemy->SetDisabledByCoordinator(true);
    EXPECT_FALSE(enemy->is_invoking()) << "every named timer cancelled";
    a.Step(2);
    enemy->SetDisabledByCoordinator(false);
    EXPECT_TRUE(enemy->AbleToRespond);
    EXPECT_FALSE(enemy->IveBeenEvadedRecently);
    EXPECT_EQ(ended, 1);
    // The enemy is already enabled, so this call changes nothing and must not announce the end of
    // the evade vulnerability a second time.
    enemy->SetDisabledByCoordinator(false);
    EXPECT_EQ(ended, 1) << "only a change from disabled restores";
}

// The blow's base damage is 10. An interruptible enemy takes one and a half times that, 15, and an
// uninterruptable one a quarter, 2.5, with no reaction. An overriding attack, or a recent evade
// where the enemy's parameters allow it, gives the plain 10 and a reaction.
TEST(EnemyStrikes, DamageAndReactionFollowTheEnemysInterruptibility) {
    struct Row {
        const char* what;
        bool overrideAttack, unInterruptable, afterSkillEvade, evaded;
        float damage;
        bool reaction;
    };
    const Row rows[] = {
        {"override", true, true, false, false, 10, true},
        {"interruptible", false, false, true, false, 15, true},
        {"uninterruptable, evaded", false, true, true, true, 10, true},
        {"uninterruptable, not evaded", false, true, true, false, 2.5f, false},
        {"uninterruptable, never after an evade", false, true, false, true, 2.5f, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A fresh arena for each row gives the enemy its full 200 health and an empty journal,
        // which the exact counts below depend on.
        Arena a;
        auto& receiver = a.Asset<qs::EnemyParameters>("grunt/Grunt")->StrikeReceiverParams;
        receiver.UnInterruptable = row.unInterruptable;
        receiver.InterruptableAfterSkillEvade = row.afterSkillEvade;
        qs::EnemyController* enemy = a.Spawn();
        a.Step();
        enemy->IveBeenEvadedRecently = row.evaded;
        std::vector<qs::CombatReactionPtr> reactions;
        // Subscribed before the blow, because the reaction starts inside ReceiveStrike and no
        // frame is stepped before the checks.
        enemy->object().get<qs::CombatReactionController>()->ReactionStarted.add(
            [&](qs::CombatReactionPtr r) { reactions.push_back(r); });
        qs::CombatContactPtr blow = a.Blow(&enemy->object());
        // The override belongs to the attack, not to the enemy, so it is set on this blow alone.
        blow->Attack()->OverrideUninterruptable = row.overrideAttack;
        enemy->ReceiveStrike(blow);
        EXPECT_FLOAT_EQ(enemy->GetHealth(), 200 - row.damage);
        EXPECT_TRUE(blow->Impacted);
        EXPECT_EQ(blow->VictimWasNotInterrupted, !row.reaction);
        ASSERT_EQ(reactions.size(), row.reaction ? 1u : 0u);
        if (row.reaction) {
            EXPECT_EQ(reactions[0]->ReactionParameters, a.Asset<qs::ReactionParameters>("grunt/hit"));
        }
        // The behaviour hears of the impact in all five rows, even when the enemy is not
        // interrupted.
        EXPECT_EQ(JournalCount("behaviour.Impacted"), 1);
    }

    Arena a;
    eng::register_type<SilentSelector>("controller_test.SilentSelector");
    // The type is registered first, then the silent selector replaces the normal state's own. The
    // case differs from the rows above in having no reaction to pick, which cancels the whole
    // strike and not just the animation.
    a.Asset<qs::EnemyState>("grunt/NormalState")->ReactionSelector = eng::make_asset<SilentSelector>();
    qs::EnemyController* enemy = a.Spawn();
    a.Step();
    qs::CombatContactPtr blow = a.Blow(&enemy->object());
    enemy->ReceiveStrike(blow);
    EXPECT_FLOAT_EQ(enemy->GetHealth(), 200) << "no reaction: no damage";
    EXPECT_FALSE(blow->Impacted);
    EXPECT_FALSE(enemy->object().get<qs::CombatController>()->IsReacting());
    EXPECT_EQ(JournalCount("behaviour.Impacted"), 0);
    // WillImpact has to agree with ReceiveStrike: a strike that finds no reaction is not announced
    // as an impact.
    EXPECT_FALSE(enemy->WillImpact(blow));
}

// An enemy that one strong blow kills, set up so that a strike it survived would bring no
// reaction. Any reaction recorded here therefore comes from its death. It also has a body renderer
// and two running clips on different layers, so the tests can see what death stops and what it
// leaves alone.
struct DeathArena : Arena {
    qs::EnemyController* enemy = nullptr;
    eng::Material* shared = nullptr;
    eng::Renderer* renderer = nullptr;
    std::vector<qs::CombatReactionPtr> reactions;
    int defeated = 0;

    DeathArena() {
        auto* params = Asset<qs::EnemyParameters>("grunt/Grunt");
        // Health is worked out as the enemy wakes, so the limit must be on the asset before Spawn.
        params->MaxHealth = 10;
        params->StrikeReceiverParams.UnInterruptable = true;
        params->StrikeReceiverParams.InterruptableAfterSkillEvade = false;
        enemy = Spawn();
        eng::Object& o = enemy->object();
        shared = eng::make_asset<eng::Material>();
        renderer = sim->world().create_object("Body", &o)->add<eng::MeshRenderer>();
        // The tests keep the shared material so they can tell a change to this body from a change
        // to the asset that other bodies may use.
        renderer->set_shared_material(shared);
        auto* animation = o.get<eng::Animation>();
        animation->add_clip(eng::make_asset<eng::AnimationClip>(), "walk");
        animation->add_clip(eng::make_asset<eng::AnimationClip>(), "slump");
        // The layer is set before the clip plays, so slump runs on layer 2 beside walk, which
        // stays on its default layer.
        animation->state("slump")->layer = 2;
        animation->play("walk");
        animation->play("slump");
        // The enemy gets its first frame before the handlers are added, so the counts start from
        // an enemy that is already running.
        Step();
        o.get<qs::CombatReactionController>()->ReactionStarted.add(
            [this](qs::CombatReactionPtr r) { reactions.push_back(r); });
        enemy->Defeated.add([this](qs::EnemyController*) { ++defeated; });
    }
    bool NotTargetable() const {
        return qs::CharacterTagExtensions::HasCharacterTag(&enemy->object(), Fixed::NotTargetable);
    }
};

TEST(EnemyDeath, AKillingStrikeGreysTheEnemyOutStopsItAndPlaysTheDeathReaction) {
    DeathArena a;
    // The object is destroyed during the test. The Ref can still be asked whether it is alive,
    // where a raw pointer would dangle.
    eng::Ref<eng::Object> o = a.enemy->object().ref();
    qs::CombatContactPtr blow = a.Blow(o.get(), 100);
    a.enemy->ReceiveStrike(blow);
    EXPECT_TRUE(blow->CausedDeath);
    EXPECT_FALSE(blow->VictimWasNotInterrupted);
    EXPECT_EQ(a.defeated, 1);
    ASSERT_EQ(a.reactions.size(), 1u) << "played although uninterruptable";
    EXPECT_EQ(a.reactions[0]->ReactionParameters, a.Asset<qs::ReactionParameters>("grunt/death"));
    // The grey-out is written to this renderer's own material; writing to the shared one would
    // grey every body that uses it.
    EXPECT_FLOAT_EQ(a.renderer->materials()[0]->get_float("_DesaturateAmount"), 1);
    EXPECT_FLOAT_EQ(a.shared->get_float("_DesaturateAmount"), 0) << "the shared asset stays";
    auto* animation = o->get<eng::Animation>();
    EXPECT_FALSE(animation->state("walk")->enabled);
    EXPECT_TRUE(animation->state("death_clip")->enabled) << "the death reaction plays on layer 2";
    EXPECT_EQ(o->get<qs::MovementController>()->Disabled, 1);

    // Targetable for 2 s, gone at 5 s.
    a.Step(127);
    // Two seconds are 128 frames, so at frame 127 the body can still be targeted, and at frame 129
    // it no longer can.
    EXPECT_FALSE(a.NotTargetable());
    a.Step(2);
    EXPECT_TRUE(a.NotTargetable());
    // 127 + 2 + 188 makes frame 317, just short of the 320 that make 5 s. The last four steps
    // reach 321.
    a.Step(3 * 64 - 4);
    EXPECT_TRUE(o.alive());
    a.Step(4);
    EXPECT_FALSE(o.alive());
    EXPECT_EQ(a.defeated, 1);
}

// The untargetable tag and the removal both hang on timers that a disable cancels, so the
// re-enable has to set the tag and start the removal again. Without that the body would never go.
TEST(EnemyDeath, ABodyWhoseTimersADisableCancelledIsUntargetableAndGoesFiveSecondsAfterItsReEnable) {
    DeathArena a;
    eng::Ref<eng::Object> o = a.enemy->object().ref();
    a.enemy->ReceiveStrike(a.Blow(o.get(), 100));
    a.Step(32);
    a.enemy->SetDisabledByCoordinator(true);  // a cinematic between waves
    // Six seconds pass, more than the usual five, so a removal timer that had survived would have
    // shown by now.
    a.Step(6 * 64);
    ASSERT_TRUE(o.alive()) << "its removal went with the disable";
    a.enemy->SetDisabledByCoordinator(false);
    EXPECT_TRUE(a.NotTargetable()) << "its combo window is over";
    // The count starts anew at the re-enable: still there after 318 frames, gone by 322, either
    // side of 5 s.
    a.Step(5 * 64 - 2);
    EXPECT_TRUE(o.alive());
    a.Step(4);
    EXPECT_FALSE(o.alive());
}

// The second strike comes at frame 64 and moves the removal from frame 320 to 384. The checks fall
// at frames 322 and 386.
TEST(EnemyDeath, StruckAgainWhileDeadItReactsAgainAndGoesFiveSecondsAfterThatStrike) {
    DeathArena a;
    eng::Ref<eng::Object> o = a.enemy->object().ref();
    a.enemy->ReceiveStrike(a.Blow(o.get(), 100));
    a.Step(64);
    a.enemy->ReceiveStrike(a.Blow(o.get(), 100));
    EXPECT_EQ(a.reactions.size(), 2u);
    // Only the reaction repeats. Defeat is announced once, and the movement's Disabled count is
    // not raised again, so one death never counts twice.
    EXPECT_EQ(a.defeated, 1);
    EXPECT_EQ(o->get<qs::MovementController>()->Disabled, 1);
    a.Step(4 * 64 + 2);
    EXPECT_TRUE(o.alive()) << "past 5 s after the killing strike";
    a.Step(64);
    EXPECT_FALSE(o.alive());
}

TEST(EnemyDeath, ADebugKillStopsTheEnemyAndRemovesItAfterASecond) {
    DeathArena a;
    eng::Ref<eng::Object> o = a.enemy->object().ref();
    // The token is given first so that its loss through the kill can be seen.
    a.enemy->GiveCombatToken(qs::CombatToken::CombatLeft);
    a.enemy->DebugKill();
    EXPECT_TRUE(o->get<qs::CombatHealth>()->IsDead());
    EXPECT_EQ(a.defeated, 1);
    EXPECT_TRUE(a.enemy->DisabledByCoordinator());
    EXPECT_FALSE(a.enemy->HasCombatToken());
    EXPECT_EQ(JournalCount("behaviour.StopTryingToAttack"), 1);
    auto* animation = o->get<eng::Animation>();
    EXPECT_FALSE(animation->state("walk")->enabled);
    EXPECT_TRUE(animation->state("slump")->enabled) << "layer 2 plays on";
    EXPECT_EQ(o->get<qs::MovementController>()->Disabled, 1);
    // One second is 64 frames: alive at 63, gone by 65. This is shorter than the five seconds
    // after a killing strike.
    a.Step(63);
    EXPECT_TRUE(o.alive());
    a.Step(2);
    EXPECT_FALSE(o.alive());
}

TEST(EnemyDeath, DestructionIsAnnouncedUnregistersAndTellsTheBehaviour) {
    Arena a;
    qs::EnemyController* enemy = a.Spawn();
    // The enemy must have started before it is destroyed, or an empty AllEnemies would prove
    // nothing.
    a.Step();
    std::vector<qs::EnemyController*> destroyed;
    qs::EnemyController::EnemyDestroyed().add([&](qs::EnemyController* e) { destroyed.push_back(e); });
    a.sim->world().destroy_now(&enemy->object());
    EXPECT_EQ(destroyed.size(), 1u);
    EXPECT_TRUE(qs::AICoordinator::Instance()->AllEnemies.empty());
    EXPECT_EQ(JournalCount("behaviour.OnEnemyDestroyed"), 1);
}

// The evade lifts the enemy's uninterruptable protection for 1.5 s, or 96 frames. It is checked at
// frames 95 and 97.
TEST(EnemyEvaded, AnEvadedEnemyIsVulnerableForItsProneDuration) {
    Arena a;
    auto& receiver = a.Asset<qs::EnemyParameters>("grunt/Grunt")->StrikeReceiverParams;
    receiver.UnInterruptable = true;
    qs::EnemyController* enemy = a.Spawn();
    a.Step();
    int started = 0, ended = 0;
    enemy->EvadeVulnerabilityStarted.add([&] { ++started; });
    enemy->EvadeVulnerabilityEnded.add([&] { ++ended; });
    // The blow is aimed at the player: it is the enemy's own strike that was evaded, which is what
    // opens the enemy to attack.
    enemy->object().get<qs::CombatStrikeController>()->OnStrikeEvaded(a.Blow(a.player));
    EXPECT_EQ(started, 1);
    EXPECT_EQ(JournalCount("behaviour.StopTryingToAttack"), 1);
    // The blow takes the plain 10. Without the evade an uninterruptable enemy would lose 2.5 and
    // keep 197.5.
    enemy->ReceiveStrike(a.Blow(&enemy->object()));
    EXPECT_FLOAT_EQ(enemy->GetHealth(), 190) << "full damage while vulnerable";
    a.Step(95);
    EXPECT_EQ(ended, 0);
    a.Step(2);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(enemy->IveBeenEvadedRecently);
}

}  // namespace
}  // namespace controller_test
