#pragma once
// The device's locale as the game reads it: language and country letters, and the engine's name
// for the system language. One source per engine; by default the machine's LC_ALL / LANG.
// A source may throw when the platform's locale service fails.
#include <functional>
#include <string>

#include "engine/platform/device.hpp"

namespace qs {

class DeviceLocale {
public:
    using Source = std::function<eng::LocaleName()>;

    // Language in lower case and country in capitals, each two or three letters or empty; throws
    // what a failing source throws.
    static eng::LocaleName Read();
    // "English", "French", "ChineseSimplified", ...; "Unknown" when the language is outside the
    // engine's table or the source fails.
    static std::string SystemLanguage();

    // An empty source restores the machine's environment.
    static void SetSource(Source source);
    // A fixed device locale, as the phone reports it (for example "fr" and "CA").
    static void Set(std::string language, std::string country);
};

}  // namespace qs
