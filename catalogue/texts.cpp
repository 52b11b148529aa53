#include "catalogue/texts.hpp"

namespace qs::catalogue {
namespace {

constexpr char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

}  // namespace

std::string LocalisedText(const std::string& key) {
    // The text table is not part of this build yet; with no table a lookup answers its key.
    return key;
}

bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

bool UpperEquals(std::string_view text, std::string_view exact) {
    if (text.size() != exact.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (upper(text[i]) != exact[i]) return false;
    return true;
}

std::string ToUpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = upper(c);
    return out;
}

}  // namespace qs::catalogue
