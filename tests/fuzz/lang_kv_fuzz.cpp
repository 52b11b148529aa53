// The key = value reader takes any bytes. Every entry it keeps comes from one well-formed line:
// a key without blanks at its ends, line breaks or "=", found in the input, and a value that is
// not empty and holds no carriage return and no line-break marker. Any value used as a pattern
// gives a text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/language_files.hpp"
#include "core/localization_actions.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    qs::LocalisedTable table;
    qs::LanguageFiles::ReadKeyValue(text, table);
    const std::vector<std::string> subs{"a", "b"};
    for (const auto& [key, value] : table) {
        if (key.empty() || value.empty()) __builtin_trap();
        if (key.find_first_of("\r\n=") != std::string::npos) __builtin_trap();
        if (key.front() == ' ' || key.front() == '\t' || key.back() == ' ' || key.back() == '\t') __builtin_trap();
        if (text.find(key) == std::string_view::npos) __builtin_trap();
        if (value.find('\r') != std::string::npos || value.find("/n") != std::string::npos) __builtin_trap();
        std::string formatted = qs::FormatLocalised(value, subs);
        if (formatted.size() > value.size()) __builtin_trap();  // "{n}" gives one byte here, "{{" one
    }
    return 0;
}
