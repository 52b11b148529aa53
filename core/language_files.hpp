#pragma once
// Readers of the two language-file formats. Both work on bytes: every marker is ASCII and other
// bytes (invalid UTF-8 included) are kept as they are. Both run in linear time and never fail;
// what is not well formed adds nothing.
//
// Key = value files: lines cut at CR and LF; control characters at the start of a line skipped;
// "//" starts a comment line; "key = value" split at the first "=", both trimmed of blanks, lines
// with an empty key or value ignored; a later key replaces an earlier one.
//
// XML sheets: "<Key>name</Key>" sets the current key; each following "<Language>text</Language>"
// for the wanted language adds current key -> text. Other tags, attributes, entities and nesting
// mean nothing; a tag without its ">" (or content without a following "<") ends the scan.
//
// In values, "/n" with the blanks after it becomes a line feed. A leading UTF-8 byte-order mark is
// dropped. "Blank" is a space or a tab.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qs {

struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// Looked up by string_view without making a string.
using LocalisedTable = std::unordered_map<std::string, std::string, TextHash, std::equal_to<>>;

namespace LanguageFiles {

// Adds the file's entries to the table.
void ReadKeyValue(std::string_view text, LocalisedTable& table);
// Adds the sheet's entries for the language; returns how many it added (repeats included).
size_t ReadXmlSheet(std::string_view text, std::string_view language, LocalisedTable& table);
// "/n" and the blanks after it become a line feed.
std::string ExpandLineBreaks(std::string_view value);

}  // namespace LanguageFiles
}  // namespace qs
