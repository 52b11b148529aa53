#pragma once
// Settings fixed when the game is built. Each may be overridden by a CMake cache variable of the
// same name; the values are never logged.
//
// The save cipher settings must never change once saves exist: a profile can only be read back
// with the pass phrase and vector that wrote it, and a changed default silently turns every
// existing save into a fresh profile.
#include <array>
#include <cstdint>
#include <string_view>

namespace qs::BuildSettings {

// Pass phrase of the profile's save cipher (QS_SAVE_PASS_PHRASE).
std::string_view ProfileSavePassPhrase();

// The 8-byte initialisation vector every save cipher uses (QS_SAVE_IV, 16 hexadecimal digits).
const std::array<uint8_t, 8>& SaveCipherIV();

// ---- Publisher and service settings. Keys, identifiers and the base address belong to the
// maker's accounts and are empty unless the build supplies them: with an empty key no service is
// reached, and with an empty base address the player-database addresses stay as written.

// The analytics and in-app messaging service: numeric game identifier (QS_SWRVE_GAME_ID) and API
// key (QS_SWRVE_API_KEY).
std::string_view SwrveGameId();
std::string_view SwrveApiKey();
// The second analytics service's keys for iOS and Android builds (QS_FLURRY_IOS_KEY,
// QS_FLURRY_ANDROID_KEY).
std::string_view FlurryIOSKey();
std::string_view FlurryAndroidKey();
// The social network's application identifier (QS_FACEBOOK_APP_ID).
std::string_view FacebookAppId();
// Scheme and host of the player-database web service (QS_PLAYER_DB_BASE_URL).
std::string_view PlayerDatabaseBaseUrl();
// The player database's desktop debug access code (QS_PLAYER_DB_DEBUG_KEY; empty by default).
std::string_view PlayerDatabaseDebugKey();
// Reverse-domain identifiers of the developer and of the publisher with the game's name
// (QS_DEVELOPER_IDENTIFIER, QS_PUBLISHER_IDENTIFIER).
std::string_view DeveloperIdentifier();
std::string_view PublisherIdentifier();

}  // namespace qs::BuildSettings
