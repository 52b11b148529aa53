// The bundle reader takes any bytes: it gives a bundle whose every listed asset or template can
// be asked for, or none with a reason, and never crashes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/bundle/bundle.hpp"
#include "engine/platform/register_devices.hpp"
#include "engine/types/types.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = [] {
        eng::register_engine_types();
        eng::register_device_types();
        return true;
    }();
    (void)registered;
    std::string error;
    auto bundle = eng::Bundle::parse(std::span<const uint8_t>(data, size), error);
    if (!bundle) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    for (const std::string& name : bundle->asset_names()) {
        const bool asset = bundle->load(name) != nullptr;
        const bool model = bundle->load_template(name) != nullptr;
        if (asset == model) __builtin_trap();  // every listed entry loads as exactly one kind
    }
    bundle->unload(true);
    for (const std::string& name : bundle->asset_names())
        if (bundle->load(name) || bundle->load_template(name)) __builtin_trap();
    return 0;
}
