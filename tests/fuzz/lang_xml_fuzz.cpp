// The XML sheet reader takes any bytes. Entries come only from a Key element and a following
// element of the wanted language: keys are not empty, neither keys nor texts hold a "<" (content
// ends at the next tag) or a line-break marker, and the count it reports covers the table.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/language_files.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    qs::LocalisedTable table;
    size_t added = qs::LanguageFiles::ReadXmlSheet(text, "English", table);
    if (table.size() > added) __builtin_trap();
    if (added > 0 && text.find("<English") == std::string_view::npos) __builtin_trap();
    for (const auto& [key, value] : table) {
        if (key.empty() || key.find('<') != std::string::npos || value.find('<') != std::string::npos) __builtin_trap();
        if (value.find("/n") != std::string::npos) __builtin_trap();
    }
    return 0;
}
