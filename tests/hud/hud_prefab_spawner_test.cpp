// The menu bar is spawned under the HUD at the screen's origin and natural size, whatever the
// HUD's own placement.
#include "hud/hud_prefab_spawner.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "app/register_types.hpp"
#include "engine/content/content.hpp"
#include "engine/testkit/sim.hpp"

namespace {

TEST(HudPrefabSpawner, SpawnsTheBarUnderItselfAtTheOriginAndNaturalSize) {
    register_game_types();
    std::map<std::string, std::string> files{
        {"project.json", R"({"first_scene":"Hud","tags":[],"layers":["Default"]})"}};
    files["templates/Bar.json"] = R"({"name":"Bar","transform":{"pos":[5,6,7],"euler":[0,90,0],"scale":[3,3,3]}})";
    files["scenes/Hud.json"] = R"({"roots":[{"name":"UI Root","transform":{"pos":[10,0,0],"scale":[0.5,0.5,0.5]},
        "components":[{"type":"hud.HUDPrefabSpawner","fields":{"menuBarRootPrefab":{"$template":"Bar"}}}]},
        {"name":"Bare","components":[{"type":"hud.HUDPrefabSpawner"}]}]})";
    eng::SimOptions options;
    options.files = files;
    auto sim = std::make_unique<eng::Sim>(options);
    sim->start();
    ASSERT_TRUE(sim->load_scene_now("Hud"));

    auto* spawner = sim->world().find("UI Root")->get<qs::HUDPrefabSpawner>();
    eng::Object* bar = spawner->menuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->name(), "Bar(Clone)");
    EXPECT_EQ(bar->parent(), &spawner->object());
    EXPECT_NEAR(bar->position().x, 0, 1e-5f);
    EXPECT_NEAR(bar->position().y, 0, 1e-5f);
    EXPECT_NEAR(bar->position().z, 0, 1e-5f);
    // This is the local scale, so the template's 3 must have been replaced by 1, while the root's
    // 0.5 is left out of the check.
    EXPECT_EQ(bar->local_scale(), (eng::Vec3{1, 1, 1}));
    EXPECT_NEAR(bar->rotation().euler().y, 90, 1e-3f) << "the template's own rotation";

    // A spawner with no menuBarRootPrefab field loads without failing and reports null.
    EXPECT_EQ(sim->world().find("Bare")->get<qs::HUDPrefabSpawner>()->menuBar(), nullptr);
    // After this the spawner must answer null instead of a pointer to the destroyed bar. The local
    // bar pointer is dead from here on.
    sim->world().destroy_now(bar);
    EXPECT_EQ(spawner->menuBar(), nullptr);
}

}  // namespace
