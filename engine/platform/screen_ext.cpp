/*
 * Answers questions about the screen from per-engine state that the application or a test sets.
 * Readings fall back in steps: orientation goes from the request to the sensor to the screen's
 * shape, and the safe area from a set rectangle to the whole screen. Sensors are called at the
 * moment of each query, so nothing here polls or notifies.
 */
#include "engine/platform/screen_ext.hpp"

#include <optional>

#include "engine/world/engine.hpp"

namespace eng {

namespace {
struct ScreenState {
    float dpi = ScreenExt::kDefaultDpi;
    ScreenOrientation requested = ScreenOrientation::AutoRotation;
    ScreenExt::Sensor sensor;
    ScreenExt::DeviceSensor device_sensor;
    // The last valid code from the device sensor, kept so that an invalid one has something to
    // fall back on.
    DeviceOrientation device_reading = DeviceOrientation::Unknown;
    bool full_screen = true;
    // Empty means the whole screen, worked out at each query so that it follows size changes.
    std::optional<Rect> safe_area;
};
ScreenState& state() { return engine_local<ScreenState>(); }

Vec2 screen_size() {
    Engine* e = Engine::current_or_null();
    if (!e) return {0, 0};
    return {float(e->input().screen_width()), float(e->input().screen_height())};
}
}  // namespace

float ScreenExt::dpi() { return state().dpi; }
// Zero, negative and NaN densities all fail the comparison and restore the default.
void ScreenExt::set_dpi(float dpi) { state().dpi = dpi > 0 ? dpi : kDefaultDpi; }

ScreenOrientation ScreenExt::requested_orientation() { return state().requested; }
void ScreenExt::set_orientation(ScreenOrientation o) {
    // Unknown is never stored, so orientation() has only AutoRotation to tell apart from a fixed
    // request.
    state().requested = o == ScreenOrientation::Unknown ? ScreenOrientation::AutoRotation : o;
}

ScreenOrientation ScreenExt::orientation() {
    ScreenState& s = state();
    if (s.requested != ScreenOrientation::AutoRotation) return s.requested;
    if (s.sensor) {
        ScreenOrientation r = s.sensor();
        if (r != ScreenOrientation::Unknown && r != ScreenOrientation::AutoRotation) return r;
    }
    Vec2 size = screen_size();
    // A square screen is not wider than tall, so 500 by 500 counts as Portrait.
    return size.x > size.y ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}

void ScreenExt::set_orientation_sensor(Sensor sensor) { state().sensor = std::move(sensor); }

DeviceOrientation ScreenExt::device_orientation() {
    ScreenState& s = state();
    // Losing the sensor also clears the stored reading, so after this query a new sensor starts
    // from Unknown.
    if (!s.device_sensor) return s.device_reading = DeviceOrientation::Unknown;
    const int code = s.device_sensor();
    // The range check has to come before the cast, as the enum names only 0 to 6. After a 3, a
    // code of 9 still reports LandscapeLeft.
    if (code >= 0 && code <= 6) s.device_reading = static_cast<DeviceOrientation>(code);
    return s.device_reading;
}

void ScreenExt::set_device_orientation_sensor(DeviceSensor sensor) { state().device_sensor = std::move(sensor); }

bool ScreenExt::full_screen() { return state().full_screen; }
void ScreenExt::set_full_screen(bool on) { state().full_screen = on; }

Rect ScreenExt::safe_area() {
    ScreenState& s = state();
    if (s.safe_area) return *s.safe_area;
    Vec2 size = screen_size();
    return Rect{0, 0, size.x, size.y};
}
void ScreenExt::set_safe_area(Rect r) { state().safe_area = r; }
void ScreenExt::reset_safe_area() { state().safe_area.reset(); }

const char* orientation_name(ScreenOrientation o) {
    // There is no default case, so compilers can warn when an enumerator is added; a value outside
    // the enum also ends at "Unknown".
    switch (o) {
        case ScreenOrientation::Portrait: return "Portrait";
        case ScreenOrientation::PortraitUpsideDown: return "PortraitUpsideDown";
        case ScreenOrientation::LandscapeLeft: return "LandscapeLeft";
        case ScreenOrientation::LandscapeRight: return "LandscapeRight";
        case ScreenOrientation::AutoRotation: return "AutoRotation";
        case ScreenOrientation::Unknown: break;
    }
    return "Unknown";
}

const char* orientation_name(DeviceOrientation o) {
    switch (o) {
        case DeviceOrientation::Portrait: return "Portrait";
        case DeviceOrientation::PortraitUpsideDown: return "PortraitUpsideDown";
        case DeviceOrientation::LandscapeLeft: return "LandscapeLeft";
        case DeviceOrientation::LandscapeRight: return "LandscapeRight";
        case DeviceOrientation::FaceUp: return "FaceUp";
        case DeviceOrientation::FaceDown: return "FaceDown";
        case DeviceOrientation::Unknown: break;
    }
    return "Unknown";
}

}  // namespace eng
