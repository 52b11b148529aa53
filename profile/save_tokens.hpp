#pragma once
// Splitting saved texts into pieces without copying them: the pieces are views into the text,
// which must outlive them. Empty pieces are kept, so "a||b" has three pieces and "" has one.
#include <algorithm>
#include <string_view>
#include <vector>

namespace qs::SaveTokens {

// The first `sep` at or after `from`, or npos. A plain walk (std::find's): the pieces of a saved
// text are a few letters long, too short to repay the set-up of the C library's wide search.
inline size_t Find(std::string_view text, char sep, size_t from = 0) {
    if (from >= text.size()) return std::string_view::npos;
    const char* end = text.data() + text.size();
    const char* at = std::find(text.data() + from, end, sep);
    return at == end ? std::string_view::npos : size_t(at - text.data());
}

inline void Split(std::string_view text, char sep, std::vector<std::string_view>& out) {
    out.clear();
    size_t start = 0;
    for (;;) {
        size_t at = Find(text, sep, start);
        if (at == std::string_view::npos) {
            out.push_back(text.substr(start));
            return;
        }
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

inline std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> out;
    Split(text, sep, out);
    return out;
}

inline std::string_view Trim(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace qs::SaveTokens
