// The weapon manager builds a weapon's configured parts onto an object a frame after it is asked,
// and its authored weapons make it ready when it wakes.
#include <gtest/gtest.h>

#include "app/register_types.hpp"
#include "assets/custom_object_manager.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/types/types.hpp"

namespace {

// Runs weapon managers inside a simulated world, one set up by hand in the test and two loaded
// from a scene file. By hand, ConfigureElementFor names an element for a category, ApplyChangesTo
// asks for the build, and the parts show up as children in the next sim.step(), so the order is
// configure, apply, step. Requests for an unconfigured weapon, a null object and an object
// destroyed before the step must leave nothing behind. The second test reads the result of waking
// through IsReady and ConfiguredFor and builds no parts.
TEST(CustomWeaponManager, PartsArriveAtTheNextFrameAtTheParentsPose) {
    register_game_types();
    eng::Sim sim;
    eng::World& w = sim.world();
    auto* manager = w.create_object("WeaponManager")->add<qs::CustomWeaponManager>();
    manager->ConfigureElementFor("IG_Smg", "BaseMesh", "smg_base");
    manager->ConfigureElementFor("IG_Smg", "Grip", "smg_grip");

    eng::Object* gun = w.create_object("IG_Smg");
    gun->set_position({1, 2, 3});
    gun->set_euler({0, 90, 0});
    gun->set_layer(8);
    eng::Object* other = w.create_object("Unknown");
    eng::Object* gone = w.create_object("Gone");
    manager->ApplyChangesTo(gun, "IG_Smg");
    manager->ApplyChangesTo(other, "IG_Rpg");  // nothing configured
    manager->ApplyChangesTo(gone, "IG_Smg");
    w.destroy_now(gone);
    manager->ApplyChangesTo(nullptr, "IG_Smg");
    EXPECT_TRUE(gun->children().empty());
    // Counted after gone is destroyed, so before + 2 means the two parts of gun and nothing built
    // for other, gone or the null request.
    const size_t before = w.object_count();

    sim.step();
    ASSERT_EQ(gun->children().size(), 2u);
    EXPECT_EQ(w.object_count(), before + 2);
    for (eng::Object* part : gun->children()) {
        SCOPED_TRACE(part->name());
        const eng::Vec3 p = part->position();
        EXPECT_FLOAT_EQ(p.x, 1);
        EXPECT_FLOAT_EQ(p.y, 2);
        EXPECT_FLOAT_EQ(p.z, 3);
        EXPECT_NEAR(part->euler().y, 90, 1e-3);
        EXPECT_EQ(part->layer(), 8);
    }
    // The children stand in the order in which the elements were configured, BaseMesh and then
    // Grip.
    EXPECT_EQ(gun->child(0)->name(), "smg_base");
    EXPECT_EQ(gun->child(1)->name(), "smg_grip");
    EXPECT_TRUE(other->children().empty());
    sim.step();
    EXPECT_EQ(gun->children().size(), 2u);  // once
}

TEST(CustomWeaponManager, AuthoredWeaponsAreConfiguredAndReadyWhenItWakes) {
    register_game_types();
    eng::Sim sim({.files = {{"project.json", R"({"first_scene": "Arena"})"},
                            {"scenes/Arena.json", R"({"roots": [{"name": "Weapons", "components": [
                                {"type": "assets.CustomWeaponManager", "fields": {"knownWeapons": [
                                  {"weaponName": "IG_Pistol", "elements": [{"category": "BaseMesh", "element": "pistol_base"}]},
                                  {"weaponName": "IG_Smg", "elements": [{"category": "BaseMesh", "element": "smg_base"}]}
                                ]}}]},
                              {"name": "Empty", "components": [{"type": "assets.CustomWeaponManager"}]}]})"}}});
    sim.start();
    // The indexes below rely on find_all returning the manager of Weapons before that of Empty, as
    // the roots stand in the scene.
    auto managers = sim.world().find_all<qs::CustomWeaponManager>();
    ASSERT_EQ(managers.size(), 2u);
    EXPECT_TRUE(managers[0]->IsReady());
    EXPECT_EQ(managers[0]->ConfiguredFor("IG_Pistol").at("BaseMesh"), "pistol_base");
    EXPECT_EQ(managers[0]->ConfiguredFor("IG_Smg").at("BaseMesh"), "smg_base");
    EXPECT_FALSE(managers[1]->IsReady());  // nothing authored: its database is someone else's to build
}

}  // namespace
