/*
 * Compares the quality level with the excluded list once, at start, and adds or destroys the
 * object's flare layer to match, so a level changed later has no effect here.
 */
#include "levels/camera_device_flare_layer.hpp"

#include "core/rv_extensions.hpp"
#include "engine/render/camera.hpp"
#include "engine/types/types.hpp"

namespace qs {

void DeviceCameraFlareLayer::on_start() {
    eng::FlareLayer* flare = object().get<eng::FlareLayer>();
    if (RVExtensions::MatchQualityLevel(qualitiesLevelToExcludeFlareLayer)) {
        // An excluded level with no layer present needs no work.
        if (flare) world().destroy(flare);
    } else if (!flare) {
        object().add<eng::FlareLayer>();
    }
}

void DeviceCameraFlareLayer::describe(eng::TypeBuilder<DeviceCameraFlareLayer>& b) {
    b.field("qualitiesLevelToExcludeFlareLayer", &DeviceCameraFlareLayer::qualitiesLevelToExcludeFlareLayer);
}

}  // namespace qs
