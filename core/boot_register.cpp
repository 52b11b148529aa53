/*
 * Registers the start-up, device quality, movie, key detector, review prompt and partner SDK types
 * with the engine in one pass, and describes the fields of RealMoneyValue.
 */
#include "core/boot_register.hpp"

#include "core/app_rating.hpp"
#include "core/boot.hpp"
#include "core/device_quality.hpp"
#include "core/keycode_detectors.hpp"
#include "core/play_fullscreen_movie.hpp"
#include "core/quorvix_sdk.hpp"
#include "core/real_money_value.hpp"
#include "engine/types/types.hpp"

namespace qs {

// The quoted field names are separate from the member identifiers: renaming a member in C++ leaves
// the name the engine sees unchanged.
void RealMoneyValue::describe(eng::TypeBuilder<RealMoneyValue>& b) {
    b.field("Country", &RealMoneyValue::Country).field("Amount", &RealMoneyValue::Amount);
}

// Each string is the name the engine knows the type by, written out by hand; renaming a class does
// not change it, and a new type of this group needs its own line here.
void register_boot_types() {
    eng::register_type<RealMoneyValue>("core.RealMoneyValue");
    eng::register_type<DownloadObb>("core.DownloadObb");
    eng::register_type<TermsSDK_BridgeTrigger>("core.TermsSDK_BridgeTrigger");
    eng::register_type<DeviceQuality_Android>("core.DeviceQuality_Android");
    eng::register_type<QualityThreshold_Android>("core.QualityThreshold_Android");
    eng::register_type<ShaderLodQuality>("core.ShaderLodQuality");
    eng::register_type<DeviceString>("core.DeviceString");
    eng::register_type<QualityChooser>("core.QualityChooser");
    eng::register_type<DeviceSpecificEnabler>("core.DeviceSpecificEnabler");
    eng::register_type<DeviceSpecificObject>("core.DeviceSpecificObject");
    eng::register_type<ShaderContainer>("core.ShaderContainer");
    eng::register_type<IosUtils>("core.IosUtils");
    eng::register_type<PlayFullscreenMovie>("core.PlayFullscreenMovie");
    eng::register_type<PauseMenuKeycodeDetector>("core.PauseMenuKeycodeDetector");
    eng::register_type<SmartBackKeycodeDetector>("core.SmartBackKeycodeDetector");
    eng::register_type<AppRatingProxy>("core.AppRatingProxy");
    eng::register_type<QuorvixSDK_Session>("core.QuorvixSDK_Session");
    eng::register_type<QuorvixSDK_BridgeTrigger>("core.QuorvixSDK_BridgeTrigger");
}

}  // namespace qs
