// The assemblers put the element managers to work on their own objects, the character-names
// record picks the front-end character by quality level, and the composite player factory
// merges a template's meshes onto its root and adds loose skinned parts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "assets/composite_player_factory.hpp"
#include "assets/custom_character_assembler.hpp"
#include "assets/custom_character_name.hpp"
#include "assets/custom_weapon_assembler.hpp"
#include "assets/qs_conv.hpp"
#include "engine/content/content.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/renderers.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/types/types.hpp"
#include "levels/level_manager.hpp"

namespace {

// Stands in for the element managers: a readiness the test sets, and a record of every call.
class AssemblyManagerDouble : public eng::Behaviour {
public:
    using LoadedDelegate = std::function<void(const std::string&, bool)>;

    bool ready = false;
    std::vector<std::string> calls;
    // Holds the callback of the latest load alone. The double doesn't run it, so a test decides
    // when a load ends and how, by calling this member after LoadElementFor has filled it; called
    // while empty it would throw.
    LoadedDelegate pendingLoad;

    // Nothing is cached here: the answer is looked up again on each call, so it follows the world
    // as a test creates and destroys doubles, and it is null when no engine is current.
    static AssemblyManagerDouble* Instance() {
        eng::Engine* engine = eng::Engine::current_or_null();
        return engine ? engine->world().find_first<AssemblyManagerDouble>(true) : nullptr;
    }
    bool IsReady() const { return ready; }
    // These calls write one line in a fixed format into the shared `calls` list. The tests compare
    // that list whole, so a changed word here, or a different order of calls in an assembler,
    // fails them.
    void ConfigureElementFor(std::string_view object, std::string_view category, std::string_view element) {
        calls.push_back(fmt::format("configure {} {} {}", object, category, element));
    }
    void LoadElementFor(std::string_view object, LoadedDelegate callback) {
        calls.push_back(fmt::format("load {}", object));
        pendingLoad = std::move(callback);
    }
    void UnloadAllElementFor(std::string_view object) { calls.push_back(fmt::format("unload {}", object)); }
    void ApplyChangesTo(eng::Object* parent, std::string_view object) {
        // A missing parent is written as "none", so the wrong call shows up in the comparison
        // rather than crashing the double.
        calls.push_back(fmt::format("apply {} to {}", object, parent ? parent->name() : "none"));
    }
};

// The assembler templates take their manager as a type parameter, so their real logic runs against
// the double. The empty subclasses give the two instantiations types that can be registered under
// test names.
class CharacterAssemblerOverDouble : public qs::CharacterAssemblerFor<AssemblyManagerDouble> {};
class WeaponAssemblerOverDouble : public qs::WeaponAssemblerFor<AssemblyManagerDouble> {};

void register_assembly_doubles() {
    register_game_types();
    // The type registry outlasts a single test, and two tests call this. One check stands for all
    // three doubles because they are registered together; another double belongs below this line
    // with the rest.
    if (eng::type_of<AssemblyManagerDouble>()) return;
    eng::register_type<AssemblyManagerDouble>("test.AssemblyManagerDouble");
    eng::register_type<CharacterAssemblerOverDouble>("test.CharacterAssemblerOverDouble");
    eng::register_type<WeaponAssemblerOverDouble>("test.WeaponAssemblerOverDouble");
}

TEST(CustomCharacterAssembler, BuildsOnlyOnceItsManagerIsReadyAndAgainOnEachEnable) {
    register_assembly_doubles();
    eng::Sim sim;
    eng::World& w = sim.world();
    auto* manager = w.create_object("ElementManagers")->add<AssemblyManagerDouble>();
    eng::Object* hero = w.create_object("Hero");
    // The object is switched off before the component goes on, so the assembler is not enabled
    // until its name is set. Activating the object afterwards is the enable under test.
    hero->set_active(false);
    auto* assembler = hero->add<CharacterAssemblerOverDouble>();
    assembler->characterName = "sk_Hero";
    hero->set_active(true);
    EXPECT_TRUE(manager->calls.empty()) << "enabled before its manager is ready";

    manager->ready = true;
    assembler->ExternalAssembleCharacter();  // as the profile's ready callback does
    EXPECT_EQ(manager->calls, std::vector<std::string>{"apply sk_Hero to Hero"});
    // Off and on again gives a second apply and nothing else: a character assembler records no
    // unload when disabled, unlike the weapon assembler in the next test.
    hero->set_active(false);
    hero->set_active(true);
    EXPECT_EQ(manager->calls, (std::vector<std::string>{"apply sk_Hero to Hero", "apply sk_Hero to Hero"}));

    // One that woke with no manager in the scene builds nothing, even once one appears.
    w.destroy_now(&manager->object());
    // The only manager has just been destroyed and this object starts active, so the component
    // wakes with none to find. The ready manager is added after that on purpose.
    auto* orphan = w.create_object("Orphan")->add<CharacterAssemblerOverDouble>();
    w.create_object("Late")->add<AssemblyManagerDouble>()->ready = true;
    orphan->ExternalAssembleCharacter();
    // The first assembler had a manager and lost it. It must not switch to the new one either, so
    // the empty list below covers both assemblers.
    assembler->ExternalAssembleCharacter();
    EXPECT_TRUE(w.find_first<AssemblyManagerDouble>()->calls.empty());
}

TEST(CustomWeaponAssembler, ConfiguresLoadsAndBuildsOnItsObjectWhenEnabledAndUnloadsWhenDisabled) {
    register_assembly_doubles();
    eng::Sim sim;
    eng::World& w = sim.world();
    auto* manager = w.create_object("ElementManagers")->add<AssemblyManagerDouble>();
    eng::Object* gun = w.create_object("Gun");
    gun->set_active(false);
    auto* assembler = gun->add<WeaponAssemblerOverDouble>();
    assembler->weaponName = "IG_Smg";
    // The two lists are read in parallel: entry 0 pairs BaseMesh with smg_desert, entry 1 pairs
    // Grip with Smg_Grip. Each pair becomes one configure call.
    assembler->categories = {"BaseMesh", "Grip"};
    assembler->elementMaterialNames = {"smg_desert", "Smg_Grip"};
    gun->set_active(true);
    EXPECT_TRUE(manager->calls.empty()) << "enabled before its manager is ready";
    gun->set_active(false);
    // Disabling unloads by weapon name even though the manager was not ready and nothing had been
    // configured or loaded.
    EXPECT_EQ(manager->calls, std::vector<std::string>{"unload IG_Smg"});
    manager->calls.clear();

    manager->ready = true;
    gun->set_active(true);
    // The order matters: the choices are configured first, then a single load is asked for. No
    // apply is listed, since building waits for the load's answer.
    EXPECT_EQ(manager->calls, (std::vector<std::string>{"configure IG_Smg BaseMesh smg_desert",
                                                        "configure IG_Smg Grip Smg_Grip", "load IG_Smg"}));
    manager->calls.clear();
    manager->pendingLoad("IG_Smg", false);
    EXPECT_TRUE(manager->calls.empty()) << "a failed load builds nothing";
    manager->pendingLoad("IG_Smg", true);
    EXPECT_EQ(manager->calls, std::vector<std::string>{"apply IG_Smg to Gun"});
    manager->calls.clear();
    // The name passed in replaces weaponName for this build, while the target remains the
    // assembler's own object.
    assembler->ExternalAssembleWeapon("IG_Pistol");
    EXPECT_EQ(manager->calls, std::vector<std::string>{"apply IG_Pistol to Gun"});

    // Unequal lists: the shorter length, with one warning naming the weapon.
    manager->calls.clear();
    // The list was cleared before this disable, so its unload opens the sequence expected below.
    // The added category makes three against two material names, and Sight, having no partner,
    // gets no configure call.
    gun->set_active(false);
    assembler->categories.push_back("Sight");
    // Clearing the log here limits the warning count to the enable that follows.
    sim.clear_log();
    gun->set_active(true);
    EXPECT_EQ(manager->calls, (std::vector<std::string>{"unload IG_Smg", "configure IG_Smg BaseMesh smg_desert",
                                                        "configure IG_Smg Grip Smg_Grip", "load IG_Smg"}));
    int warnings = 0;
    for (const eng::LogRecord& r : sim.log())
        if (r.level == eng::LogLevel::Warning) {
            ++warnings;
            EXPECT_NE(r.text.find("IG_Smg"), std::string::npos) << r.text;
        }
    EXPECT_EQ(warnings, 1);

    // Destroyed before its load comes back: the answer finds no one to build.
    manager->calls.clear();
    // A copy of the callback is kept so that it can be run after the weapon is gone, as a slow
    // load would do.
    const auto late = manager->pendingLoad;
    w.destroy_now(gun);
    // Drops whatever the destruction itself recorded, so that the last check sees just what the
    // late answer causes.
    manager->calls.clear();
    late("IG_Smg", true);
    EXPECT_TRUE(manager->calls.empty());
}

TEST(CustomCharacterName, TheFirstEntryTheDeviceReachesWithANameIsTheFrontEndCharacter) {
    register_game_types();
    eng::Sim sim;
    qs::CustomCharacterName names;
    EXPECT_EQ(names.GetInGameCharacterName(), "sk_HeavyHero_ingame");
    struct Case {
        std::vector<qs::DeviceString> entries;
        int quality;
        const char* expected;
    };
    // An entry is a lowest quality level and a name. The list is walked in its own order, not by
    // closeness: at level 5, {2, Mid} before {4, High} gives Mid, and the reverse order gives
    // High. An entry with an empty name is passed over even when reached, so {0, ""} then {4,
    // High} gives High at 5 and an empty string at 3.
    const Case cases[] = {
        {{{2, "Mid"}, {4, "High"}}, 1, ""},
        {{{2, "Mid"}, {4, "High"}}, 2, "Mid"},
        {{{2, "Mid"}, {4, "High"}}, 5, "Mid"},
        {{{4, "High"}, {2, "Mid"}}, 5, "High"},
        {{{0, ""}, {4, "High"}}, 5, "High"},
        {{{0, ""}, {4, "High"}}, 3, ""},
        {{}, 5, ""},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        eng::platform().quality.set_level(cases[i].quality);
        // Confirms that the platform took the level; otherwise a row could pass or fail for a
        // level it does not name.
        ASSERT_EQ(eng::platform().quality.level(), cases[i].quality);
        names.deviceSpecificFrondEndCharacterName = cases[i].entries;
        EXPECT_EQ(names.GetFrontendCharacterName(), cases[i].expected);
    }
}

// A root holder, two active child holders (one below the other) and one inactive one; one loose
// part placed away from the root.
eng::SimOptions assembly_factory_content(bool rootHolder) {
    // The fragment brings its own trailing comma, so the component list stays valid JSON with the
    // holder left out and the renderer first.
    const std::string root =
        rootHolder ? R"({"type": "eng.MeshFilter", "fields": {"mesh": {"$asset": "meshes/body"}}},)" : "";
    // The mesh files hold names without geometry; the tests fill in triangles before starting.
    // Torso, Arm and Cape share the one "tri" asset, so filling it once serves all three.
    return {.files = {
                {"project.json", R"({"first_scene": "Yard"})"},
                {"assets/meshes/body.json", R"({"type": "eng.Mesh", "fields": {"name": "body"}})"},
                {"assets/meshes/tri.json", R"({"type": "eng.Mesh", "fields": {"name": "tri"}})"},
                {"templates/Body.json", R"({"name": "Body", "transform": {"pos": [0, 1, 0]}, "components": [)" + root +
                                            R"( {"type": "eng.MeshRenderer"}], "children": [
                    {"name": "Torso", "transform": {"pos": [1, 0, 0]}, "components": [
                        {"type": "eng.MeshFilter", "fields": {"mesh": {"$asset": "meshes/tri"}}}], "children": [
                      {"name": "Arm", "transform": {"pos": [0, 0, 2], "scale": [2, 2, 2]}, "components": [
                          {"type": "eng.MeshFilter", "fields": {"mesh": {"$asset": "meshes/tri"}}}]}]},
                    {"name": "Cape", "active": false, "components": [
                        {"type": "eng.MeshFilter", "fields": {"mesh": {"$asset": "meshes/tri"}}}]}]})"},
                {"templates/Vest.json", R"({"name": "Vest", "transform": {"pos": [3, 0, 0], "euler": [0, 90, 0]}})"},
                {"scenes/Yard.json", R"({"roots": [{"name": "Factory", "components": [
                    {"type": "assets.CompositePlayerFactory", "fields": {
                      "playerPrefab": {"$template": "Body"}, "skinnedMeshes": [{"$template": "Vest"}]}}]}]})"}}};
}

// Builds a right triangle with unit legs along x and y from `corner`, which makes moves and
// scaling easy to read off the merged vertices. The ASSERT leaves this helper alone, not the test
// that called it.
void assembly_give_triangle(eng::Mesh& mesh, eng::Vec3 corner) {
    mesh.set_vertices({corner, corner + eng::Vec3{1, 0, 0}, corner + eng::Vec3{0, 1, 0}});
    mesh.set_submesh_count(1);
    ASSERT_TRUE(mesh.set_triangles({0, 1, 2}, 0));
}

TEST(CompositePlayerFactory, MergesTheActiveMeshesOntoTheRootAndPlacesThePartsUnderIt) {
    register_game_types();
    eng::Sim sim(assembly_factory_content(true));
    eng::Mesh* body = sim.content()->asset<eng::Mesh>("meshes/body");
    eng::Mesh* tri = sim.content()->asset<eng::Mesh>("meshes/tri");
    ASSERT_TRUE(body && tri);
    // Geometry has to be in place before start(), because the factory in the scene does its
    // merging while the simulation starts.
    assembly_give_triangle(*body, {0, 0, 0});
    assembly_give_triangle(*tri, {0, 0, 0});
    sim.start();

    eng::Object* player = sim.world().find("Body(Clone)");
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->active_in_hierarchy());
    const eng::Mesh* merged = player->get<eng::MeshFilter>()->mesh.get();
    ASSERT_NE(merged, nullptr);
    EXPECT_NE(merged, body) << "the root's holder gets a new mesh";
    // One submesh per merged holder: root, torso and arm give three, with three vertices each.
    // Cape would have made it four and twelve.
    ASSERT_EQ(merged->submesh_count(), 3) << "the inactive holder is left out";
    ASSERT_EQ(merged->vertex_count(), 9);
    // Root first, then depth first: the root at (0,1,0), the torso at (1,1,0), the arm at (1,1,2)
    // at twice the size.
    const eng::Vec3 expected[] = {{0, 1, 0}, {1, 1, 0}, {0, 2, 0}, {1, 1, 0}, {2, 1, 0},
                                  {1, 2, 0}, {1, 1, 2}, {3, 1, 2}, {1, 3, 2}};
    // The vertices carry the whole chain of transforms, the root's own offset included. For the
    // arm's last corner, (0,1,0) doubles to (0,2,0), then moves by the arm's (0,0,2), the torso's
    // (1,0,0) and the root's (0,1,0) to (1,3,2).
    for (int v = 0; v < 9; ++v) {
        SCOPED_TRACE(v);
        EXPECT_LT((merged->vertices()[size_t(v)] - expected[v]).length(), 1e-5f);
    }
    // Indices are shifted by the vertices merged before them: the arm follows two triangles, so
    // its 0, 1, 2 become 6, 7, 8.
    EXPECT_EQ(merged->triangles(2), (std::vector<uint32_t>{6, 7, 8}));
    // The merged sources must be hidden or they would be drawn twice. Their own flags are checked,
    // since Arm would vanish under an inactive Torso without being switched off itself.
    for (const char* source : {"Body(Clone)/Torso", "Body(Clone)/Torso/Arm", "Body(Clone)/Cape"}) {
        SCOPED_TRACE(source);
        eng::Object* o = sim.world().find(source, true);
        ASSERT_NE(o, nullptr);
        EXPECT_FALSE(o->active_self());
    }

    ASSERT_NE(player->get<eng::SkinnedMeshRenderer>(), nullptr);
    eng::Object* vest = player->find_child("Vest(Clone)");
    ASSERT_NE(vest, nullptr);
    // The root stands at (0,1,0), so a part that kept its local pose when put under it would end
    // up at (3,1,0).
    EXPECT_LT((vest->position() - eng::Vec3{3, 0, 0}).length(), 1e-5f) << "the part keeps its world pose";
    EXPECT_NEAR(vest->euler().y, 90, 1e-3);
}

TEST(CompositePlayerFactory, ARootWithoutAMeshHolderIsNotMergedButStillDressedAndActivated) {
    register_game_types();
    eng::Sim sim(assembly_factory_content(false));
    assembly_give_triangle(*sim.content()->asset<eng::Mesh>("meshes/tri"), {0, 0, 0});
    // Announced before start(), because the factory logs this error during it. The error still
    // lands in the log, where the count at the end finds exactly one.
    sim.expect_error("no mesh holder");
    sim.start();
    eng::Object* player = sim.world().find("Body(Clone)");
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->active_in_hierarchy());
    EXPECT_TRUE(sim.world().find("Body(Clone)/Torso")->active_self()) << "nothing merged, nothing hidden";
    EXPECT_NE(player->get<eng::SkinnedMeshRenderer>(), nullptr);
    EXPECT_NE(player->find_child("Vest(Clone)"), nullptr);
    int errors = 0;
    for (const eng::LogRecord& r : sim.log()) errors += r.level == eng::LogLevel::Error;
    EXPECT_EQ(errors, 1);
}

// Reads a component's authored values straight from a template's description, without creating an
// object. The first component of exactly type T is returned, or null if there is none; a type
// derived from T does not match.
template <class T>
const T* assembly_prototype_on(const eng::ObjectDesc& desc) {
    for (const eng::ComponentDesc& c : desc.components)
        if (c.type == eng::type_of<T>()) return static_cast<const T*>(static_cast<eng::Component*>(c.prototype.get()));
    return nullptr;
}

// The shipped player is dressed as the in-game character the host's level manager loads, over a
// skeleton holding, once each, every bone the in-game packs bind to.
TEST(CustomCharacterAssembler, TheShippedPlayerCarriesOneAndASkeletonOfEveryBoneItsPartsName) {
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    const eng::Template* player = sim.content()->find_template("Player");
    ASSERT_NE(player, nullptr);
    const auto* assembler = assembly_prototype_on<qs::CustomCharacterAssembler>(player->root());
    ASSERT_NE(assembler, nullptr);
    EXPECT_EQ(assembler->characterName, "sk_HeavyHero_ingame");
    const eng::Template* host = eng::Resources::load<eng::Template>("SingletonBehaviourManager");
    ASSERT_NE(host, nullptr);
    const auto* levels = assembly_prototype_on<qs::LevelManager>(host->root());
    ASSERT_NE(levels, nullptr);
    // The name is stored in two places, on the player's assembler and in the host's level manager.
    // Changing one without the other fails here.
    EXPECT_EQ(levels->characterName.GetInGameCharacterName(), assembler->characterName);

    for (const char* part :
         {"vest_01-00", "vest_cloth", "vest_kevlar", "vest_plate", "cap_street", "tat_dragon", "tat_tiger"}) {
        // The parenthesis separates character from part and is left open, as in
        // "sk_HeavyHero_ingame(cap_street.assetbundle".
        const std::string bundle = assembler->characterName + "(" + part + ".assetbundle";
        SCOPED_TRACE(bundle);
        const std::vector<std::string> bones = qs::QSConv::GetBoneNames(bundle);
        // An empty bone list would let the loop below pass without checking anything.
        ASSERT_FALSE(bones.empty());
        for (const std::string& bone : bones) {
            int nodes = 0;
            // Counts matching names over the whole object graph of the template. Zero means a part
            // has a bone with nothing to bind to, and two would leave the name ambiguous.
            for (const eng::ObjectDesc& o : player->graph().objects) nodes += o.name == bone;
            EXPECT_EQ(nodes, 1) << bone;
        }
    }
}

}  // namespace
