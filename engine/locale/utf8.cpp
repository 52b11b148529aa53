#include "engine/locale/utf8.hpp"

#include <unicode/utf8.h>

#include <cstdint>
#include <cstring>

namespace eng::utf8 {

// ICU's checked step stops an ill-formed sequence at its maximal subpart, which is the
// replacement the Unicode recommendation asks for.

namespace {

// Where the whole words of ASCII from `i` end: most of what such texts hold is ASCII, passed
// over eight bytes at a time.
size_t skip_ascii(const uint8_t* s, size_t i, size_t n) {
    for (uint64_t word; i + 8 <= n; i += 8) {
        std::memcpy(&word, s + i, 8);
        if (word & 0x8080808080808080ull) break;
    }
    return i;
}

}  // namespace

bool valid(std::string_view bytes) {
    const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
    const size_t n = bytes.size();
    for (size_t i = skip_ascii(s, 0, n); i < n; i = skip_ascii(s, i, n)) {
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
        i = skip_ascii(s, i, n);
        if (i == start) {
            UChar32 c;
            U8_NEXT(s, i, n, c);
            if (c < 0) {
                out += "\xEF\xBF\xBD";
                continue;
            }
        }
        out.append(bytes.substr(start, i - start));
    }
    return out;
}

}  // namespace eng::utf8
