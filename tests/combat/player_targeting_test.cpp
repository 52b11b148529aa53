// The player's target lock and its strike receiver.
#include <gtest/gtest.h>

#include <vector>

#include "combat/evade_controller.hpp"
#include "enemies/weapon_selection_mode.hpp"
#include "levels/cinematic_mode.hpp"
#include "levels/level_manager.hpp"
#include "tests/combat/player_fixture.hpp"

namespace {

using namespace player_test;
using combat_test::Fighter;
using combat_test::make_attack;
using combat_test::make_reaction;

// Runs the selector's search for a strike on one side and turns the references into plain
// pointers, in the same order, so that tests can compare them with lists of objects. Order matters
// to the callers: the locked target is expected at the front.
std::vector<eng::Object*> targets(qs::PlayerTargetSelectorMultitarget& s, qs::Facing side) {
    std::vector<eng::Ref<eng::Object>> out;
    s.Targets(side, out);
    std::vector<eng::Object*> objects;
    for (auto& r : out) objects.push_back(r.get());
    return objects;
}

// The first PrimaryTarget call searches and locks A, the nearest at 1. Switching moves on to B at
// 3, and further switches never reach C at 6.
TEST(PlayerTargeting, LocksTheNearestAndSwitchesToTheNextWithinReach) {
    auto sim = make_sim();
    Player p = make_player(sim->world());
    Fighter a = make_enemy(sim->world(), "A", 1), b = make_enemy(sim->world(), "B", 3),
            c = make_enemy(sim->world(), "C", 6);
    auto& s = p.selector();
    EXPECT_EQ(s.PrimaryTarget(qs::Facing::Right).get(), a.object);
    s.SwitchTargets();
    EXPECT_EQ(s.PrimaryTarget(qs::Facing::Right).get(), b.object);
    for (int i = 0; i < 4; ++i) {
        s.SwitchTargets();
        EXPECT_NE(s.PrimaryTarget(qs::Facing::Right).get(), c.object)
            << "5 or more away is never locked (switch " << i << ")";
    }
    // A lone enemy stays locked.
    sim->world().destroy_now(a.object);
    sim->world().destroy_now(b.object);
    // At 2 the last enemy is within reach and can be locked; with no other candidate left, the
    // second switch has to come back to it.
    c.object->set_position({2, 0, 0});
    s.SwitchTargets();
    EXPECT_EQ(s.MostRecentLockedTarget.get(), c.object);
    s.SwitchTargets();
    EXPECT_EQ(s.MostRecentLockedTarget.get(), c.object);
}

// Neither enemy is closer than 5, so no lock is made. The first call searches and answers null;
// the second answers from what that search found. Far1 is given although Far2 is nearer, 5 against
// 7, because it was spawned first.
TEST(PlayerTargeting, WithEveryoneFarAwayTheFirstOfTheLastSearchIsAnswered) {
    auto sim = make_sim();
    Player p = make_player(sim->world());
    Fighter far1 = make_enemy(sim->world(), "Far1", 7);
    make_enemy(sim->world(), "Far2", -5);
    auto& s = p.selector();
    EXPECT_EQ(s.PrimaryTarget(qs::Facing::Right).get(), nullptr);  // searched, nothing locked
    EXPECT_EQ(s.MostRecentLockedTarget.get(), nullptr);
    EXPECT_EQ(s.PrimaryTarget(qs::Facing::Right).get(), far1.object) << "spawn order decides";
}

// The multi-target enemy at 0.5 and the hidden one at 0.8 are both nearer than Lock at 1.2, yet
// Lock gets the lock: the first is only added after it, and the second is left out altogether.
TEST(PlayerTargeting, MultiTargetFollowsTheLockAndNotTargetableIsNeverYielded) {
    auto sim = make_sim();
    Player p = make_player(sim->world());
    Fighter multi = make_enemy(sim->world(), "Multi", 0.5f, true);
    Fighter hidden = make_enemy(sim->world(), "Hidden", 0.8f);
    hidden.object->add<qs::CharacterTagsComponent>()->AddTag(qs::CharacterTag::Fixed::NotTargetable);
    Fighter lock = make_enemy(sim->world(), "Lock", 1.2f);
    auto& s = p.selector();
    EXPECT_EQ(targets(s, qs::Facing::Right), (std::vector<eng::Object*>{lock.object, multi.object}));
    // Lock is the only enemy that can be locked, so switching keeps it.
    s.SwitchTargets();
    EXPECT_EQ(s.MostRecentLockedTarget.get(), lock.object);

    // Close by on the searched side counts twice; on the other side once.
    std::vector<eng::Ref<eng::Object>> found;
    Fighter close = make_enemy(sim->world(), "Close", 0.05f);
    s.NewTargets(qs::Facing::Right, found);
    EXPECT_EQ(std::count(found.begin(), found.end(), close.ref()), 2);
    // NewTargets adds to the list it is given, so the list is emptied before each search;
    // otherwise the two entries from the right side would be counted again.
    found.clear();
    s.NewTargets(qs::Facing::Left, found);
    EXPECT_EQ(std::count(found.begin(), found.end(), close.ref()), 1);
    EXPECT_EQ(std::count(found.begin(), found.end(), hidden.ref()), 0);
    found.clear();
    // Without a side to search, nothing is found, not even the enemy at 0.05.
    s.NewTargets(qs::Facing::Unknown, found);
    EXPECT_TRUE(found.empty());
}

// PrimaryTarget and Targets treat the side differently. Asked for Left, PrimaryTarget locks and
// keeps the enemy at 1 on the right, since it is nearer than the one at -1.2; Targets moves the
// lock to the enemy on the side asked for.
TEST(PlayerTargeting, SidesDistanceAndSkillEvades) {
    auto sim = make_sim();
    Player p = make_player(sim->world());
    Fighter right = make_enemy(sim->world(), "Right", 1), left = make_enemy(sim->world(), "Left", -1.2f);
    auto& s = p.selector();
    ASSERT_EQ(s.PrimaryTarget(qs::Facing::Left).get(), right.object);
    EXPECT_EQ(s.PrimaryTarget(qs::Facing::Left).get(), right.object) << "the aim is the lock whatever the side";
    EXPECT_EQ(targets(s, qs::Facing::Left).front(), left.object) << "the strike retargets to its side";
    EXPECT_EQ(s.LockedSearchDirection, qs::Facing::Left);

    // A lock more than 1.5 away is dropped and the nearest chosen again.
    EXPECT_EQ(targets(s, qs::Facing::Right).front(), right.object);
    // The locked enemy moves to 1.6, past the 1.5 limit, while this one stands at 1.55. Had the
    // lock been kept, the moved enemy would still come first. The enemy at -1.2 is nearer than
    // both but on the wrong side.
    Fighter nearer = make_enemy(sim->world(), "Nearer", 1.55f);
    right.object->set_position({1.6f, 0, 0});
    EXPECT_EQ(targets(s, qs::Facing::Right).front(), nearer.object);

    // A successful skill evade locks on the evaded enemy.
    p.object->get<qs::EvadeController>()->SkillEvadeSuccess.raise(left.ref());
    EXPECT_EQ(s.MostRecentLockedTarget.get(), left.object);
    EXPECT_EQ(s.PrimaryTarget(qs::Facing::Right).get(), left.object);
}

// ---------------------------------------------------------------------------------------------

struct Receiving : ::testing::Test {
    std::unique_ptr<eng::Sim> sim = make_sim();
    Player p = make_player(sim->world());
    Fighter enemy = make_enemy(sim->world(), "Enemy", 1);
    // Gives the same reaction to whoever asks and counts the questions in `asked`, which shows
    // whether a strike got as far as choosing a reaction.
    combat_test::FixedSelector* selector = eng::make_asset<combat_test::FixedSelector>();
    qs::ReactionParameters* hit = make_reaction(0.5f, 0);
    // The arguments of each VestDamaged call, in order; the first is the number of charges left.
    std::vector<std::pair<int, int>> vest;
    int received = 0;

    // Both states share one selector, so `asked` also counts a choice made again after the player
    // dies. With 100 health, a strike's damage can be read directly off what is left.
    void SetUp() override {
        selector->answer = hit;
        p.normal->ReactionSelector = selector;
        p.dead->ReactionSelector = selector;
        p.health->MaxHealth = 100;
        p.health->SetCurrentHealth(100);
        sim->step();
        p.receiver->VestDamaged.add([this](int c, int d) { vest.push_back({c, d}); });
        p.receiver->StrikeRecieved.add([this](qs::CombatContactPtr) { ++received; });
    }
    // Hands the receiver a contact from the enemy without the enemy having to attack, so no frames
    // pass and no timing is involved. The contact is returned because the outcome is written on
    // it, in Impacted and AbsorbedByVest.
    qs::CombatContactPtr strike(float damage) {
        auto attack = std::make_shared<qs::CombatAttack>(make_attack({0}), enemy.ref(), p.object->ref(), damage);
        auto contact = attack->Share(attack->AddContact(p.object->ref(), nullptr));
        p.receiver->ReceiveStrike(contact);
        return contact;
    }
    // Goes through the controller, so the tests also cover the controller passing the vest and the
    // multiplier on to the receiver.
    void init(int vestCharges, float multiplier) {
        qs::PlayerInitializationData data;
        data.VestShieldHealth = vestCharges;
        data.DamageTakenMultiplier = multiplier;
        p.controller->Initialize(data);
    }
};

// One charge takes one strike, whatever its damage: three strikes leave health at 100 and the
// fourth brings it to 90. Absorbed strikes still raise StrikeRecieved, hence 4. Resetting refills
// the vest to the 3 it started with and reports that through VestDamaged too.
TEST_F(Receiving, TheVestAbsorbsWholeStrikesUntilItIsSpent) {
    init(3, 1);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(strike(10)->AbsorbedByVest) << "strike " << i;
    EXPECT_EQ(p.health->CurrentHealth(), 100);
    EXPECT_EQ(vest, (std::vector<std::pair<int, int>>{{2, 0}, {1, 0}, {0, 0}}));
    auto fourth = strike(10);
    EXPECT_FALSE(fourth->AbsorbedByVest);
    EXPECT_TRUE(fourth->Impacted);
    EXPECT_EQ(p.health->CurrentHealth(), 90);
    EXPECT_EQ(received, 4);
    EXPECT_FALSE(p.receiver->IsVestFullOrNotPresent());
    p.receiver->ResetVestCondition();
    EXPECT_EQ(p.receiver->VestHealth, 3);
    EXPECT_EQ(vest.back(), std::make_pair(3, 0));
    EXPECT_TRUE(p.receiver->IsVestFullOrNotPresent());
}

// At 100000 the player counts as invincible: the vest absorbs the strike but keeps both charges
// and raises no VestDamaged.
TEST_F(Receiving, InvincibleKeepsTheChargeAndAMultiplierDividesDamage) {
    init(2, 100000);
    EXPECT_TRUE(strike(10)->AbsorbedByVest);
    EXPECT_EQ(p.receiver->VestHealth, 2);
    EXPECT_TRUE(vest.empty());
    EXPECT_EQ(p.health->CurrentHealth(), 100);
    qs::LevelManager* level = qs::LevelManager::Instance();
    // The report says whether a charge was spent, and none was: the hit counts against a perfect
    // run even though nothing got through.
    EXPECT_TRUE(level->WasPlayerHitThisLevel());
    level->SetWasPlayerHitThisLevel(false);
    // An empty multiplier ends the invincibility, so the next strike costs a charge, 2 to 1.
    p.receiver->SetDamageTakenMultiplier({});
    strike(10);
    EXPECT_EQ(p.receiver->VestHealth, 1);
    EXPECT_FALSE(level->WasPlayerHitThisLevel()) << "a spent charge negates the hit";

    // The vest is taken away so that the damage reaches health: 10 divided by 2 is 5, which leaves
    // 95.
    p.receiver->SetVestCondition(0, 0);
    qs::PlayerInitializationData two;
    two.DamageTakenMultiplier = 2;
    p.controller->SetPlayerDamageTakenMultiplier(two);
    strike(10);
    EXPECT_EQ(p.health->CurrentHealth(), 95);
    EXPECT_TRUE(level->WasPlayerHitThisLevel());
    // All three strikes are counted, the two absorbed ones included.
    EXPECT_EQ(level->Analytics().PlayerHitByEnemy, 3);
}

// Each of the three conditions is switched off before the next is switched on, so each strike has
// a single reason to be ignored. The selector is never asked, which shows that these strikes are
// dropped before a reaction is chosen.
TEST_F(Receiving, IgnoredStrikesDoNothing) {
    qs::CinematicMode& cinematic = qs::Singleton<qs::CinematicMode>::Instance();
    cinematic.SetCinematicMode(true, this);
    auto during = strike(10);
    cinematic.SetCinematicMode(false, this);
    p.object->add<qs::WeaponSelectionMode>()->SetActive(true);
    // The receiver looks for the mode when it is created.
    p.object->get<qs::PlayerStrikeReceiver>()->on_create();
    auto selecting = strike(10);
    p.object->get<qs::WeaponSelectionMode>()->SetActive(false);
    p.receiver->SetIgnoreAllStrike(true);
    auto ignoring = strike(10);
    for (const auto& [what, c] :
         {std::pair{"cinematic", during}, {"weapon selection", selecting}, {"ignoring all", ignoring}})
        EXPECT_FALSE(c->Impacted) << what;
    EXPECT_EQ(p.health->CurrentHealth(), 100);
    EXPECT_EQ(received, 0);
    EXPECT_EQ(selector->asked, 0);
    // WillImpact follows the same switch as ReceiveStrike, and the same contact gets the other
    // answer once the switch is off.
    EXPECT_FALSE(p.receiver->WillImpact(ignoring));
    p.receiver->SetIgnoreAllStrike(false);
    EXPECT_TRUE(p.receiver->WillImpact(ignoring));
}

// An enemy cannot interrupt a player attack that is about to hit that very enemy. The player's
// attack is requested and no frame is run after it, so it is still under way for both strikes.
TEST_F(Receiving, TheEnemyThePlayersAttackWillLandOnIsIgnored) {
    auto mine = std::make_shared<qs::CombatAttack>(make_attack({0.4f}), p.object->ref(), enemy.ref(),
                                                   p.controller->TargetSelector);
    p.combat->RequestAttack(mine);
    ASSERT_TRUE(p.attacks->IsAttacking());
    // The enemy's recording receiver answers with this flag when asked whether the player's strike
    // would land.
    enemy.receiver->impact = true;
    auto c = strike(10);
    EXPECT_FALSE(c->Impacted);
    EXPECT_EQ(received, 0);
    EXPECT_FALSE(p.combat->IsReacting());
    // When the player's strike would not land, the enemy's does.
    enemy.receiver->impact = false;
    EXPECT_TRUE(strike(10)->Impacted);
    EXPECT_TRUE(p.combat->IsReacting());
}

// 150 damage against 100 health kills. The reaction is chosen once for the strike and once more
// after the change to the dead state, and the player does play that one.
TEST_F(Receiving, AKillingStrikeSwitchesToTheDeadStateWhichPlaysNoReaction) {
    auto killing = strike(150);
    EXPECT_TRUE(p.health->IsDead());
    EXPECT_TRUE(p.controller->IsInState(p.dead));
    EXPECT_EQ(selector->asked, 2) << "chosen again for the dead player";
    EXPECT_EQ(received, 1);
    EXPECT_EQ(qs::LevelManager::Instance()->Analytics().PlayerHitByEnemy, 1);
    EXPECT_TRUE(p.combat->IsReacting());

    // The death reaction is ended first; otherwise IsReacting would still be true because of it
    // and would say nothing about the next strike. That strike is still received, only without a
    // reaction.
    p.combat->ReactionController()->Interrupt();
    strike(10);
    EXPECT_FALSE(p.combat->IsReacting()) << "no reaction in the dead state";
    EXPECT_EQ(received, 2);
}

TEST_F(Receiving, DamageTakenMultiplierMends) {
    // 0 would make damage infinite and a negative one cancel it: both read as 1, with a warning.
    init(0, 0);
    EXPECT_EQ(p.receiver->GetDamageTakenMultiplier(), 1);
    EXPECT_TRUE(sim->logged("damage-taken multiplier"));
    strike(10);
    EXPECT_EQ(p.health->CurrentHealth(), 90);
    qs::PlayerInitializationData negative;
    negative.DamageTakenMultiplier = -3;
    p.controller->SetPlayerDamageTakenMultiplier(negative);
    EXPECT_EQ(p.receiver->GetDamageTakenMultiplier(), 1);
    // Closes the override made with -3, so the overlapping pair below starts with none in force.
    p.controller->ResetPlayerDamageTakenMultiplier();

    // Overlapping overrides restore what was there before either.
    qs::PlayerInitializationData invincible;
    invincible.DamageTakenMultiplier = 100000;
    qs::PlayerInitializationData other;
    other.DamageTakenMultiplier = 4;
    p.controller->SetPlayerDamageTakenMultiplier(invincible);
    p.controller->SetPlayerDamageTakenMultiplier(other);
    // One reset undoes both overrides. The second must not save the first's 100000 as the value to
    // go back to, or the player would stay invincible after the reset.
    p.controller->ResetPlayerDamageTakenMultiplier();
    EXPECT_EQ(p.receiver->GetDamageTakenMultiplier(), 1);
    // A single override and reset, as before.
    p.controller->SetPlayerDamageTakenMultiplier(other);
    EXPECT_EQ(p.receiver->GetDamageTakenMultiplier(), 4);
    p.controller->ResetPlayerDamageTakenMultiplier();
    EXPECT_EQ(p.receiver->GetDamageTakenMultiplier(), 1);
    // The value is read once more as a named property, which has to agree with the getter.
    EXPECT_EQ(p.receiver->get_property("m_DamageTakenMultiplier").as_float(), 1);
}

// When the selector offers no reaction, the strike is treated as if it never happened: no damage,
// no StrikeRecieved and no hit in the level's analytics.
TEST_F(Receiving, NoReactionMeansNoEffect) {
    selector->answer = nullptr;
    auto c = strike(10);
    EXPECT_FALSE(c->Impacted);
    EXPECT_EQ(p.health->CurrentHealth(), 100);
    EXPECT_EQ(received, 0);
    EXPECT_EQ(qs::LevelManager::Instance()->Analytics().PlayerHitByEnemy, 0);
}

}  // namespace
