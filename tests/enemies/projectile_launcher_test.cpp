// The projectile launcher as the ranged behaviour drives it, on the fixture's launcher machine
// authored from the launcher actions; the launcher is driven by hand here, one update a frame.
#include <gtest/gtest.h>

#include "combat/character_body.hpp"
#include "combat/combat_animation.hpp"
#include "core/action_controller.hpp"
#include "enemies/enemy_controller_context.hpp"
#include "enemies/movement_controller.hpp"
#include "enemies/projectile_launcher.hpp"
#include "tests/enemies/controller_fixture.hpp"

namespace controller_test {
namespace {

// Holds one Grunt in the arena and builds launchers for it. Stone is a launch type asset that the
// launcher parameters have no entry for, which the error test relies on. The launchers' callbacks
// capture the rig, so a launcher must be destroyed before it; declaring the launcher after the rig
// in each test gives that order.
struct LauncherRig {
    LauncherRig() : a(Files{{"assets/launcher/Stone.json", R"({"type":"enemies.ProjectileLaunchType"})"}}) {
        enemy = a.Spawn("Grunt", 3);
        a.Step();
        parameters = a.Asset<qs::ProjectileLauncherParameters>("launcher/Launcher");
    }
    qs::ProjectileLaunchType* Type(const std::string& name) const {
        return a.Asset<qs::ProjectileLaunchType>("launcher/" + name);
    }
    qs::StateParameters* State(const std::string& name) const {
        return a.Asset<qs::StateParameters>("launcher/" + name);
    }
    // Each callback appends one word to calls, so a test can compare the exact sequence of
    // reports, repeats included. A launcher begins with Knife selected, and Start is left to the
    // test.
    std::unique_ptr<qs::ProjectileLauncher> Make(int ammo = 4) {
        auto launcher = std::make_unique<qs::ProjectileLauncher>(parameters, &enemy->object(), Type("Knife"), ammo);
        launcher->SetFinishedProjectileAttack([this] { calls.push_back("completed"); });
        launcher->SetFinishedReloading([this] { calls.push_back("ready"); });
        launcher->SetFinishedReloadFail([this] { calls.push_back("failed"); });
        return launcher;
    }
    // Frames, each followed by the launcher's update, until `pred` holds.
    bool RunUntil(qs::ProjectileLauncher& launcher, const std::function<bool()>& pred, int frames = 2 * 64) {
        // The predicate is checked before each frame and once more after the last, so a condition
        // met on the final frame still counts and one that already holds costs no frame.
        for (int i = 0; i < frames; ++i) {
            if (pred()) return true;
            a.Step();
            // The test made this launcher itself, so it has to pass the time on; without this call
            // the launcher would see no frames go by.
            launcher.Update(float(kStep));
        }
        return pred();
    }

    Arena a;
    qs::EnemyController* enemy = nullptr;
    qs::ProjectileLauncherParameters* parameters = nullptr;
    std::vector<std::string> calls;
};

TEST(ProjectileLauncher, BuildingWiresTheContextToTheThrowerAndTheLauncher) {
    LauncherRig rig;
    // A recognisable value, set before the launcher is built, so that ThrowerType can be shown to
    // come from the thrower's parameters.
    rig.enemy->EnemyParameters->AnalyticsEnemyType = qs::AnalyticsAttributes::EnemyTypeHit::EnemyType(3);
    eng::Object& thrower = rig.enemy->object();
    auto launcher = rig.Make();
    const qs::ProjectileLauncherContext& context = *launcher->Context();
    EXPECT_EQ(context.Transform.get(), &thrower);
    EXPECT_EQ(context.Launcher, launcher.get());
    EXPECT_EQ(context.ActionController.get(), thrower.get<qs::ActionController>());
    EXPECT_NE(context.ActionController.get(), nullptr);
    EXPECT_EQ(context.CombatAnimation(), thrower.get<qs::CombatAnimation>());
    EXPECT_EQ(context.MovementController.get(), thrower.get<qs::MovementController>());
    EXPECT_NE(thrower.get<qs::CharacterSockets>(), nullptr);
    EXPECT_EQ(launcher->ThrowerType(), qs::AnalyticsAttributes::EnemyTypeHit::EnemyType(3));
    EXPECT_EQ(launcher->NextLaunchType()->FireEvent.get(), rig.a.Asset<qs::StateEventParameters>("launcher/Throw"));
    EXPECT_EQ(launcher->StateMachine()->CurrentState(), nullptr) << "not started";
}

TEST(ProjectileLauncher, ALaunchTypeTheParametersLackIsAnErrorNamingBoth) {
    LauncherRig rig;
    const std::string text =
        "Launch type Stone (ProjectileLaunchType) not found in Launcher (ProjectileLauncherParameters)";
    // The failure lines are reached when nothing is thrown; the catch then compares the whole
    // message, which names the type and the parameters.
    try {
        qs::ProjectileLauncher launcher(rig.parameters, &rig.enemy->object(), rig.Type("Stone"), 4);
        ADD_FAILURE() << "built";
    } catch (const qs::ProjectileLauncherError& e) {
        EXPECT_EQ(e.what(), text);
    }
    auto launcher = rig.Make();
    try {
        launcher->SetNextLaunchType(rig.Type("Stone"));
        ADD_FAILURE() << "selected";
    } catch (const qs::ProjectileLauncherError& e) {
        EXPECT_EQ(e.what(), text);
    }
    EXPECT_EQ(launcher->NextLaunchType()->Type.get(), rig.Type("Knife")) << "the selection stands";
}

TEST(ProjectileLauncher, FiringSpawnsReleasesAndReportsThenReloadsWhileAmmunitionLastsElseFinishes) {
    LauncherRig rig;
    // Two rounds cover both endings: the first shot leaves one round and reloads, the second
    // leaves none and takes the failure path.
    auto launcher = rig.Make(2);
    qs::RVStateMachine::StateMachine& machine = *launcher->StateMachine();
    launcher->Start();
    EXPECT_EQ(machine.CurrentState(), rig.State("Ready"));
    EXPECT_TRUE(launcher->CanAttack());
    // The spawn happens inside this call, before any frame has run, which is why the ammunition is
    // checked straight away.
    ASSERT_TRUE(launcher->TryToFire());
    EXPECT_EQ(machine.CurrentState(), rig.State("Fire"));
    EXPECT_EQ(launcher->Ammo(), 1) << "the spawn counts one down";
    EXPECT_TRUE(launcher->HasAmmo());
    EXPECT_FALSE(launcher->CanAttack());
    EXPECT_FALSE(launcher->TryToFire()) << "the fire state has no fire transition";
    ASSERT_TRUE(rig.RunUntil(*launcher, [&] { return !rig.calls.empty(); }));
    EXPECT_EQ(rig.calls, std::vector<std::string>{"completed"});
    ASSERT_TRUE(rig.RunUntil(*launcher, [&] { return rig.calls.size() == 2; }));
    EXPECT_EQ(rig.calls.back(), "ready");
    EXPECT_EQ(machine.CurrentState(), rig.State("Reloaded"));

    // Changing the type between shots swaps the fire event, here from Throw to Lob, while the
    // state machine keeps running.
    launcher->SetNextLaunchType(rig.Type("Bottle"));
    EXPECT_EQ(launcher->NextLaunchType()->FireEvent.get(), rig.a.Asset<qs::StateEventParameters>("launcher/Lob"));
    ASSERT_TRUE(launcher->CanAttack());
    ASSERT_TRUE(launcher->TryToFire());
    EXPECT_EQ(launcher->Ammo(), 0);
    EXPECT_FALSE(launcher->HasAmmo());
    // Two reports came from the first shot, so four means that the second has both completed and
    // settled its reload.
    ASSERT_TRUE(rig.RunUntil(*launcher, [&] { return rig.calls.size() == 4; }));
    EXPECT_EQ(rig.calls, (std::vector<std::string>{"completed", "ready", "completed", "failed"}));
    EXPECT_EQ(machine.CurrentState(), rig.State("Empty"));
    EXPECT_FALSE(launcher->CanAttack());
}

TEST(ProjectileLauncher, TheNoneStateRefusesFireAndAResetReturnsToTheInitialState) {
    LauncherRig rig;
    auto launcher = rig.Make();
    launcher->Start();
    launcher->NoneState();
    EXPECT_EQ(launcher->StateMachine()->CurrentState(), launcher->StateMachine()->NoneState());
    EXPECT_FALSE(launcher->CanAttack());
    EXPECT_FALSE(launcher->TryToFire());
    launcher->ResetState();
    EXPECT_EQ(launcher->StateMachine()->CurrentState(), rig.State("Ready"));
    EXPECT_TRUE(launcher->CanAttack());
    EXPECT_EQ(launcher->Ammo(), 4);
}

TEST(ProjectileLauncher, TheContextsCallbacksReachTheLauncherAndTheAmmoConditionReadsIt) {
    LauncherRig rig;
    auto launcher = rig.Make(1);
    const std::shared_ptr<qs::ProjectileLauncherContext> context = launcher->Context();
    auto* ammoLeft = rig.a.Asset<qs::ProjectileAmmoLeft>("launcher/AmmoLeft");
    const qs::RVStateMachine::StateEventWrapper update(qs::RVStateMachine::EventType::Update);
    // The same context seen through its base pointer, to reach the overload that takes a plain
    // state context and an event.
    const qs::RVStateMachine::StateContextPtr asState = context;
    EXPECT_TRUE(ammoLeft->IsValid(context));
    EXPECT_TRUE(ammoLeft->IsValid(asState, update));
    // With empty hands both calls must pass without touching the count; the spawn below is what
    // takes it from 1 to 0.
    context->ReleaseProjectile();
    context->DestroyProjectile();
    EXPECT_EQ(launcher->Ammo(), 1) << "nothing is held to release or destroy";
    context->SpawnProjectile();
    EXPECT_EQ(launcher->Ammo(), 0);
    EXPECT_FALSE(ammoLeft->IsValid(context));
    EXPECT_FALSE(ammoLeft->IsValid(asState, update));
    launcher->SetAmmo(3);
    EXPECT_TRUE(ammoLeft->IsValid(context));

    const qs::RVStateMachine::StateContextPtr enemyContext =
        std::make_shared<qs::EnemyControllerContext>(&rig.enemy->object(), rig.enemy);
    EXPECT_FALSE(ammoLeft->IsValid(enemyContext, update)) << "a context of another kind";
    // The test's shared pointer keeps the context alive while its launcher goes, so the pointer in
    // the context has to be cleared, or the calls below would reach a destroyed object.
    launcher.reset();
    EXPECT_EQ(context->Launcher, nullptr);
    EXPECT_FALSE(ammoLeft->IsValid(context)) << "a context kept past its launcher";
    // No expectation follows; the call has to return without a launcher to act on.
    context->SpawnProjectile();
}

}  // namespace
}  // namespace controller_test
