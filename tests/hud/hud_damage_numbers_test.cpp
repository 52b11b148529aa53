// Damage numbers: a hit on an enemy, the player or a barricade takes a number from the pool,
// places it where the main camera shows the victim (plus the offset) on the HUD at depth 0, and
// plays its pop-up again with the damage rounded down.
#include "hud/hud_damage_numbers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/combat_health.hpp"
#include "combat/player_controller.hpp"
#include "core/pool_manager.hpp"
#include "engine/content/content.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/tween.hpp"
#include "engine/ui/widgets.hpp"
#include "levels/barricade.hpp"
#include "tests/hud/hud_widgets_fixture.hpp"

namespace {

// Two copies made ahead; the number is drawn at scale (2, 2, 1) and fades in a second.
hud_test::HudWidgetsSetup DamageNumbersSetup() {
    hud_test::HudWidgetsSetup setup;
    // The fade is disabled in the template, so a waiting copy stays still until a hit enables it.
    // The null after the tween in the reset list makes each restart step over an empty entry.
    setup.files["templates/Number.json"] = R"({"name": "Number", "layer": "UI", "transform": {"scale": [2, 2, 1]},
        "components": [
        {"type": "ui.Label", "fields": {"text": "-"}},
        {"type": "hud.HUDDamageNumberLabel"},
        {"type": "ui.AlphaTween", "enabled": false, "fields": {"from": 1, "to": 0, "duration": 1}},
        {"type": "hud.HUDDamageNumberEnabler", "fields": {"TweenerToReset": [
            {"$obj": ".", "$comp": "ui.AlphaTween"}, null]}}]})";
    // The three kinds of damage number name the same prefab and so draw from one pool of two
    // copies. That small size lets a third hit show what happens when the pool runs out. The
    // offset lifts the point by 2, from the victim's y of 3 to 5.
    setup.files["templates/Numbers.json"] = R"({"name": "Numbers", "components": [
        {"type": "core.PoolManager", "fields": {"PoolsSetup": [{"Prefab": {"$template": "Number"}, "PreCacheCount": 2}]}},
        {"type": "hud.HUDDamageNumbersController"},
        {"type": "hud.HUDEnemyDamageNumbers", "fields": {"WorldSpaceOffset": [0, 2, 0],
            "HUDElementPrefab": {"$template": "Number"}}},
        {"type": "hud.HUDPlayerDamageNumbers", "fields": {"WorldSpaceOffset": [0, 2, 0],
            "HUDElementPrefab": {"$template": "Number"}}},
        {"type": "hud.HUDBarricadeDamageNumbers", "fields": {"WorldSpaceOffset": [0, 2, 0],
            "HUDElementPrefab": {"$template": "Number"}}}]})";
    return setup;
}

// Builds the pool, the controller and its three listeners from the in-memory templates, with both
// cameras present. Tests then raise damage and look at the pool: a copy that is handed out moves
// to the back, and a copy in use sits under the controller.
struct DamageNumbers : ::testing::Test {
    hud_test::HudWidgets hud{DamageNumbersSetup()};
    eng::Object* numbers = nullptr;
    qs::HUDDamageNumbersController* controller = nullptr;

    // 10 in front, an eighth of the view's width right of centre and a quarter of its height up
    // once the offset is added: screen (960, 540), which the HUD camera shows at (1320, 180, 0).
    static constexpr eng::Vec3 Victim{80.0f / 9, 3, 10};
    // Given relative to the HUD camera's x, so the expected point moves along with that camera.
    // The z is 0 although the victim stands at depth 10.
    static constexpr eng::Vec3 OnHud{hud_test::HudWidgets::HudCameraX + 320, 180, 0};

    void SetUp() override {
        const eng::Template* t = hud.sim->content()->find_template("Numbers");
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // with null pointers.
        ASSERT_NE(t, nullptr);
        numbers = eng::instantiate(hud.world(), *t);
        controller = numbers->get<qs::HUDDamageNumbersController>();
        // Set before the first step, because a controller that finds this unset looks for a camera
        // itself.
        controller->UICamera = eng::Ref<eng::Camera>(hud.hudCamera);
        hud.Step();
    }
    // Returns a reference to the live pool, so its order changes with each number taken. Fetch the
    // back element again after a hit.
    const std::vector<eng::Ref<eng::Object>>& Pool() const { return qs::PoolManager::Instance()->PoolOf("Number"); }
    // The copies shown under the controller, in the order of the pool.
    std::vector<eng::Object*> Shown() const {
        std::vector<eng::Object*> shown;
        // The parent decides whether a copy is in use, not its active state. The reference is
        // checked first because a pooled copy may have been destroyed.
        for (const eng::Ref<eng::Object>& r : Pool())
            if (r.get() && r->parent() == numbers) shown.push_back(r.get());
        return shown;
    }
    static std::string Text(const eng::Object* number) { return number->get<eng::ui::Label>()->text(); }
    static eng::ui::Tween* Pop(const eng::Object* number) { return number->get<eng::ui::AlphaTween>(); }
};

// The point passes through two camera conversions in floating point, so exact equality would be
// too strict.
void ExpectNearOnHud(eng::Vec3 a, eng::Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-2f);
    EXPECT_NEAR(a.y, b.y, 1e-2f);
    EXPECT_NEAR(a.z, b.z, 1e-2f);
}

TEST_F(DamageNumbers, AnEnemyHitShowsTheDamageRoundedDownWhereTheHudShowsItsHead) {
    qs::EnemyController* enemy = hud.SpawnEnemy(Victim);
    qs::CombatHealth* health = hud.HealthOf(enemy);
    ASSERT_EQ(Pool().size(), 2u);
    ASSERT_TRUE(Shown().empty());

    struct Case {
        float damage;
        const char* shown;
    };
    // 12.7 loses its fraction, 0.4 still yields a number reading "0", and 3e9, which does not fit
    // a 32-bit int, stops at the largest one, 2147483647. With two copies in the pool, the third
    // case also reuses the copy from the first.
    for (const Case& c : {Case{12.7f, "12"}, Case{0.4f, "0"}, Case{3e9f, "2147483647"}}) {
        SCOPED_TRACE(c.damage);
        // Raised directly on the event, so the enemy's health is not reduced and even the huge
        // amount cannot kill it between cases.
        health->DamageTaken.raise(health, c.damage);
        const std::vector<eng::Object*> shown = Shown();
        ASSERT_FALSE(shown.empty());
        eng::Object* number = Pool().back().get();  // the copy handed out last
        EXPECT_EQ(number->parent(), numbers);
        EXPECT_EQ(Text(number), c.shown);
        ExpectNearOnHud(number->position(), OnHud);
        // Moving a copy under the controller must not change its own scale.
        EXPECT_EQ(number->local_scale(), (eng::Vec3{2, 2, 1})) << "the template's scale";
        EXPECT_TRUE(Pop(number)->enabled());
        EXPECT_EQ(Pop(number)->factor(), 0) << "the pop-up plays from its start";
    }
    hud.Step(16);
    EXPECT_GT(Pop(Pool().back().get())->factor(), 0) << "and runs on";
}

TEST_F(DamageNumbers, ThePlayerAndBarricadesGetTheirNumbersTheSameWay) {
    eng::Object* player = hud.world().create_object("Player");
    player->set_position(Victim);
    // The health is added and filled before the controller, so it is there when the player is
    // announced.
    player->add<qs::CombatHealth>()->LoadHealth(100);
    player->add<qs::PlayerController>();
    hud.Step();
    ASSERT_EQ(qs::PlayerController::LocalPlayer(), player->get<qs::PlayerController>());
    qs::CombatHealth* health = player->get<qs::CombatHealth>();
    // Goes through the real damage call, unlike the enemy cases, so the health itself has to raise
    // the event.
    health->TakeDamage(21.9f);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Text(Shown()[0]), "21");
    ExpectNearOnHud(Shown()[0]->position(), OnHud);

    // A revive announces the player again: still one number a hit.
    qs::PlayerController::PlayerSpawned().raise(player->get<qs::PlayerController>());
    // With two copies and one handler, the pool now holds "21" then "5". A doubled handler would
    // use both copies for this hit and leave "5" in each.
    health->TakeDamage(5);
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Text(Shown()[0]), "21") << "a second handler would have taken this copy too";
    EXPECT_EQ(Text(Shown()[1]), "5");

    eng::Object* bridge = hud.world().create_object("Bridge");
    bridge->set_position(Victim);
    // The barricade event is static and passes the object that was hit, so a bare object with a
    // position is enough. This is the third number from a pool of two, so it takes over the oldest
    // copy, and the check reads the back of the pool.
    qs::Barricade::TakeDamage().raise(bridge, 30.5f);
    eng::Object* last = Pool().back().get();
    EXPECT_EQ(Text(last), "30");
    ExpectNearOnHud(last->position(), OnHud);
}

// Traces the reuse order with copies A and B: damage 5 goes to A, 6 to B, and 7 to A again, as A
// was handed out longest ago. A then reads "7" while B keeps "6".
TEST_F(DamageNumbers, HitsFasterThanThePoolRestartTheOldestNumberWithTheNewValue) {
    qs::CombatHealth* health = hud.HealthOf(hud.SpawnEnemy(Victim));
    health->DamageTaken.raise(health, 5);
    eng::Object* first = Pool().back().get();
    hud.Step(16);
    const float runOn = Pop(first)->factor();
    // The fade must have moved before the copy is reused, or the later check for a factor of 0
    // would prove nothing.
    ASSERT_GT(runOn, 0);
    health->DamageTaken.raise(health, 6);
    eng::Object* second = Pool().back().get();
    health->DamageTaken.raise(health, 7);
    EXPECT_NE(second, first);
    EXPECT_EQ(Pool().back().get(), first) << "the third hit takes the first copy again";
    EXPECT_EQ(Text(first), "7");
    EXPECT_EQ(Pop(first)->factor(), 0);
    EXPECT_EQ(Text(second), "6");
    EXPECT_EQ(Pool().size(), 2u) << "nothing made beyond the pool";
}

TEST_F(DamageNumbers, WithoutEitherCameraNoNumberIsTaken) {
    qs::CombatHealth* health = hud.HealthOf(hud.SpawnEnemy(Victim));
    for (const char* missing : {"main", "HUD"}) {
        SCOPED_TRACE(missing);
        const bool main = std::string(missing) == "main";
        // The first round turns the main camera off and keeps the HUD camera; the second turns the
        // main camera back on and clears the HUD one. Each round therefore lacks exactly one.
        hud.mainCamera->object().set_active(!main);
        controller->UICamera = main ? eng::Ref<eng::Camera>(hud.hudCamera) : eng::Ref<eng::Camera>();
        EXPECT_FALSE(controller->TransformWorldPointToHUDPoint(Victim).has_value());
        health->DamageTaken.raise(health, 12);
        EXPECT_TRUE(Shown().empty());
        // The authored dash on every copy shows that none was taken and written to, which the
        // empty list of shown copies alone would not tell.
        for (const eng::Ref<eng::Object>& copy : Pool()) EXPECT_EQ(Text(copy.get()), "-");
    }
}

// The fixture's HUD camera is still in the world, so the new controller has to choose the camera
// under its own root over another candidate.
TEST_F(DamageNumbers, AnUnsetHudCameraIsTheOneInTheHudsOwnTree) {
    eng::Object* root = hud.world().create_object("UI Root(Clone)");
    eng::Object* camera = hud.world().create_object("Camera", root);
    camera->set_position({-50, 0, 0});
    auto* own = camera->add<eng::Camera>();
    own->orthographic = true;
    own->orthographic_size = 360;
    // Instantiated under the root that holds the camera, with the camera field left unset. The
    // step that follows lets the controller fill it in.
    eng::Object* inHud = eng::instantiate(hud.world(), *hud.sim->content()->find_template("Numbers"), root);
    hud.Step();
    EXPECT_EQ(inHud->get<qs::HUDDamageNumbersController>()->UICamera.get(), own);
}

}  // namespace
