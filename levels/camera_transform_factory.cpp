#include "levels/camera_transform_factory.hpp"

#include "engine/content/content.hpp"
#include "engine/world/engine.hpp"

namespace qs {

eng::Object* CameraTransformFactory::ConstructCameraGameObject(const eng::Template* cameraPrefab,
                                                               const CameraTransformBaseParameters*) {
    eng::Engine* engine = eng::Engine::current_or_null();
    if (!cameraPrefab || !engine) return nullptr;
    return eng::instantiate(engine->world(), *cameraPrefab);
}

}  // namespace qs
