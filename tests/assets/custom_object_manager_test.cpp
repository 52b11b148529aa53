// The element managers read their database (converted text, else a bundle), sort it by object
// and category, choose elements by material name, load them at once or through the queue
// within a time limit, and unload them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/custom_object_manager.hpp"
#include "engine/bundle/bundle.hpp"
#include "engine/time/clock.hpp"
#include "engine/world/engine.hpp"
#include "tests/assets/element_manager_fixture.hpp"

namespace {

using element_test::ElementBundleText;
using element_test::ElementSim;
using qs::CustomCharacterManager;
using qs::CustomWeaponManager;

// Five lines, two objects; the last line names no category.
const char* kFiveElements =
    "vest_a\t\tHero(Vest_a.assetbundle\n"
    "vest_b\t\tHero(Vest_b.assetbundle\n"
    "cap_a\t\tHero(Cap_a.assetbundle\n"
    "vest_v\t\tVillain(Vest_v.assetbundle\n"
    "loose\t\tHeroVest.assetbundle\n";

// Covers the text database path: readiness comes with the first step, without any web request, and
// the ready callbacks run in the order they were registered.
TEST(ElementManagerSetUp, AConvertedDatabaseIsReadyAtStartWithOneLineAndCallsBackInOrderOnce) {
    ElementSim s;
    s.Database("db_char", kFiveElements);
    // Thirty other lines go through the same log first; the ready line must still appear after
    // them.
    for (int i = 0; i < 30; ++i) qs::QSConv::Log("spent");
    auto* m = s.AddManager<CustomCharacterManager>();
    std::vector<std::string> calls;
    // Kept in a variable so that the same delegate can be registered twice. The expected list
    // shows that the repeat adds no second call.
    const CustomCharacterManager::ReadyDelegate second([&] { calls.push_back("second"); });
    m->RegisterReadyDelegate([&] { calls.push_back("first"); });
    m->RegisterReadyDelegate(second);
    m->RegisterReadyDelegate(second);
    EXPECT_FALSE(m->IsReady());
    s.sim->step();
    EXPECT_TRUE(m->IsReady());
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    // The element count includes the "loose" line, which fits no object; the object count comes
    // from the sorted names, Hero and Villain.
    EXPECT_EQ(s.Lines("[QS-CONV] CustomCharacterManager ready: 5 elements, 2 objects"), 1);
    EXPECT_EQ(s.Lines(" ready: "), 1);
    EXPECT_EQ(s.sim->http().requests().size(), 0u);
    s.sim->steps(3);
    EXPECT_EQ(calls.size(), 2u);
    // Hero's vests are Vest_a and Vest_b. Villain's vest is filed under its own object and does
    // not count here.
    EXPECT_EQ(m->sortedElements->at("Hero").at("Vest").size(), 2u);
}

TEST(ElementManagerSetUp, ABundleDatabaseEmptiesTheCacheAndIsReadyOnArrivalWithItsElementsAFrameLater) {
    ElementSim s;
    std::filesystem::create_directories(s.sim->bundles().folder());
    // A leftover file in the bundle folder, planted before the manager exists, to show that
    // setting up from a bundle database clears the folder.
    std::ofstream(s.sim->bundles().folder() / "stale") << "x";
    s.BundleFile("Character", "SkinnedMeshElementDatabase.assetbundle",
                 ElementBundleText("db", R"("ObjectElementDatabase": {"type": "assets.CharacterElementBundleDataHolder",
                     "fields": {"elements": [
                       {"materialName": "vest_a", "sharedBundleName": "Hero(Vest_a.assetbundle"},
                       {"materialName": "cap_a", "sharedBundleName": "Hero(Cap_a.assetbundle"}]}})"));
    auto* m = s.AddManager<CustomCharacterManager>();
    int called = 0;
    bool filledWhenCalled = false;
    // Records what a callback would see at the moment it is called, which a check made after the
    // step could not tell.
    m->RegisterReadyDelegate([&] {
        ++called;
        filledWhenCalled = !m->sortedElements->empty();
    });
    EXPECT_FALSE(m->IsReady());
    ASSERT_TRUE(s.sim->step_until([&] { return m->IsReady(); }, 20));
    EXPECT_FALSE(std::filesystem::exists(s.sim->bundles().folder() / "stale"));
    // On this path IsReady() turns true while the sorted list is still empty and no callback has
    // run. Code that needs the elements has to wait for the ready delegate, not poll IsReady().
    EXPECT_TRUE(m->sortedElements->empty()) << "ready before the list is read";
    EXPECT_EQ(called, 0);
    s.sim->steps(2);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(filledWhenCalled);
    EXPECT_EQ(m->allElements.size(), 2u);
    EXPECT_EQ(s.Lines("[QS-CONV]"), 0);
}

TEST(ElementManagerSetUp, AFailedFetchNeverReadiesAndADatabaseWithoutElementsReadiesEmpty) {
    const struct {
        const char* name;
        const char* bundle;  // none: no file at all
        bool ready;
    } cases[] = {
        {"no database bundle", nullptr, false},
        {"a holder without a list", R"("ObjectElementDatabase": {"type": "assets.StaticMeshElementBundleDataHolder"})",
         true},
        {"a bundle without the holder", R"("Notes": {"type": "assets.StringHolder"})", true},
    };
    // Failing to fetch and fetching something unusable end differently. With no file the manager
    // stays unready and its delegate is not called; with a bundle that arrives but holds no list
    // or no holder, it becomes ready with nothing sorted and calls back once.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ElementSim s;
        if (k.bundle)
            s.BundleFile("StaticMesh", "StaticMeshElementDatabase.assetbundle", ElementBundleText("db", k.bundle));
        auto* m = s.AddManager<CustomWeaponManager>();
        int called = 0;
        m->RegisterReadyDelegate([&] { ++called; });
        s.sim->steps(10);
        EXPECT_EQ(m->IsReady(), k.ready);
        EXPECT_EQ(called, k.ready ? 1 : 0);
        if (k.ready) {
            EXPECT_TRUE(m->sortedElements->empty());
        }
    }
}

// The object is the text before the first parenthesis and the category runs from there to the next
// underscore: "Hero(Vest_Heavy01.assetbundle" gives Hero and Vest. A name lacking either mark, or
// with an empty part, is not sorted. In "A(B_x(C" the second parenthesis changes nothing.
TEST(ElementManagerSetUp, SharedBundleNamesSortIntoObjectAndCategoryOrNowhere) {
    const struct {
        const char* shared;
        const char* object;  // none: not sorted
        const char* category;
    } cases[] = {
        {"Hero(Vest_Heavy01.assetbundle", "Hero", "Vest"},
        {"HeroVest.assetbundle", nullptr, nullptr},
        {"Hero(Vest.assetbundle", nullptr, nullptr},
        {"(Vest_a", nullptr, nullptr},
        {"Hero(_a", nullptr, nullptr},
        {"A(B_x(C", "A", "B"},
    };
    std::string db;
    for (const auto& k : cases) db += std::string("m\t\t") + k.shared + "\n";
    // A second Hero vest, written after the table's rows, so that its place within the category
    // can be checked further down.
    db += "m2\t\tHero(Vest_Light.assetbundle\n";
    ElementSim s;
    s.Database("db_char", db);
    auto* m = s.AddManager<CustomCharacterManager>();
    s.sim->step();
    ASSERT_TRUE(m->IsReady());
    size_t sorted = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.shared);
        std::string object, category;
        // The returned flag is combined with both parts being non-empty, so "(Vest_a" and
        // "Hero(_a" count as unnamed whatever the flag says for them.
        const bool named = CustomCharacterManager::GetCharacterAndCategoryName(k.shared, object, category) &&
                           !object.empty() && !category.empty();
        EXPECT_EQ(named, k.object != nullptr);
        if (!k.object) continue;
        ++sorted;
        EXPECT_EQ(object, k.object);
        EXPECT_EQ(category, k.category);
        ASSERT_TRUE(m->sortedElements->count(k.object));
        // Index 0 holds because the table's row precedes any other line of the same object and
        // category in the database.
        EXPECT_EQ(m->sortedElements->at(k.object).at(k.category)[0]->sharedBundleName, k.shared);
    }
    EXPECT_EQ(sorted, 2u);
    EXPECT_EQ(m->sortedElements->size(), 2u);
    const auto& vests = m->sortedElements->at("Hero").at("Vest");
    ASSERT_EQ(vests.size(), 2u);
    EXPECT_EQ(vests[1]->materialName, "m2") << "database order within a category";
}

TEST(ElementManagerChoosing, TheFirstAlikeNameWinsAnUnknownOneKeepsTheChoiceAndLoadsReportAtOnce) {
    ElementSim s;
    s.Database("db_char",
               "red\t\tHero(Vest_a.assetbundle\nred\t\tHero(Vest_b.assetbundle\n"
               "blue\t\tHero(Vest_c.assetbundle\n");
    // Packs with nothing added are enough: their presence lets these elements load from converted
    // content, without the queue.
    for (const char* shared : {"Hero(Vest_a.assetbundle", "Hero(Vest_b.assetbundle", "Hero(Vest_c.assetbundle"})
        s.Pack(shared, qs::PackWriter().Bytes());
    auto* m = s.AddManager<CustomCharacterManager>();
    // Configuring an object the manager does not know yet still leaves an entry for it. Loading
    // "Early" then succeeds at once, having nothing to wait for, while "Never" has no entry and
    // fails.
    m->ConfigureElementFor("Early", "Vest", "red");  // before ready: an empty configuration
    std::vector<std::string> reports;
    auto record = [&](const std::string& name, bool ok) { reports.push_back(name + (ok ? " ok" : " failed")); };
    m->LoadElementFor("Early", record);
    m->LoadElementFor("Never", record);
    EXPECT_EQ(reports, (std::vector<std::string>{"Early ok", "Never failed"}));
    s.sim->step();

    // Two vests are called red; the one listed first in the database, Vest_a, is taken.
    m->ConfigureElementFor("Hero", "Vest", "red");
    EXPECT_EQ(m->currentObjectConfig.at("Hero")[0].second->sharedBundleName, "Hero(Vest_a.assetbundle");
    m->ConfigureElementFor("Hero", "Vest", "green");
    EXPECT_EQ(m->ConfiguredFor("Hero").at("Vest"), "red");
    // A new choice for a category takes the slot of the old one, so index 0 now holds the blue
    // vest.
    m->ConfigureElementFor("Hero", "Vest", "blue");
    EXPECT_EQ(m->currentObjectConfig.at("Hero")[0].second->sharedBundleName, "Hero(Vest_c.assetbundle");

    reports.clear();
    // No step is taken between this call and the check: the callback has already run when the call
    // returns, so a caller must have its state ready beforehand.
    m->LoadElementFor("Hero", record);
    EXPECT_EQ(reports, (std::vector<std::string>{"Hero ok"})) << "converted elements call back before it returns";
    EXPECT_EQ(s.sim->http().requests().size(), 0u);
    EXPECT_EQ(m->LoadedFor("Hero").at("Vest"), "blue");
}

// A weapon from bundles: its skin and its base in two files of the manager's folder.
struct BundleWeapon {
    // Sets up three elements that fail in different ways or not at all. "steel" has both its
    // files; "lost" has its skin, but no Grip file is served; "rogue" names a skin outside the
    // manager's folder. The files go in before the manager is added, and one step then makes it
    // ready.
    BundleWeapon() {
        s.Database("db_static",
                   "steel\tskins.assetbundle\tGun(Base_x.assetbundle\n"
                   "lost\tskins.assetbundle\tGun(Grip_x.assetbundle\n"
                   "rogue\t../skins.assetbundle\tGun(Base_x.assetbundle\n");
        s.BundleFile("StaticMesh", "skins.assetbundle",
                     ElementBundleText("skins", R"("steel": {"type": "eng.Material", "fields": {"name": "steel",
                         "shader": "Quellstar/WeaponLit"}}, "lost": {"type": "eng.Material", "fields": {"name": "lost",
                         "shader": "Quellstar/WeaponLit"}})"));
        s.BundleFile("StaticMesh", "Gun(Base_x.assetbundle",
                     ElementBundleText("base", R"("RendererObject": {"template": {"name": "RendererObject",
                         "components": [{"type": "eng.MeshFilter"}, {"type": "eng.MeshRenderer"}]}})"));
        m = s.AddManager<CustomWeaponManager>();
        s.sim->step();
    }
    ElementSim s;
    // Not owned: the component belongs to the world inside `s` and is gone once that world is.
    CustomWeaponManager* m = nullptr;
};

TEST(ElementManagerLoading, BundleElementsAreFetchedFromTheFolderAtTheVersionAndReportOnceAllAreIn) {
    BundleWeapon w;
    CustomWeaponManager* m = w.m;
    ASSERT_TRUE(m->IsReady());
    m->ConfigureElementFor("Gun", "Base", "steel");
    int reports = 0;
    m->LoadElementFor("Gun", [&](const std::string& name, bool ok) {
        EXPECT_EQ(name, "Gun");
        EXPECT_TRUE(ok);
        ++reports;
    });
    // Unlike converted elements, bundled ones cannot report before LoadElementFor returns; the
    // answer needs later steps.
    EXPECT_EQ(reports, 0);
    qs::AssetBundleManager* queue = qs::AssetBundleManager::Instance();
    ASSERT_TRUE(w.s.sim->step_until([&] { return reports > 0; }, 30));
    const std::string dir = w.s.Directory("StaticMesh");
    EXPECT_EQ(m->AssetBundleDirectory(), dir);
    // The queue finds a bundle by its full path together with a version, so both files must have
    // been asked for with version 2 to be found here.
    EXPECT_NE(queue->GetBundle(dir + "skins.assetbundle", 2), nullptr);
    EXPECT_NE(queue->GetBundle(dir + "Gun(Base_x.assetbundle", 2), nullptr);
    // Two files arrive for one element, yet there is one report; the extra steps would expose a
    // second.
    w.s.sim->steps(3);
    EXPECT_EQ(reports, 1);
}

TEST(ElementManagerLoading, ALoadStillWaitingAfterTheLimitReportsFailureOnceAtAnyTimeScale) {
    BundleWeapon w;
    CustomWeaponManager* m = w.m;
    m->ConfigureElementFor("Gun", "Grip", "lost");  // its shared bundle is missing
    // The path outside the folder is refused as soon as the load is asked for, with the warning
    // checked below. The element stays unloaded, so it is still listed when the time runs out.
    m->ConfigureElementFor("Gun", "Base", "rogue");
    std::vector<bool> reports;
    m->LoadElementFor("Gun", [&](const std::string&, bool ok) { reports.push_back(ok); });
    EXPECT_EQ(w.s.Lines("leaves the bundle folder", eng::LogLevel::Warning), 1);
    // With game time frozen, the limit can be reached only if it is counted in unscaled time.
    w.s.sim->clock().set_time_scale(0);
    // 232 steps of 1/8 second make 29 seconds, with no report yet; 16 more make 31, and the
    // failure is in. The limit therefore lies between the two. An eighth is exact in binary, so
    // the sum does not drift.
    w.s.sim->steps(29 * 8, 1.0 / 8);
    EXPECT_TRUE(reports.empty());
    w.s.sim->steps(2 * 8, 1.0 / 8);
    EXPECT_EQ(reports, std::vector<bool>{false});
    EXPECT_EQ(w.s.Lines("Gun did not load within the time limit (lost, rogue)", eng::LogLevel::Warning), 1);
    // Forty more seconds, longer than the limit itself, show that the expired load is dropped and
    // does not report again.
    w.s.sim->steps(40, 1.0);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(qs::AssetBundleManager::FailCount(), 1) << "only the missing grip was asked for, not ../skins";
}

TEST(ElementManagerLoading, UnloadingClearsEveryElementOfTheObjectAndLogsEachCategoryItPasses) {
    BundleWeapon w;
    CustomWeaponManager* m = w.m;
    m->ConfigureElementFor("Gun", "Base", "steel");
    bool loaded = false;
    m->LoadElementFor("Gun", [&](const std::string&, bool ok) { loaded = ok; });
    ASSERT_TRUE(w.s.sim->step_until([&] { return loaded; }, 30));
    const std::string dir = w.s.Directory("StaticMesh");
    qs::AssetBundleManager* queue = qs::AssetBundleManager::Instance();

    // An object the manager has no elements for is passed over, leaving the loaded weapon alone.
    m->UnloadAllElementFor("Nobody");
    EXPECT_TRUE(m->ObjectElementsLoaded("Gun"));
    // The grip, never chosen, shares the base's skin bundle.
    m->UnloadAllElementForCategory("Gun", "Grip");
    EXPECT_EQ(w.s.Lines("Element list category: Base"), 1);
    EXPECT_EQ(w.s.Lines("Element list category: Grip"), 1);
    EXPECT_EQ(queue->GetBundle(dir + "skins.assetbundle", 2), nullptr);
    EXPECT_NE(queue->GetBundle(dir + "Gun(Base_x.assetbundle", 2), nullptr);
    // What was already loaded does not depend on the bundle staying in the queue, so the weapon
    // still counts as loaded.
    EXPECT_TRUE(m->ObjectElementsLoaded("Gun"));

    m->UnloadAllElementFor("Gun");
    EXPECT_FALSE(m->ObjectElementsLoaded("Gun"));
    EXPECT_TRUE(m->LoadedFor("Gun").empty());
    EXPECT_EQ(queue->GetBundle(dir + "Gun(Base_x.assetbundle", 2), nullptr);
}

TEST(ElementManagerInstance, ASecondManagerDestroysItsOwnObjectAndTheFirstKeepsItsFolder) {
    ElementSim s;
    auto* first = s.AddManager<CustomCharacterManager>("First");
    eng::Object* host = s.sim->world().create_object("Second");
    // The returned pointer is not kept, because this component's object will be gone after the
    // next step.
    host->add<CustomCharacterManager>();
    // The first manager holds the instance from the moment the second is added, before the
    // duplicate has been removed.
    EXPECT_EQ(CustomCharacterManager::Instance(), first);
    s.sim->step();
    EXPECT_EQ(s.sim->world().find("Second"), nullptr);
    EXPECT_EQ(CustomCharacterManager::Instance(), first);
    EXPECT_EQ(first->AssetBundleDirectory(), s.Directory("Character"));
    // The instance is held per manager type, so a character manager does not answer for the weapon
    // manager.
    EXPECT_EQ(CustomWeaponManager::Instance(), nullptr);
    // The reference does not keep the manager alive. It reads null once the manager is destroyed,
    // which makes the teardown after quit() observable.
    const eng::Ref<CustomCharacterManager> held(first);
    s.sim->quit();
    s.sim->step();
    EXPECT_EQ(held.get(), nullptr);
    EXPECT_EQ(CustomCharacterManager::Instance(), nullptr);
}

}  // namespace
