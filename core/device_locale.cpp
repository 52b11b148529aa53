/*
 * Resolves the locale afresh on each call, from the engine-local source if one is set and else
 * from the platform's facts, then cleans both parts. SystemLanguage builds on Read and turns a
 * throw into "Unknown", while Read lets it through.
 */
#include "core/device_locale.hpp"

#include "engine/core/text.hpp"
#include "engine/platform/platform.hpp"
#include "engine/world/engine.hpp"

namespace qs {

namespace {

struct SourceSlot {
    DeviceLocale::Source source;
};

bool letters(const std::string& s, bool upper) {
    if (s.size() < 2 || s.size() > 3) return false;
    for (char c : s)
        if (!(upper ? (c >= 'A' && c <= 'Z') : (c >= 'a' && c <= 'z'))) return false;
    return true;
}

char to_upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

}  // namespace

eng::LocaleName DeviceLocale::Read() {
    SourceSlot& slot = eng::engine_local<SourceSlot>();
    eng::LocaleName raw = slot.source ? slot.source() : eng::platform().device.facts().locale;
    // Whatever a platform hands over, the game sees letters of the right case or nothing.
    eng::LocaleName out;
    for (char c : raw.language) out.language.push_back(eng::ascii_lower(c));
    for (char c : raw.country) out.country.push_back(to_upper(c));
    if (!letters(out.language, false)) out.language.clear();
    // The size test narrows what letters accepts: a language may have three letters ("fil"), but a
    // country such as "CAN" is cleared and only "CA" stays.
    if (!letters(out.country, true) || out.country.size() != 2) out.country.clear();
    return out;
}

std::string DeviceLocale::SystemLanguage() {
    try {
        eng::LocaleName l = Read();
        return eng::system_language_name(l.language, l.country);
    } catch (...) {
        return "Unknown";
    }
}

void DeviceLocale::SetSource(Source source) { eng::engine_local<SourceSlot>().source = std::move(source); }

void DeviceLocale::Set(std::string language, std::string country) {
    // The lambda owns its copy, so every Read gets the same values.
    SetSource([l = eng::LocaleName{std::move(language), std::move(country)}] { return l; });
}

}  // namespace qs
