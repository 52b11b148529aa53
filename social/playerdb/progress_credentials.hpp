#pragma once
// Short-lived credentials of the player database. They live in memory only and are never logged.
#include <string>

#include "engine/net/http.hpp"
#include "engine/platform/device.hpp"
#include "engine/time/wall_clock.hpp"

namespace qs {

class IFriendProgressCredentials {
public:
    virtual ~IFriendProgressCredentials() = default;
    virtual eng::DateTime ExpiryTimeUtc() const = 0;
    virtual eng::net::Headers CreateHeaders() const = 0;
};

class ProgressCredentialsAmazon final : public IFriendProgressCredentials {
public:
    std::string IdProvider;
    std::string PlayerId;
    std::string AccessId;
    std::string SecretKey;
    eng::DateTime expiryTimeUtc;

    eng::DateTime ExpiryTimeUtc() const override { return expiryTimeUtc; }
    // X-Auth-Prov, X-Auth-ID, X-Auth-AID and X-Auth-SKey, in that order.
    eng::net::Headers CreateHeaders() const override;
};

// A desktop debugging variant that nothing in the running game creates.
class ProgressCredentialsPcStub final : public IFriendProgressCredentials {
public:
    eng::DateTime expiryTimeUtc;

    eng::DateTime ExpiryTimeUtc() const override { return expiryTimeUtc; }
    // The build's debug code on this platform's code.
    eng::net::Headers CreateHeaders() const override;
    // "X-Auth-DebugOverrideKey" on the desktop debug codes when a key is set; otherwise nothing.
    static eng::net::Headers CreateHeaders(eng::PlatformCode platform, std::string_view debugKey);
};

}  // namespace qs
