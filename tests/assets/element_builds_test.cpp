// The element managers build the chosen elements onto a parent: the character's as skinned parts
// bound to its bones by name, one part per category; the weapon's as rigid parts whose
// attachments without a skin wear the weapon's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/custom_object_manager.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "tests/assets/element_manager_fixture.hpp"

namespace {

using element_test::ElementBundleText;
using element_test::ElementSim;
using qs::CustomCharacterManager;
using qs::CustomWeaponManager;
using qs::PackWriter;

// Dresses heroes and guns from small in-memory databases and checks the children that the build
// leaves on the parent. Dresser and Armourer each own a simulation, serve a database and packs,
// add their manager and step once before an element is configured. The tests then call
// LoadElementFor and ApplyChangesTo, mostly in that order, and read names, meshes, materials,
// bones and transforms. With the elements loaded, the parts can be read right after
// ApplyChangesTo, while removed duplicates go at the end of the frame and a build that had to wait
// needs further steps.
qs::QSConvMaterialChunk BuildsMaterial(std::string name) {
    return {.name = std::move(name), .shader = "Mobile/Diffuse"};
}

// A hero whose vest is "red" (mesh "Vest_Red" over Hips, Tail, Spine) and whose cap has no mesh.
struct Dresser {
    Dresser() {
        // A line holds material, material bundle and shared bundle, split by tabs. Two tabs in a
        // row leave the material bundle empty, so bare has no material to fetch.
        s.Database("db_char",
                   "bare\t\tHero(Cap_bare.assetbundle\n"
                   "red\tmats.assetbundle\tHero(Vest_red.assetbundle\n");
        s.Pack("Hero(Cap_bare.assetbundle", PackWriter().Bytes());
        s.Pack("Hero(Vest_red.assetbundle",
               PackWriter().Mesh(qsconv_test::SkinnedQuad("Vest_Red")).BoneNames({"Hips", "Tail", "Spine"}).Bytes());
        s.Pack("mats.assetbundle", PackWriter().Material(BuildsMaterial("red")).Bytes());
        m = s.AddManager<CustomCharacterManager>();
        s.sim->step();
        m->ConfigureElementFor("Hero", "Vest", "red");
    }
    // A skeleton root with Hips > Spine below it.
    eng::Object* Skeleton(const std::string& name) {
        // The skeleton leaves out Tail, which Vest_Red asks for, so dressing it in that mesh meets
        // a missing bone. Layer and tag are set so that a part can be seen to copy them.
        eng::World& w = s.sim->world();
        eng::Object* root = w.create_object(name);
        root->set_layer(5);
        root->set_tag("Player");
        w.create_object("Spine", w.create_object("Hips", root));
        return root;
    }
    eng::SkinnedMeshRenderer* SkinnedChild(eng::Object* parent, const std::string& name) {
        eng::Object* o = s.sim->world().create_object(name, parent);
        auto* r = o->add<eng::SkinnedMeshRenderer>();
        r->set_enabled(false);
        return r;
    }
    ElementSim s;
    CustomCharacterManager* m = nullptr;
};

TEST(CharacterBuild, ReDressingReusesThePartOfTheCategoryAndRemovesItsDuplicates) {
    Dresser d;
    eng::World& w = d.s.sim->world();
    eng::Object* hero = d.Skeleton("Hero");
    eng::SkinnedMeshRenderer* a = d.SkinnedChild(hero, "Vest_A");
    a->object().set_local_position({1, 2, 3});
    // Position and scale both differ from the default: the build must put the position back to 0
    // and leave the scale at 3.
    a->object().set_local_scale({3, 3, 3});
    d.SkinnedChild(hero, "Vest_B");
    // Its name begins with Vest_ as well, but it hangs below a bone and not directly under the
    // hero, so the removal of duplicates must pass over it.
    eng::Object* anchor = w.create_object("Vest_Anchor", hero->find_child("Hips"));
    d.m->LoadElementFor("Hero");
    // Refs turn null once their object is gone, so partB can still be asked after the step that
    // removes it, where a plain pointer would dangle.
    const eng::Ref<eng::Object> partA = a->object().ref();
    const eng::Ref<eng::Object> partB = hero->find_child("Vest_B")->ref();

    d.m->ApplyChangesTo(hero, "Hero");
    ASSERT_EQ(partA.get(), &a->object());
    EXPECT_TRUE(a->enabled());
    ASSERT_NE(a->shared_mesh.get(), nullptr);
    EXPECT_EQ(a->shared_mesh->name, "Vest_Red");
    ASSERT_EQ(a->shared_materials().size(), 1u);
    EXPECT_EQ(a->shared_materials()[0]->name, "red");
    EXPECT_TRUE(a->update_when_offscreen);
    // The missing bone keeps its slot, on the root, so Spine stays third.
    ASSERT_EQ(a->bones.size(), 3u);
    EXPECT_EQ(a->bones[0].get(), hero->find_child("Hips"));
    EXPECT_EQ(a->bones[1].get(), hero);
    EXPECT_EQ(a->bones[2].get(), hero->find_child("Hips/Spine"));
    EXPECT_EQ(d.s.Lines("part Vest_A: no bone Tail", eng::LogLevel::Warning), 1);
    EXPECT_EQ(a->object().local_position().x, 0);
    EXPECT_EQ(a->object().local_scale().x, 3) << "the character's parts keep their scale";
    EXPECT_EQ(a->object().layer(), 5);
    EXPECT_TRUE(partB.get() && partB->destroying()) << "removed at the end of the frame";

    d.s.sim->step();
    EXPECT_EQ(partB.get(), nullptr);
    EXPECT_EQ(anchor->parent(), hero->find_child("Hips")) << "a bone is no part";
    // Taken after Vest_B is gone, so the equal count below shows that a second dressing leaves no
    // extra object behind.
    const size_t count = w.object_count();
    d.m->ApplyChangesTo(hero, "Hero");
    d.s.sim->step();
    EXPECT_EQ(w.object_count(), count);
    EXPECT_EQ(partA.get(), &a->object());
}

TEST(CharacterBuild, ANewPartIsNamedAfterItsMeshAndAPlaceholderIsSkippedWithOneWarning) {
    Dresser d;
    // Drops the vest chosen by the constructor so that Cap is configured ahead of it. The build
    // then meets the placeholder first and must still go on to the vest.
    d.m->ClearAllConfigFor("Hero");
    d.m->ConfigureElementFor("Hero", "Cap", "bare");
    d.m->ConfigureElementFor("Hero", "Vest", "red");
    eng::Object* hero = d.Skeleton("Hero");
    hero->set_position({4, 0, 0});
    hero->set_euler({0, 45, 0});
    d.m->LoadElementFor("Hero");
    d.m->ApplyChangesTo(hero, "Hero");
    ASSERT_EQ(hero->children().size(), 2u);
    // Child 0 is Hips from the skeleton, so the new part is child 1 and the cap added nothing.
    eng::Object* part = hero->child(1);
    EXPECT_EQ(part->name(), "Vest_Red");
    EXPECT_EQ(part->layer(), 5);
    EXPECT_EQ(part->tag(), "Player");
    EXPECT_EQ(part->local_position().x, 0);
    EXPECT_NEAR(part->euler().y, 45, 1e-3);
    EXPECT_EQ(part->local_scale().x, 1);
    auto* renderer = part->get<eng::SkinnedMeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(renderer->enabled());
    EXPECT_EQ(renderer->bones.size(), 3u);
    EXPECT_EQ(d.s.Lines("has no renderer to copy", eng::LogLevel::Warning), 1);
}

TEST(CharacterBuild, ABuildWaitsForItsElementsAndEndsForAGoneParentOrAQuit) {
    const struct {
        const char* name;
        bool destroyParent, quit, built;
    } cases[] = {
        {"loaded later", false, false, true},
        {"parent destroyed while waiting", true, false, false},
        {"quit while waiting", false, true, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Dresser d;
        eng::Object* hero = d.Skeleton("Hero");
        const eng::Ref<eng::Object> held = hero->ref();
        // Asked before the load, so the build has to wait; the one child after three steps is
        // still Hips.
        d.m->ApplyChangesTo(hero, "Hero");
        d.s.sim->steps(3);
        EXPECT_EQ(hero->children().size(), 1u);
        // After this hero dangles, so the code below searches the whole world and uses held, and
        // that in the built case alone.
        if (k.destroyParent) d.s.sim->world().destroy_now(hero);
        if (k.quit) d.m->shuttingDown = true;
        d.m->LoadElementFor("Hero");
        EXPECT_EQ(d.s.sim->world().find("Vest_Red", true), nullptr) << "not before the next physics step";
        d.s.sim->steps(3);
        EXPECT_EQ(d.s.sim->world().find("Vest_Red", true) != nullptr, k.built);
        if (k.built) {
            EXPECT_EQ(d.s.sim->world().find("Vest_Red")->parent(), held.get());
        }
    }
}

// A gun whose base ("steel" skin) and sight (no skin) are converted, and whose stock comes in a
// bundle that has a mesh holder but no mesh.
struct Armourer {
    Armourer() {
        s.Database("db_static",
                   "steel\tskins.assetbundle\tGun(Base_x.assetbundle\n"
                   "sight\t\tGun(Sight_x.assetbundle\n"
                   "stock\t\tGun(Stock_x.assetbundle\n");
        s.Pack("Gun(Base_x.assetbundle", PackWriter().Mesh(qsconv_test::Quad("Base_Gun")).Bytes());
        s.Pack("Gun(Sight_x.assetbundle", PackWriter().Mesh(qsconv_test::Quad("Sight_Red")).Bytes());
        s.Pack("skins.assetbundle", PackWriter().Material(BuildsMaterial("steel")).Bytes());
        // Stock has no converted pack, so its element is read from this file in the manager's
        // StaticMesh folder.
        s.BundleFile("StaticMesh", "Gun(Stock_x.assetbundle",
                     ElementBundleText("stock", R"("RendererObject": {"template": {"name": "RendererObject",
                         "components": [{"type": "eng.MeshFilter"}, {"type": "eng.MeshRenderer"}]}})"));
        m = s.AddManager<CustomWeaponManager>();
        s.sim->step();
    }
    void Choose(std::vector<std::pair<std::string, std::string>> choices) {
        // Clearing first makes choices the whole configuration, and their order is the order in
        // which the build takes them. A load that reports false leaves loaded false and fails the
        // wait.
        m->ClearAllConfigFor("Gun");
        for (const auto& [category, element] : choices) m->ConfigureElementFor("Gun", category, element);
        bool loaded = false;
        m->LoadElementFor("Gun", [&](const std::string&, bool ok) { loaded = ok; });
        EXPECT_TRUE(s.sim->step_until([&] { return loaded; }, 20));
    }
    std::vector<std::string> Parts(const eng::Object* gun) const {
        std::vector<std::string> names;
        for (const eng::Object* c : gun->children()) names.push_back(c->name());
        return names;
    }
    ElementSim s;
    CustomWeaponManager* m = nullptr;
};

TEST(WeaponBuild, AnAttachmentWithoutASkinWearsTheBaseAndPartsSitAtScaleOneOnAnInactiveGun) {
    Armourer a;
    a.Choose({{"Base", "steel"}, {"Sight", "sight"}});
    eng::World& w = a.s.sim->world();
    eng::Object* gun = w.create_object("Gun");
    gun->set_local_scale({2, 2, 2});
    gun->set_active(false);
    // Base_Old begins with the category Base, so it is reused and keeps its name, while the sight
    // gets a new object named after its mesh. Its scale of 3 must return to 1, unlike that of a
    // character's part.
    eng::Object* old = w.create_object("Base_Old", gun);
    old->add<eng::MeshFilter>();
    old->add<eng::MeshRenderer>()->set_enabled(false);
    old->set_local_scale({3, 3, 3});

    a.m->ApplyChangesTo(gun, "Gun");
    ASSERT_EQ(a.Parts(gun), (std::vector<std::string>{"Base_Old", "Sight_Red"}));
    auto* base = old->get<eng::MeshRenderer>();
    EXPECT_TRUE(base->enabled());
    EXPECT_EQ(old->get<eng::MeshFilter>()->mesh->name, "Base_Gun");
    EXPECT_EQ(old->local_scale().x, 1);
    ASSERT_EQ(base->shared_materials().size(), 1u);
    EXPECT_EQ(base->shared_materials()[0]->name, "steel");
    eng::Object* sight = gun->child(1);
    EXPECT_EQ(sight->get<eng::MeshRenderer>()->shared_materials(), base->shared_materials());
    EXPECT_EQ(sight->local_scale().x, 1);
}

// In the first case the sight comes first and finds no renderer to borrow a material from, so the
// base after it is not built either and the list is empty. In the second the base is built, the
// stock has no mesh, and the sight behind it is dropped, which leaves Base_Gun.
TEST(WeaponBuild, TheBuildStopsAtASkinlessPartWithNothingToBorrowOrATemplateWithoutAMesh) {
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> choices;
        std::vector<std::string> parts;
    } cases[] = {
        {"no mesh renderer under the gun", {{"Sight", "sight"}, {"Base", "steel"}}, {}},
        {"a template without a mesh", {{"Base", "steel"}, {"Stock", "stock"}, {"Sight", "sight"}}, {"Base_Gun"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Armourer a;
        a.Choose(k.choices);
        eng::Object* gun = a.s.sim->world().create_object("Gun");
        a.m->ApplyChangesTo(gun, "Gun");
        a.s.sim->step();
        EXPECT_EQ(a.Parts(gun), k.parts);
    }
}

}  // namespace
