#include "engine/locale/utf8.hpp"

#include <unicode/utf8.h>

#include <cstdint>

namespace eng::utf8 {

// ICU's checked step stops an ill-formed sequence at its maximal subpart, which is the
// replacement the Unicode recommendation asks for.

bool valid(std::string_view bytes) {
    const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
    const size_t n = bytes.size();
    for (size_t i = 0; i < n;) {
        UChar32 c;
        U8_NEXT(s, i, n, c);
        if (c < 0) return false;
    }
    return true;
}

std::string sanitize(std::string_view bytes) {
    if (valid(bytes)) return std::string(bytes);
    const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
    const size_t n = bytes.size();
    std::string out;
    out.reserve(n + 16);
    for (size_t i = 0; i < n;) {
        const size_t start = i;
        UChar32 c;
        U8_NEXT(s, i, n, c);
        if (c < 0)
            out += "\xEF\xBF\xBD";
        else
            out.append(bytes.substr(start, i - start));
    }
    return out;
}

}  // namespace eng::utf8
