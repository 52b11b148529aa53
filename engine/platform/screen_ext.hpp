#pragma once
// Screen facts beyond its size (which Input holds): density, orientation with an injectable
// sensor, the full-screen flag and the safe area. One state per Engine.
#include <functional>

#include "engine/core/maths.hpp"

namespace eng {

enum class ScreenOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5
};

// How the device is held, with the platform's codes. Apart from ScreenOrientation, whose 5 means
// something else.
enum class DeviceOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    FaceUp = 5,
    FaceDown = 6
};

class ScreenExt {
public:
    static constexpr float kDefaultDpi = 160;

    static float dpi();
    static void set_dpi(float dpi);

    // The orientation asked for; AutoRotation (the default) follows the sensor.
    static ScreenOrientation requested_orientation();
    static void set_orientation(ScreenOrientation o);
    // What the screen shows now: the requested orientation, or under AutoRotation the sensor's
    // reading (Unknown or AutoRotation from it count as no reading), or without a reading the
    // screen's shape (wider than tall is LandscapeLeft, else Portrait).
    static ScreenOrientation orientation();
    using Sensor = std::function<ScreenOrientation()>;
    static void set_orientation_sensor(Sensor sensor);  // empty: none

    // The device's holding as its sensor reports it: Unknown without a sensor; a code outside
    // 0-6 is ignored and leaves the last reading.
    static DeviceOrientation device_orientation();
    using DeviceSensor = std::function<int()>;
    static void set_device_orientation_sensor(DeviceSensor sensor);  // empty: none

    static bool full_screen();
    static void set_full_screen(bool on);

    // Pixels free of notches and rounded corners; the whole screen unless set.
    static Rect safe_area();
    static void set_safe_area(Rect r);
    static void reset_safe_area();
};

const char* orientation_name(ScreenOrientation o);
const char* orientation_name(DeviceOrientation o);

}  // namespace eng
