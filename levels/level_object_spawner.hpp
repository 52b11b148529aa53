#pragma once
// Places a floor's player, camera and extra objects when the scene starts.
#include <vector>

#include "engine/content/asset.hpp"
#include "engine/world/world.hpp"
#include "levels/camera_transform_factory.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class LevelObjectSpawner : public eng::Behaviour {
public:
    eng::TemplateRef playerPrefab;
    eng::TemplateRef CameraPrefab;
    eng::AssetRef<CameraTransformBaseParameters> CameraParameters;
    std::vector<eng::TemplateRef> OtherPrefabs;

    // The player (set up from the profile, at PlayerStart, facing +x), the camera, then the
    // extra objects in order.
    void on_start() override;

    static void describe(eng::TypeBuilder<LevelObjectSpawner>& b);
};

}  // namespace qs
