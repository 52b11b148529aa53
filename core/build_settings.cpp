/*
 * Supplies the build's settings as read-only views of text fixed at compile time. The preprocessor
 * picks each value, the build's definition winning over the default here, and the accessors hand
 * it out without copying. The save vector alone is converted, from hexadecimal text to bytes, and
 * it is checked and parsed during compilation, so a malformed one stops the build instead of
 * reaching a save.
 */
#include "core/build_settings.hpp"

#include <cstddef>

// The build passes these to this file alone; the defaults are the ones the shipped saves use.
#ifndef QS_SAVE_PASS_PHRASE
#define QS_SAVE_PASS_PHRASE "seven copper lanterns drift over quiet harbours"
#endif
#ifndef QS_SAVE_IV
#define QS_SAVE_IV "3a1f5c079e42b8d6"
#endif

#ifndef QS_SWRVE_GAME_ID
#define QS_SWRVE_GAME_ID ""
#endif
#ifndef QS_SWRVE_API_KEY
#define QS_SWRVE_API_KEY ""
#endif
#ifndef QS_FLURRY_IOS_KEY
#define QS_FLURRY_IOS_KEY ""
#endif
#ifndef QS_FLURRY_ANDROID_KEY
#define QS_FLURRY_ANDROID_KEY ""
#endif
#ifndef QS_FACEBOOK_APP_ID
#define QS_FACEBOOK_APP_ID ""
#endif
#ifndef QS_PLAYER_DB_BASE_URL
#define QS_PLAYER_DB_BASE_URL ""
#endif
#ifndef QS_DEVELOPER_IDENTIFIER
#define QS_DEVELOPER_IDENTIFIER "com.harrowglade.quellstar"
#endif
#ifndef QS_PUBLISHER_IDENTIFIER
#define QS_PUBLISHER_IDENTIFIER "com.tessavane.quellstar"
#endif

namespace qs::BuildSettings {

namespace {

// Either letter case is accepted; -1 marks any other character, which valid_iv_text relies on to
// reject the text.
constexpr int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Exactly 16 digits are required because parse_iv reads indexes 0 to 15 with no check of its own.
constexpr bool valid_iv_text(std::string_view text) {
    if (text.size() != 16) return false;
    for (char c : text)
        if (hex_digit(c) < 0) return false;
    return true;
}

// Joins two digits per byte, high digit first: "a7" gives 10 * 16 + 7 = 167. The text must have
// passed valid_iv_text, since a bad pair would give -1 * 16 - 1 = -17 and be stored as 239.
constexpr std::array<uint8_t, 8> parse_iv(std::string_view text) {
    std::array<uint8_t, 8> out{};
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<uint8_t>(hex_digit(text[2 * i]) * 16 + hex_digit(text[2 * i + 1]));
    return out;
}

constexpr std::string_view kPassPhrase = QS_SAVE_PASS_PHRASE;
constexpr std::string_view kIvText = QS_SAVE_IV;
static_assert(!kPassPhrase.empty(), "QS_SAVE_PASS_PHRASE must not be empty");
static_assert(valid_iv_text(kIvText), "QS_SAVE_IV must be 16 hexadecimal digits");
constexpr std::array<uint8_t, 8> kIv = parse_iv(kIvText);

}  // namespace

std::string_view ProfileSavePassPhrase() { return kPassPhrase; }

// The reference is to a constant with static storage, so callers may keep it.
const std::array<uint8_t, 8>& SaveCipherIV() { return kIv; }

std::string_view SwrveGameId() { return QS_SWRVE_GAME_ID; }
std::string_view SwrveApiKey() { return QS_SWRVE_API_KEY; }
std::string_view FlurryIOSKey() { return QS_FLURRY_IOS_KEY; }
std::string_view FlurryAndroidKey() { return QS_FLURRY_ANDROID_KEY; }
std::string_view FacebookAppId() { return QS_FACEBOOK_APP_ID; }
std::string_view PlayerDatabaseBaseUrl() { return QS_PLAYER_DB_BASE_URL; }
std::string_view PlayerDatabaseDebugKey() { return QS_PLAYER_DB_DEBUG_KEY; }
std::string_view DeveloperIdentifier() { return QS_DEVELOPER_IDENTIFIER; }
std::string_view PublisherIdentifier() { return QS_PUBLISHER_IDENTIFIER; }

}  // namespace qs::BuildSettings
