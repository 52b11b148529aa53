// The weapon bundles shipped under the streaming folder load a weapon element through the queue.
#include <gtest/gtest.h>

#include "app/register_types.hpp"
#include "assets/asset_bundle_manager.hpp"
#include "assets/object_element_bundle_data.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "engine/testkit/sim.hpp"

namespace {

TEST(StaticMeshBundlesShipped, ThePistolsBaseMeshAndSkinLoadAnElementFromTheStreamingFolder) {
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    // The bundle names are appended directly to this prefix, so the trailing slash has to stay.
    const std::string dir = "file://" + sim.platform().app.streaming_path().string() + "/AssetBundles/StaticMesh/";
    auto record = std::make_shared<qs::StaticMeshElementBundleData>("pistol_steel_fe", "WeaponSkins_Pistol.assetbundle",
                                                                    "IG_Pistol(BaseMesh_Pistol.assetbundle");
    ASSERT_FALSE(record->IsConverted()) << "the bundles, not a pack, must carry it";
    qs::AssetBundleManager* queue = qs::AssetBundleManager::Instance();
    ASSERT_NE(queue, nullptr);
    // The two downloads carry different halves of the element: the material bundle brings the skin
    // and the shared bundle brings the mesh. Each has its own callback on the record.
    queue->DownloadBundle(dir + record->materialBundleName, 1, record->MaterialBundleCallback());
    queue->DownloadBundle(dir + record->sharedBundleName, 1, record->SharedBundleCallback());
    // Loading goes on over simulation steps, so the test steps until the record reports itself
    // loaded or the limit is reached. It stops here on failure, because the renderer is meaningful
    // only for a loaded record.
    ASSERT_TRUE(sim.step_until([&] { return record->IsLoaded(); }, 20));
    EXPECT_EQ(qs::AssetBundleManager::FailCount(), 0);

    eng::MeshRenderer* renderer = record->GetRenderer();
    ASSERT_NE(renderer, nullptr);
    eng::Material* skin = renderer->shared_material();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->name, "pistol_steel_fe");
    ASSERT_NE(skin->shader(), nullptr);
    EXPECT_EQ(skin->shader()->name(), "Quellstar/WeaponLit");
    const eng::MeshFilter* filter = renderer->object().get<eng::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(filter->mesh.get(), nullptr);
    EXPECT_EQ(filter->mesh->name, "BaseMesh_Pistol");
    // A few more steps give errors that surface after loading a chance to appear before the log is
    // checked.
    sim.steps(3);
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace
