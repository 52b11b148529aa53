#pragma once
// The requests that send progress and gift requests. A poster sends once, authenticating first
// when its authenticator has no valid credentials, and reports through Update(); after reporting
// a finished request it forgets it.
#include <memory>
#include <string>

#include "engine/core/ref.hpp"
#include "engine/net/http.hpp"
#include "social/friends/social_user_identifier.hpp"
#include "social/playerdb/progress_status.hpp"

namespace qs {

class ProgressAuthenticatorInterface;

class PlayerProgressionPoster : public std::enable_shared_from_this<PlayerProgressionPoster> {
public:
    virtual ~PlayerProgressionPoster() = default;
    // Posters are made with std::make_shared: the authentication callback holds them weakly.
    virtual void SendProgress(ProgressAuthenticatorInterface* authenticator,
                              std::shared_ptr<SocialUserIdentifier> localPlayer);
    virtual ProgressSaveStatus Update() = 0;

    const eng::net::RequestPtr& Request() const { return www; }
    // The error text of the last request reported; empty after a success.
    const std::string& LastError() const { return lastError_; }

protected:
    // Starts the request with these headers (the credentials', or none).
    virtual void StartRequest(const SocialUserIdentifier& localPlayer, eng::net::Headers headers) = 0;

    // A refused address or a missing web client made no request: reported once as SaveFailed.
    ProgressSaveStatus ReportRefused();

    eng::net::RequestPtr www;
    bool authenticating_ = false;
    bool refused_ = false;
    std::string lastError_;

private:
    void SendNow(ProgressAuthenticatorInterface* authenticator,
                 const std::shared_ptr<SocialUserIdentifier>& localPlayer);
};

// The text goes in the body, as JSON.
class PostToAmazonUsingPostData : public PlayerProgressionPoster {
public:
    explicit PostToAmazonUsingPostData(std::string address) : playerStoreURL(std::move(address)) {}
    virtual std::string GetSerializedString(const SocialUserIdentifier& localPlayer) = 0;
    ProgressSaveStatus Update() override;

    std::string playerStoreURL;

protected:
    void StartRequest(const SocialUserIdentifier& localPlayer, eng::net::Headers headers) override;
};

// The text is appended to the address as a query.
class PostToAmazonUsingURL : public PlayerProgressionPoster {
public:
    explicit PostToAmazonUsingURL(std::string address) : playerStoreURL(std::move(address)) {}
    virtual std::string GetSerializedString(const SocialUserIdentifier& localPlayer) = 0;
    // While its authentication runs it answers SaveInProgress; once that ended without a request,
    // SaveInvalid, as when nothing was sent.
    ProgressSaveStatus Update() override;

    std::string playerStoreURL;

protected:
    void StartRequest(const SocialUserIdentifier& localPlayer, eng::net::Headers headers) override;
};

class PostProgressToAmazonUsingPostData final : public PostToAmazonUsingPostData {
public:
    using PostToAmazonUsingPostData::PostToAmazonUsingPostData;
    std::string GetSerializedString(const SocialUserIdentifier& localPlayer) override;
};

class PostWeeklyProgressToAmazonUsingPostData final : public PostToAmazonUsingPostData {
public:
    using PostToAmazonUsingPostData::PostToAmazonUsingPostData;
    std::string GetSerializedString(const SocialUserIdentifier& localPlayer) override;
};

class PostGiftSendRequestToAmazonUsingURL final : public PostToAmazonUsingURL {
public:
    PostGiftSendRequestToAmazonUsingURL(std::string address, std::string inFriendID)
        : PostToAmazonUsingURL(std::move(address)), friendID(std::move(inFriendID)) {}
    // "?targetPlayerId=" and the friend's id on the wire, percent-encoded.
    std::string GetSerializedString(const SocialUserIdentifier& localPlayer) override;

    std::string friendID;
};

class PostGiftClaimRequestToAmazonUsingURL final : public PostToAmazonUsingURL {
public:
    PostGiftClaimRequestToAmazonUsingURL(std::string address, int slot)
        : PostToAmazonUsingURL(std::move(address)), giftSlotID(slot) {}
    // "?slotId=" and the slot counted from 1.
    std::string GetSerializedString(const SocialUserIdentifier& localPlayer) override;

    int giftSlotID = 0;
};

}  // namespace qs
