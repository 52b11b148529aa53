/*
 * Upper-cases UTF-8 text with ICU's locale-aware mapping, converting to UTF-16 and back; the
 * current-language variant only chooses the code and defers to the general one.
 */
#include "core/text_case.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "core/localization.hpp"
#include "engine/platform/device.hpp"

namespace qs {

std::string ToUpper(std::string_view text, std::string_view languageCode) {
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
    // ICU takes a null-terminated string, which a string_view does not guarantee.
    const std::string code(languageCode);
    s.toUpper(code.empty() ? icu::Locale::getRoot() : icu::Locale(code.c_str()));
    std::string out;
    s.toUTF8String(out);
    return out;
}

std::string ToUpperInCurrentLanguage(std::string_view text) {
    Localization* l = Localization::instance();
    return ToUpper(text, l ? eng::system_language_code(l->currentLanguage()) : std::string());
}

}  // namespace qs
