/*
 * Turns language-file text into table entries, working on views of the caller's text and copying
 * only the keys and expanded values. One reader cuts the text into lines, the other hops from one
 * "<" to the next. Neither clears the table, so files read one after another layer up and the last
 * value for a key wins.
 */
#include "core/language_files.hpp"

namespace qs::LanguageFiles {

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

std::string_view without_bom(std::string_view text) {
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.remove_prefix(3);
    return text;
}

}  // namespace

// For example "a/n  b" gives "a", a line feed and "b", while a "/" at the very end or before
// another character is copied unchanged.
std::string ExpandLineBreaks(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size();) {
        if (value[i] == '/' && i + 1 < value.size() && value[i + 1] == 'n') {
            out.push_back('\n');
            i += 2;
            while (i < value.size() && blank(value[i])) ++i;
        } else {
            out.push_back(value[i++]);
        }
    }
    return out;
}

void ReadKeyValue(std::string_view text, LocalisedTable& table) {
    text = without_bom(text);
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // Steps over one separator, so CR LF leaves an empty line that is skipped below. On the
        // last line pos passes the size and the loop ends.
        pos = end + 1;

        // The unsigned cast keeps UTF-8 bytes above 127 from comparing as negative where char is
        // signed, which would strip them as control characters.
        size_t start = 0;
        while (start < line.size() && static_cast<unsigned char>(line[start]) < 32) ++start;
        line.remove_prefix(start);
        if (line.empty() || line.substr(0, 2) == "//") continue;
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view key = trim(line.substr(0, eq));
        std::string_view value = trim(line.substr(eq + 1));
        if (key.empty() || value.empty()) continue;
        std::string expanded = ExpandLineBreaks(value);
        auto it = table.find(key);
        if (it != table.end())
            it->second = std::move(expanded);
        else
            table.emplace(std::string(key), std::move(expanded));
    }
}

// With language "French", "<Key>OK</Key><French>Oui</French>" stores "OK" -> "Oui" and returns 1.
// The closing tags are visited too, but their "/" rules them out.
size_t ReadXmlSheet(std::string_view text, std::string_view language, LocalisedTable& table) {
    text = without_bom(text);
    size_t added = 0;
    std::string key;
    bool have_key = false;
    size_t pos = text.find('<');
    while (pos != std::string_view::npos) {
        // The name runs from after "<" to the first blank or ">".
        size_t name_begin = pos + 1;
        size_t name_end = name_begin;
        while (name_end < text.size() && text[name_end] != '>' && !blank(text[name_end])) ++name_end;
        size_t close = text.find('>', name_end);
        if (close == std::string_view::npos) break;  // unterminated tag
        std::string_view name = text.substr(name_begin, name_end - name_begin);
        size_t next = text.find('<', close + 1);
        if (!name.empty() && name[0] != '/' && (name == "Key" || name == language)) {
            if (next == std::string_view::npos) break;  // content that never ends
            std::string_view content = trim(text.substr(close + 1, next - close - 1));
            if (name == "Key") {
                key.assign(content);
                // An empty Key tag drops the current key, so texts after it are ignored rather
                // than stored under the previous name.
                have_key = !key.empty();
            } else if (have_key) {
                std::string value = ExpandLineBreaks(content);
                auto it = table.find(key);
                if (it != table.end())
                    it->second = std::move(value);
                else
                    table.emplace(key, std::move(value));
                ++added;
            }
        }
        pos = next;
    }
    return added;
}

}  // namespace qs::LanguageFiles
