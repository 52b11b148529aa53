#pragma once
#include <string>
#include <string_view>

namespace eng {

// Without the ASCII white space (space, tab, CR, LF, VT, FF) at either end.
inline std::string_view trim_blanks(std::string_view s) {
    constexpr std::string_view kBlanks = " \t\r\n\v\f";
    const size_t first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// ASCII letters in lower case; every other byte as it is.
inline char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
inline std::string ascii_lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = ascii_lower(c);
    return out;
}

}  // namespace eng
