/*
 * Turns environment variables and meminfo text into the plain values held by Device, and fills in
 * the application's paths and URL record. Device::from_machine gathers the facts: it reads the
 * memory file and passes LC_ALL and LANG to the locale parser, whose result system_language_name
 * later turns into an engine name. The parsing functions work on text passed in, so they run
 * without the real machine. Input they cannot read gives -1 or empty strings instead of an
 * exception.
 */
#include "engine/platform/device.hpp"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/log.hpp"
#include "engine/core/text.hpp"

namespace eng {

namespace {

// Covers ASCII letters only, so the result does not depend on the process locale.
bool is_alpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char to_upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

struct LanguageEntry {
    const char* code;
    const char* name;
};

// ISO 639-1 codes (and the old aliases some systems still use) to the engine's names.
constexpr LanguageEntry kLanguages[] = {
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},        {"be", "Belarusian"},
    {"bg", "Bulgarian"},     {"ca", "Catalan"},       {"cs", "Czech"},         {"da", "Danish"},
    {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},      {"fo", "Faroese"},
    {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},        {"el", "Greek"},
    {"he", "Hebrew"},        {"iw", "Hebrew"},        {"hu", "Hungarian"},     {"is", "Icelandic"},
    {"id", "Indonesian"},    {"in", "Indonesian"},    {"it", "Italian"},       {"ja", "Japanese"},
    {"ko", "Korean"},        {"lv", "Latvian"},       {"lt", "Lithuanian"},    {"no", "Norwegian"},
    {"nb", "Norwegian"},     {"nn", "Norwegian"},     {"pl", "Polish"},        {"pt", "Portuguese"},
    {"ro", "Romanian"},      {"ru", "Russian"},       {"sh", "SerboCroatian"}, {"sr", "SerboCroatian"},
    {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sk", "Slovak"},        {"sl", "Slovenian"},
    {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},          {"tr", "Turkish"},
    {"uk", "Ukrainian"},     {"vi", "Vietnamese"},    {"hi", "Hindi"},
};

}  // namespace

bool is_desktop_debug_platform(PlatformCode code) {
    return code == PlatformCode::WindowsEditor || code == PlatformCode::WindowsPlayer ||
           code == PlatformCode::DesktopDebug;
}

LocaleName parse_posix_locale(std::string_view name) {
    // Codeset and modifier say nothing about language or country.
    std::string_view base = name.substr(0, name.find_first_of(".@"));
    std::string_view lang = base.substr(0, base.find('_'));
    std::string_view country = base.size() > lang.size() ? base.substr(lang.size() + 1) : std::string_view{};
    // Kept apart from country being empty, so that "de_", with an underscore and nothing after it,
    // is refused while plain "de" passes.
    bool has_country = base.size() > lang.size();

    LocaleName out;
    bool lang_ok = (lang.size() == 2 || lang.size() == 3) && std::all_of(lang.begin(), lang.end(), is_alpha);
    bool country_ok = !has_country || (country.size() == 2 && is_alpha(country[0]) && is_alpha(country[1]));
    if (!lang_ok || !country_ok) return out;  // "C", "POSIX", "" and anything odd
    for (char c : lang) out.language.push_back(eng::ascii_lower(c));
    for (char c : country) out.country.push_back(to_upper(c));
    return out;
}

LocaleName locale_from_env(const char* lc_all, const char* lang) {
    // A set LC_ALL decides alone, even if it parses to nothing: LC_ALL=C with LANG=de_DE gives an
    // empty locale.
    if (lc_all && *lc_all) return parse_posix_locale(lc_all);
    if (lang && *lang) return parse_posix_locale(lang);
    return {};
}

std::string system_language_name(std::string_view language, std::string_view country) {
    // Chinese is handled before the table because its name depends on the country. Comparisons are
    // exact, so pass the language in lower case and the country in upper case, as
    // parse_posix_locale returns them.
    if (language == "zh") {
        if (country == "CN" || country == "SG") return "ChineseSimplified";
        if (country == "TW" || country == "HK" || country == "MO") return "ChineseTraditional";
        return "Chinese";
    }
    for (const auto& e : kLanguages)
        if (language == e.code) return e.name;
    return "Unknown";
}

std::string system_language_code(std::string_view name) {
    if (name == "Chinese" || name == "ChineseSimplified" || name == "ChineseTraditional") return "zh";
    // Where several codes share a name the first table entry wins, so the round trip can change
    // the code: "iw" becomes "Hebrew" and then "he", and "hr" comes back as "sh".
    for (const auto& e : kLanguages)
        if (name == e.name) return e.code;
    return {};
}

int memory_mb_from_meminfo(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        constexpr std::string_view key = "MemTotal:";
        if (line.substr(0, key.size()) != key) continue;
        line.remove_prefix(key.size());
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        uint64_t kb = 0;
        // from_chars skips no blanks, hence the trimming above, and stops at the first non-digit,
        // which leaves the unit. "MemTotal: 16384256 kB" gives kb = 16384256 and, rounded down,
        // 16000 MB. A number too large for 64 bits sets ec and ends in -1.
        auto res = std::from_chars(line.data(), line.data() + line.size(), kb);
        if (res.ec != std::errc() || res.ptr == line.data()) return -1;
        std::string_view unit(res.ptr, size_t(line.data() + line.size() - res.ptr));
        while (!unit.empty() && (unit.front() == ' ' || unit.front() == '\t')) unit.remove_prefix(1);
        // The carriage return is trimmed too, so text with CRLF line ends still matches the unit.
        while (!unit.empty() && (unit.back() == ' ' || unit.back() == '\t' || unit.back() == '\r'))
            unit.remove_suffix(1);
        if (unit != "kB") return -1;
        uint64_t mb = kb / 1024;
        // Checked before the cast, which would otherwise change the value.
        if (mb > uint64_t(INT_MAX)) return -1;
        return int(mb);
    }
    return -1;
}

int read_memory_mb(const std::filesystem::path& meminfo) {
    std::ifstream f(meminfo);
    if (!f) return -1;
    std::stringstream ss;
    // Streams until the end instead of asking for the size first, since files under /proc report a
    // size of 0. An empty file gives empty text and so -1.
    ss << f.rdbuf();
    if (f.bad()) return -1;
    return memory_mb_from_meminfo(ss.str());
}

Device Device::from_machine(std::string model, const std::filesystem::path& meminfo) {
    DeviceFacts facts;
    facts.model = std::move(model);
    facts.memory_mb = read_memory_mb(meminfo);
    // getenv returns null for an unset variable, which locale_from_env accepts.
    facts.locale = locale_from_env(std::getenv("LC_ALL"), std::getenv("LANG"));
    return Device(std::move(facts));
}

AppPaths AppPaths::standard(const std::filesystem::path& content, const std::filesystem::path& data) {
    // The order must follow the fields of AppPaths: data, streaming, cache. All three are paths,
    // so a swap would still compile.
    return AppPaths{data, content / "streaming", data / "cache"};
}

void App::open_url(std::string_view url) {
    // The list keeps call order and repeats, and grows for the life of the App.
    opened_urls_.emplace_back(url);
    Log::info("open_url " + std::string(url) + " (not launched: no browser in this build)");
}

}  // namespace eng
