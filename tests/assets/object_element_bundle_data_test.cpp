// Element records: loading from bundles in either arrival order or at once from converted
// packs, the hidden renderer copy the element managers read, and the bone names.
#include <gtest/gtest.h>

#include "assets/element_holders.hpp"
#include "assets/object_element_bundle_data.hpp"
#include "assets/qs_conv.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "tests/assets/bundle_queue_fixture.hpp"
#include "tests/assets/qs_conv_fixture.hpp"

namespace {

using bundle_test::BundleText;
using bundle_test::ParseBundle;
using bundle_test::QueueSim;
using qs::ObjectBaseBundleData;
using qs::PackWriter;
using qs::QSConv;
using qs::SkinnedMeshElementBundleData;
using qs::StaticMeshElementBundleData;
using qsconv_test::ConvSim;

// Feeds element records from parsed bundles, from the bundle queue and from converted packs, and
// checks what they hand out. A record is loaded when its shared bundle gives the RendererObject
// template and, if it names a material bundle, that bundle gives the material; LoadConv fills it
// at once from packs. GetRenderer then makes a hidden copy of the template wearing the material
// and keeps it for later calls, and ClearData drops what was loaded. Several tests unload a bundle
// without telling the record, since templates, materials and bone names belong to the bundles.
const char* kGunBundle = "gun(body.assetbundle";
const char* kSkinBundle = "skins.assetbundle";

// A weapon body: an inactive template whose filter names the bundle's mesh, and its bones.
const char* kGunAssets = R"(
    "Mesh": {"type": "eng.Mesh", "fields": {"name": "gun_body"}},
    "RendererObject": {"template": {"name": "RendererObject", "active": false, "components": [
        {"type": "eng.MeshFilter", "fields": {"mesh": {"$asset": "Mesh"}}},
        {"type": "eng.MeshRenderer"}]}},
    "BoneNames": {"type": "assets.StringHolder", "fields": {"strings": ["Grip", "Barrel"]}})";

// A character part whose skinned renderer sits on an inactive child.
const char* kVestAssets = R"(
    "RendererObject": {"template": {"name": "RendererObject", "children": [
        {"name": "Body", "active": false, "components": [{"type": "eng.SkinnedMeshRenderer"}]}]}})";

// The notes entry lies under a name a record can ask for but is no material, which lets a test
// tell a missing asset from one of the wrong kind.
const char* kSkinAssets = R"(
    "steel": {"type": "eng.Material", "fields": {"name": "steel", "shader": "Quellstar/WeaponLit"}},
    "notes": {"type": "assets.StringHolder", "fields": {"strings": ["not a material"]}})";

std::shared_ptr<StaticMeshElementBundleData> GunRecord(std::string material = "steel",
                                                       std::string materialBundle = kSkinBundle) {
    // The shared bundle is fixed to the gun body. Passing an empty materialBundle gives a record
    // that counts as loaded once the shared bundle alone has arrived.
    return std::make_shared<StaticMeshElementBundleData>(std::move(material), std::move(materialBundle), kGunBundle);
}

int Warnings(const eng::Sim& sim, std::string_view text) {
    int n = 0;
    for (const eng::LogRecord& r : sim.log())
        n += r.level == eng::LogLevel::Warning && r.text.find(text) != std::string::npos;
    return n;
}

TEST(ElementRecordBundles, TheSharedBundleAloneLoadsARecordWithoutAMaterialBundle) {
    ConvSim c;
    auto record = GunRecord("steel", "");
    auto shared = ParseBundle(BundleText("gun", kGunAssets));
    record->SharedBundleDownloaded(shared);
    ASSERT_TRUE(record->IsLoaded());
    EXPECT_EQ(record->GetTemplateBase(), shared->load_template("RendererObject"));
    EXPECT_EQ(record->GetMaterialObjectBase(), nullptr);
}

TEST(ElementRecordBundles, AMaterialBundleFirstWaitsForTheSharedOneThroughTheQueue) {
    QueueSim q;
    const std::string dir = "https://cdn.example/StaticMesh/";
    q.Serve(dir + kSkinBundle, BundleText("skins", kSkinAssets));
    // The skins have to arrive before this bundle, as the waits below look at the state in
    // between.
    q.Serve(dir + kGunBundle, BundleText("gun", kGunAssets), 3);
    auto record = GunRecord();
    auto dropped = GunRecord();
    const std::weak_ptr<StaticMeshElementBundleData> droppedWatch = dropped;
    q.Manager().DownloadBundle(dir + kSkinBundle, 1, record->MaterialBundleCallback());
    q.Manager().DownloadBundle(dir + kGunBundle, 1, record->SharedBundleCallback());
    // The request for dropped stays in the queue while its record goes away, so the later delivery
    // must cope with an expired record.
    q.Manager().DownloadBundle(dir + kGunBundle, 1, dropped->SharedBundleCallback());
    dropped.reset();
    EXPECT_TRUE(droppedWatch.expired()) << "the queue holds records weakly";

    ASSERT_TRUE(q.sim->step_until([&] { return record->materialBundle != nullptr; }, 20));
    EXPECT_FALSE(record->IsLoaded());
    EXPECT_EQ(record->GetMaterialObjectBase(), nullptr) << "nothing is taken before the shared bundle";
    ASSERT_TRUE(q.sim->step_until([&] { return record->IsLoaded(); }, 20));
    const auto shared = q.Manager().GetBundle(dir + kGunBundle, 1);
    const auto skins = q.Manager().GetBundle(dir + kSkinBundle, 1);
    EXPECT_EQ(record->GetTemplateBase(), shared->load_template("RendererObject"));
    ASSERT_NE(record->GetMaterialObjectBase(), nullptr);
    EXPECT_EQ(record->GetMaterialObjectBase(), skins->load<eng::Material>("steel"));
}

TEST(ElementRecordBundles, AMissingOrWrongKindOfAssetLeavesTheRecordUnloaded) {
    ConvSim c;
    const auto gun = ParseBundle(BundleText("gun", kGunAssets));
    const auto skins = ParseBundle(BundleText("skins", kSkinAssets));
    const auto bare = ParseBundle(BundleText("bare"));
    // An asset of the right name that is a mesh, so looking it up as a template has to fail.
    const auto notTemplate = ParseBundle(BundleText("flat", R"("RendererObject": {"type": "eng.Mesh"})"));
    const struct {
        const char* name;
        const char* material;
        std::shared_ptr<eng::Bundle> skins, shared;
    } cases[] = {
        {"the material is not in its bundle", "chrome", skins, gun},
        {"the named material is no material", "notes", skins, gun},
        {"the shared bundle has no template", "steel", skins, bare},
        {"its RendererObject is no template", "steel", skins, notTemplate},
        {"the shared bundle is null", "steel", skins, nullptr},
        {"the material bundle is null", "steel", nullptr, gun},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto record = GunRecord(k.material);
        // The material bundle is delivered first, so in the cases with a bad shared bundle a good
        // material is already within reach. It must still be withheld, because the record as a
        // whole did not load.
        record->MaterialBundleDownloaded(k.skins);
        record->SharedBundleDownloaded(k.shared);
        EXPECT_FALSE(record->IsLoaded());
        EXPECT_EQ(record->GetMaterialObjectBase(), nullptr);
    }
}

TEST(ElementRecordConverted, RecordsOfOnePackShareItsTemplateAndTakeThePacksMaterial) {
    // In a key the bracket becomes an underscore and the ending is dropped: gun(body.assetbundle
    // is looked up as QSConv/gun_body and skins.assetbundle as QSConv/skins.
    ConvSim c({{"QSConv/gun_body", PackWriter().Mesh(qsconv_test::Quad("gun_body")).Bytes()},
               {"QSConv/skins", PackWriter().Material({.name = "steel", .shader = "Quellstar/WeaponLit"}).Bytes()}});
    auto first = GunRecord();
    auto second = GunRecord();
    ASSERT_TRUE(first->IsConverted());
    first->LoadConv();
    second->LoadConv();
    ASSERT_TRUE(first->IsLoaded());
    EXPECT_EQ(first->GetObjectBase(), QSConv::GetRendererObject(kGunBundle));
    EXPECT_EQ(second->GetObjectBase(), first->GetObjectBase());
    ASSERT_NE(first->GetMaterialObjectBase(), nullptr);
    EXPECT_EQ(first->GetMaterialObjectBase(), QSConv::GetMaterial(kSkinBundle, "steel"));

    // A material pack is not enough: without a shared bundle name the record does not count as
    // converted, although skins is served here.
    EXPECT_FALSE(StaticMeshElementBundleData("steel", kSkinBundle, "").IsConverted());
}

TEST(ElementRecordConverted, APackWithoutAMeshLoadsAPlaceholderThatGivesNoRenderer) {
    // The pack has bone names but no mesh, so the record takes a placeholder object and counts as
    // loaded. Callers therefore have to check GetRenderer for null even when IsLoaded is true.
    ConvSim c({{"QSConv/gun_body", PackWriter().BoneNames({"Grip"}).Bytes()}});
    auto record = GunRecord("steel", "");
    ASSERT_TRUE(record->IsConverted());
    record->LoadConv();
    ASSERT_TRUE(record->IsLoaded());
    eng::Object* empty = record->GetObjectBase();
    EXPECT_EQ(empty->name(), "QSConvEmpty");
    EXPECT_FALSE(empty->active_self());
    EXPECT_TRUE(empty->persistent());

    // Cleared so that the count of 1 covers what GetRenderer logs and nothing from the load before
    // it.
    c.sim->clear_log();
    EXPECT_EQ(record->GetRenderer(), nullptr);
    EXPECT_EQ(Warnings(*c.sim, std::string("steel of ") + kGunBundle), 1);
    c.sim->step();
    EXPECT_EQ(c.sim->world().find("QSConvEmpty(Clone)", true), nullptr) << "the useless copy is not left behind";
}

TEST(ElementRecordRenderer, TheCopyIsHiddenWearsTheMaterialAndIsRemadeOnceGone) {
    ConvSim c;
    const auto gun = ParseBundle(BundleText("gun", kGunAssets));
    const auto skins = ParseBundle(BundleText("skins", kSkinAssets));
    auto record = GunRecord();
    record->MaterialBundleDownloaded(skins);
    record->SharedBundleDownloaded(gun);

    // GetRenderer makes the copy on its first call and returns the same one while it lives, as the
    // repeated call below shows. The disabled renderer and the inactive object are separate
    // things: the second is carried over from the template.
    eng::MeshRenderer* renderer = record->GetRenderer();
    ASSERT_NE(renderer, nullptr);
    EXPECT_FALSE(renderer->enabled());
    EXPECT_EQ(renderer->shared_material(), skins->load<eng::Material>("steel"));
    eng::Object& copy = renderer->object();
    EXPECT_FALSE(copy.active_self()) << "the template's state";
    ASSERT_NE(copy.get<eng::MeshFilter>(), nullptr);
    EXPECT_EQ(copy.get<eng::MeshFilter>()->mesh.get(), gun->load<eng::Mesh>("Mesh"));
    EXPECT_EQ(record->GetRenderer(), renderer);

    // A scene load takes the copy; the next call makes another.
    const eng::Ref<eng::MeshRenderer> first(renderer);
    // The record still holds its template and material after this, so no bundle needs to be
    // delivered again before the next GetRenderer.
    ASSERT_TRUE(c.sim->load_scene_now("S"));
    c.sim->step();
    ASSERT_EQ(first.get(), nullptr);
    eng::MeshRenderer* remade = record->GetRenderer();
    ASSERT_NE(remade, nullptr);
    const eng::Ref<eng::MeshRenderer> second(remade);

    // ClearData destroys it; loaded again, the record makes a new one.
    record->ClearData();
    EXPECT_FALSE(record->IsLoaded());
    c.sim->step();
    EXPECT_EQ(second.get(), nullptr);
    // ClearData emptied the record, so both bundles are handed over again before GetRenderer can
    // make a copy. The bundles themselves stayed loaded in gun and skins.
    record->MaterialBundleDownloaded(skins);
    record->SharedBundleDownloaded(gun);
    eng::MeshRenderer* third = record->GetRenderer();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->shared_material(), skins->load<eng::Material>("steel"));
}

TEST(ElementRecordRenderer, ASkinnedRecordFindsItsRendererBelowTheRootAndAnUnloadedOneGivesNone) {
    ConvSim c;
    SkinnedMeshElementBundleData vest("cloth", "", "hero(vest.assetbundle");
    EXPECT_EQ(vest.GetRenderer(), nullptr);
    vest.SharedBundleDownloaded(ParseBundle(BundleText("vest", kVestAssets)));
    eng::SkinnedMeshRenderer* renderer = vest.GetRenderer();
    ASSERT_NE(renderer, nullptr);
    // The renderer sits on an inactive child, so the search must go below the root and include
    // inactive objects.
    EXPECT_EQ(renderer->object().name(), "Body");
    EXPECT_FALSE(renderer->enabled());
    EXPECT_EQ(renderer->shared_material(), nullptr);

    // A bundle unloaded with all takes the template with it.
    vest.ClearData();
    auto shared = ParseBundle(BundleText("vest", kVestAssets));
    vest.SharedBundleDownloaded(shared);
    // The record is not told about this. IsLoaded still turns false, so it has to notice that its
    // template is gone and cannot rely on a flag set at load.
    shared->unload(true);
    EXPECT_FALSE(vest.IsLoaded());
    EXPECT_EQ(vest.GetRenderer(), nullptr);
}

// The first case loses the template but keeps the material, so the record is unloaded yet still
// gives steel. The second loses the material alone: the renderer stays available but wears none.
// Unloading without all destroys no asset, so the third changes nothing.
TEST(ElementRecordRenderer, NothingOfABundleUnloadedWithAllIsHandedOut) {
    ConvSim c;
    const struct {
        const char* name;
        bool unloadShared, unloadSkins, all;
        bool loaded, material;
    } cases[] = {
        {"the shared bundle with all", true, false, true, false, true},
        {"the material bundle with all", false, true, true, true, false},
        {"both without all", true, true, false, true, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto record = GunRecord();
        const auto gun = ParseBundle(BundleText("gun", kGunAssets));
        const auto skins = ParseBundle(BundleText("skins", kSkinAssets));
        record->MaterialBundleDownloaded(skins);
        record->SharedBundleDownloaded(gun);
        ASSERT_NE(record->GetRenderer(), nullptr);
        eng::Material* steel = skins->load<eng::Material>("steel");
        ASSERT_EQ(record->GetRenderer()->shared_material(), steel);

        if (k.unloadShared) gun->unload(k.all);
        if (k.unloadSkins) skins->unload(k.all);
        EXPECT_EQ(record->IsLoaded(), k.loaded);
        EXPECT_EQ(record->GetMaterialObjectBase(), k.material ? steel : nullptr);
        // The copy made before the unload wore steel. In the second case it must have lost it by
        // the time this call returns, so a repeated call has to bring the material up to date as
        // well.
        eng::MeshRenderer* renderer = record->GetRenderer();
        EXPECT_EQ(renderer != nullptr, k.loaded);
        EXPECT_EQ(record->mrObj.get() != nullptr, k.loaded) << "a copy of a gone template is destroyed";
        if (renderer) {
            EXPECT_EQ(renderer->shared_material(), k.material ? steel : nullptr);
        }
    }
}

TEST(ElementRecordBones, ConvertedNamesComeFromThePackEveryTime) {
    ConvSim c({{"QSConv/hero_vest", PackWriter().Mesh(qsconv_test::SkinnedQuad()).BoneNames({"Hips", "Spine"}).Bytes()},
               {"QSConv/hero_cap", PackWriter().Mesh(qsconv_test::Quad()).Bytes()}});
    SkinnedMeshElementBundleData vest("cloth", "", "hero(vest.assetbundle");
    const std::vector<std::string> expected = {"Hips", "Spine"};
    // The vest is asked without a call to LoadConv: the names are read from the pack under the
    // shared bundle's key, hero(vest.assetbundle giving QSConv/hero_vest.
    EXPECT_EQ(vest.GetBoneNames(), expected);
    EXPECT_EQ(vest.boneNames, nullptr) << "not stored";
    EXPECT_EQ(vest.GetBoneNames(), expected);

    SkinnedMeshElementBundleData cap("wool", "", "hero(cap.assetbundle");
    EXPECT_TRUE(cap.GetBoneNames().empty());
    // Asked twice because an empty result is not remembered: the warning comes with both calls,
    // which makes the count below 2.
    EXPECT_TRUE(cap.GetBoneNames().empty());
    EXPECT_EQ(c.Lines("no bone names for hero(cap.assetbundle"), 2);
}

TEST(ElementRecordBones, BundleNamesAreStoredAndOutliveClearDataAndTheBundle) {
    ConvSim c;
    auto record = GunRecord("steel", "");
    auto gun = ParseBundle(BundleText("gun", kGunAssets));
    record->SharedBundleDownloaded(gun);
    const std::vector<std::string> expected = {"Grip", "Barrel"};
    EXPECT_EQ(record->GetBoneNames(), expected);
    ASSERT_NE(record->boneNames, nullptr);

    const std::weak_ptr<eng::Bundle> bundleWatch = gun;
    gun.reset();
    // The test's own pointer is gone and ClearData empties the record, which leaves the stored
    // list as the last thing that keeps the bundle alive.
    record->ClearData();
    EXPECT_FALSE(bundleWatch.expired()) << "the stored list keeps what it points into";
    EXPECT_EQ(record->GetBoneNames(), expected);

    auto wrongKind = GunRecord("steel", "");
    // Here BoneNames is a text asset and not a StringHolder. The result is empty and nothing is
    // stored, so a wrong asset is not kept as an answer.
    wrongKind->SharedBundleDownloaded(
        ParseBundle(BundleText("gun", std::string(kVestAssets) + R"(, "BoneNames": {"text": "Grip"})")));
    EXPECT_TRUE(wrongKind->GetBoneNames().empty());
    EXPECT_EQ(wrongKind->boneNames, nullptr);
}

TEST(ElementRecordBones, AStoredListOfABundleUnloadedWithAllIsGoneAndReadAnewAfterReload) {
    ConvSim c;
    auto record = GunRecord("steel", "");
    auto old = ParseBundle(BundleText("gun", kGunAssets));
    record->SharedBundleDownloaded(old);
    ASSERT_EQ(record->GetBoneNames(), (std::vector<std::string>{"Grip", "Barrel"}));

    // What the element managers do on unloading: the bundle with all, then the record.
    old->unload(true);
    // In the test above the stored list still answers because its assets were alive. Unloading
    // with all destroys them, so the list may no longer be used even though the record has not
    // been cleared yet.
    EXPECT_TRUE(record->GetBoneNames().empty()) << "neither the stored list nor the unloaded bundle answers";
    record->ClearData();
    const std::weak_ptr<eng::Bundle> oldWatch = old;
    old.reset();
    EXPECT_TRUE(oldWatch.expired()) << "nothing holds the unloaded bundle";

    // The names differ from the first bundle in the second entry, Slide for Barrel, so an old list
    // that was still in use would be noticed.
    record->SharedBundleDownloaded(ParseBundle(BundleText("gun", R"(
        "RendererObject": {"template": {"name": "RendererObject", "components": [{"type": "eng.MeshRenderer"}]}},
        "BoneNames": {"type": "assets.StringHolder", "fields": {"strings": ["Grip", "Slide"]}})")));
    ASSERT_TRUE(record->IsLoaded());
    EXPECT_EQ(record->GetBoneNames(), (std::vector<std::string>{"Grip", "Slide"}));
}

TEST(ElementRecordObjectBase, TheLoaderTakesTheObjectBaseTemplateOnly) {
    ConvSim c;
    // ObjectBase is a different asset name from RendererObject: the gun bundle in the second case
    // has the latter and must be refused.
    const auto base = ParseBundle(
        BundleText("gun", R"("ObjectBase": {"template": {"name": "ObjectBase", "children": [{"name": "Muzzle"}]}})"));
    const struct {
        const char* name;
        std::shared_ptr<eng::Bundle> bundle;
        bool loaded;
    } cases[] = {
        {"with the template", base, true},
        {"without it", ParseBundle(BundleText("gun", kGunAssets)), false},
        {"a null bundle", nullptr, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto loader = std::make_shared<ObjectBaseBundleData>("gun(ObjectBase.assetbundle");
        loader->AssetBundleCallback()(k.bundle);
        EXPECT_EQ(loader->IsLoaded(), k.loaded);
        EXPECT_EQ(loader->GetObjectBase(), k.loaded ? base->load_template("ObjectBase") : nullptr);
    }
}

TEST(ElementRecordHolders, AHolderGivesFreshRecordsOfItsList) {
    ConvSim c;
    const auto database = ParseBundle(BundleText("db", R"("StaticMeshElementDatabase": {
        "type": "assets.StaticMeshElementBundleDataHolder", "fields": {"elements": [
            {"materialName": "steel", "materialBundleName": "skins.assetbundle", "sharedBundleName": "gun(body.assetbundle"},
            {"materialName": "wood", "sharedBundleName": "gun(stock.assetbundle"}]}})"));
    const auto* holder = database->load<qs::StaticMeshElementBundleDataHolder>("StaticMeshElementDatabase");
    ASSERT_NE(holder, nullptr);
    const auto records = holder->MakeRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->materialName, "steel");
    EXPECT_EQ(records[0]->materialBundleName, kSkinBundle);
    EXPECT_EQ(records[0]->sharedBundleName, kGunBundle);
    // The second entry leaves materialBundleName out, which gives an empty string and so a record
    // that waits for no material.
    EXPECT_EQ(records[1]->materialBundleName, "");
    EXPECT_NE(holder->MakeRecords()[0], records[0]) << "each caller loads into records of its own";
}

}  // namespace
