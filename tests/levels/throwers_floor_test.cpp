// The throwers' floor of the Warehouse (0, 1, 2) played by touches to its end: taps punch towards
// the enemy ahead and swipes kick (or slash, with a knife in hand) either way. The blade
// thrower's blades fly at head height and hurt, the bag carrier's bag is tapped into the level's
// bonus collection and the knife carrier's knife, carried in its hand and then taken from the
// floor, lasts five landed swings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "combat/attack_parameters.hpp"
#include "combat/character_body.hpp"
#include "combat/combat_attack.hpp"
#include "combat/combat_health.hpp"
#include "combat/combat_strikes.hpp"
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
#include "engine/render/camera.hpp"
#include "engine/world/world.hpp"
#include "goals/score_manager.hpp"
#include "levels/level_manager.hpp"
#include "tests/levels/boss_floor_fixture.hpp"

namespace {

using boss_floor_test::BossFloorRun;

constexpr int kThrowersTapEvery = 16;  // frames between the player's gestures: a quarter second

class ThrowersFloorPlay {
public:
    eng::Sim& sim() { return run_.sim(); }

    bool Load() {
        if (!run_.BootToTitle()) return false;
        qs::LevelManager* level = qs::LevelManager::Instance();
        if (!level) return false;
        level->LoadLevel(0, 1, 2, false);
        return sim().step_until([&] { return sim().logged("scene \"Warehouse_Floor3\" loaded"); }, 64 * 10);
    }

    eng::Object* Player() const {
        qs::PlayerController* p = qs::PlayerController::LocalPlayer();
        return p ? &p->object() : nullptr;
    }

    // The live fighter of that name, any when the name is empty.
    eng::Object* Fighter(const std::string& name = {}) {
        eng::Object* player = Player();
        eng::Object* best = nullptr;
        for (eng::Object* o : sim().world().find_all_with_tag("Enemy")) {
            if (!o->active_in_hierarchy() || !o->get<qs::EnemyController>()) continue;
            const auto* health = o->get<qs::CombatHealth>();
            if (!health || health->IsDead() || (!name.empty() && o->name() != name)) continue;
            if (!best || !player ||
                std::fabs(o->position().x - player->position().x) <
                    std::fabs(best->position().x - player->position().x))
                best = o;
        }
        return best;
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

    eng::Vec3 Screen(eng::Vec3 world) const {
        const eng::Camera* camera = eng::Camera::main();
        return camera ? camera->world_to_screen(world) : eng::Vec3{};
    }

    // Which side of the player the object is on: -1 left, 1 right.
    float Side(const eng::Object& o) const { return o.position().x < Player()->position().x ? -1.0f : 1.0f; }

    bool Behind(const eng::Object& o) const {
        const auto* facing = Player()->get<qs::CharacterFacing>();
        return facing && (Side(o) < 0) != (facing->CurrentFacing == qs::Facing::Left);
    }

    void TapAt(float x, float y) {
        sim().touch_down(0, x, y);
        sim().step();
        sim().touch_up(0);
        sim().step();
    }
    // A tap well to that side of the player, at the height of the fight.
    void TapToward(const eng::Object& o) {
        const eng::Vec3 p = Screen(Player()->position());
        TapAt(p.x + Side(o) * 300, 360);
    }
    void SwipeToward(const eng::Object& o) {
        const float side = Side(o);
        const float from = Screen(Player()->position()).x + side * 60;
        sim().touch_down(0, from, 360);
        sim().step();
        sim().touch_move(0, from + side * 120, 360);
        sim().step();
        sim().touch_move(0, from + side * 240, 360);
        sim().step();
        sim().touch_up(0);
        sim().step();
    }

    // The player's punches go only the way it faces; its kick goes either way.
    void GestureToward(const eng::Object& o, bool swipe) {
        if (swipe || Behind(o))
            SwipeToward(o);
        else
            TapToward(o);
    }

    // Steps, putting a gesture towards the nearest fighter every quarter second (a tap, or a
    // swipe when `swipe` or when the fighter is behind), until `done` holds; false when it does
    // not within the seconds.
    bool FightUntil(const std::function<bool()>& done, double seconds, bool swipe = false) {
        for (int frame = 0; frame < seconds * 64; ++frame) {
            if (done()) return true;
            eng::Object* enemy = frame % kThrowersTapEvery == 0 ? Fighter() : nullptr;
            if (!enemy) {
                sim().step();
                continue;
            }
            GestureToward(*enemy, swipe);
        }
        return done();
    }

private:
    BossFloorRun run_;
};

TEST(ShippedThrowersFloor, BladesHurtTheBagIsCreditedAndTheKnifeWearsOutToTheFloorsEnd) {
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
    receiver->StrikeRecieved.add(
        eng::Event<qs::CombatContactPtr>::Handler(eng::DelegateKey(&struckBy), [&](qs::CombatContactPtr c) {
            if (c && c->Impacted && c->Attacker.get()) struckBy.push_back(c->Attacker->name());
        }));

    // The first wave: the blade flies flat at head height and lands on a player who stands.
    // A fresh profile's player goes down in two blows; this one stands the whole floor, blows and
    // blades included, so the fight can let them land.
    health->LoadHealth(1000, 1000);
    eng::Object* blade = nullptr;
    ASSERT_TRUE(play.FightUntil([&] { return (blade = play.Flying("Projectile_Blade(Clone)")) != nullptr; }, 30));
    const eng::Ref<eng::Object> bladeRef(blade);
    EXPECT_NEAR(blade->position().y, 1.3f, 1e-3f);
    const float beforeBlade = health->CurrentHealth();
    ASSERT_TRUE(sim.step_until(
        [&] { return std::find(struckBy.begin(), struckBy.end(), "Projectile_Blade(Clone)") != struckBy.end(); },
        64 * 2));
    EXPECT_LT(health->CurrentHealth(), beforeBlade);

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
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace
