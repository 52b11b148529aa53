// The strict Base64 decoder takes any bytes: it either decodes them or throws FormatError. A
// decoded result has exactly the length the text implies and encodes back to text that decodes
// to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/crypto/crypto.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<uint8_t> bytes;
    try {
        bytes = eng::crypto::base64_decode(text);
    } catch (const eng::crypto::FormatError&) {
        return 0;
    }
    size_t pad = text.empty() ? 0 : text.size() - text.find_last_not_of('=') - 1;
    if (size % 4 != 0 || pad > 2 || bytes.size() != size / 4 * 3 - pad) __builtin_trap();
    std::string again = eng::crypto::base64_encode(bytes);
    if (again.size() != size || eng::crypto::base64_decode(again) != bytes) __builtin_trap();
    return 0;
}
