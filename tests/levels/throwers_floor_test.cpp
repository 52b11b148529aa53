// The throwers' floor of the Warehouse (0, 1, 2) played by touches to its end: taps punch towards
// the enemy ahead, swipes kick (or slash, with a knife in hand) either way and a swipe down ducks.
// The blade thrower's blades fly at head height and hurt unless ducked, the bag carrier's bag is
// tapped into the level's bonus collection, a barrel is kicked out of the air, and the knife
// carrier's knife, carried in its hand and then taken from the floor, lasts five landed swings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "combat/attack_parameters.hpp"
#include "combat/character_tag.hpp"
#include "combat/combat_attack.hpp"
#include "combat/combat_controller.hpp"
#include "combat/combat_health.hpp"
#include "combat/combat_strikes.hpp"
#include "combat/evade_controller.hpp"
#include "combat/overriden_player_states.hpp"
#include "combat/player_controller.hpp"
#include "combat/player_strike_receiver.hpp"
#include "enemies/enemy_controller.hpp"
#include "enemies/pickup_component.hpp"
#include "enemies/pickup_defs.hpp"
#include "enemies/pickup_pool.hpp"
#include "enemies/pickup_set.hpp"
#include "enemies/projectile.hpp"
#include "enemies/projectile_bridge.hpp"
#include "engine/world/world.hpp"
#include "goals/score_manager.hpp"
#include "levels/level_manager.hpp"
#include "tests/levels/floor_play.hpp"
#include "tests/levels/star_panel_clicks.hpp"

namespace {

constexpr int kThrowersTapEvery = 16;  // frames between the player's gestures: a quarter second
constexpr float kPlayerReach = 1.25f;  // a little inside the player's strikes' 1.3

class ThrowersFloorPlay : public floor_play_test::FloorPlay {
public:
    bool Load() {
        if (!BootToTitle()) return false;
        qs::LevelManager* level = qs::LevelManager::Instance();
        if (!level) return false;
        level->LoadLevel(0, 1, 2, false);
        return sim().step_until([&] { return sim().logged("scene \"Warehouse_Floor3\" loaded"); }, 64 * 10) &&
               level_test::ContinuePastIntroPanel(sim());
    }

    // A projectile of that template in flight: let go by its thrower and still moving.
    eng::Object* Flying(const std::string& name) {
        for (eng::Object* o : sim().world().find_all_with_tag("Enemy")) {
            const auto* bridge = o->get<qs::ProjectileBridge>();
            if (bridge && !o->parent() && o->name() == name && bridge->Projectile() && bridge->Projectile()->CanMove())
                return o;
        }
        return nullptr;
    }

    // A projectile of that template still in its thrower's hand.
    eng::Object* Held(const std::string& name) {
        for (eng::Object* o : sim().world().find_all_with_tag("Enemy"))
            if (o->get<qs::ProjectileBridge>() && o->parent() && o->name() == name) return o;
        return nullptr;
    }

    // The nearest object the player's blows can find on that side (-1 left, 1 right).
    eng::Object* NearestTarget(float side) {
        eng::Object* best = nullptr;
        const float px = Player()->position().x;
        for (eng::Object* o : sim().world().find_all_with_tag("Enemy")) {
            if (!o->active_in_hierarchy() || (o->position().x - px) * side < 0) continue;
            const auto* tags = o->get<qs::CharacterTagsComponent>();
            if (tags && tags->HasTag(qs::CharacterTag::Fixed::NotTargetable)) continue;
            if (!best || std::fabs(o->position().x - px) < std::fabs(best->position().x - px)) best = o;
        }
        return best;
    }

    // Straight down from above the player: the duck.
    void SwipeDown() {
        const eng::Vec3 p = Screen(Player()->position());
        sim().touch_down(0, p.x, 500);
        sim().step();
        sim().touch_move(0, p.x, 380);
        sim().step();
        sim().touch_move(0, p.x, 260);
        sim().step();
        sim().touch_up(0);
        sim().step();
    }
    // Steps, putting a gesture towards the nearest fighter every quarter second (a tap, or a
    // swipe when `swipe` or when the fighter is behind), until `done` holds; false when it does
    // not within the seconds.
    //
    // A fighter just out of reach is given two seconds to close in first: blows started at it
    // miss, and a melee enemy holds back while the player attacks, so blind tapping could leave
    // both waiting for ever.
    bool FightUntil(const std::function<bool()>& done, double seconds, bool swipe = false) {
        int outOfReachFor = 0;
        for (int frame = 0; frame < seconds * 64; ++frame) {
            if (done()) return true;
            eng::Object* enemy = frame % kThrowersTapEvery == 0 ? Fighter() : nullptr;
            const bool inReach = enemy && std::fabs(enemy->position().x - Player()->position().x) < kPlayerReach;
            if (enemy && !inReach && outOfReachFor < 64 * 2) enemy = nullptr;
            outOfReachFor = inReach ? 0 : outOfReachFor + 1;
            if (!enemy) {
                sim().step();
                continue;
            }
            outOfReachFor = 0;
            GestureToward(*enemy, swipe);
        }
        return done();
    }
};

TEST(ShippedThrowersFloor, BladesHurtUnlessDuckedABarrelIsKickedDownTheBagIsCreditedAndTheKnifeWearsOut) {
    ThrowersFloorPlay play;
    eng::Sim& sim = play.sim();
    ASSERT_TRUE(play.Load());
    ASSERT_TRUE(sim.step_until([&] { return play.Player() != nullptr; }, 64 * 5));
    eng::Object* player = play.Player();
    auto* controller = player->get<qs::PlayerController>();
    auto* health = player->get<qs::CombatHealth>();
    auto* receiver = player->get<qs::PlayerStrikeReceiver>();
    auto* strikes = player->get<qs::CombatStrikeController>();
    ASSERT_NE(health, nullptr);
    ASSERT_NE(receiver, nullptr);
    ASSERT_NE(strikes, nullptr);
    std::vector<std::string> struckBy;
    // By handle: a later object may take the address of one that is gone.
    std::vector<eng::Ref<eng::Object>> struckByObject;
    auto hasStruck = [&](const eng::Object* o) {
        return std::any_of(struckByObject.begin(), struckByObject.end(),
                           [&](const eng::Ref<eng::Object>& r) { return r.get() == o; });
    };
    receiver->StrikeRecieved.add(
        eng::Event<qs::CombatContactPtr>::Handler(eng::DelegateKey(&struckBy), [&](qs::CombatContactPtr c) {
            if (c && c->Impacted && c->Attacker.get()) {
                struckBy.push_back(c->Attacker->name());
                struckByObject.push_back(c->Attacker);
            }
        }));

    // The first wave, watched without a blow struck: the blade flies flat at head height and
    // lands on a player who stands, and flies over one who ducks. A fresh profile's player goes
    // down in two blows; this one stands the whole floor, blows and blades included.
    health->LoadHealth(1000, 1000);
    auto* evades = player->get<qs::EvadeController>();
    ASSERT_NE(evades, nullptr);
    int evaded = 0;
    evades->EvadeStarted.add(eng::Event<>::Handler(eng::DelegateKey(&evaded), [&] { ++evaded; }));
    // The next blade to be thrown, once in its thrower's hand; with the frames it will take to
    // reach the player: let go 0.4 s after it is drawn, it flies at 8 m/s and strikes 0.4 m out.
    auto awaitThrow = [&](eng::Object*& held, int& framesToArrive) {
        held = nullptr;
        if (!sim.step_until([&] { return (held = play.Held("Projectile_Blade(Clone)")) != nullptr; }, 64 * 20))
            return false;
        eng::Object* thrower = held->parent();
        while (thrower && !thrower->get<qs::EnemyController>()) thrower = thrower->parent();
        if (!thrower) return false;
        const float d = std::fabs(thrower->position().x - player->position().x);
        framesToArrive = int(0.4f * 64 + std::max(0.0f, d - 0.4f) / 8 * 64);
        return true;
    };
    eng::Object* blade = nullptr;
    int framesToArrive = 0;
    ASSERT_TRUE(awaitThrow(blade, framesToArrive));
    const eng::Ref<eng::Object> bladeRef(blade);
    const float beforeBlade = health->CurrentHealth();
    ASSERT_TRUE(sim.step_until([&] { return play.Flying("Projectile_Blade(Clone)") == blade; }, 64));
    EXPECT_NEAR(blade->position().y, 1.3f, 1e-3f);
    ASSERT_TRUE(sim.step_until([&] { return hasStruck(blade); }, 64 * 2));
    EXPECT_LT(health->CurrentHealth(), beforeBlade);
    EXPECT_EQ(evaded, 0);

    // The bag carrier, put down by taps, drops its bag; a tap on the bag credits it.
    eng::Object* bagThug = play.Fighter("BagThug(Clone)");
    ASSERT_NE(bagThug, nullptr);
    const eng::Ref<eng::Object> bagThugRef(bagThug);
    auto bagThugDown = [&] { return !bagThugRef.get() || bagThug->get<qs::CombatHealth>()->IsDead(); };
    qs::PickupPool* pool = qs::PickupPool::Instance();
    ASSERT_NE(pool, nullptr);
    for (int frame = 0; frame < 64 * 60 && !bagThugDown(); frame += 4) {
        if (frame % kThrowersTapEvery == 0)
            play.GestureToward(*bagThug, false);
        else
            sim.steps(4);
    }
    ASSERT_TRUE(bagThugDown());
    std::vector<qs::PickupSetPtr> lying;
    auto droppedOf = [&](auto kind) {
        qs::PickupSetPtr found;
        lying.clear();
        pool->GetAllPickup(lying);
        for (const qs::PickupSetPtr& s : lying)
            if (s && dynamic_cast<decltype(kind)>(s->Pickup())) found = s;
        return found;
    };
    qs::PickupSetPtr bag;
    ASSERT_TRUE(
        sim.step_until([&] { return (bag = droppedOf(static_cast<qs::Pickup_Bonus*>(nullptr))) != nullptr; }, 8));
    qs::ScoreManager* scores = qs::ScoreManager::Instance();
    ASSERT_NE(scores, nullptr);
    const int moneyBefore = scores->GetTotalBonusType(qs::PickupBonus::BonusType::Money);
    const eng::Vec3 bagOnScreen = play.Screen(bag->Pickup()->GetBounds().center);
    play.TapAt(bagOnScreen.x, bagOnScreen.y);
    EXPECT_FALSE(pool->Contains(bag));
    EXPECT_EQ(scores->GetTotalBonusType(qs::PickupBonus::BonusType::Money) - moneyBefore, 25);

    // With the carrier down the thrower fights alone, and a blade thrown now is ducked. The duck,
    // a swipe down, lasts half a second from the swipe's third frame: begun a quarter second
    // before the blade arrives, it covers its pass, and counts as an evade.
    eng::Object* ducked = nullptr;
    ASSERT_TRUE(sim.step_until([&] { return !play.Held("Projectile_Blade(Clone)"); }, 64 * 2));
    ASSERT_TRUE(awaitThrow(ducked, framesToArrive));
    const eng::Ref<eng::Object> duckedRef(ducked);
    const float throwerSide = play.Side(*ducked);
    sim.steps(std::max(0, framesToArrive - 16 - 3));
    const float beforeDuck = health->CurrentHealth();
    play.SwipeDown();
    EXPECT_EQ(evaded, 1);
    // Gone, or half a metre past the player on the side away from its thrower.
    ASSERT_TRUE(sim.step_until(
        [&] { return !duckedRef.get() || (ducked->position().x - player->position().x) * throwerSide < -0.5f; },
        64 * 2));
    EXPECT_FALSE(hasStruck(ducked)) << "the ducked blade flew over";
    EXPECT_EQ(health->CurrentHealth(), beforeDuck);

    // The rest of the wave; then the knife carrier comes with the knife in its hand.
    eng::Object* knifeThug = nullptr;
    ASSERT_TRUE(play.FightUntil([&] { return (knifeThug = play.Fighter("KnifeThug(Clone)")) != nullptr; }, 60));
    const eng::Ref<eng::Object> knifeThugRef(knifeThug);
    sim.step();
    auto* carried = knifeThug->get<qs::PickupComponent>();
    ASSERT_NE(carried, nullptr);
    ASSERT_NE(carried->currentPickup, nullptr);
    auto* knife = dynamic_cast<qs::Pickup_Weapon*>(carried->currentPickup->Pickup());
    ASSERT_NE(knife, nullptr);
    ASSERT_NE(knife->weaponInstance.get(), nullptr);
    eng::Object* hand = knife->weaponInstance->parent();
    ASSERT_NE(hand, nullptr) << "held, not left at the world's origin";
    EXPECT_EQ(hand->name(), "Hand_R");
    EXPECT_EQ(hand->parent(), knifeThug);

    // A barrel from the second wave's thrower is kicked out of the air. A kick lands on the
    // nearest target on its side, and a fighter just killed is one too, so the barrel is met when
    // it is the nearest, 1.6 to 2.1 m out: at 4 m/s the kick's strike 0.3 s later finds it inside
    // the kick's 1.3 m reach and outside its own 0.5.
    //
    // The thrower lobs its first pair from its place in the formation and then closes in, so only
    // those two come from far enough; the first flies past the blade thrower's body, still a
    // target, and the second while the knife carrier, come in from the other side, swings at the
    // player. A blow landing first would cut the kick short, so while the barrels come the player
    // shrugs off blows; a barrel shrugged off flies on past it, and only one still coming from the
    // thrower's side is met.
    receiver->SetIgnoreAllStrike(true);
    auto brokenDown = [](const eng::Object& o) {
        const auto* bridge = o.get<qs::ProjectileBridge>();
        const qs::Projectile* p = bridge ? bridge->Projectile() : nullptr;
        return p && dynamic_cast<const qs::ProjectileMover_DropDown*>(p->CurrentMover()) != nullptr;
    };
    eng::Object* barrel = nullptr;
    ASSERT_TRUE(sim.step_until(
        [&] {
            barrel = nullptr;
            const eng::Object* thrower = play.Fighter("BarrelThrower(Clone)");
            if (!thrower) return false;
            for (eng::Object* o : sim.world().find_all_with_tag("Enemy")) {
                const auto* bridge = o->get<qs::ProjectileBridge>();
                if (o->name() != "Projectile_Barrel(Clone)" || o->parent() || !bridge || !bridge->Projectile() ||
                    brokenDown(*o))
                    continue;
                const float d = std::fabs(o->position().x - player->position().x);
                if (bridge->Projectile()->CanImpact() && d > 1.6f && d < 2.1f && play.Side(*o) == play.Side(*thrower) &&
                    play.NearestTarget(play.Side(*o)) == o)
                    barrel = o;
            }
            return barrel != nullptr;
        },
        64 * 30));
    const eng::Ref<eng::Object> barrelRef(barrel);
    const float heightKicked = barrel->position().y;
    play.SwipeToward(*barrel);
    ASSERT_TRUE(sim.step_until([&] { return barrelRef.get() && brokenDown(*barrel); }, 32));
    EXPECT_FALSE(barrel->get<qs::ProjectileBridge>()->Projectile()->CanImpact());
    sim.steps(4);
    if (barrelRef.get()) {
        EXPECT_LT(barrel->position().y, heightKicked) << "it drops";
    }
    receiver->SetIgnoreAllStrike(false);

    // The knife carrier, put down by taps, drops the knife; tapped, it is the player's.
    ASSERT_TRUE(
        play.FightUntil([&] { return !knifeThugRef.get() || knifeThug->get<qs::CombatHealth>()->IsDead(); }, 60));
    qs::PickupSetPtr dropped;
    ASSERT_TRUE(
        sim.step_until([&] { return (dropped = droppedOf(static_cast<qs::Pickup_Weapon*>(nullptr))) != nullptr; }, 8));
    const qs::OverridenPlayerStates* normalStates = controller->m_OverridenStates;
    const eng::Vec3 knifeOnScreen = play.Screen(dropped->Pickup()->GetBounds().center);
    play.TapAt(knifeOnScreen.x, knifeOnScreen.y);
    auto* mine = player->get<qs::PickupComponent>();
    ASSERT_EQ(mine->currentPickup, dropped);
    auto* knifeStates = sim.content()->asset<qs::OverridenPlayerStates>("pickups/knife/States");
    EXPECT_EQ(controller->m_OverridenStates, knifeStates);
    auto* taken = dynamic_cast<qs::Pickup_Weapon*>(dropped->Pickup());
    ASSERT_NE(taken->weaponInstance.get(), nullptr);
    ASSERT_NE(taken->weaponInstance->parent(), nullptr);
    EXPECT_EQ(taken->weaponInstance->parent()->name(), "hand_R");
    EXPECT_EQ(taken->weaponInstance->parent()->parent(), player);

    // Swipes now slash; the fifth slash that lands wears the knife out.
    auto* weaponSwing = sim.content()->asset<qs::AttackTag>("tags/attack/WeaponSwing");
    int swings = 0;
    int swingsWhenWornOut = -1;
    strikes->StrikeImpacted.add(
        eng::Event<qs::CombatContactPtr>::Handler(eng::DelegateKey(&swings), [&](qs::CombatContactPtr c) {
            const qs::CombatAttack* attack = c ? c->Attack() : nullptr;
            if (attack && attack->AttackParameters && attack->AttackParameters->HasTag(weaponSwing)) ++swings;
        }));
    ASSERT_TRUE(play.FightUntil(
        [&] {
            if (mine->currentPickup) return false;
            swingsWhenWornOut = swings;
            return true;
        },
        90, true));
    EXPECT_EQ(swingsWhenWornOut, 5);
    EXPECT_EQ(controller->m_OverridenStates, normalStates) << "the player's states return";
    EXPECT_EQ(taken->weaponInstance.get(), nullptr);

    // The rest by taps, to the floor's end.
    ASSERT_TRUE(play.FightUntil([&] { return sim.logged("[QS-DIAG] LevelComplete called from:"); }, 120));
    // Thrown blades go by their own timers, and one still in a killed thrower's hand with its body.
    for (const eng::Object* o : sim.world().find_all_with_tag("Enemy")) EXPECT_NE(o->name(), "Projectile_Blade(Clone)");
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace
