/*
 * Turns credential values into the X-Auth request headers that player database calls carry,
 * copying them as they stand without looking at the expiry time.
 */
#include "social/playerdb/progress_credentials.hpp"

#include "core/build_settings.hpp"
#include "engine/platform/platform.hpp"

namespace qs {

eng::net::Headers ProgressCredentialsAmazon::CreateHeaders() const {
    return {{"X-Auth-Prov", IdProvider}, {"X-Auth-ID", PlayerId}, {"X-Auth-AID", AccessId}, {"X-Auth-SKey", SecretKey}};
}

eng::net::Headers ProgressCredentialsPcStub::CreateHeaders() const {
    return CreateHeaders(eng::platform().device.facts().platform, BuildSettings::PlayerDatabaseDebugKey());
}

eng::net::Headers ProgressCredentialsPcStub::CreateHeaders(eng::PlatformCode platform, std::string_view debugKey) {
    // Without a key or on another platform the list is empty, so no header goes out with an empty
    // value.
    if (debugKey.empty() || !eng::is_desktop_debug_platform(platform)) return {};
    return {{"X-Auth-DebugOverrideKey", std::string(debugKey)}};
}

}  // namespace qs
