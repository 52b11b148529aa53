#pragma once
// Catalogue texts in the current language.
#include <cstddef>
#include <string>
#include <string_view>

namespace qs::catalogue {

// The localised text of a full key (stem + "Name" or + "Description").
std::string LocalisedText(const std::string& key);

// ASCII letter case only, never by culture; neither allocates.
bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b);
// Whether upper(text) equals exact, with only text's letters folded.
bool UpperEquals(std::string_view text, std::string_view exact);
std::string ToUpperAscii(std::string_view text);

// For unordered containers whose keys compare as EqualsIgnoreCaseAscii does; a string_view finds
// a key without making a string.
struct FoldedHashAscii {
    using is_transparent = void;
    size_t operator()(std::string_view text) const noexcept;
};
struct FoldedEqualsAscii {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept { return EqualsIgnoreCaseAscii(a, b); }
};

}  // namespace qs::catalogue
