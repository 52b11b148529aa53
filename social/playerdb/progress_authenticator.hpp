#pragma once
// The player database's token exchange: the social network's access token buys short-lived
// credentials. Callers arriving while an exchange runs join it; the callbacks run inside the
// authenticator's update and say only that the exchange ended.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/http.hpp"
#include "engine/world/world.hpp"
#include "social/friends/social_user_identifier.hpp"
#include "social/playerdb/progress_credentials.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

// A component, so that the loaders, savers and callbacks can hold it by eng::Ref.
class ProgressAuthenticatorInterface : public eng::Behaviour {
public:
    using AuthenticationFinishedDelegate = std::function<void(std::shared_ptr<SocialUserIdentifier>)>;

    virtual const IFriendProgressCredentials* CurrentCredentials() const = 0;
    virtual bool HasValidCredentials() const = 0;
    virtual void ClearCredentials() = 0;
    virtual void Authenticate(std::shared_ptr<SocialUserIdentifier> localPlayer,
                              AuthenticationFinishedDelegate callback) = 0;
};

class ProgressAuthenticatorAmazon : public ProgressAuthenticatorInterface {
public:
    struct AuthenticationRequest {
        std::shared_ptr<SocialUserIdentifier> LocalPlayer;
        // Null when no request could be made (no address, a refused one, no web client): the
        // exchange then fails at the next update.
        eng::net::RequestPtr WwwRequest;
        std::vector<AuthenticationFinishedDelegate> FinishedCallbacks;
    };

    std::string BaseAmazonUrl;
    std::optional<AuthenticationRequest> CurrentlyRunningRequest;

    const IFriendProgressCredentials* CurrentCredentials() const override { return credentials_.get(); }
    bool HasValidCredentials() const override;
    void ClearCredentials() override { credentials_.reset(); }
    void Authenticate(std::shared_ptr<SocialUserIdentifier> localPlayer,
                      AuthenticationFinishedDelegate callback) override;

    void on_update() override;

    // The exchange's GET address for this player; its query holds the token, so it is never logged.
    std::string ExchangeAddress(const SocialUserIdentifier& localPlayer) const;
    // The credentials of an exchange reply; none unless "AccessId" and "SecretKey" are non-empty
    // and "ExpiryTimeUtc" reads as a date.
    static std::optional<ProgressCredentialsAmazon> ParseCredentials(std::string_view reply);

private:
    std::unique_ptr<ProgressCredentialsAmazon> credentials_;
};

}  // namespace qs
