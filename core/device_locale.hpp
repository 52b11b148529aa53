#pragma once
// The device's locale as the game reads it: language and country letters, and the engine's name
// for the system language. By default it is the engine's device (eng::platform().device); a
// source set here replaces it for this engine, and may throw as a failing locale service does.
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

    // An empty source restores the engine's device.
    static void SetSource(Source source);
    // A fixed device locale, as the phone reports it (for example "fr" and "CA").
    static void Set(std::string language, std::string country);
};

}  // namespace qs
