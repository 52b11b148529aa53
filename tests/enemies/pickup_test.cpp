// Dropped bags and knives on the shipped content: carriers drop them into the pool, where they
// lie for the pool's time until the player taps them; the player's knife wears out or goes with
// the gun. Frames are 1/64 s; the drop draws come from the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "catalogue/records.hpp"
#include "catalogue/rows.hpp"
#include "combat/attack_parameters.hpp"
#include "combat/character_body.hpp"
#include "combat/combat_attack.hpp"
#include "combat/combat_health.hpp"
#include "combat/combat_strikes.hpp"
#include "combat/overriden_player_states.hpp"
#include "combat/player_controller.hpp"
#include "core/effects_table.hpp"
#include "core/event_distributor.hpp"
#include "enemies/pickup_component.hpp"
#include "enemies/pickup_defs.hpp"
#include "enemies/pickup_detector.hpp"
#include "enemies/pickup_lifetimes.hpp"
#include "enemies/pickup_pool.hpp"
#include "enemies/smart_bomb_controller.hpp"
#include "engine/content/content.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/types/types.hpp"
#include "goals/score_manager.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"

namespace {

// The tests read the content in the source tree, so an edit to a shipped asset can change their
// results.
const std::string kPickupContentFolder = std::string(QS_SOURCE_DIR) + "/content";
using Bonus = qs::PickupBonus::BonusType;

// Gives each test a fresh simulation with a camera, a player, one loot row, a fixed value draw and
// a record of the gameplay events. The helpers drive it as a game would: Spawn and Kill bring a
// drop about, Tap takes it through the touch input, and Land feeds strikes to the player's
// controller.
class PickupArena : public ::testing::Test {
protected:
    PickupArena() {
        register_game_types();
        sim = std::make_unique<eng::Sim>(eng::SimOptions{.content = kPickupContentFolder});
        eng::World& world = sim->world();
        qs::LevelManager::Instance();  // carriers hear of the level's end from it
        camera = world.create_object("Camera");
        camera->set_tag("MainCamera");
        camera->set_position({0, 0, -10});
        // In an orthographic view depth does not shift a point sideways, so ScreenOf gives a touch
        // position that depends only on where the object stands in the picture.
        camera->add<eng::Camera>()->orthographic = true;
        player = eng::instantiate(world, *sim->content()->find_template("Player"));
        player->set_euler({0, 90, 0});
        playerEffects = player->get_or_add<qs::EffectsTableComponent>();
        scores = qs::ScoreManager::Instance();
        auto loot = std::make_shared<qs::catalogue::List<qs::catalogue::EnemyLoot>>();
        // The row is looked up by the carrier's object name without its "(Clone)" suffix, so this
        // kind has to match the BagThug template. With the draw at 0.5, a bag dropped under this
        // row is worth 25, the amount the tests expect.
        loot->push_back(
            std::make_shared<qs::catalogue::EnemyLoot>(qs::catalogue::EnemyLoot{"BagThug", 30, 100, 0, 25}));
        scores->KnownLootDrops = loot;
        // The lambda reads the member at each call, so a test may change draw at any point and the
        // next drop uses the new value.
        qs::SetPickupValueDraw([this] { return draw; });
        qs::EventDistributor::Instance()->RegisterDelegate(
            qs::EventDistributor::OnEventRecieveDel([this](qs::GameplayEventPtr e) { events.push_back(e->type); }));
        sim->step();
    }

    // The object is placed before the step, so its first frame already runs at x. A pickup
    // component takes up its default pickup in that step, which is why tests can read
    // currentPickup as soon as this returns.
    eng::Object* Spawn(const std::string& templ, float x) {
        eng::Object* o = eng::instantiate(sim->world(), *sim->content()->find_template(templ));
        o->set_position({x, 0, 0});
        sim->step();
        return o;
    }
    // Kills the carrier; its lifetimes are checked the frame after.
    void Kill(eng::Object* carrier) {
        carrier->get<qs::CombatHealth>()->Kill();
        sim->steps(2);
    }
    qs::PickupPool* Pool() const { return qs::PickupPool::Instance(); }
    qs::PickupComponent* Carried(eng::Object* o) const { return o->get<qs::PickupComponent>(); }
    qs::PickupDetector* Detector() const { return player->get<qs::PickupDetector>(); }
    eng::Vec2 ScreenOf(eng::Vec3 world) const {
        const eng::Vec3 s = camera->get<eng::Camera>()->world_to_screen(world);
        return {s.x, s.y};
    }
    // Touches the centre of the object's box and lifts (or cancels) the finger.
    void Tap(const eng::Bounds& box, bool cancel = false) {
        // The screen point is worked out before the press and reused by neither later frame, so an
        // object that moves during the tap is still touched where it was.
        const eng::Vec2 at = ScreenOf(box.center);
        // Press and lift go into separate frames, so the input sees a touch that begins and then
        // ends rather than both at once.
        sim->touch_down(0, at.x, at.y);
        sim->step();
        if (cancel)
            sim->input().inject_touch_cancel(0);
        else
            sim->touch_up(0);
        sim->step();
    }
    // Index 0 is the earliest drop still lying in the pool. An index past the end gives null, and
    // tests keep the returned pointer to go on reading a set after the pool has let it go.
    qs::PickupSetPtr Dropped(size_t i) const {
        return i < Pool()->pickupAvailable.size() ? Pool()->pickupAvailable[i].pickupSet : nullptr;
    }
    // Counts since the fixture was built, not since the last check, so a test that expects 1 also
    // proves that nothing was announced twice.
    int Count(qs::GameplayEvent::Type type) const { return int(std::count(events.begin(), events.end(), type)); }
    qs::OverridenPlayerStates* KnifeStates() const {
        return sim->content()->asset<qs::OverridenPlayerStates>("pickups/knife/States");
    }
    // A landed strike of the player's attack with these parameters.
    void Land(eng::Object* attacker, qs::AttackParameters* params, eng::Object* victim) {
        // The strike is reported through the player's controller whoever the attacker is, so a
        // listener can tell whose strike it was only from the contact. The contact points back to
        // the attack, which lives until this function returns.
        auto attack =
            std::make_shared<qs::CombatAttack>(params, eng::Ref<eng::Object>(attacker), eng::Ref<eng::Object>(victim));
        attack->Contacts.emplace_back(attack.get(), eng::Ref<eng::Object>(victim), nullptr,
                                      eng::Ref<eng::Object>(attacker));
        attack->Contacts.back().Impacted = true;
        player->get<qs::CombatStrikeController>()->OnStrikeImpacted(attack->Contacts.back().Contact());
    }

    std::unique_ptr<eng::Sim> sim;
    // The world owns the camera and the player; these are plain pointers to them. Once a test
    // destroys the camera, ScreenOf and Tap can no longer be used.
    eng::Object* camera = nullptr;
    eng::Object* player = nullptr;
    qs::EffectsTableComponent* playerEffects = nullptr;
    qs::ScoreManager* scores = nullptr;
    float draw = 0.5f;
    std::vector<qs::GameplayEvent::Type> events;
};

// Follows one bag through its whole life: carried, dropped into the pool by the carrier's death,
// tapped, credited to the score manager and destroyed.
TEST_F(PickupArena, ADeadBagThugDropsItsBagWhichTheTapCreditsAndDestroys) {
    eng::Object* thug = Spawn("BagThug", 2);
    ASSERT_NE(Carried(thug)->currentPickup, nullptr);
    Kill(thug);
    ASSERT_EQ(Pool()->GetPickupAvailableCount(), 1);
    EXPECT_EQ(Count(qs::GameplayEvent::Type::PickupDropped), 1);
    EXPECT_EQ(Carried(thug)->currentPickup, nullptr);
    qs::PickupSetPtr set = Dropped(0);
    auto* bag = dynamic_cast<qs::Pickup_Bonus*>(set->Pickup());
    ASSERT_NE(bag, nullptr);
    ASSERT_TRUE(bag->toAwardBonus.has_value());
    EXPECT_EQ(bag->toAwardBonus->awardType, Bonus::Money);
    EXPECT_EQ(bag->toAwardBonus->awardValue, 25);
    eng::Object* dropped = bag->bonusInstance.get();
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->name(), "CashBag(Clone)");
    // The dead carrier still slides a frame's worth after the drop.
    EXPECT_NEAR((dropped->position() - (thug->position() + eng::Vec3{0, 0.2f, 0})).length(), 0, 0.02f);
    // The carrier stands at height 0 and slides only along the ground, so the height is exactly
    // the 0.2 lift and needs no tolerance like the one above.
    EXPECT_FLOAT_EQ(dropped->position().y, 0.2f);
    ASSERT_NE(bag->pfx_Discarded.get(), nullptr) << "the bag shows its effect";
    EXPECT_EQ(bag->pfx_Discarded->parent(), dropped);

    Tap(bag->GetBounds());
    EXPECT_EQ(Pool()->GetPickupAvailableCount(), 0);
    EXPECT_EQ(Count(qs::GameplayEvent::Type::Pickup), 1);
    ASSERT_EQ(scores->collectedBonuses.pickupBonuses.size(), 1u);
    EXPECT_EQ(scores->GetTotalBonusType(Bonus::Money), 25);
    EXPECT_EQ(scores->GetTotalCashCollected(), 0) << "no coins without the HUD's value updater";
    // The set is still held by this test, so the pickup can be asked for its instance after the
    // pool has dropped it.
    EXPECT_EQ(bag->bonusInstance.get(), nullptr);
    EXPECT_EQ(Carried(player)->currentPickup, nullptr) << "a bag is consumed, not carried";
    Carried(player)->Pickup(sim->content()->asset<qs::PickupSetDef>("pickups/Pickup_CashBag"));
    EXPECT_EQ(Carried(player)->currentPickup, nullptr) << "a refused set is forgotten as well as destroyed";
}

// Each case spoils one thing a bag needs in order to be dropped. The drop must then fail as a
// whole: nothing in the pool, nothing left with the carrier, no bag object in the world and no
// listener left behind.
TEST_F(PickupArena, BagsThatCannotBeShownOrPricedAreNotDropped) {
    struct Case {
        const char* what;
        const char* name;  // the carrier's object name; empty keeps the created one
        bool noEffect;
    };
    qs::CombatEffectData bare;  // no template for any quality
    // "Bag" has 3 characters and the suffix "(Clone)" has 7, so no kind can be cut from it.
    // "Stranger(Clone)" gives "Stranger", for which the fixture's table has no row. The last case
    // keeps the good name and spoils only the effect.
    const Case cases[] = {
        {"a name shorter than the copy suffix gives no enemy kind", "Bag", false},
        {"a kind without a loot row", "Stranger(Clone)", false},
        {"no effect template for this device", "", true},
    };
    auto* def = sim->content()->asset<qs::PickupDef_Bonus>("pickups/Bonus");
    ASSERT_NE(def, nullptr);
    const auto shipped = def->particleEffect_Cash;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Object* thug = Spawn("BagThug", 2);
        if (*c.name) thug->set_name(c.name);
        // Set after the carrier was spawned, as is the name, so the case holds only if both are
        // read at the time of the drop. Assigning the shipped effect in the other cases also keeps
        // one case from leaking into the next.
        def->particleEffect_Cash = c.noEffect ? eng::AssetRef<qs::CombatEffectData>(&bare) : shipped;
        const qs::PickupSetPtr set = Carried(thug)->currentPickup;
        ASSERT_NE(set, nullptr);
        // A carrier without lifetimes drops nothing when it dies, so with an empty list the checks
        // below would pass without trying the drop at all.
        ASSERT_FALSE(set->DiscardLifetime().empty());
        // This refers into the carrier's own health component, so the counts below need the dead
        // carrier to be still in the world after Kill's two frames.
        const auto& died = thug->get<qs::CombatHealth>()->Died;
        Kill(thug);
        EXPECT_EQ(Pool()->GetPickupAvailableCount(), 0);
        EXPECT_EQ(Carried(thug)->currentPickup, nullptr);
        EXPECT_EQ(sim->world().find("CashBag(Clone)"), nullptr);
        // Tearing down again unhooks nothing more when the failed drop already unhooked it all.
        const size_t listening = died.count();
        set->Destroy();
        EXPECT_EQ(died.count(), listening) << "the lifetimes still heard the dead carrier";
    }
    // The definition is a shared asset that outlives this function, while bare does not, so the
    // reference to it has to be taken out before the test ends.
    def->particleEffect_Cash = shipped;
}

TEST_F(PickupArena, ADropLiesForThePoolsGameTimeAndASingleLoadClearsIt) {
    eng::Object* thug = Spawn("BagThug", 2);
    Kill(thug);
    ASSERT_EQ(Pool()->GetPickupAvailableCount(), 1);
    qs::PickupSetPtr set = Dropped(0);
    Pool()->Add(set);
    EXPECT_EQ(Pool()->GetPickupAvailableCount(), 1);
    EXPECT_EQ(Count(qs::GameplayEvent::Type::PickupDropped), 1) << "a set added twice is announced once";

    // At half speed game time and real time part ways: a limit counted in real time would be over
    // after 192 of the frames below, and the first check would already find the pool empty.
    sim->clock().set_time_scale(0.5);
    sim->steps(64 * 6 - 8);  // 2.875 s of game time since the drop (2 frames went before)
    EXPECT_EQ(Pool()->GetPickupAvailableCount(), 1);
    // With these the half-speed frames come to 384, and 384 / 128 = 3 s of game time.
    sim->steps(8);
    EXPECT_EQ(Pool()->GetPickupAvailableCount(), 0) << "gone after 3 s of game time";
    EXPECT_EQ(dynamic_cast<qs::Pickup_Bonus*>(set->Pickup())->bonusInstance.get(), nullptr);
    sim->clock().set_time_scale(1);

    eng::Object* second = Spawn("BagThug", 3);
    Kill(second);
    ASSERT_EQ(Pool()->GetPickupAvailableCount(), 1);
    // The same scene is loaded both times, so only the load mode can account for the pool being
    // kept here and cleared below.
    ASSERT_TRUE(sim->engine().load_scene_now("LoadingMap", eng::LoadMode::Additive));
    EXPECT_EQ(Pool()->GetPickupAvailableCount(), 1) << "additive scenery keeps the drops";
    ASSERT_TRUE(sim->engine().load_scene_now("LoadingMap", eng::LoadMode::Single));
    EXPECT_EQ(Pool()->GetPickupAvailableCount(), 0);
}

TEST_F(PickupArena, TapsTakeTheEarlierDropEvenWhenCancelledButNothingWhilePaused) {
    // Both carriers stand at the same spot, so their bags overlap and one touch covers both. The
    // order of the kills then decides which bag was dropped first.
    eng::Object* first = Spawn("BagThug", 2);
    eng::Object* second = Spawn("BagThug", 2);
    Kill(first);
    Kill(second);
    ASSERT_EQ(Pool()->GetPickupAvailableCount(), 2);
    qs::PickupSetPtr earlier = Dropped(0), later = Dropped(1);
    const eng::Bounds box = earlier->Pickup()->GetBounds();

    sim->clock().set_time_scale(0);
    // The detector is asked directly, with no frame in between, so the only thing that differs
    // from the next query is the time scale.
    EXPECT_EQ(Detector()->FindPickup(ScreenOf(box.center)), nullptr);
    sim->clock().set_time_scale(1);
    EXPECT_EQ(Detector()->FindPickup(ScreenOf(box.center)), earlier);
    EXPECT_EQ(Detector()->FindPickup(ScreenOf(box.center + eng::Vec3{3, 0, 0})), nullptr);

    // A cancelled touch takes a drop just as a lifted one does, and it takes one only: the later
    // bag under the same point stays.
    Tap(box, /*cancel=*/true);
    EXPECT_FALSE(Pool()->Contains(earlier));
    EXPECT_TRUE(Pool()->Contains(later));
    EXPECT_EQ(Count(qs::GameplayEvent::Type::Pickup), 1);
    EXPECT_EQ(scores->GetTotalBonusType(Bonus::Money), 25);
    const eng::Touch lift{.finger_id = 3, .phase = eng::TouchPhase::Began, .position = ScreenOf(box.center)};
    // The later bag still lies at about this point, so false here means that a touch on a drop is
    // left for others to handle, not that it missed.
    EXPECT_FALSE(Detector()->HandleTouch(lift)) << "taps are never consumed";
}

// Takes a knife from the floor to the player's hand and wears it out there. While it is held, the
// player's states and effects are the knife's; after the fifth counted swing both go back and the
// knife is destroyed.
TEST_F(PickupArena, TheKnifeChangesThePlayersStatesUntilFiveSwingsHaveLanded) {
    eng::Object* thug = Spawn("KnifeThug", 2);
    Kill(thug);
    ASSERT_EQ(Pool()->GetPickupAvailableCount(), 1);
    qs::PickupSetPtr knife = Dropped(0);
    auto* weapon = dynamic_cast<qs::Pickup_Weapon*>(knife->Pickup());
    ASSERT_NE(weapon, nullptr);
    ASSERT_NE(weapon->weaponInstance.get(), nullptr);
    EXPECT_NE(weapon->pfx_Discarded.get(), nullptr) << "the discard effect is on";
    EXPECT_EQ(weapon->weaponInstance->parent(), nullptr);

    // The player's right hand, as a character's skeleton gives it.
    eng::Object* hand = sim->world().create_object("hand_r");
    hand->set_parent(player);
    // The component only points at this local, so it has to stay in scope while the sockets are in
    // use. The child name differs in case from the template's own "hand_R", so the parent check
    // below cannot pass by way of that hand.
    qs::CharacterSocketsParameters sockets;
    sockets.Sockets.push_back(
        {.socketType = sim->content()->asset<qs::SocketType>("pickups/RightHand"), .ChildName = "hand_r"});
    auto* playerSockets = player->get_or_add<qs::CharacterSockets>();
    playerSockets->m_Parameters = &sockets;
    playerSockets->on_create();  // the cache is built from the parameters set above

    Tap(weapon->GetBounds());
    ASSERT_EQ(Carried(player)->currentPickup, knife);
    EXPECT_EQ(weapon->weaponInstance->parent(), hand) << "held at the right-hand socket";
    auto* controller = player->get<qs::PlayerController>();
    EXPECT_EQ(controller->m_OverridenStates, KnifeStates());
    const auto* table = sim->content()->asset<qs::EffectsTable>("pickups/knife/Effects");
    const auto* swingTag = sim->content()->asset<qs::EffectTag>("pickups/knife/SwingTag");
    ASSERT_NE(playerEffects->internalTable(), nullptr);
    // Compares addresses: the player's table has to hand out the very entry of the knife's table,
    // not an equal copy.
    EXPECT_EQ(playerEffects->internalTable()->FindEffect(swingTag), table->Table[0].get());
    EXPECT_EQ(weapon->pfx_Discarded.get(), nullptr);

    auto* swing = sim->content()->asset<qs::AttackParameters>("pickups/knife/Swing");
    auto* jab = sim->content()->asset<qs::AttackParameters>("player/Jab");
    eng::Object* victim = Spawn("Thug", 1);
    // These two strikes test the filter, one failing on the tag and the other on the attacker. If
    // either counted, the four good swings that follow would bring the count to five and the knife
    // would be gone too early.
    Land(player, jab, victim);    // no listed tag
    Land(victim, swing, victim);  // not the player's
    for (int i = 0; i < 4; ++i) Land(player, swing, victim);
    // Wear is acted on in a frame, not inside the strike call, so the simulation has to step
    // before the component is looked at.
    sim->steps(2);
    ASSERT_EQ(Carried(player)->currentPickup, knife) << "four swings leave it";
    Land(player, swing, victim);
    sim->steps(2);
    EXPECT_EQ(Carried(player)->currentPickup, nullptr);
    EXPECT_EQ(controller->m_OverridenStates, nullptr) << "the player's states return";
    EXPECT_EQ(playerEffects->internalTable()->FindEffect(swingTag), nullptr);
    EXPECT_EQ(weapon->weaponInstance.get(), nullptr);
    // A worn-out knife is not dropped again, unlike one that is exchanged for another.
    EXPECT_EQ(Pool()->GetPickupAvailableCount(), 0);
}

// The shipped knife carrier and player, as their templates make them: the knife goes with the
// carrier's hand, and from the floor into the player's right hand.
TEST_F(PickupArena, TheShippedCarrierAndPlayerHoldTheKnifeInTheirRightHands) {
    eng::Object* thug = Spawn("KnifeThug", 2);
    ASSERT_NE(Carried(thug)->currentPickup, nullptr);
    // Taken while the carrier still holds it, because the carrier lets go of the set when it dies.
    qs::PickupSetPtr knife = Carried(thug)->currentPickup;
    auto* weapon = dynamic_cast<qs::Pickup_Weapon*>(knife->Pickup());
    ASSERT_NE(weapon, nullptr);
    ASSERT_NE(weapon->weaponInstance.get(), nullptr);
    eng::Object* hand = weapon->weaponInstance->parent();
    ASSERT_NE(hand, nullptr) << "not left unattached at the world's origin";
    EXPECT_EQ(hand->name(), "Hand_R");
    EXPECT_EQ(hand->parent(), thug);
    // Moves the carrier, not the hand, so the weapon can arrive at the right place only through
    // its chain of parents.
    thug->set_position({3, 0, 0});
    sim->step();
    EXPECT_NEAR(weapon->weaponInstance->position().x, hand->position().x, 1e-4f) << "it goes with the hand";

    Kill(thug);
    ASSERT_TRUE(Pool()->Contains(knife));
    Tap(weapon->GetBounds());
    ASSERT_EQ(Carried(player)->currentPickup, knife);
    eng::Object* playerHand = weapon->weaponInstance->parent();
    ASSERT_NE(playerHand, nullptr);
    // The player's template spells the hand differently from the carrier's "Hand_R", so each name
    // has to match its own template exactly.
    EXPECT_EQ(playerHand->name(), "hand_R");
    EXPECT_EQ(playerHand->parent(), player);
}

TEST_F(PickupArena, ASecondKnifeDropsTheFirstAndABagKeepsIt) {
    // The carriers stand well apart, so each tap can reach one drop only; the order of the kills
    // fixes the indices used for Dropped.
    eng::Object* a = Spawn("KnifeThug", 2);
    eng::Object* b = Spawn("KnifeThug", -2);
    eng::Object* bagger = Spawn("BagThug", 4);
    Kill(a);
    Kill(b);
    Kill(bagger);
    ASSERT_EQ(Pool()->GetPickupAvailableCount(), 3);
    qs::PickupSetPtr first = Dropped(0), second = Dropped(1), bag = Dropped(2);
    Tap(first->Pickup()->GetBounds());
    ASSERT_EQ(Carried(player)->currentPickup, first);
    Tap(second->Pickup()->GetBounds());
    EXPECT_EQ(Carried(player)->currentPickup, second);
    // Taking the second knife sends the first through the same drop as a carrier's death: into the
    // pool, off the hand and with its effect on.
    EXPECT_TRUE(Pool()->Contains(first)) << "the first knife went back to the floor";
    const auto* dropped = dynamic_cast<qs::Pickup_Weapon*>(first->Pickup());
    ASSERT_NE(dropped->weaponInstance.get(), nullptr);
    EXPECT_EQ(dropped->weaponInstance->parent(), nullptr);
    // A knife is laid 0.05 above its holder's position, where a bag is laid 0.2 above it.
    EXPECT_NEAR((dropped->weaponInstance->position() - (player->position() + eng::Vec3{0, 0.05f, 0})).length(), 0,
                1e-4f)
        << "laid at the player's feet";
    EXPECT_NE(dropped->pfx_Discarded.get(), nullptr) << "with its discard effect on";
    EXPECT_EQ(dropped->user.get(), nullptr);
    // Both knives bring the same states, so this also catches an exchange in which letting go of
    // the first clears what the second has just set.
    EXPECT_EQ(player->get<qs::PlayerController>()->m_OverridenStates, KnifeStates());
    Tap(bag->Pickup()->GetBounds());
    EXPECT_EQ(Carried(player)->currentPickup, second) << "taking a bag keeps the knife";
    EXPECT_EQ(scores->GetTotalBonusType(Bonus::Money), 25);
}

TEST_F(PickupArena, DuringASmartBombDroppedKnivesCannotBeTakenAndAHeldOneIsLost) {
    eng::Object* knifer = Spawn("KnifeThug", 2);
    eng::Object* bagger = Spawn("BagThug", -2);
    Kill(knifer);
    Kill(bagger);
    qs::PickupSetPtr knife = Dropped(0), bag = Dropped(1);
    // The signals are static, so the test can open and close a smart bomb by itself before the
    // player has a controller.
    qs::SmartBombController::SmartBombRequested().raise(eng::Ref<eng::Object>());
    EXPECT_EQ(Detector()->FindPickup(ScreenOf(knife->Pickup()->GetBounds().center)), nullptr);
    // A bag can be tapped in the same state in which the knife is not found, so the block depends
    // on the kind of pickup and does not switch the detector off.
    Tap(bag->Pickup()->GetBounds());
    EXPECT_FALSE(Pool()->Contains(bag)) << "a bag alone is taken";
    qs::SmartBombController::SmartBombEnded().raise();
    EXPECT_EQ(Detector()->FindPickup(ScreenOf(knife->Pickup()->GetBounds().center)), knife);

    // A carrier with the gun loses its knife when the gun fires; one without keeps it.
    player->add<qs::SmartBombController>();
    Tap(knife->Pickup()->GetBounds());
    ASSERT_EQ(Carried(player)->currentPickup, knife);
    eng::Object* other = Spawn("KnifeThug", 3);
    qs::SmartBombController::SmartBombRequested().raise(eng::Ref<eng::Object>());
    sim->steps(2);
    EXPECT_EQ(Carried(player)->currentPickup, nullptr);
    EXPECT_EQ(player->get<qs::PlayerController>()->m_OverridenStates, nullptr);
    EXPECT_NE(Carried(other)->currentPickup, nullptr);
}

// Shows the three ways out for a pickup with no lifetime: death does not release it, removal of
// the carrier destroys it, and so does the end of the level. In none of them does it reach the
// pool.
TEST_F(PickupArena, ACarrierWithoutLifetimesKeepsItsPickupUntilTheLevelIsClearedOrItGoes) {
    // Both components refer to this local definition, so it has to outlive their use of it.
    qs::PickupSetDef plain;
    plain.pickupDef =
        qs::InterfaceRef<qs::IPickupDef>(sim->content()->asset<qs::PickupDef_Weapon>("pickups/KnifeWeapon"));
    eng::Object* kept = Spawn("Thug", 2);
    eng::Object* gone = Spawn("Thug", 3);
    for (eng::Object* o : {kept, gone})
        o->add<qs::PickupComponent>()->defaultPickup = eng::AssetRef<qs::PickupSetDef>(&plain);
    sim->step();
    // Held here so that the weapons can still be examined once their carriers are gone or have let
    // go.
    qs::PickupSetPtr keptSet = Carried(kept)->currentPickup, goneSet = Carried(gone)->currentPickup;
    ASSERT_NE(keptSet, nullptr);
    ASSERT_NE(goneSet, nullptr);
    kept->get<qs::CombatHealth>()->Kill();
    // Ten frames, where Kill needs two for a carrier that does have lifetimes.
    sim->steps(10);
    EXPECT_EQ(Carried(kept)->currentPickup, keptSet) << "death drops nothing without a lifetime";

    sim->world().destroy(gone);
    sim->step();
    EXPECT_EQ(dynamic_cast<qs::Pickup_Weapon*>(goneSet->Pickup())->weaponInstance.get(), nullptr);
    EXPECT_EQ(Pool()->GetPickupAvailableCount(), 0);

    qs::LevelManager::Instance()->LevelCleared.raise();
    EXPECT_EQ(Carried(kept)->currentPickup, nullptr);
    EXPECT_EQ(dynamic_cast<qs::Pickup_Weapon*>(keptSet->Pickup())->weaponInstance.get(), nullptr);
}

TEST_F(PickupArena, AFrameWithThreeDropsInThePoolAllocatesNothing) {
    // The bags must outlast the 7 s wait below, which the pool's usual 3 s would not allow.
    Pool()->availableTime = 100;
    for (float x : {1.5f, 2.5f, 3.5f}) Kill(Spawn("BagThug", x));
    ASSERT_EQ(Pool()->GetPickupAvailableCount(), 3);
    sim->world().destroy(camera);  // the render pass sorts its cameras on the heap
    // 64 * 7 = 448 frames, or 7 s, which lets the dead carriers be removed before the counting
    // starts.
    sim->steps(64 * 7);            // the dead are gone
    eng::AllocationCounter counter;
    sim->step();
    EXPECT_EQ(counter.count(), 0u);
    // Shows that the measured frame really had three drops to look after, so the zero is not that
    // of an empty pool.
    EXPECT_EQ(Pool()->GetPickupAvailableCount(), 3);
}

}  // namespace

namespace {

// Drives the attack-count lifetime by itself, without a knife, and checks that its limit is the
// definition's 10 times the worn tattoo's durability. It also checks what does not count: misses,
// strikes from before a reset and strikes after a teardown.
TEST_F(PickupArena, WearCountsLandedListedSwingsOfTheTaggedCharacterTimesItsDurability) {
    using CP = qs::CustomisationPlayer;
    eng::Object* state = sim->world().create_object("CustomisationPlayerState");
    CP* profile = state->add<CP>();
    ASSERT_EQ(CP::GetPersistentInstance(), profile);
    qs::PickupLifetimeDef_AttackExecuted def;
    def.CharacterTag = "Player";
    def.AttackTags = {sim->content()->asset<qs::AttackTag>("tags/attack/WeaponSwing")};
    def.MaxNumAttack = 10;
    auto* swing = sim->content()->asset<qs::AttackParameters>("pickups/knife/Swing");
    eng::Object* victim = Spawn("Thug", 1);
    struct Case {
        float durability;  // of the worn tattoo; 0: none worn
        int lastValid;     // the impact after which the weapon is worn out
    };
    // No tattoo leaves the limit at 10, and 10 * 1.5 = 15. 10 * 1.25 = 12.5 is cut to 12, so the
    // weapon is worn out by the 12th impact, not the 13th.
    const Case cases[] = {{0, 10}, {1.5f, 15}, {1.25f, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE("durability " + std::to_string(c.durability));
        // One profile serves all the cases, so the previous tattoo has to go from both lists
        // first.
        profile->ownedTattoos().clear();
        profile->equippedTattoos().clear();
        if (c.durability > 0) {
            auto tattoo = std::make_shared<CP::OwnedTattooItem>(1);
            tattoo->uniqueTag = "TAT";
            profile->ownedTattoos().push_back(tattoo);
            CP::SetItemEquipped(profile->equippedTattoos(), "TAT", "Arm");
            // The multiplier reaches the profile in steps: the perk goes into a timed upgrade, the
            // upgrade onto the tattoo, and the tattoo counts as worn because its tag was equipped
            // above.
            auto perk = std::make_shared<CP::MultiplierUpgrade>();
            perk->toWhat = qs::profile::MultiplierToWhat::Durability;
            perk->multiplier = c.durability;
            auto timed = std::make_shared<CP::TimeBasedUpgrade>();
            timed->upgrade = perk;
            timed->expireTime = eng::DateTime::from_ymdhms(2030, 1, 1, 0, 0, 0);
            ASSERT_TRUE(tattoo->ApplyPerk(timed, 0));
        }
        auto life = def.Create(player);
        life->Reset(player);
        auto* strikes = player->get<qs::CombatStrikeController>();
        // Same swing and same attacker as the strikes that count, but reported as a miss. If it
        // counted, the loop below would find the limit reached one impact early: 9 landed and 1
        // missed make 10 before impact 10.
        auto miss =
            std::make_shared<qs::CombatAttack>(swing, eng::Ref<eng::Object>(player), eng::Ref<eng::Object>(victim));
        miss->Contacts.emplace_back(miss.get(), eng::Ref<eng::Object>(victim), nullptr, eng::Ref<eng::Object>(player));
        strikes->OnStrikeMissed(miss->Contacts.back().Contact());
        for (int i = 1; i <= c.lastValid; ++i) {
            EXPECT_TRUE(life->IsValid()) << "before impact " << i;
            Land(player, swing, victim);
        }
        EXPECT_FALSE(life->IsValid()) << "a miss does not count";
        life->Reset(player);
        EXPECT_TRUE(life->IsValid()) << "a reset starts from 0";
        // The count is 0 after the reset, and the landings that follow would reach the limit again
        // if the lifetime were still listening.
        life->TearDown();
        for (int i = 0; i < c.lastValid; ++i) Land(player, swing, victim);
        EXPECT_TRUE(life->IsValid()) << "torn down, it hears no more strikes";
    }

    // The last case's 1.25 still stands; once the profile is gone the plain limit holds.
    auto worn = def.Create(player);
    worn->Reset(player);
    // Ten impacts lie between the two limits: under 12 while the tattoo is worn, but enough for
    // the plain 10.
    for (int i = 0; i < 10; ++i) Land(player, swing, victim);
    ASSERT_TRUE(worn->IsValid());
    sim->world().destroy(state);
    sim->step();
    ASSERT_EQ(CP::GetPersistentInstance(), nullptr);
    // No strike came in between, yet the answer changed, so the limit is worked out when IsValid
    // is called and not stored by Reset.
    EXPECT_FALSE(worn->IsValid()) << "a gone profile reads as none";
}

// Goes through every shipped asset and template instead of naming some, so newly added pickups and
// carriers are checked as well. The first pass gathers the dropped prefabs and the cash bag sets,
// and the later ones hold colliders and loot rows against them.
TEST(ShippedPickups, BagsAndKnivesCanBeTappedAndShownAndEveryCashBagCarrierHasALootRow) {
    register_game_types();
    eng::Sim sim({.content = kPickupContentFolder});
    const eng::Content* content = sim.content();
    ASSERT_NE(content, nullptr);
    std::set<const eng::Template*> dropped;
    std::set<const qs::PickupSetDef*> cashSets;
    int bonuses = 0, weapons = 0;
    for (const std::string& id : content->asset_ids()) {
        SCOPED_TRACE(id);
        if (const auto* bonus = content->asset<qs::PickupDef_Bonus>(id)) {
            ++bonuses;
            // A missing prefab goes into the set as null and is caught by the assertion in the
            // collider loop further down.
            dropped.insert(bonus->bonusCashPrefab.get());
            dropped.insert(bonus->bonusItemPrefab.get());
            for (const qs::CombatEffectData* effect :
                 {bonus->particleEffect_Cash.get(), bonus->particleEffect_Item.get()}) {
                ASSERT_NE(effect, nullptr);
                const bool quality0 = std::any_of(effect->EffectPrefabs.begin(), effect->EffectPrefabs.end(),
                                                  [](const qs::DevicePrefab& p) { return p.quality == 0 && p.prefab; });
                EXPECT_TRUE(quality0) << "a bag without an effect for the lowest quality is never dropped there";
            }
        }
        if (const auto* weapon = content->asset<qs::PickupDef_Weapon>(id)) {
            ++weapons;
            dropped.insert(weapon->weaponPrefab.get());
        }
        if (const auto* set = content->asset<qs::PickupSetDef>(id))
            if (dynamic_cast<const qs::PickupDef_Bonus*>(set->PickupDef())) cashSets.insert(set);
    }
    // Without these minimums, content in which nothing was found would pass every check above.
    EXPECT_GE(bonuses, 1);
    EXPECT_GE(weapons, 1);
    for (const eng::Template* t : dropped) {
        ASSERT_NE(t, nullptr);
        SCOPED_TRACE(t->root().name);
        // Only the root's components are looked at, so a collider on a child does not satisfy
        // this. Any type derived from Collider does.
        bool collider = false;
        for (const eng::ComponentDesc& c : t->root().components)
            collider = collider || (c.type && c.type->is_a(*eng::type_of<eng::Collider>()));
        EXPECT_TRUE(collider) << "taps find dropped objects by their collider";
    }

    // Rows from all loot tables are pooled, so it does not matter which table names a carrier.
    std::set<std::string> lootKinds;
    for (const std::string& id : content->asset_ids())
        if (const auto* table = content->asset<qs::catalogue::EnemyLootTable>(id))
            for (const auto& row : table->rows) lootKinds.insert(row.enemyType);
    int carriers = 0;
    for (const std::string& id : content->template_ids()) {
        const eng::Template* t = content->find_template(id);
        for (const eng::ComponentDesc& c : t->root().components) {
            if (!c.type || !c.type->is_a(*eng::type_of<qs::PickupComponent>())) continue;
            // The description is used here only for the component's type, so a real object is made
            // to read its defaultPickup.
            eng::Object* probe = eng::instantiate(sim.world(), *t);
            const qs::PickupSetDef* set = probe->get<qs::PickupComponent>()->defaultPickup.get();
            if (set && cashSets.count(set)) {
                ++carriers;
                // Compares the plain template name, which is what remains of a spawned carrier's
                // name once the "(Clone)" suffix is cut off.
                EXPECT_TRUE(lootKinds.count(t->root().name))
                    << t->root().name << " carries a cash bag without a loot row";
            }
            // Removed at once, because no frame is stepped in this test that could carry out a
            // deferred removal.
            sim.world().destroy_now(probe);
        }
    }
    EXPECT_GE(carriers, 1);
}

}  // namespace
