// The replay-script parser takes any bytes: it either fills a script or names a bad line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/app/script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Script script;
    eng::ScriptError error;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!eng::parse_script(text, script, error)) {
        if (error.line <= 0 || error.reason.empty()) __builtin_trap();
    }
    return 0;
}
