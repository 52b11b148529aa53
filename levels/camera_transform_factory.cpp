/*
 * Sets up a camera object in three steps, each method calling the next: instantiate the template,
 * read the engine camera's pose, and let the parameters build a base from it. The base then goes
 * to the object's CameraTransformBridge, which updates it every frame. A step that yields nothing
 * ends the setup there.
 */
#include "levels/camera_transform_factory.hpp"

#include "core/rv_extensions.hpp"
#include "engine/content/content.hpp"
#include "engine/render/camera.hpp"
#include "engine/world/engine.hpp"
#include "levels/camera_transform_bridge.hpp"

namespace qs {

eng::Object* CameraTransformFactory::ConstructCameraGameObject(const eng::Template* cameraPrefab,
                                                               const CameraTransformBaseParameters* parameters) {
    eng::Engine* engine = eng::Engine::current_or_null();
    if (!cameraPrefab || !engine) return nullptr;
    eng::Object* camera = eng::instantiate(engine->world(), *cameraPrefab);
    if (camera) InitializeCameraGameObject(*camera, parameters);
    return camera;
}

void CameraTransformFactory::InitializeCameraGameObject(eng::Object& camera,
                                                        const CameraTransformBaseParameters* parameters) {
    eng::Camera* engineCamera = camera.get<eng::Camera>();
    if (!engineCamera) return;
    // Built before the bridge is requested, so a null result adds no component to the object.
    CameraTransformBasePtr base =
        ConstructCameraTransformBase(parameters, RVExtensions::GetCameraTransform(*engineCamera));
    if (!base) return;
    // A bridge that already drives another base releases it in Construct before taking this one.
    RVExtensions::GetOrCreateComponent<CameraTransformBridge>(camera)->Construct(engineCamera, std::move(base));
}

CameraTransformBasePtr CameraTransformFactory::ConstructCameraTransformBase(
    const CameraTransformBaseParameters* parameters, const CameraTransform& initial) {
    return parameters ? parameters->Construct(initial) : nullptr;
}

}  // namespace qs
