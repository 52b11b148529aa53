#pragma once
// Registers the device-side engine types: physics, render data, animation and audio.
namespace eng {
void register_device_types();
}  // namespace eng
