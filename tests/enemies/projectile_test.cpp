// Thrown projectiles in the controller arena, with the shipped barrel and blade: made and held in a
// thrower's hand, let go at a target, flown by their movers, striking whoever they reach, knocked
// down by the right kick, limited in range, and prompting the tutorial as they come near.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/register_types.hpp"
#include "combat/attack_tag.hpp"
#include "combat/character_body.hpp"
#include "combat/character_position_monitor.hpp"
#include "combat/combat_effects.hpp"
#include "core/destroy_after_time.hpp"
#include "core/event_distributor.hpp"
#include "enemies/enemy_controller_context.hpp"
#include "enemies/enemy_scale_up_manager.hpp"
#include "enemies/projectile.hpp"
#include "enemies/projectile_bridge.hpp"
#include "enemies/projectile_launcher.hpp"
#include "enemies/projectile_target.hpp"
#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "engine/types/types.hpp"
#include "tests/enemies/controller_fixture.hpp"

namespace controller_test {
namespace {

// Takes strikes for the object it is on, accepting them or not, and keeps every contact offered.
class ProjectileCatcher : public eng::Behaviour, public qs::StrikeReceiver {
public:
    bool accept = true;
    std::vector<qs::CombatContactPtr> offered, received;
    // Called for each offer. The contact is noted before the answer is given, so offered also
    // counts refused strikes while received holds the accepted ones.
    bool WillImpact(const qs::CombatContactPtr& contact) override {
        offered.push_back(contact);
        return accept;
    }
    void ReceiveStrike(const qs::CombatContactPtr& contact) override {
        contact->Impacted = true;
        received.push_back(contact);
    }
};

// A combat action that keeps the contexts it was run with.
class ProjectileHitNote : public eng::Asset, public qs::CombatActionInterface {
public:
    std::vector<qs::CombatContext> runs;
    qs::ActionRoutine Run(qs::CombatContext context) override {
        runs.push_back(std::move(context));
        co_return;
    }
};

// Added after a projectile's bridge: whether the spacing keeper still skips the object as it goes.
class ProjectileIgnoreProbe : public eng::Behaviour {
public:
    // Points at an int in the test, which must outlive the projectile's object. The test starts it
    // at -1, so a probe that never ran can be told from an answer of 0 or 1.
    int* stillIgnored = nullptr;
    void on_destroy() override {
        if (qs::CharacterPositionMonitor* monitor = qs::CharacterPositionMonitor::Instance())
            *stillIgnored = monitor->IsIgnored(&object()) ? 1 : 0;
    }
};

const std::string kProjectileShippedContent = std::string(QS_SOURCE_DIR) + "/content/";

std::string ProjectileShippedText(const std::string& path) {
    std::ifstream in(kProjectileShippedContent + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped projectiles, their templates and the attack tags, beside a thrower "Pitcher" (the
// arena's Grunt with a hand at (0.3, 1.5, 0)), a catcher template, and projectiles of the test's
// own: a dart with scheduled hit actions, a barrel with a looping cue and a trail, and one whose
// mover is no mover.
Files ProjectileFiles() {
    // Builds the file set in memory, keyed by path relative to the content folder. Shipped files
    // keep their own paths, so references between them still resolve, and the test's own
    // projectile assets sit under proj, apart from them.
    Files files;
    for (const char* dir : {"assets/projectiles", "assets/tags/attack"})
        for (const auto& entry : std::filesystem::directory_iterator(kProjectileShippedContent + dir)) {
            const std::string rel = std::string(dir) + "/" + entry.path().filename().string();
            files[rel] = ProjectileShippedText(rel);
        }
    for (const char* t : {"templates/Projectile_Barrel.json", "templates/Projectile_Blade.json"})
        files[t] = ProjectileShippedText(t);
    files["project.json"] =
        R"({"first_scene":"Empty","tags":["Enemy","Player","MainCamera"],"layers":["Default","","","","","","","","","","Projectile"]})";
    files["scenes/Other.json"] = R"({"roots":[]})";
    files["assets/proj/Hand.json"] = R"({"type":"core.SocketType"})";
    files["assets/proj/Sockets.json"] = R"({"type":"combat.CharacterSocketsParameters","fields":{
        "Sockets":[{"SocketType":{"$asset":"proj/Hand"},"ChildName":"Hand_R"}]}})";
    files["templates/Pitcher.json"] = R"({"name":"Pitcher","tag":"Enemy","components":[
        {"type":"enemies.EnemyController","fields":{"EnemyParameters":{"$asset":"grunt/Grunt"}}},
        {"type":"combat.CombatHealth"},{"type":"combat.CombatAttackComponent"},{"type":"combat.CombatController"},
        {"type":"combat.CharacterFacing"},{"type":"eng.Animation"},{"type":"combat.CombatAnimation"},
        {"type":"enemies.MovementController"},{"type":"controller_test.TestBehaviour"},
        {"type":"combat.CharacterSockets","fields":{"m_Parameters":{"$asset":"proj/Sockets"}}}],
        "children":[{"name":"Hand_R","transform":{"pos":[0.3,1.5,0]}}]})";
    files["templates/Catcher.json"] = R"({"name":"Catcher","components":[{"type":"projectile_test.Catcher"}]})";
    files["templates/Spark.json"] = R"({"name":"Spark","components":[]})";
    files["assets/proj/HitNote.json"] = R"({"type":"projectile_test.HitNote"})";
    files["assets/proj/DartAttack.json"] = R"({"type":"combat.AttackParameters","fields":{"Damage":10,
        "Actions2":[{"Time":0,"Action":{"$asset":"proj/HitNote"}}]}})";
    // Combines the shipped BladeLine mover with a strike distance of 0.4 and a stop on impact,
    // both of which the landing test measures.
    files["assets/proj/Dart.json"] = R"({"type":"enemies.ProjectileParameters","fields":{
        "Prefab":{"$template":"Projectile_Blade"},"Mover":{"$asset":"projectiles/BladeLine"},
        "StrikeReceiver":{"$asset":"projectiles/NoResponse"},"AttackParameters":{"$asset":"proj/DartAttack"},
        "StrikeDistance":0.4,"StopsOnImpact":true}})";
    files["assets/proj/Clip.json"] = R"({"type":"eng.AudioClip","fields":{"length":1}})";
    files["assets/proj/Whistle.json"] = R"({"type":"levels.AudioCue","fields":{"Clips":[{"$asset":"proj/Clip"}]}})";
    files["assets/proj/Trail.json"] = R"({"type":"combat.CombatEffectData","fields":{"Socket":{"$asset":"proj/Hand"},
        "EffectPrefabs":[{"quality":0,"prefab":{"$template":"Spark"}}]}})";
    files["assets/proj/LoudBarrel.json"] = R"({"type":"enemies.ProjectileParameters","fields":{
        "Prefab":{"$template":"Projectile_Barrel"},"Mover":{"$asset":"projectiles/BarrelArc"},
        "StrikeReceiver":{"$asset":"projectiles/BarrelBreak"},"AttackParameters":{"$asset":"projectiles/BarrelAttack"},
        "StrikeDistance":0.5,"LoopingProjectileAudio":{"$asset":"proj/Whistle"},
        "TrailEffects":[{"$asset":"proj/Trail"}]}})";
    // The mover reference leads to a socket type, an asset that exists but is no mover, so loading
    // works and the construction is where it fails.
    files["assets/proj/Broken.json"] = R"({"type":"enemies.ProjectileParameters","fields":{
        "Prefab":{"$template":"Projectile_Blade"},"Mover":{"$asset":"proj/Hand"},
        "StrikeReceiver":{"$asset":"projectiles/NoResponse"},"AttackParameters":{"$asset":"projectiles/BladeAttack"}}})";
    const char* kinds[][2] = {
        {"Blade", "projectiles/Blade"}, {"Barrel", "projectiles/Barrel"}, {"Dart", "proj/Dart"},
        {"Loud", "proj/LoudBarrel"},    {"Broken", "proj/Broken"},
    };
    std::string launches;
    // Each row gives a launch type asset and one entry of the Launches array. Blade, for example,
    // gives BladeLaunch, tied to projectiles/Blade and thrown from the Hand socket. Launcher(kind)
    // in the rig finds the type again by the same naming, so a row here is what makes a kind
    // available to the tests.
    for (const auto& [name, projectile] : kinds) {
        files[std::string("assets/proj/") + name + "Launch.json"] = R"({"type":"enemies.ProjectileLaunchType"})";
        // The comma goes in front of every entry but the first, because JSON allows none after the
        // last.
        if (!launches.empty()) launches += ",";
        launches += std::string(R"({"Type":{"$asset":"proj/)") + name + R"(Launch"},"Projectile":{"$asset":")" +
                    projectile + R"("},"Socket":{"$asset":"proj/Hand"}})";
    }
    files["assets/proj/Launcher.json"] = R"({"type":"enemies.ProjectileLauncherParameters","fields":{
        "InitialState":{"$asset":"launcher/Ready"},"Launches":[)" +
                                         launches + "]}}";
    return files;
}

// Must run before content naming these types is loaded, since the templates and assets refer to
// them by the names given here.
void RegisterProjectileTestTypes() {
    register_game_types();
    eng::register_type<ProjectileCatcher>("projectile_test.Catcher");
    eng::register_type<ProjectileHitNote>("projectile_test.HitNote");
    eng::register_type<ProjectileIgnoreProbe>("projectile_test.IgnoreProbe");
}

struct ProjectileRig {
    // The comma operator registers the types first and then passes on the file set, as the arena
    // is built in the initialiser list, before any statement of the body could run.
    ProjectileRig() : a((RegisterProjectileTestTypes(), ProjectileFiles())) {
        thrower = a.Spawn("Pitcher", 3);
        thrower->EnemyParameters->AnalyticsEnemyType = qs::AnalyticsAttributes::EnemyTypeHit::EnemyType::Barrel;
        thrower->object().get<TestBehaviourComponent>()->behaviour->journal = false;
        a.Step();
    }
    std::unique_ptr<qs::ProjectileLauncher> Launcher(const std::string& kind, int ammo = 4) {
        return std::make_unique<qs::ProjectileLauncher>(
            a.Asset<qs::ProjectileLauncherParameters>("proj/Launcher"), &thrower->object(),
            a.Asset<qs::ProjectileLaunchType>("proj/" + kind + "Launch"), ammo);
    }
    eng::Object* Hand() const { return thrower->object().find_child("Hand_R"); }
    eng::Object* Place(const std::string& templ, eng::Vec3 at) {
        eng::Object* o = eng::instantiate(a.sim->world(), *a.sim->content()->find_template(templ));
        o->set_position(at);
        return o;
    }
    // A projectile of those parameters made at `at` and let go at the target.
    qs::ProjectilePtr Throw(const std::string& params, eng::Vec3 at, std::shared_ptr<qs::ProjectileTarget> target) {
        // Goes straight to the factory, with no launcher and no hand. The temporary object stands
        // in for the socket and serves the construction alone. The returned pointer lets the test
        // watch the projectile after it is let go.
        eng::Object* from = a.sim->world().create_object("ThrowPoint");
        from->set_position(at);
        qs::ProjectilePtr p =
            qs::ProjectileFactory().ConstructProjectile(*a.Asset<qs::ProjectileParameters>(params), *from,
                                                        qs::AnalyticsAttributes::EnemyTypeHit::EnemyType::KnifeHigh);
        a.sim->world().destroy(from);
        p->LaunchTowards(std::move(target));
        return p;
    }
    static std::shared_ptr<qs::ProjectileTarget> At(eng::Object* o) {
        return std::make_shared<qs::TransformProjectileTarget>(o->ref());
    }
    // A strike by the player with an attack of that tag, as its strike process hands it over.
    qs::CombatContactPtr Strike(const qs::ProjectilePtr& p, const std::string& tag) {
        // The attack names the player as attacker and the projectile as target, and carries one
        // contact. The bridge is given that contact, and the caller reads Impacted from the
        // returned pointer to learn whether the projectile answered.
        auto* params = eng::make_asset<qs::AttackParameters>();
        params->TagsNew.push_back(eng::AssetRef<qs::AttackTag>(a.Asset<qs::AttackTag>("tags/attack/" + tag)));
        auto attack = std::make_shared<qs::CombatAttack>(params, a.player->ref(), p->Transform()->ref());
        qs::CombatContactPtr contact = attack->Share(attack->AddContact(p->Transform()->ref(), nullptr));
        p->Bridge()->ReceiveStrike(contact);
        return contact;
    }

    Arena a;
    qs::EnemyController* thrower = nullptr;
};

TEST(Projectile, ASpawnHoldsAStillHarmlessProjectileAtTheSocketThatFollowsTheHand) {
    ProjectileRig rig;
    qs::CharacterPositionMonitor* monitor = qs::CharacterPositionMonitor::Instance();
    ASSERT_NE(monitor, nullptr);
    // Placed beside the thrower, so that being held, and not distance, is the reason nothing is
    // offered.
    eng::Object* catcher = rig.Place("Catcher", {3, 0, 0});
    auto launcher = rig.Launcher("Blade");
    launcher->SetTarget(ProjectileRig::At(catcher));
    launcher->Context()->SpawnProjectile();
    EXPECT_EQ(launcher->Ammo(), 3);
    const qs::ProjectilePtr held = launcher->HeldProjectile();
    ASSERT_NE(held, nullptr);
    eng::Object* o = held->Transform();
    ASSERT_NE(o, nullptr);
    // A reference rather than the raw pointer: it reads as null once the object is destroyed,
    // where o itself would dangle.
    const eng::Ref<eng::Object> alive = o->ref();
    EXPECT_EQ(o->parent(), rig.Hand());
    EXPECT_EQ(o->tag(), "Enemy");
    EXPECT_TRUE(monitor->IsIgnored(o));
    EXPECT_TRUE(qs::ProjectileExtensions::IsProjectile(o));
    EXPECT_EQ(o->get<qs::ProjectileBridge>()->SharedProjectile(), held) << "the bridge owns what the launcher holds";
    EXPECT_FALSE(held->CanMove());
    EXPECT_FALSE(held->CanImpact());

    rig.thrower->object().set_position({2, 0, 0});
    rig.a.Step(8);
    EXPECT_LT((o->position() - rig.Hand()->position()).length(), 1e-5f) << "it moves with the hand";
    EXPECT_TRUE(catcher->get<ProjectileCatcher>()->offered.empty()) << "a held blade within reach strikes nothing";

    // A second spawn destroys the one held.
    launcher->Context()->SpawnProjectile();
    rig.a.Step();
    EXPECT_FALSE(alive.get());
    // The test still owns the first projectile through held, so the new one cannot reuse its
    // address and the comparison is a true one.
    EXPECT_NE(launcher->HeldProjectile(), held);
    EXPECT_EQ(launcher->Ammo(), 2);
}

TEST(Projectile, AShotThatCannotBeBuiltIsLoggedLeavesNothingBehindAndStillCountsAShot) {
    ProjectileRig rig;
    auto launcher = rig.Launcher("Broken");
    // Counted before the spawn, because the prefab is instantiated before the mover turns out to
    // be unusable; the count must come back to this.
    const size_t objects = rig.a.sim->world().object_count();
    launcher->Context()->SpawnProjectile();
    EXPECT_EQ(launcher->Ammo(), 3);
    EXPECT_EQ(launcher->HeldProjectile(), nullptr);
    bool logged = false;
    for (const eng::LogRecord& r : rig.a.sim->log())
        if (r.text.find("Anybody know why this:") != std::string::npos &&
            r.text.find("Don't know how to construct projectile mover from Hand (SocketType)") != std::string::npos)
            logged = true;
    EXPECT_TRUE(logged);
    rig.a.Step();
    EXPECT_EQ(rig.a.sim->world().object_count(), objects) << "the half-made instance is gone";
    launcher->Context()->ReleaseProjectile();
    launcher->Context()->DestroyProjectile();
    EXPECT_EQ(launcher->Ammo(), 3);
}

TEST(Projectile, ReleaseLetsGoOnLayer15WithItsCueAndTrailsAndSelfDestructsThenStrikesScaledUp) {
    ProjectileRig rig;
    qs::EnemyScaleUpData scaled;
    // Made current before the spawn, so it applies to the strike: 10 times 1.5 gives the 15 read
    // from the contact further down.
    scaled.damageMultiplier = 1.5f;
    qs::EnemyScaleUpManager::Instance()->SetCurrentScaleUp(scaled);
    eng::Object* catcher = rig.Place("Catcher", {0, 0, 0});
    auto launcher = rig.Launcher("Loud");
    launcher->SetTarget(ProjectileRig::At(catcher));
    launcher->Context()->SpawnProjectile();
    const qs::ProjectilePtr p = launcher->HeldProjectile();
    ASSERT_NE(p, nullptr);
    eng::Object* o = p->Transform();
    const eng::Ref<eng::Object> alive = o->ref();
    int stillIgnored = -1;
    o->add<ProjectileIgnoreProbe>()->stillIgnored = &stillIgnored;
    // The self-destruct timer is off while the projectile is held, otherwise a long hold could
    // remove it from the hand; the release turns it on.
    EXPECT_FALSE(o->get<qs::DestroyAfterTime>()->enabled());
    launcher->Context()->ReleaseProjectile();
    EXPECT_EQ(launcher->HeldProjectile(), nullptr);
    EXPECT_EQ(o->parent(), nullptr);
    EXPECT_EQ(o->layer(), 15);
    EXPECT_TRUE(p->CanMove());
    EXPECT_TRUE(p->CanImpact());
    EXPECT_EQ(p->ThrowerType(), qs::AnalyticsAttributes::EnemyTypeHit::EnemyType::Barrel);
    EXPECT_NE(o->get<qs::ProjectileBridge>()->LoopingSource(), nullptr);
    int sparks = 0;
    for (const eng::Object* root : rig.a.sim->world().roots()) sparks += root->name().rfind("Spark", 0) == 0;
    EXPECT_EQ(sparks, 1) << "the trail is played";
    EXPECT_TRUE(o->get<qs::DestroyAfterTime>()->enabled());

    auto* caught = catcher->get<ProjectileCatcher>();
    int frames = 0;
    // Gives up after 192 frames, so a barrel that misses fails the size check below instead of
    // looping for good.
    while (caught->received.empty() && frames < 3 * 64) {
        rig.a.Step();
        ++frames;
    }
    ASSERT_EQ(caught->received.size(), 1u);
    EXPECT_FLOAT_EQ(caught->received[0]->Attack()->Damage, 15) << "Damage 10 under the scale-up's 1.5";
    EXPECT_EQ(caught->received[0]->Attack()->Attacker.get(), o);
    // Its own timer would take it 4 s after it was let go; landed, it bursts and goes half a
    // second later.
    EXPECT_FLOAT_EQ(o->get<qs::DestroyAfterTime>()->Time, 4);
    // Counts from the landing. At 64 frames a second the expected half second is 32 frames, with 2
    // to spare either way; the timer's 4 seconds would be 256 frames from the release.
    const int landed = frames;
    while (alive.get() && frames < 6 * 64) {
        rig.a.Step();
        ++frames;
    }
    EXPECT_NEAR(frames - landed, 32, 2);
    EXPECT_EQ(stillIgnored, 0) << "the spacing keeper's list keeps no entry for a projectile gone";
}

TEST(Projectile, ReleaseWithoutATargetThrowsAtWhereItStandsAndAGoneObjectIsNotReleased) {
    ProjectileRig rig;
    auto launcher = rig.Launcher("Blade");
    launcher->Context()->SpawnProjectile();
    qs::ProjectilePtr p = launcher->HeldProjectile();
    eng::Object* o = p->Transform();
    const float x = o->position().x;
    launcher->Context()->ReleaseProjectile();
    // A release with no target makes one out of a position, so there is a target but no object
    // behind it.
    ASSERT_NE(p->Target(), nullptr);
    EXPECT_EQ(p->Target()->AsGameObject().get(), nullptr);
    rig.a.Step(16);
    // With no x distance there is no side to fly to. Height is left out of the check, as the
    // straight mover sets its own.
    EXPECT_NEAR(o->position().x, x, 1e-5f) << "it has nowhere to go";

    launcher->Context()->SpawnProjectile();
    p = launcher->HeldProjectile();
    // Removes the object at once, while the launcher still holds the projectile; the release then
    // has nothing to let go of and must leave the launcher's pointer alone.
    rig.a.sim->world().destroy_now(p->Transform());
    EXPECT_EQ(p->Transform(), nullptr);
    launcher->Context()->ReleaseProjectile();
    EXPECT_EQ(launcher->HeldProjectile(), p) << "kept until the next spawn or destroy replaces it";
    launcher->Context()->DestroyProjectile();
    EXPECT_EQ(launcher->HeldProjectile(), nullptr);
}

TEST(Projectile, MoversFlyAsTheirKindSays) {
    ProjectileRig rig;
    eng::World& world = rig.a.sim->world();
    const float dt = float(kStep);
    auto run = [&](qs::ProjectileMover& m, float seconds) {
        // Rounds to whole frames: 0.25 s is 16 of them. Truncation could lose one to
        // floating-point error, and the positions below would be off by a frame's travel.
        for (int i = 0; i < int(std::lround(seconds / dt)); ++i) m.Update(dt);
    };
    {
        SCOPED_TRACE("straight, Speed 8, from x 5 at x 0");
        eng::Object* o = world.create_object("Straight");
        o->set_position({5, 0.2f, 0.5f});
        o->set_euler({0, 200, 0});  // forward leans to -z
        qs::ProjectileMover_StraightLine m(o->ref(), 8, 1.3f);
        // Once the target is set, the object stands at the flight height of 1.3, keeps its z and
        // faces exactly along -z or +z, whichever its forward leaned to. The flight then covers 8
        // times 0.25, so x goes from 5 to 3.
        m.SetTarget(std::make_shared<qs::Vector3ProjectileTarget>(eng::Vec3{0, 0, 0}));
        EXPECT_NEAR(o->position().y, 1.3f, 1e-5f);
        EXPECT_NEAR(o->position().z, 0.5f, 1e-5f);
        EXPECT_NEAR(o->forward().z, -1, 1e-5f);
        run(m, 0.25f);
        EXPECT_NEAR(o->position().x, 3, 1e-4f);
        EXPECT_NEAR(o->position().y, 1.3f, 1e-5f);

        // A yaw of 30 leaves forward with a positive z, and the target is now on the other side,
        // so the same 2 units bring x back from 3 to 5.
        o->set_euler({0, 30, 0});
        m.SetTarget(std::make_shared<qs::Vector3ProjectileTarget>(eng::Vec3{9, 0, 0}));
        EXPECT_NEAR(o->forward().z, 1, 1e-5f) << "else it faces +z";
        run(m, 0.25f);
        EXPECT_NEAR(o->position().x, 5, 1e-4f);
    }
    {
        SCOPED_TRACE("straight, released at the target's x");
        eng::Object* o = world.create_object("Still");
        o->set_position({2, 1, 0});
        qs::ProjectileMover_StraightLine m(o->ref(), 8, 1.3f);
        // The target is 0.000005 away, close enough to count as no distance. Taken as a side to
        // fly to, it would have carried the object 8 units in the second.
        m.SetTarget(std::make_shared<qs::Vector3ProjectileTarget>(eng::Vec3{2.000005f, 0, 0}));
        run(m, 1);
        EXPECT_NEAR(o->position().x, 2, 1e-6f);
    }
    {
        SCOPED_TRACE("arc, Speed 4, target height 2, up speed 1, from (0, 1) at x 8");
        eng::Object* o = world.create_object("Arc");
        o->set_position({0, 1, 0});
        qs::ProjectileMover_ArcToTarget m(o->ref(), 4, 1, 2);
        m.SetTarget(std::make_shared<qs::Vector3ProjectileTarget>(eng::Vec3{8, 0, 0}));
        float lastY = 1;
        // The climb from height 1 to just above 2 takes about one second, and x is near 4 by then.
        // The fatal asserts also end the loop should the object stop rising or run past the
        // target.
        while (o->position().y <= 2) {
            const float before = o->position().y;
            m.Update(dt);
            ASSERT_NEAR(o->position().y - before, dt, 1e-5f) << "climbs at 1/s";
            lastY = o->position().y;
            ASSERT_LT(o->position().x, 8);
        }
        // From here the path has to bend: the remaining 4 units of x take about another second, in
        // which the object rises, turns and comes down to height 2 as x reaches 8. The checks
        // allow one frame of travel in x and 0.05 in height.
        EXPECT_GT(lastY, 2);
        while (o->position().x < 8 - 4 * dt / 2) m.Update(dt);
        EXPECT_NEAR(o->position().x, 8, 4 * dt);
        EXPECT_NEAR(o->position().y, 2, 0.05f);
    }
    {
        SCOPED_TRACE("arc above its target with no x distance left");
        eng::Object* o = world.create_object("Over");
        o->set_position({3, 4, 0});
        // With no x distance left there is no time in which to come down, and dividing by that
        // zero could give an infinite or undefined height. The object instead climbs on at 1 a
        // second, from 4 to 5.
        qs::ProjectileMover_ArcToTarget m(o->ref(), 4, 1, 2);
        m.SetTarget(std::make_shared<qs::Vector3ProjectileTarget>(eng::Vec3{3, 0, 0}));
        run(m, 1);
        EXPECT_TRUE(std::isfinite(o->position().x) && std::isfinite(o->position().y));
        EXPECT_NEAR(o->position().y, 5, 1e-4f) << "the last acceleration, none yet, is kept";
        qs::ProjectileMover_ArcToTarget stalled(o->ref(), 0, 1, 2);
        stalled.SetTarget(std::make_shared<qs::Vector3ProjectileTarget>(eng::Vec3{9, 0, 0}));
        run(stalled, 1);
        EXPECT_TRUE(std::isfinite(o->position().y)) << "no forward speed";
    }
    {
        SCOPED_TRACE("drop-down, Speed 6");
        eng::Object* o = world.create_object("Drop");
        o->set_position({1, 3, 0});
        qs::ProjectileMover_DropDown m(o->ref(), 6);
        // Set far off in all axes to show that the drop takes nothing from its target; the object
        // falls straight down by 6 times the frame time.
        m.SetTarget(std::make_shared<qs::Vector3ProjectileTarget>(eng::Vec3{9, 9, 9}));
        m.Update(dt);
        EXPECT_NEAR(o->position().y, 3 - 6 * dt, 1e-6f);
        EXPECT_NEAR(o->position().x, 1, 1e-6f);
    }
    {
        SCOPED_TRACE("a mover whose object is gone");
        eng::Object* o = world.create_object("Gone");
        o->set_position({1, 3, 0});  // above the target height, where a live arc would bend
        qs::ProjectileMover_ArcToTarget arc(o->ref(), 4, 1, 2);
        qs::ProjectileMover_StraightLine line(o->ref(), 8, 1.3f);
        // The movers hold references and outlive the object, so SetTarget and Update both have to
        // notice that it is gone. The acceleration, climb and direction read afterwards must show
        // that no motion was worked out.
        world.destroy_now(o);
        const auto far = std::make_shared<qs::Vector3ProjectileTarget>(eng::Vec3{9, 0, 0});
        arc.SetTarget(far);
        line.SetTarget(far);
        run(arc, 0.25f);
        run(line, 0.25f);
        EXPECT_EQ(arc.Acceleration(), 0) << "nothing to bend";
        EXPECT_EQ(arc.UpwardsSpeed(), 1) << "no climb is spent";
        EXPECT_EQ(line.Direction(), eng::Vec3{}) << "no side to fly to";
    }
}

TEST(Projectile, ARefusedStrikeIsRetriedWithAFreshAttackAndCannotBeKnockedAwayMeanwhile) {
    ProjectileRig rig;
    eng::Object* catcher = rig.Place("Catcher", {0, 0, 0});
    auto* caught = catcher->get<ProjectileCatcher>();
    caught->accept = false;
    // Thrown from 0.3 away, it is within reach from its first frame, so three steps make three
    // offers, each with an attack of its own.
    const qs::ProjectilePtr p = rig.Throw("projectiles/Barrel", {0.3f, 1, 0}, ProjectileRig::At(catcher));
    rig.a.Step(3);
    ASSERT_EQ(caught->offered.size(), 3u) << "once a frame within reach";
    EXPECT_NE(caught->offered[0]->Attack(), caught->offered[1]->Attack());
    EXPECT_TRUE(caught->received.empty());
    EXPECT_TRUE(p->CanImpact());
    // Once a strike has been offered, even a refused one, the barrel stops reacting to the player,
    // so a tag that would otherwise break it changes nothing.
    const qs::CombatContactPtr kick = rig.Strike(p, "BackKick");
    EXPECT_FALSE(kick->Impacted) << "the barrel no longer answers the player";
    EXPECT_FALSE(dynamic_cast<qs::ProjectileMover_DropDown*>(p->CurrentMover()));
}

TEST(Projectile, AnAcceptedStrikeLandsOnceSchedulesItsActionsAndStopsAStopOnImpactProjectile) {
    ProjectileRig rig;
    eng::Object* catcher = rig.Place("Catcher", {0, 0, 0});
    auto* caught = catcher->get<ProjectileCatcher>();
    const qs::ProjectilePtr p = rig.Throw("proj/Dart", {2, 0, 0}, ProjectileRig::At(catcher));
    ASSERT_TRUE(rig.a.sim->step_until([&] { return !caught->received.empty(); }, 64, kStep));
    // The dart comes from x 2 and strikes within 0.4 of the catcher at 0, so it has to stand below
    // 0.4 now. The position is kept to prove that the next 16 frames do not move it.
    const float stoppedAt = p->Transform()->position().x;
    EXPECT_LT(stoppedAt, 0.4f);
    EXPECT_FALSE(p->CanImpact());
    EXPECT_FALSE(p->CanMove());
    rig.a.Step(16);
    EXPECT_EQ(caught->received.size(), 1u);
    EXPECT_EQ(caught->offered.size(), 1u);
    EXPECT_FLOAT_EQ(p->Transform()->position().x, stoppedAt);
    const auto& runs = rig.a.Asset<ProjectileHitNote>("proj/HitNote")->runs;
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].get(), caught->received[0].get()) << "with the contact as its context";
}

TEST(Projectile, APlaceIsFlownAtAndNeverStruck) {
    ProjectileRig rig;
    eng::Object* catcher = rig.Place("Catcher", {0, 0, 0});
    // The same throw as the landing test, with a bare position at the catcher's place. A position
    // has no object to strike, so the dart passes through and CanImpact stays true.
    const qs::ProjectilePtr p =
        rig.Throw("proj/Dart", {2, 0, 0}, std::make_shared<qs::Vector3ProjectileTarget>(eng::Vec3{0, 0, 0}));
    rig.a.Step(32);
    EXPECT_LT(p->Transform()->position().x, -1) << "it flew past";
    EXPECT_TRUE(p->CanImpact());
    EXPECT_TRUE(catcher->get<ProjectileCatcher>()->offered.empty());
}

TEST(Projectile, OnlyABreakTagKnocksABarrelDownWhereItFallsAndBursts) {
    ProjectileRig rig;
    eng::Object* catcher = rig.Place("Catcher", {0, 0, 0});
    const qs::ProjectilePtr p = rig.Throw("projectiles/Barrel", {3, 1, 0}, ProjectileRig::At(catcher));
    rig.a.Step(4);
    const qs::CombatContactPtr jab = rig.Strike(p, "Jab");
    EXPECT_FALSE(jab->Impacted);
    EXPECT_TRUE(p->CanImpact());
    EXPECT_TRUE(dynamic_cast<qs::ProjectileMover_ArcToTarget*>(p->CurrentMover())) << "still flying";

    const qs::CombatContactPtr kick = rig.Strike(p, "BackKick");
    EXPECT_TRUE(kick->Impacted);
    EXPECT_FALSE(p->CanImpact());
    ASSERT_TRUE(dynamic_cast<qs::ProjectileMover_DropDown*>(p->CurrentMover()));
    eng::Object* o = p->Transform();
    const eng::Ref<eng::Object> alive = o->ref();
    const eng::Vec3 at = o->position();
    rig.a.Step();
    EXPECT_NEAR(o->position().y, at.y - 6 * float(kStep), 1e-5f);
    EXPECT_NEAR(o->position().x, at.x, 1e-6f);
    // The break's actions end it half a second on.
    rig.a.Step(30);
    // 31 frames have passed since the kick, one short of half a second; the 3 below take the count
    // to 34, just beyond it.
    EXPECT_TRUE(alive.get());
    rig.a.Step(3);
    EXPECT_FALSE(alive.get());
    EXPECT_TRUE(catcher->get<ProjectileCatcher>()->offered.empty());
}

TEST(Projectile, TheDistanceConditionHoldsWithinItsBoundsAlongX) {
    ProjectileRig rig;
    auto launcher = rig.Launcher("Blade");
    auto target = std::make_shared<qs::Vector3ProjectileTarget>();
    launcher->SetTarget(target);
    const std::shared_ptr<qs::ProjectileLauncherContext> context = launcher->Context();
    const float throwerX = rig.thrower->object().position().x;
    struct Row {
        float min, max, d;
        bool holds;
    };
    // A bound of -1 is no bound. Both ends are inclusive: with 2 and 5, distances of 2 and 5 hold
    // while 1.99 and 5.01 do not.
    const Row rows[] = {{-1, -1, 0, true}, {-1, -1, 50, true},   {2, 5, 2, true},
                        {2, 5, 5, true},   {2, 5, 1.99f, false}, {2, 5, 5.01f, false},
                        {2, -1, 40, true}, {-1, 5, 0, true},     {-1, 5, 5.01f, false}};
    const qs::RVStateMachine::StateEventWrapper update(qs::RVStateMachine::EventType::Update);
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "min " << r.min << " max " << r.max << " d " << r.d);
        qs::ProjectileLauncherDistanceToTarget condition;
        condition.MinDistance = r.min;
        condition.MaxDistance = r.max;
        // The launcher shares this target, so moving it here changes the distance that the
        // condition reads. Height 7 and depth 3 would spoil the result if they were counted.
        target->SetPosition({throwerX - r.d, 7, 3});  // only x counts
        EXPECT_EQ(condition.IsValid(context), r.holds);
        EXPECT_EQ(condition.IsValid(qs::RVStateMachine::StateContextPtr(context), update), r.holds);
    }
    // No target yet: only the unbounded condition holds, as it needs no distance.
    const auto untargeted = rig.Launcher("Blade");
    for (const Row& r : {Row{-1, -1, 0, true}, Row{2, 5, 0, false}, Row{-1, 5, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "no target, min " << r.min << " max " << r.max);
        qs::ProjectileLauncherDistanceToTarget condition;
        condition.MinDistance = r.min;
        condition.MaxDistance = r.max;
        EXPECT_EQ(condition.IsValid(untargeted->Context()), r.holds);
    }
    qs::ProjectileLauncherDistanceToTarget any;
    const qs::RVStateMachine::StateContextPtr enemyContext =
        std::make_shared<qs::EnemyControllerContext>(&rig.thrower->object(), rig.thrower);
    EXPECT_FALSE(any.IsValid(enemyContext, update)) << "a context of another kind";
}

TEST(Projectile, StopAfterDistanceCountsFromWhereTheBladeWasMadeAndTheStoppedBladeStillStrikes) {
    ProjectileRig rig;
    eng::Object* catcher = rig.Place("Catcher", {-20, 0, 0});
    auto launcher = rig.Launcher("Blade");
    launcher->SetTarget(ProjectileRig::At(catcher));
    launcher->Context()->SpawnProjectile();
    const qs::ProjectilePtr p = launcher->HeldProjectile();
    eng::Object* o = p->Transform();
    const float madeAt = o->position().x;
    rig.thrower->object().set_position({1, 0, 0});  // carried 2 towards the target before the throw
    rig.a.Step();
    launcher->Context()->ReleaseProjectile();
    ASSERT_TRUE(rig.a.sim->step_until([&] { return !p->CanMove(); }, 2 * 64, kStep));
    // The blade moves in whole frames, so it may overshoot its limit by up to one frame of travel,
    // 8/64 or 0.125.
    EXPECT_NEAR(madeAt - o->position().x, 6, 8 * float(kStep) + 1e-4f) << "6 from the hand, 4 from the throw";
    const float x = o->position().x;
    rig.a.Step(8);
    EXPECT_FLOAT_EQ(o->position().x, x);
    // Stopping by distance ends the movement but not the ability to hit, so a catcher brought
    // within 0.2 is struck on the next frame.
    catcher->set_position({x - 0.2f, 0, 0});
    rig.a.Step();
    EXPECT_EQ(catcher->get<ProjectileCatcher>()->received.size(), 1u);
}

TEST(Projectile, ThreeProjectilesInFlightAllocateNothingAFrame) {
    ProjectileRig rig;
    // Only the projectiles and the player: the thrower's test journal would count too.
    rig.a.sim->world().destroy(&rig.thrower->object());
    std::vector<qs::ProjectilePtr> flying;
    auto far = std::make_shared<qs::Vector3ProjectileTarget>(eng::Vec3{-500, 0, 0});
    flying.push_back(rig.Throw("projectiles/Blade", {-10, 1, 0}, far));
    flying.push_back(rig.Throw("projectiles/Barrel", {-12, 1, 0}, far));
    flying.push_back(rig.Throw("projectiles/Barrel", {-14, 1, 0}, far));
    // Lets one-time allocations of the first frames pass before counting begins. The 40 frames
    // together must stay short of the blade's distance limit, or CanMove below would be false.
    rig.a.Step(16);
    size_t allocations = 0;
    {
        eng::AllocationCounter counter;
        rig.a.Step(24);
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    for (const qs::ProjectilePtr& p : flying) {
        ASSERT_NE(p->Transform(), nullptr);
        EXPECT_TRUE(p->CanMove());
    }
}

// The tutorial triggers, each case in a fresh engine: their flags last for the engine's life.
struct ProjectileTriggerRig : ProjectileRig {
    ProjectileTriggerRig() {
        // Asking for the instance here also creates the distributor; the last case of the blade
        // test needs it to be absent and so uses the plain rig. Each event's type is appended in
        // order of arrival.
        qs::EventDistributor::Instance()->RegisterDelegate(
            qs::EventDistributor::OnEventRecieveDel([this](qs::GameplayEventPtr e) { types.push_back(int(e->type)); }));
    }
    eng::Object* Near(const std::string& templ, eng::Vec3 at) {
        eng::Object* o = Place(templ, at);
        // With the timer off, the placed object cannot remove itself in the middle of a case.
        o->get<qs::DestroyAfterTime>()->set_enabled(false);
        return o;
    }
    std::vector<int> types;
};

TEST(Projectile, ABladeInEvadeReachPromptsForItsSideAndHeightUntilBothHeightsHaveBeenSeen) {
    struct Row {
        const char* name;
        eng::Vec3 at;
        int type;
    };
    // The type depends on side and height: 33 and 34 to the right, 43 and 44 to the left, the
    // higher number of each pair for a low blade. A height of exactly 1.0 counts as low, as the
    // last row shows.
    const Row rows[] = {{"high right", {1.2f, 1.3f, 0}, 33},
                        {"low right", {1.2f, 0.5f, 0}, 34},
                        {"high left", {-1.2f, 1.3f, 0}, 43},
                        {"low left", {-1.2f, 1.0f, 0}, 44}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ProjectileTriggerRig rig;
        eng::Object* blade = rig.Near("Projectile_Blade", r.at);
        rig.a.Step(4);
        EXPECT_GE(rig.types.size(), 2u) << "sent again every frame";
        for (int t : rig.types) EXPECT_EQ(t, r.type);
        // The other height, then neither any more.
        rig.a.sim->world().destroy(blade);
        // Splits the rows at height 1, so the second blade is put at the height not yet seen.
        // After it has been noticed both heights are used up, so the list is cleared and a third
        // blade at the first height must add nothing.
        const bool high = r.at.y > 1;
        rig.Near("Projectile_Blade", {r.at.x, high ? 0.5f : 1.3f, 0});
        rig.a.Step(2);
        rig.types.clear();
        rig.Near("Projectile_Blade", r.at);
        rig.a.Step(4);
        EXPECT_TRUE(rig.types.empty());
    }
    {
        // One blade at 1.6 lies beyond the reach that 1.2 was within, and one at x 0 is on neither
        // side, so neither prompts.
        ProjectileTriggerRig rig;
        rig.Near("Projectile_Blade", {1.6f, 1.3f, 0});
        rig.Near("Projectile_Blade", {0, 1.3f, 0});
        rig.a.Step(4);
        EXPECT_TRUE(rig.types.empty()) << "out of reach, or level with the player";
    }
    // The plain rig registers no listener, and find_first looks for a distributor without making
    // one, as Instance would.
    ProjectileRig unheard;
    eng::World& world = unheard.a.sim->world();
    ASSERT_EQ(world.find_first<qs::EventDistributor>(true), nullptr);
    unheard.Place("Projectile_Blade", {1.2f, 1.3f, 0})->get<qs::DestroyAfterTime>()->set_enabled(false);
    unheard.a.Step(4);
    EXPECT_EQ(world.find_first<qs::EventDistributor>(true), nullptr) << "a prompt nobody hears makes no distributor";
}

TEST(Projectile, ABarrelInStrikeReachPromptsOncePerEngineAcrossLoadsAndNeverWithoutAPlayer) {
    {
        ProjectileTriggerRig rig;
        rig.Near("Projectile_Barrel", {2, 1, 0});
        rig.a.Step(4);
        // Unlike the blade's, this prompt comes once however many frames the barrel stays in
        // reach.
        EXPECT_EQ(rig.types, std::vector<int>{35});
        // The flag has to survive the load. The new scene is empty, so a player is made and tagged
        // by hand; without one the silence that follows would prove nothing.
        rig.a.sim->load_scene_now("Other");
        rig.a.player = rig.a.sim->world().create_object("Player");
        rig.a.player->set_tag("Player");
        rig.Near("Projectile_Barrel", {-2, 1, 0});
        rig.a.Step(4);
        EXPECT_EQ(rig.types, std::vector<int>{35});
    }
    {
        ProjectileTriggerRig rig;
        // A barrel at the player's x gives no prompt and must not use up the single one either:
        // the barrel placed next still gets its 45.
        rig.Near("Projectile_Barrel", {0, 2, 0});
        rig.a.Step(2);
        EXPECT_TRUE(rig.types.empty()) << "level with the player";
        rig.Near("Projectile_Barrel", {-2.5f, 1, 0});
        rig.a.Step(2);
        EXPECT_EQ(rig.types, std::vector<int>{45});
    }
    {
        ProjectileTriggerRig rig;
        // Destroyed at once, so the player is already gone when the barrel has its first frame.
        rig.a.sim->world().destroy_now(rig.a.player);
        rig.Near("Projectile_Barrel", {1, 1, 0});
        rig.a.Step(4);
        EXPECT_TRUE(rig.types.empty());
    }
}

}  // namespace
}  // namespace controller_test
