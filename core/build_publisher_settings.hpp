#pragma once
// What differs between the publisher builds of the game: its application identifier, the keys of
// the services it talks to and the address of the player-database service. The values come from
// the build (core/build_settings.hpp) and are never logged.
#include <string>
#include <string_view>

namespace qs {

class BuildPublisherSettings {
public:
    enum class Publisher : int { Harrowglade = 0, Tessavane = 1, Ostrevy = 2 };
    enum class AndroidIAPProvider : int { GooglePlay = 0, Amazon = 1, Samsung = 2, Dummy = 3 };

    // Scheme and host of the player-database web service; empty leaves its addresses alone. The
    // environment's QS_PLAYER_DB_BASE_URL, when set, points a run at another host (a local server);
    // one that fails IsSecureOrLoopbackAddress is ignored with a warning and the build's stands.
    static std::string AmazonUrlBaseName();
    // True for an https:// address and for an http:// one whose host is 127.0.0.1, ::1 or
    // localhost: the only addresses the player database's credentials may travel to.
    static bool IsSecureOrLoopbackAddress(std::string_view address);

    // This build's application identifier (the publisher's Google Play edition).
    static std::string GetIdentifierName();
    static std::string GetIdentifierName(Publisher publisher, std::string_view editionCode, AndroidIAPProvider store);

    // The analytics service's numeric game identifier (0 when the build sets none or it does not
    // read as a number) and API key.
    static void GetSwrveKey(int& gameId, std::string& apiKey);
    // Resource updates use no keys in this build.
    static void GetSwrveKeyForResourceUpdates(std::string& apiKey, std::string& personalKey);
    static std::string GetFlurryIOSKey();
    static std::string GetFlurryAndroidKey();
    // The flag (an external publisher's build) does not change the answer.
    static std::string GetFacebookAppId(bool externalPublisher);
    static std::string GetFacebookPlistExtension(bool externalPublisher) { return "Tessavane"; }
    static std::string GetFacebookAppNamespace() { return "dadivudedaru"; }

    // The address a player-database request goes to: with a base address set, an address of the
    // form "http[s]://host.../api/..." has everything before its last "/api/" replaced by the
    // base (at least one character must stand on either side of that "/api/"); any other address,
    // or every address without a base, comes back unchanged.
    static std::string GetAmazonUrl(std::string_view address);
    static std::string GetAmazonUrl(std::string_view address, std::string_view base);

    // The Google Play store type of the partner offers SDK.
    static int GetQuorvixAndroidStore() { return 0; }
};

}  // namespace qs
