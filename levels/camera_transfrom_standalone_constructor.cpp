/*
 * Makes a camera object once, at start, by handing the prefab and parameters to
 * CameraTransformFactory. Both references are checked before that call, so a throw leaves this
 * object in place with nothing built.
 */
#include "levels/camera_transfrom_standalone_constructor.hpp"

#include <stdexcept>

#include "engine/content/content.hpp"
#include "engine/types/types.hpp"
#include "levels/camera_transform_factory.hpp"

namespace qs {

void CameraTransfromStandaloneConstructor::on_start() {
    if (!CameraPrefab) throw std::runtime_error("Do not have camera prefab");
    if (!CameraParameters) throw std::runtime_error("Do not have camera parameters assigned");
    CameraTransformFactory().ConstructCameraGameObject(CameraPrefab.get(), CameraParameters.get());
    // Goes last, since the prefab and parameters used above are members of a component on this
    // object.
    world().destroy(&object());
}

void CameraTransfromStandaloneConstructor::describe(eng::TypeBuilder<CameraTransfromStandaloneConstructor>& b) {
    b.field("CameraParameters", &CameraTransfromStandaloneConstructor::CameraParameters)
        .field("CameraPrefab", &CameraTransfromStandaloneConstructor::CameraPrefab);
}

}  // namespace qs
