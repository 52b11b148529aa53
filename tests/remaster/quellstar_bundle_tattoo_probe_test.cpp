/*
 * Drives two logging probes through simulated time and checks when they write and what their lines
 * say. The bundle probe reports on the asset managers twice in each scene, by a clock that
 * restarts when the scene changes. The tattoo probe looks at the characters' body materials at
 * intervals and writes when a line differs from the last one written. Time advances only through
 * the step calls, at 64 frames a second, so the frame counts in the tests decide which reports are
 * due.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/register_types.hpp"
#include "assets/custom_object_manager.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderers.hpp"
#include "engine/render/texture.hpp"
#include "engine/testkit/sim.hpp"
#include "remaster/quellstar_bundle_probe.hpp"
#include "remaster/quellstar_tattoo_probe.hpp"
#include "tests/remaster/remaster_sim.hpp"

namespace {

std::unique_ptr<eng::Sim> MakeSim() {
    register_game_types();
    eng::SimOptions options;
    // The project lives in memory. Both scenes have no roots, so the objects a probe finds are
    // those a test creates.
    options.files["project.json"] = R"({"first_scene":"MainMenu","layers":["Default"]})";
    for (const char* scene : {"Lighthouse_Floor1", "MainMenu"})
        options.files[std::string("scenes/") + scene + ".json"] = R"({"roots":[]})";
    return std::make_unique<eng::Sim>(options);
}

// A manager that woke (so it is the instance) but has not started building its database.
template <class M>
M* Manager(eng::Sim& sim, bool ready) {
    auto* m = sim.world().create_object("Manager")->add<M>();
    m->set_enabled(false);
    // Ready means that sortedElements holds a value, even an empty one, so no real database is
    // needed.
    if (ready) m->sortedElements.emplace();
    return m;
}

TEST(QuellstarBundleProbe, ReportsPast6And20SecondsOfEachScene) {
    auto sim = MakeSim();
    sim->load_scene_now("Lighthouse_Floor1");
    // No character manager is created for this scene, so the report can show "missing" beside "NOT
    // READY", its word for a manager that exists without its elements.
    Manager<qs::CustomWeaponManager>(*sim, false);
    eng::Object* host = sim->world().create_object("QuellstarRemaster");
    sim->world().mark_persistent(host);  // as the boot makes it
    host->add<qs::QuellstarBundleProbe>();
    // The probe's clock starts at its first frame.
    sim->steps(6 * 64 + 1);
    EXPECT_EQ(remaster_test::CountLines(*sim, "[QS-AB] "), 0u) << "not at 6 s, only past it";
    sim->step();
    EXPECT_TRUE(
        sim->logged("[QS-AB] scene=Lighthouse_Floor1 bundlesOk=0 bundlesFailed=0 weaponMgr=NOT READY "
                    "characterMgr=missing streamingAssets=" +
                    sim->platform().app.streaming_path().string()));
    // 386 + 895 makes 1281 frames, or exactly 20 s on the probe's clock, so the second report is
    // still one frame away.
    sim->steps(14 * 64 - 1);
    EXPECT_EQ(remaster_test::CountLines(*sim, "[QS-AB] "), 1u);
    sim->step();
    EXPECT_EQ(remaster_test::CountLines(*sim, "[QS-AB] "), 2u);
    sim->steps(30 * 64);
    EXPECT_EQ(remaster_test::CountLines(*sim, "[QS-AB] "), 2u) << "twice per scene";

    sim->load_scene_now("MainMenu");  // the managers are persistent and stay
    Manager<qs::CustomCharacterManager>(*sim, true);
    // The weapon manager from the first scene is given its elements here, so the same instance
    // turns from NOT READY to ready.
    qs::CustomWeaponManager::Instance()->sortedElements.emplace();
    sim->steps(6 * 64 + 2);
    EXPECT_TRUE(sim->logged("[QS-AB] scene=MainMenu bundlesOk=0 bundlesFailed=0 weaponMgr=ready characterMgr=ready"));
}

class TattooProbeTest : public ::testing::Test {
protected:
    void SetUp() override {
        sim = MakeSim();
        // The two shaders differ in _TattooTex alone, so a test chooses through the shader name
        // whether a tattoo can be reported.
        eng::Shader::declare("Quellstar/TattooSkin", {"_MainTex", "_TattooTex"});
        eng::Shader::declare("Quellstar/Skin", {"_MainTex"});
        dragon = Texture("tat_dragon");
        skin = Texture("skin_d");
    }

    eng::Texture* Texture(const char* name) {
        auto* t = eng::make_asset<eng::Texture>();
        t->name = name;
        return t;
    }

    eng::Material* Material(const char* name, const char* shader) {
        auto* m = eng::make_asset<eng::Material>();
        m->name = name;
        m->set_shader(eng::Shader::find(shader));
        m->set_texture("_MainTex", skin);
        // Asks the shader first, so a material made with Quellstar/Skin gets no tattoo texture.
        if (m->has_property("_TattooTex")) m->set_texture("_TattooTex", dragon);
        return m;
    }

    // Builds root, Mesh and upperBody_01 as a chain. The renderer sits on the lowest object, while
    // the probe's line names the root.
    eng::SkinnedMeshRenderer* Body(const char* root, eng::Material* m) {
        eng::Object* r = sim->world().create_object(root);
        auto* body = sim->world()
                         .create_object("upperBody_01", sim->world().create_object("Mesh", r))
                         ->add<eng::SkinnedMeshRenderer>();
        body->set_shared_material(m);
        return body;
    }

    void Probe() { sim->world().create_object("QuellstarRemaster")->add<qs::QuellstarTattooProbe>(); }

    std::unique_ptr<eng::Sim> sim;
    eng::Texture* dragon = nullptr;
    eng::Texture* skin = nullptr;
};

TEST_F(TattooProbeTest, WritesTheBodysMaterialsWhenTheyChange) {
    eng::Material* m = Material("Skin", "Quellstar/TattooSkin");
    Body("Player(Clone)", m);
    Probe();
    sim->step();
    const std::string line = "[QS-TT] Player(Clone) mat=Skin shader=Quellstar/TattooSkin tattoo=tat_dragon main=skin_d";
    EXPECT_EQ(remaster_test::CountLines(*sim, line), 1u);
    sim->steps(10 * 64);
    EXPECT_EQ(remaster_test::CountLines(*sim, "[QS-TT] "), 1u) << "unchanged, no further line";
    // The material object stays the same and just its texture changes, so the probe has to compare
    // what the material holds, not which material it is.
    m->set_texture("_TattooTex", Texture("tat_tiger"));
    // Passes come 3 s apart, so 193 frames are enough for one to fall after the change.
    sim->steps(3 * 64 + 1);
    EXPECT_TRUE(sim->logged("[QS-TT] Player(Clone) mat=Skin shader=Quellstar/TattooSkin tattoo=tat_tiger main=skin_d"));
}

TEST_F(TattooProbeTest, MissingPropertiesAndMaterialsAndTwoBodies) {
    eng::SkinnedMeshRenderer* body = Body("Player(Clone)", Material("Plain", "Quellstar/Skin"));
    Probe();
    sim->step();
    EXPECT_TRUE(sim->logged("[QS-TT] Player(Clone) mat=Plain shader=Quellstar/Skin main=skin_d"));
    // A body without a material still gets a line, with "null" and "-" in place of the names and
    // no texture parts.
    body->set_shared_material(nullptr);
    sim->steps(3 * 64 + 1);
    EXPECT_TRUE(sim->logged("[QS-TT] Player(Clone) mat=null shader=-"));
    // With the texture parts left out, the line must not end in the space that would come before
    // them.
    EXPECT_FALSE(sim->log().back().text.ends_with(" "));

    sim->clear_log();
    Body("Viewer", Material("Skin", "Quellstar/TattooSkin"));
    sim->steps(9 * 64 + 1);
    // Three passes: the first repeats the player's last line, then the remembered line alternates.
    EXPECT_EQ(remaster_test::CountLines(*sim, "[QS-TT] Player(Clone) mat=null"), 2u);
    EXPECT_EQ(remaster_test::CountLines(*sim, "[QS-TT] Viewer mat=Skin"), 3u);
}

}  // namespace
