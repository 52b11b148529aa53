#include "engine/locale/utf8.hpp"

#include <cstdint>

namespace eng::utf8 {

namespace {

// Length of the well-formed sequence starting at bytes[i], or 0 when ill-formed; `consumed` is
// then the length of the maximal ill-formed subpart (at least 1).
size_t sequence(std::string_view bytes, size_t i, size_t& consumed) {
    const auto at = [&](size_t k) { return uint8_t(bytes[k]); };
    uint8_t b0 = at(i);
    consumed = 1;
    if (b0 < 0x80) return 1;
    size_t need;
    uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 3;
        if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
        if (b0 == 0xED) hi = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 4;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    for (size_t k = 1; k < need; ++k) {
        if (i + k >= bytes.size()) return 0;
        uint8_t b = at(i + k);
        uint8_t min = k == 1 ? lo : 0x80, max = k == 1 ? hi : 0xBF;
        if (b < min || b > max) return 0;
        consumed = k + 1;
    }
    return need;
}

}  // namespace

bool valid(std::string_view bytes) {
    size_t consumed = 0;
    for (size_t i = 0; i < bytes.size();) {
        size_t n = sequence(bytes, i, consumed);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string sanitize(std::string_view bytes) {
    if (valid(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() + 16);
    size_t consumed = 0;
    for (size_t i = 0; i < bytes.size();) {
        size_t n = sequence(bytes, i, consumed);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            i += consumed;
        } else {
            out.append(bytes.substr(i, n));
            i += n;
        }
    }
    return out;
}

}  // namespace eng::utf8
