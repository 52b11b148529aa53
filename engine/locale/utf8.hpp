#pragma once
// UTF-8 checks for text that arrives from outside (web replies, files).
#include <string>
#include <string_view>

namespace eng::utf8 {

// True when `bytes` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool valid(std::string_view bytes);

// `bytes` as UTF-8 text: every ill-formed sequence becomes U+FFFD, one per maximal ill-formed
// subpart (the Unicode recommendation), and everything well-formed is kept as it is.
std::string sanitize(std::string_view bytes);

}  // namespace eng::utf8
