// The player's smart bomb: loading the gun, readiness, the shots of a run along the gun's graph
// of firing animations, each shot's attack, the run's hold on the fight, the looping fire sound,
// and what a broken graph or a destroyed controller leaves behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/customisation_mgr.hpp"
#include "combat/combat_animation.hpp"
#include "combat/combat_effects.hpp"
#include "combat/player_strike_receiver.hpp"
#include "core/effects_table.hpp"
#include "enemies/smart_bomb_controller.hpp"
#include "enemies/smart_bomb_data.hpp"
#include "engine/audio/audio.hpp"
#include "engine/render/camera.hpp"
#include "levels/cinematic_mode.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"
#include "tests/enemies/controller_fixture.hpp"

namespace {

using controller_test::Arena;
using qs::SmartBombController;

// A node "bomb/<name>" with the attack "bomb/<name>Attack", followed by the shared nodes "Same"
// (next target in front), "Turn" (next target behind) and "Holster".
std::string BombNode(const std::string& name) {
    // Only the attack's path depends on the name; the followers are the same for each node. Front
    // leads to Same or Turn, and those lead to themselves or each other, so the graph has cycles
    // and can serve a run of any length.
    return R"({"type":"enemies.SmartbombPlayerAnimSet","fields":{"AttackParam":{"$asset":"bomb/)" + name +
           R"(Attack"},"SameDirectionAnimSet":{"$asset":"bomb/Same"},"ReverseDirectionAnimSet":{"$asset":"bomb/Turn"},
           "HolsterAnimSet":{"$asset":"bomb/Holster"}}})";
}

// An attack playing the clip, with one strike of unlimited reach 0.2 s in.
std::string BombAttack(const std::string& clip, bool strikes = true) {
    // With strikes false the list stays empty, which gives the holster a clip to play but no
    // moment at which it hits.
    return R"({"type":"combat.AttackParameters","fields":{"AnimationToPlay":{"$asset":"bomb/)" + clip +
           R"("},"Strikes":[)" + (strikes ? R"({"Time":0.2,"MaxDistance":0})" : "") + "]}}";
}

// Each pair is a file path and its text. Assets are then addressed without the folder and
// extension, so assets/bomb/Front.json is "bomb/Front", while files under resources are loaded by
// name, as "guns/Pistol". Two entries share the tag PISTOL so that a test can tell which one wins,
// and WRONG names a resource of another type. UNLISTED has no entry here on purpose: tests use it
// for a gun the player owns but the parameters do not know.
controller_test::Files BombFiles() {
    controller_test::Files files{
        {"scenes/Empty.json", R"({"roots":[
            {"name":"CustomisationCentralStandalone","components":[
              {"type":"catalogue.CustomisationMgr","fields":{"source":{"$asset":"cat/source"}}}]},
            {"name":"CustomisationPlayerState","components":[{"type":"profile.CustomisationPlayer"}]}]})"},
        {"assets/cat/source.json", R"({"type":"catalogue.CatalogueSource","fields":{}})"},
        // Front and its followers fire the short clip, whose events run the loop from 0.1 to 0.4;
        // the reverse ones the long clip.
        {"assets/bomb/fire_clip.json", R"({"type":"eng.AnimationClip","fields":{"length":0.5,"events":[
            {"time":0.1,"fn":"AnimEvent_StartSmartBombLoopingFire"},
            {"time":0.4,"fn":"AnimEvent_StopSmartBombLoopingFire"}]}})"},
        {"assets/bomb/reverse_clip.json", R"({"type":"eng.AnimationClip","fields":{"length":0.75}})"},
        {"assets/bomb/holster_clip.json", R"({"type":"eng.AnimationClip","fields":{"length":0.25}})"},
        {"assets/bomb/FrontAttack.json", BombAttack("fire_clip")},
        {"assets/bomb/SameAttack.json", BombAttack("fire_clip")},
        {"assets/bomb/ReverseAttack.json", BombAttack("reverse_clip")},
        {"assets/bomb/TurnAttack.json", BombAttack("reverse_clip")},
        {"assets/bomb/HolsterAttack.json", BombAttack("holster_clip", false)},
        {"assets/bomb/Front.json", BombNode("Front")},
        {"assets/bomb/Same.json", BombNode("Same")},
        {"assets/bomb/Reverse.json", BombNode("Reverse")},
        {"assets/bomb/Turn.json", BombNode("Turn")},
        {"assets/bomb/Holster.json",
         R"({"type":"enemies.SmartbombPlayerAnimSet","fields":{"AttackParam":{"$asset":"bomb/HolsterAttack"}}})"},
        // A broken graph: its front node has no attack, its reverse node no holster.
        {"assets/bomb/NoAttack.json", R"({"type":"enemies.SmartbombPlayerAnimSet"})"},
        {"assets/bomb/Bare.json",
         R"({"type":"enemies.SmartbombPlayerAnimSet","fields":{"AttackParam":{"$asset":"bomb/ReverseAttack"}}})"},
        {"assets/bomb/loop.json", R"({"type":"eng.AudioClip","fields":{"length":1}})"},
        {"assets/bomb/stop_clip.json", R"({"type":"eng.AudioClip","fields":{"length":0.3}})"},
        {"assets/bomb/stop.json", R"({"type":"levels.AudioCue","fields":{"Clips":[{"$asset":"bomb/stop_clip"}]}})"},
        {"resources/guns/Pistol.json", R"({"type":"enemies.SmartBombData","fields":{"WeaponTag":"PISTOL",
            "AffectedRadius":1.5,"FrontAnimSet":{"$asset":"bomb/Front"},"ReverseAnimSet":{"$asset":"bomb/Reverse"},
            "loopingFireSound":{"$asset":"bomb/loop"},"stopFiringSound":{"$asset":"bomb/stop"}}})"},
        {"resources/guns/Broken.json", R"({"type":"enemies.SmartBombData","fields":{"WeaponTag":"BROKEN",
            "AffectedRadius":1.5,"FrontAnimSet":{"$asset":"bomb/NoAttack"},"ReverseAnimSet":{"$asset":"bomb/Bare"}}})"},
        {"resources/guns/NotData.json", R"({"type":"core.EffectTag"})"},
        {"assets/bomb/Parameters.json", R"({"type":"enemies.SmartBombParameters","fields":{"SmartBombTypes":[
            {"WeaponTag":"PISTOL","SmartBombResourceName":"guns/Pistol"},
            {"WeaponTag":"PISTOL","SmartBombResourceName":"guns/Broken"},
            {"WeaponTag":"BROKEN","SmartBombResourceName":"guns/Broken"},
            {"WeaponTag":"WRONG","SmartBombResourceName":"guns/NotData"}]}})"},
        {"assets/fx/muzzle.json", R"({"type":"core.EffectTag"})"},
        {"assets/fx/pistol_muzzle.json", R"({"type":"core.EffectBinding","fields":{"Tag":{"$asset":"fx/muzzle"}}})"},
        {"resources/fx_pistol.json",
         R"({"type":"core.EffectsTable","fields":{"Table":[{"$asset":"fx/pistol_muzzle"}]}})"},
    };
    return files;
}

// The arena's player with a smart-bomb controller over the parameters above, owning and holding
// the pistol (fire power 10, three rounds) and, for BROKEN, a gun whose graph is broken; a main
// camera sees the fighting line from x -5 to 5.
struct BombArena {
    // Declared first so that the content and the world exist before the constructor body looks
    // anything up in them.
    Arena arena{BombFiles()};
    SmartBombController* bomb = nullptr;
    qs::CustomisationPlayer* profile = nullptr;
    qs::EffectsTableComponent* effects = nullptr;
    qs::PlayerStrikeReceiver* receiver = nullptr;

    std::vector<const qs::AttackParameters*> attacks;  // in the order they started
    // The objects passed with SmartBombRequested and SmartbombChangeTargetSide, in the order
    // raised. They are references, so an entry reads as null once its object is destroyed.
    std::vector<eng::Ref<eng::Object>> requested, sides;
    // Counts SmartBombEnded. A test that starts a second run must set it back to 0 first, or
    // RunToEnd returns without stepping.
    int ended = 0;

    BombArena() {
        eng::World& world = arena.sim->world();
        eng::Object* camera = world.create_object("Main Camera");
        // Readiness depends on an enemy being on screen, so the arena needs a main camera; an
        // enemy at x 40 is far outside its view.
        camera->set_tag("MainCamera");
        camera->set_position({0, 0, -10});
        camera->add<eng::Camera>();

        qs::CustomisationMgr* catalogue = qs::CustomisationMgr::GetFromCustomisationCentral();
        profile = qs::CustomisationPlayer::GetPersistentInstance();
        // A fatal assertion cannot be used in a constructor, so the failure is recorded and bomb
        // stays null. That is why the tests assert bomb before anything else.
        if (!catalogue || !profile) {
            ADD_FAILURE() << "no catalogue or profile";
            return;
        }
        // All four guns are owned with the same stats and three rounds, so what sets them apart is
        // their entry in the parameters and, for the pistol alone, an effects table.
        for (const char* tag : {"PISTOL", "BROKEN", "UNLISTED", "WRONG"}) {
            qs::catalogue::WeaponRow row;
            row.tag = tag;
            row.stats = {10, 1, 30, 6};
            row.effectTable = std::string(tag) == "PISTOL" ? "fx_pistol" : "";
            catalogue->AddWeapon(row);
            EXPECT_TRUE(profile->AcceptWeaponLevel(tag, 0, "", 3, true));
        }
        EXPECT_TRUE(profile->EquipWeapon("PISTOL", 0));

        eng::Object* player = arena.player;
        player->add<eng::Animation>();
        player->add<qs::CombatAnimation>();
        receiver = player->get_or_add<qs::PlayerStrikeReceiver>();
        effects = player->add<qs::EffectsTableComponent>();
        bomb = player->add<SmartBombController>();
        // Must be set before SetEquipedWeapon, which finds the gun's data by looking up the tag in
        // these parameters.
        bomb->SmartBombParameters = arena.Asset<qs::SmartBombParameters>("bomb/Parameters");
        bomb->ETComponent = eng::Ref<qs::EffectsTableComponent>(effects);
        bomb->SetEquipedWeapon("PISTOL", 0);

        // The listeners below capture this, so a BombArena must stay where it was built and not be
        // copied or moved.
        arena.playerCombat->AttackComponent()->AttackStarted.add(
            [this](qs::CombatAttackPtr a) { attacks.push_back(a->AttackParameters); });
        // These three events are static, shared by all controllers rather than owned by this one.
        // Destroying a controller empties their subscriber lists, which keeps one arena's
        // listeners from hearing the next arena's runs.
        SmartBombController::SmartBombRequested().add([this](eng::Ref<eng::Object> o) { requested.push_back(o); });
        SmartBombController::SmartbombChangeTargetSide().add([this](eng::Ref<eng::Object> o) { sides.push_back(o); });
        SmartBombController::SmartBombEnded().add([this] { ++ended; });
    }

    // Enemies standing at these x, started and registered with the coordinator, which hands out
    // no turns.
    std::vector<qs::EnemyController*> Enemies(const std::vector<float>& xs) {
        // The result keeps the order of xs, so index i is the enemy standing at xs[i]; tests rely
        // on this to name targets by index.
        std::vector<qs::EnemyController*> made;
        for (float x : xs) made.push_back(arena.Spawn("Grunt", x));
        arena.Step();
        arena.HoldTurns();
        return made;
    }
    static SmartBombController::TargetHitData Shot(qs::EnemyController* enemy) {
        // Holds references rather than pointers, so a shot built before its enemy is destroyed can
        // still be handed to the controller and is seen to have no target.
        return {enemy->object().ref(), eng::Ref<eng::Component>(enemy), 1};
    }
    std::vector<SmartBombController::TargetHitData> Shots(const std::vector<qs::EnemyController*>& enemies) {
        std::vector<SmartBombController::TargetHitData> shots;
        for (qs::EnemyController* e : enemies) shots.push_back(Shot(e));
        return shots;
    }
    const qs::AttackParameters* Attack(const std::string& node) const {
        // Returns the loaded asset itself, so tests can compare it by address with the parameters
        // an attack was started with: "Front" gives bomb/FrontAttack.
        return arena.Asset<qs::AttackParameters>("bomb/" + node + "Attack");
    }
    // Steps until the run has ended; the seconds it took.
    double RunToEnd(int maxFrames = 400) {
        int frames = 0;
        // The frame limit turns a run that hangs into a failure instead of an endless loop. If
        // ended is already above 0 no frame is stepped and the result is 0.
        while (ended == 0 && frames < maxFrames) {
            arena.Step();
            ++frames;
        }
        EXPECT_GT(ended, 0) << "the run never ended";
        return frames * controller_test::kStep;
    }
    static float Health(const qs::EnemyController* e) { return e->object().get<qs::CombatHealth>()->CurrentHealth(); }
};

TEST(SmartBombController, EquippingLoadsTheGunsDataStatsAndEffectsAndCountsUsesAfresh) {
    BombArena b;
    ASSERT_NE(b.bomb, nullptr);
    // The comparison is by address, and the second PISTOL entry names the broken gun, so it fails
    // if a later entry replaces the first.
    const auto* pistol = eng::Resources::load<qs::SmartBombData>("guns/Pistol");
    EXPECT_EQ(b.bomb->CurrentSmartbombData(), pistol) << "the first entry for the tag";
    EXPECT_EQ(b.bomb->CurrentWeaponStats(), b.profile->GetEquippedWeaponStats());
    EXPECT_EQ(b.bomb->CurrentWeaponStats().firePower, 10);
    // A reference to the live list, not a copy, so the size check after the empty tag sees the
    // list as it is then.
    const auto& overrides = b.effects->internalTable()->Overrides;
    ASSERT_EQ(overrides.size(), 1u);
    EXPECT_EQ(overrides[0], b.arena.Asset<qs::EffectBinding>("fx/pistol_muzzle"));

    // Given a nonzero value so that a reset would show: the empty tag must leave the 4, while
    // equipping the same pistol again must bring it to 0.
    b.profile->m_WeaponUsesThisLevel = 4;
    b.bomb->SetEquipedWeapon("", 0);
    EXPECT_EQ(b.bomb->CurrentSmartbombData(), pistol) << "an empty tag changes nothing";
    EXPECT_EQ(b.profile->m_WeaponUsesThisLevel, 4);
    EXPECT_EQ(overrides.size(), 1u);

    b.bomb->SetEquipedWeapon("PISTOL", 0);
    EXPECT_EQ(b.profile->m_WeaponUsesThisLevel, 0);

    // The profile's gun and the controller's are set by separate calls. The profile accepts this
    // one because the arena gave it to the player; the lookup in the parameters is what fails,
    // with a warning naming the tag.
    ASSERT_TRUE(b.profile->EquipWeapon("UNLISTED", 0));
    b.bomb->SetEquipedWeapon("UNLISTED", 0);
    EXPECT_EQ(b.bomb->CurrentSmartbombData(), nullptr);
    EXPECT_TRUE(b.arena.sim->logged("no smart-bomb data for the weapon \"UNLISTED\""));
    b.bomb->SetEquipedWeapon("WRONG", 0);
    EXPECT_EQ(b.bomb->CurrentSmartbombData(), nullptr) << "a resource of another kind is no gun data";
}

// The first case shows an arena that is ready, and each later one takes away a single condition,
// so a wrong answer points to that condition.
TEST(SmartBombController, ReadyOnlyWithParametersDataAmmunitionNoCooldownAndAnEnemyOnScreen) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table must not capture; they reach the
        // arena through their argument.
        void (*arrange)(BombArena&);
        float enemyX;
        bool ready;
    };
    const Case cases[] = {
        {"all there", [](BombArena&) {}, 1, true},
        {"no parameters", [](BombArena& b) { b.bomb->SmartBombParameters = nullptr; }, 1, false},
        {"no gun data",
         [](BombArena& b) {
             b.profile->EquipWeapon("UNLISTED", 0);
             b.bomb->SetEquipedWeapon("UNLISTED", 0);
         },
         1, false},
        {"no ammunition",
         [](BombArena& b) {
             // Uses up exactly the three rounds the arena gave the pistol.
             for (int i = 0; i < 3; ++i) b.profile->DecrementWeaponUses("PISTOL", 0);
         },
         1, false},
        {"cooling down", [](BombArena& b) { b.profile->SetWeaponCooldown("PISTOL", 0, 5); }, 1, false},
        {"enemy off screen", [](BombArena&) {}, 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so a spent magazine or a cooldown does not carry over into the
        // next.
        BombArena b;
        ASSERT_NE(b.bomb, nullptr);
        b.Enemies({c.enemyX});
        c.arrange(b);
        EXPECT_EQ(b.bomb->IsSmartBombReady(), c.ready);
    }
    BombArena none;
    ASSERT_NE(none.bomb, nullptr);
    EXPECT_FALSE(none.bomb->IsSmartBombReady()) << "no enemy at all";
}

TEST(SmartBombController, EachShotFollowsTheGraphFromTheSideOfItsTarget) {
    struct Case {
        const char* what;
        // Sides are judged from the player's facing, not from the previous shot. In {-1, -2, 2}
        // the target at -2 is still behind after a shot at -1, so it takes Turn, and 2 is in
        // front, so it takes Same.
        std::vector<float> xs;           // the shots' targets, in order; the player stands at 0 facing +x
        int dead;                        // index of a target killed before the run, or -1
        std::vector<const char*> nodes;  // the attacks fired, holster included
        // Raised for the first shot fired and for each later shot that goes behind. In {-1, -2, 2}
        // that gives targets 0 and 1; the shot at 2 follows Same and raises nothing.
        std::vector<int> sides;          // targets raised with SmartbombChangeTargetSide
    };
    const std::vector<Case> cases = {
        {"first behind", {-1}, -1, {"Reverse", "Holster"}, {0}},
        {"first in front", {1}, -1, {"Front", "Holster"}, {0}},
        {"later in front", {1, 2}, -1, {"Front", "Same", "Holster"}, {0}},
        {"later behind", {1, -2}, -1, {"Front", "Turn", "Holster"}, {0, 1}},
        {"later behind then in front", {-1, -2, 2}, -1, {"Reverse", "Turn", "Same", "Holster"}, {0, 1}},
        {"dead first target", {1, -2}, 0, {"Reverse", "Holster"}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BombArena b;
        ASSERT_NE(b.bomb, nullptr);
        std::vector<qs::EnemyController*> enemies = b.Enemies(c.xs);
        // The dead target is still in the list of shots but is passed over. The one at -2 then
        // counts as the first shot, so it starts from the Reverse entry node rather than following
        // Turn.
        if (c.dead >= 0) enemies[size_t(c.dead)]->object().get<qs::CombatHealth>()->Kill();
        b.bomb->RequestSmartBomb(b.Shots(enemies));
        b.RunToEnd();
        std::vector<const qs::AttackParameters*> expected;
        for (const char* node : c.nodes) expected.push_back(b.Attack(node));
        // Compares addresses and order, so an extra, missing or swapped shot fails.
        EXPECT_EQ(b.attacks, expected);
        std::vector<eng::Ref<eng::Object>> sides;
        for (int i : c.sides) sides.push_back(enemies[size_t(i)]->object().ref());
        EXPECT_EQ(b.sides, sides);
        ASSERT_EQ(b.requested.size(), 1u);
        EXPECT_EQ(b.requested[0], enemies[0]->object().ref()) << "the first shot's object, dead or not";
    }
}

TEST(SmartBombController, AShotStrikesEveryEnemyWithinTheRadiusOfItsTargetWithTheGunsFirePower) {
    BombArena b;
    ASSERT_NE(b.bomb, nullptr);
    // The target at 1; 2.5 is exactly the radius away, 2.6 past it, -0.4 within it but behind.
    std::vector<qs::EnemyController*> e = b.Enemies({1, 2.5f, 2.6f, -0.4f});
    std::vector<qs::CombatAttackPtr> started;
    // AttackStarted comes before the strike, which lands 0.2 s into the clip. Keeping the attacks
    // lets the test read their contacts once the run is over.
    b.arena.playerCombat->AttackComponent()->AttackStarted.add(
        [&started](qs::CombatAttackPtr a) { started.push_back(a); });
    const float full = BombArena::Health(e[0]);
    b.bomb->RequestSmartBomb({BombArena::Shot(e[0])});
    b.RunToEnd();

    // One for the shot and one for the holster, in that order.
    ASSERT_EQ(started.size(), 2u);
    const qs::CombatAttack& shot = *started[0];
    EXPECT_EQ(shot.Damage, 10);
    EXPECT_TRUE(shot.NoDamageScale);
    EXPECT_TRUE(shot.OverrideUninterruptable);
    EXPECT_TRUE(shot.WasGun);
    EXPECT_EQ(shot.AttackDirection, qs::Facing::Right);
    EXPECT_EQ(shot.Victim(), e[0]->object().ref());
    std::vector<eng::Object*> victims;
    for (const qs::CombatContact& c : shot.Contacts) victims.push_back(c.Victim().get());
    // The enemy at 2.5 is 1.5 from the target, so the radius includes its edge; the one at 2.6 is
    // 1.6 away and is left out. The one at -0.4 is only 1.4 away but stands on the player's other
    // side. The aimed target comes first in the list.
    EXPECT_EQ(victims, (std::vector<eng::Object*>{&e[0]->object(), &e[1]->object()}));
    EXPECT_LT(BombArena::Health(e[0]), full);
    EXPECT_LT(BombArena::Health(e[1]), full);
    EXPECT_EQ(BombArena::Health(e[2]), full);
    EXPECT_EQ(BombArena::Health(e[3]), full);
    // The shot hit two enemies although the loaded strike does not allow several targets, so that
    // permission has to live on the single attack. A write to the asset would leak into later
    // attacks that use it.
    EXPECT_FALSE(b.Attack("Front")->Strikes[0].AllowMultiTarget) << "the shared parameters are never written";

    const qs::CombatAttack& holster = *started[1];
    // The holster goes through the same attack component but has no target, does no damage and
    // touches nobody.
    EXPECT_FALSE(holster.Victim().get());
    EXPECT_EQ(holster.Damage, 0);
    EXPECT_TRUE(holster.Contacts.empty());
}

TEST(SmartBombController, AShotAtATargetOnTheLeftFacesLeft) {
    BombArena b;
    ASSERT_NE(b.bomb, nullptr);
    std::vector<qs::EnemyController*> e = b.Enemies({-1});
    // Calls the factory method directly, without a run. The 7 differs from the pistol's 10, so the
    // check below shows that damage comes from the argument; the cast is needed because the
    // parameter is not const.
    auto attack = b.bomb->CreateCombatAttack(const_cast<qs::AttackParameters*>(b.Attack("Reverse")),
                                             e[0]->object().ref(), 1.5f, 7);
    EXPECT_EQ(attack->AttackDirection, qs::Facing::Left);
    EXPECT_EQ(attack->Damage, 7);
    std::vector<eng::Ref<eng::Object>> offered;
    // The selector adds to the list it is given; asked for the left, it must offer the one enemy
    // standing there.
    attack->TargetSelector->Targets(qs::Facing::Left, offered);
    EXPECT_EQ(offered, (std::vector<eng::Ref<eng::Object>>{e[0]->object().ref()}));
}

TEST(SmartBombController, TheRunHoldsTheFightFromTheRequestUntilAfterTheHolster) {
    BombArena b;
    ASSERT_NE(b.bomb, nullptr);
    std::vector<qs::EnemyController*> e = b.Enemies({1, -2});
    qs::LevelManager* level = qs::LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    int paused = 0;
    level->LevelPaused.add([&paused] { ++paused; });
    qs::CinematicMode& cinematic = qs::Singleton<qs::CinematicMode>::Instance();

    // No frame is stepped before the checks that follow, so the pause, the immunity to strikes and
    // the cinematic mode must all be in place when the call returns.
    b.bomb->RequestSmartBomb(b.Shots(e));
    EXPECT_EQ(paused, 1) << "the floor timer stops at once";
    EXPECT_TRUE(b.bomb->SmartBombing());
    EXPECT_TRUE(b.receiver->IgnoreAllStrike);
    EXPECT_TRUE(cinematic.IsActive());

    // Front (0.5 s), Turn (0.75 s), holster (0.25 s): the end comes after all three clips.
    int frames = 0;
    while (b.ended == 0 && frames < 400) {
        b.arena.Step();
        ++frames;
        // The step that ends the run also releases the hold, so the hold is checked only while the
        // run goes on.
        if (b.ended == 0) {
            EXPECT_TRUE(b.receiver->IgnoreAllStrike);
            EXPECT_TRUE(cinematic.IsActive());
        }
    }
    // The clips add up to 1.5 s, but a run advances in whole frames, so two steps of slack are
    // allowed.
    EXPECT_NEAR(frames * controller_test::kStep, 1.5, 2 * controller_test::kStep);
    EXPECT_EQ(b.ended, 1);
    EXPECT_FALSE(b.bomb->SmartBombing());
    EXPECT_FALSE(b.receiver->IgnoreAllStrike);
    EXPECT_FALSE(cinematic.IsActive());
    EXPECT_EQ(b.bomb->CurrentAnimSet(), b.arena.Asset<qs::SmartbombPlayerAnimSet>("bomb/Turn"))
        << "the last shot's node stays";
}

TEST(SmartBombController, ALevelClearedDuringTheRunSkipsTheRestAndTheHolster) {
    BombArena b;
    ASSERT_NE(b.bomb, nullptr);
    std::vector<qs::EnemyController*> e = b.Enemies({1, 2});
    qs::LevelManager* level = qs::LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    b.bomb->RequestSmartBomb(b.Shots(e));
    b.arena.Step(4);
    // Raised four frames in, while the first clip still plays. That clip is not cut short: the run
    // ends at its 0.5 s, without Same or Holster.
    level->LevelCleared.raise();
    const double seconds = b.RunToEnd();
    EXPECT_EQ(b.attacks, (std::vector<const qs::AttackParameters*>{b.Attack("Front")}));
    // RunToEnd counts only the frames it steps itself, so the four before it are added back.
    EXPECT_NEAR(seconds + 4 * controller_test::kStep, 0.5, 2 * controller_test::kStep);
    EXPECT_FALSE(b.receiver->IgnoreAllStrike);

    // The next run hears the level afresh.
    b.ended = 0;
    b.attacks.clear();
    b.bomb->RequestSmartBomb(b.Shots(e));
    b.RunToEnd();
    // Front, Same and Holster: the earlier clearing must not be remembered, or this run would stop
    // after Front again.
    EXPECT_EQ(b.attacks.size(), 3u);
}

TEST(SmartBombController, TheFireLoopPlaysBetweenTheClipsEventsAndItsStopCueIsLeftBehind) {
    BombArena b;
    ASSERT_NE(b.bomb, nullptr);
    std::vector<qs::EnemyController*> e = b.Enemies({1});
    // Looks for a source on the player that loops, plays and is not being destroyed, since a
    // component on its way out can still be listed.
    auto loopSource = [&b]() -> eng::AudioSource* {
        for (eng::Component* c : b.arena.player->components())
            if (auto* s = dynamic_cast<eng::AudioSource*>(c))
                if (s->loop && s->is_playing() && !s->destroying()) return s;
        return nullptr;
    };
    // The stop cue sounds from a root object of its own rather than from the player, so it is
    // counted by name among the world's roots.
    auto stopCues = [&b] {
        int count = 0;
        for (eng::Object* root : b.arena.sim->world().roots())
            if (root->name().starts_with("Unparented audio cue")) ++count;
        return count;
    };
    b.bomb->RequestSmartBomb(b.Shots(e));
    b.arena.Step(3);  // 0.05 s into the clip
    EXPECT_EQ(loopSource(), nullptr);
    b.arena.Step(8);  // 0.17 s
    EXPECT_TRUE(b.bomb->IsPlayingLoopingFire());
    eng::AudioSource* loop = loopSource();
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->clip, b.arena.Asset<eng::AudioClip>("bomb/loop"));
    EXPECT_EQ(stopCues(), 0);
    // The stop event came at 0.4 s and its clip lasts 0.3 s, so the cue is still sounding when it
    // is counted.
    b.arena.Step(18);  // 0.45 s
    EXPECT_FALSE(b.bomb->IsPlayingLoopingFire());
    EXPECT_EQ(loopSource(), nullptr);
    EXPECT_EQ(stopCues(), 1);
}

TEST(SmartBombController, ABrokenGraphSkipsTheShotsItCannotPlayWithAWarningEach) {
    BombArena b;
    ASSERT_NE(b.bomb, nullptr);
    // The broken gun's data loads normally; its gaps show only when a run reaches the nodes.
    ASSERT_TRUE(b.profile->EquipWeapon("BROKEN", 0));
    b.bomb->SetEquipedWeapon("BROKEN", 0);
    ASSERT_NE(b.bomb->CurrentSmartbombData(), nullptr);
    // In front: the front node has no attack. Behind: the bare node fires, as the first shot,
    // and has no holster. Then in front again: the bare node has no follower.
    std::vector<qs::EnemyController*> e = b.Enemies({1, -1, 2});
    // Drops what setting up and equipping may have logged, so that the count below covers the run
    // alone.
    b.arena.sim->clear_log();
    b.bomb->RequestSmartBomb(b.Shots(e));
    b.RunToEnd();
    EXPECT_EQ(b.attacks, (std::vector<const qs::AttackParameters*>{b.Attack("Reverse")}));
    EXPECT_EQ(b.sides, (std::vector<eng::Ref<eng::Object>>{e[1]->object().ref()}));
    int warnings = 0;
    // Filtered by level and by the controller's name, so warnings from other parts of the game do
    // not count.
    for (const eng::LogRecord& r : b.arena.sim->log())
        if (r.level == eng::LogLevel::Warning && r.text.starts_with("SmartBombController")) ++warnings;
    // One for the front node without an attack, one for the bare node without a follower in front,
    // and one for the missing holster.
    EXPECT_EQ(warnings, 3);
    EXPECT_TRUE(b.arena.sim->logged("AttackParam"));
    EXPECT_TRUE(b.arena.sim->logged("SameDirectionAnimSet"));
    EXPECT_TRUE(b.arena.sim->logged("no HolsterAnimSet"));
    // A run with gaps still has to release the player; otherwise strikes would be ignored from
    // then on.
    EXPECT_FALSE(b.receiver->IgnoreAllStrike);
}

TEST(SmartBombController, AnEmptyListDoesNothingAndAFirstTargetAlreadyGoneIsRequestedAsNone) {
    BombArena b;
    ASSERT_NE(b.bomb, nullptr);
    qs::LevelManager* level = qs::LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    int paused = 0;
    level->LevelPaused.add([&paused] { ++paused; });
    // An empty list must not even pause the level, as no run would follow to end the hold.
    b.bomb->RequestSmartBomb({});
    b.arena.Step();
    EXPECT_EQ(paused, 0);
    EXPECT_TRUE(b.requested.empty());
    EXPECT_EQ(b.ended, 0);
    EXPECT_FALSE(b.bomb->SmartBombing());

    std::vector<qs::EnemyController*> e = b.Enemies({1, 2});
    std::vector<SmartBombController::TargetHitData> shots = b.Shots(e);
    // The shots are built first, so the list still has two entries but the first now refers to
    // nothing.
    b.arena.sim->world().destroy_now(&e[0]->object());
    b.bomb->RequestSmartBomb(shots);
    // The request is still announced, once and with an empty reference, so listeners of this event
    // must cope with no object.
    ASSERT_EQ(b.requested.size(), 1u);
    EXPECT_FALSE(b.requested[0].get());
    b.RunToEnd();
    // The lost target uses up no node: the enemy at 2 becomes the first shot and gets Front, not
    // Same.
    EXPECT_EQ(b.attacks, (std::vector<const qs::AttackParameters*>{b.Attack("Front"), b.Attack("Holster")}));
    EXPECT_EQ(b.sides, (std::vector<eng::Ref<eng::Object>>{e[1]->object().ref()}));
}

TEST(SmartBombController, DestroyedDuringARunItGivesTheFightBackAndDropsEverySubscriber) {
    BombArena b;
    ASSERT_NE(b.bomb, nullptr);
    std::vector<qs::EnemyController*> e = b.Enemies({1});
    b.bomb->RequestSmartBomb(b.Shots(e));
    b.arena.Step(12);  // the loop plays
    ASSERT_TRUE(b.bomb->IsPlayingLoopingFire());
    // The clip plays on, and its stop event finds nobody to answer it.
    b.arena.sim->expect_error("\"AnimEvent_StopSmartBombLoopingFire\" of clip \"fire_clip\" at 0.4s has no receiver");
    // Removes only the component, not the player, and at once; the checks that follow run before
    // another frame is stepped.
    b.arena.sim->world().destroy_now(b.bomb);
    EXPECT_FALSE(b.receiver->IgnoreAllStrike);
    EXPECT_FALSE(qs::Singleton<qs::CinematicMode>::Instance().IsActive());
    EXPECT_EQ(SmartBombController::SmartBombEnded().count(), 0u);
    EXPECT_EQ(SmartBombController::SmartBombRequested().count(), 0u);
    EXPECT_EQ(SmartBombController::SmartbombChangeTargetSide().count(), 0u);
    b.arena.Step(64);
    // The arena's own listener was dropped with the others, so nothing is counted even though the
    // steps go well past the end of the clip.
    EXPECT_EQ(b.ended, 0);
    for (eng::Component* c : b.arena.player->components()) {
        auto* s = dynamic_cast<eng::AudioSource*>(c);
        EXPECT_FALSE(s && s->is_playing() && s->loop && !s->destroying()) << "the loop plays on";
    }
}

TEST(SmartBombController, APlayerMadeInactiveDuringARunEndsItAndCanRunAgain) {
    BombArena b;
    ASSERT_NE(b.bomb, nullptr);
    std::vector<qs::EnemyController*> e = b.Enemies({1, 2});
    qs::LevelManager* level = qs::LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    // Taken before the run, which listens for the level being cleared. The count must return to
    // this value, or each interrupted run would leave a listener behind.
    const size_t clearedListeners = level->LevelCleared.count();
    b.bomb->RequestSmartBomb(b.Shots(e));
    b.arena.Step(12);  // the loop plays
    ASSERT_TRUE(b.bomb->IsPlayingLoopingFire());
    ASSERT_TRUE(b.receiver->IgnoreAllStrike);

    // The run ends inside this call: the hold is released, the loop stops and SmartBombEnded is
    // raised with no frame stepped. Unlike destruction, subscribers stay and are told.
    b.arena.player->set_active(false);
    EXPECT_FALSE(b.bomb->SmartBombing());
    EXPECT_FALSE(b.receiver->IgnoreAllStrike);
    EXPECT_FALSE(qs::Singleton<qs::CinematicMode>::Instance().IsActive());
    EXPECT_EQ(level->LevelCleared.count(), clearedListeners);
    EXPECT_EQ(b.ended, 1);
    EXPECT_FALSE(b.bomb->IsPlayingLoopingFire());
    // Long enough for the interrupted clip to have finished, so a leftover part of the run would
    // show as a second end.
    b.arena.Step(64);
    EXPECT_EQ(b.ended, 1);

    // Back in the fight, the next run plays whole and ends once.
    b.arena.player->set_active(true);
    b.ended = 0;
    b.attacks.clear();
    b.bomb->RequestSmartBomb(b.Shots(e));
    b.RunToEnd();
    EXPECT_EQ(b.ended, 1);
    EXPECT_EQ(b.attacks,
              (std::vector<const qs::AttackParameters*>{b.Attack("Front"), b.Attack("Same"), b.Attack("Holster")}));
    EXPECT_FALSE(b.receiver->IgnoreAllStrike);
}

TEST(SmartBombController, AControllerDisabledDuringARunPlaysItOut) {
    BombArena b;
    ASSERT_NE(b.bomb, nullptr);
    std::vector<qs::EnemyController*> e = b.Enemies({1});
    b.bomb->RequestSmartBomb(b.Shots(e));
    b.arena.Step(3);
    // Disabling the component differs from making its object inactive: the run keeps its hold,
    // finishes the shot and holsters, and ends once.
    b.bomb->set_enabled(false);
    EXPECT_TRUE(b.bomb->SmartBombing());
    EXPECT_TRUE(b.receiver->IgnoreAllStrike);
    b.RunToEnd();
    EXPECT_EQ(b.ended, 1);
    EXPECT_EQ(b.attacks, (std::vector<const qs::AttackParameters*>{b.Attack("Front"), b.Attack("Holster")}));
    EXPECT_FALSE(b.receiver->IgnoreAllStrike);
}

TEST(SmartBombController, AGunReEquippedDuringARunChangesOnlyTheNextRun) {
    struct Case {
        const char* name;
        int frames;  // into the first clip, whose loop plays from 0.1 s to 0.4 s
    };
    // The two moments matter because the loop's start event comes either after the gun changes or
    // before it; in both cases the loop has to play by the old gun's data and stop.
    for (const Case& c : {Case{"before the loop", 3}, Case{"while the loop plays", 12}}) {
        SCOPED_TRACE(c.name);
        BombArena b;
        ASSERT_NE(b.bomb, nullptr);
        // The second target stands 1.25 from a bystander, within the pistol's radius.
        std::vector<qs::EnemyController*> e = b.Enemies({1, 3, 4.25f});
        const float bystander = BombArena::Health(e[2]);
        // The run must take what it needs from the pistol at this point, since the controller's
        // gun data is null before the second shot is fired.
        b.bomb->RequestSmartBomb(b.Shots({e[0], e[1]}));
        b.arena.Step(c.frames);
        // A tag the parameters do not list leaves the controller without gun data.
        ASSERT_TRUE(b.profile->EquipWeapon("UNLISTED", 0));
        b.bomb->SetEquipedWeapon("UNLISTED", 0);
        ASSERT_EQ(b.bomb->CurrentSmartbombData(), nullptr);
        b.RunToEnd();
        EXPECT_EQ(b.attacks,
                  (std::vector<const qs::AttackParameters*>{b.Attack("Front"), b.Attack("Same"), b.Attack("Holster")}));
        // Exactly one hit of the pistol's fire power, which is not scaled. A radius read from the
        // controller's current data would not be available by then.
        EXPECT_EQ(BombArena::Health(e[2]), bystander - 10) << "the second shot reaches within the pistol's radius";
        EXPECT_FALSE(b.bomb->IsPlayingLoopingFire());
        // Checks the sources themselves as well as the controller's flag, so a loop that lost its
        // owner when the gun changed would still be found.
        for (eng::Component* comp : b.arena.player->components()) {
            auto* s = dynamic_cast<eng::AudioSource*>(comp);
            EXPECT_FALSE(s && s->is_playing() && s->loop && !s->destroying()) << "the loop plays on";
        }
    }
}

}  // namespace
