#pragma once
// Capitals as the language in use writes them (Turkish dotted İ, German ß as SS), for texts
// shown in upper case.
#include <string>
#include <string_view>

namespace qs {

// UTF-8 text in capitals under the rules of `languageCode` (ISO 639-1; empty: language-neutral).
std::string ToUpper(std::string_view text, std::string_view languageCode);
// The same in the current language of the text lookup; language-neutral without one.
std::string ToUpperInCurrentLanguage(std::string_view text);

}  // namespace qs
