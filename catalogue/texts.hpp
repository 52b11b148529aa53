#pragma once
// Catalogue texts in the current language.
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

}  // namespace qs::catalogue
