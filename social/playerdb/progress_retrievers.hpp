#pragma once
// Fetching one player's record: a retriever holds exactly one load and fills the record through
// its decoder.
#include <memory>
#include <string>

#include "engine/net/http.hpp"
#include "social/friends/friend_progress_item.hpp"
#include "social/playerdb/progress_response_decoder.hpp"
#include "social/playerdb/progress_status.hpp"

namespace qs {

class ProgressAuthenticatorInterface;

class IPlayerProgressionRetriever {
public:
    virtual ~IPlayerProgressionRetriever() = default;
    virtual ProgressRetrieveStatus Update(float elapsedSeconds) = 0;
    virtual std::shared_ptr<FriendProgressItem> GetResult() const = 0;
};

class ProgressionRetrieverFromWWW final : public IPlayerProgressionRetriever {
public:
    // `request` may be null (a refused address): the retriever then answers RetrieveFailed.
    ProgressionRetrieverFromWWW(std::shared_ptr<IProgressResponseDecoder> inDecoder, float inDuration,
                                eng::net::RequestPtr request)
        : decoder(std::move(inDecoder)), duration(inDuration), www(std::move(request)) {}

    // A reply that has not come within `duration` seconds is abandoned: its request is
    // cancelled and the answer is RetrieveFailed.
    ProgressRetrieveStatus Update(float elapsedSeconds) override;
    std::shared_ptr<FriendProgressItem> GetResult() const override { return decoder ? decoder->GetItem() : nullptr; }

    std::shared_ptr<IProgressResponseDecoder> decoder;
    float duration = 0;
    float timeElapsed = 0;
    eng::net::RequestPtr www;
};

class ProgressionRetrieverStub final : public IPlayerProgressionRetriever {
public:
    // Flat, with no section keys: decoded, it leaves the record unchanged.
    static constexpr std::string_view kStubResponse =
        R"({"PlayerName":"Stub Player","MaxDistrict":"0","MaxTower":"1","MaxFloor":"3"})";

    ProgressionRetrieverStub(std::shared_ptr<IProgressResponseDecoder> decoder, float inDuration)
        : responseDecoder(std::move(decoder)), duration(inDuration), responseString(kStubResponse) {}

    ProgressRetrieveStatus Update(float elapsedSeconds) override;
    std::shared_ptr<FriendProgressItem> GetResult() const override {
        return responseDecoder ? responseDecoder->GetItem() : nullptr;
    }

    std::shared_ptr<IProgressResponseDecoder> responseDecoder;
    float duration = 0;
    float timeElapsed = 0;
    std::string responseString;
};

class PlayerProgressionRetrieverFactory {
public:
    virtual ~PlayerProgressionRetrieverFactory() = default;
    // None when the authenticator is given and has no valid credentials.
    virtual std::unique_ptr<IPlayerProgressionRetriever> CreateRetriever(
        ProgressAuthenticatorInterface* authenticator, const std::shared_ptr<FriendProgressItem>& friendItem,
        std::shared_ptr<IProgressResponseDecoder> decoder) = 0;
};

class ProgressionRetrieverFromWWWFactory final : public PlayerProgressionRetrieverFactory {
public:
    ProgressionRetrieverFromWWWFactory(std::string url, float timeout)
        : PlayerStoreURL(std::move(url)), responseTimeout(timeout) {}

    // POST "<address>?playerId=<id on the wire>" with the credentials and one zero byte.
    std::unique_ptr<IPlayerProgressionRetriever> CreateRetriever(
        ProgressAuthenticatorInterface* authenticator, const std::shared_ptr<FriendProgressItem>& friendItem,
        std::shared_ptr<IProgressResponseDecoder> decoder) override;

    std::string PlayerStoreURL;
    float responseTimeout = 0;
};

class ProgressionRetrieverStubFactory final : public PlayerProgressionRetrieverFactory {
public:
    explicit ProgressionRetrieverStubFactory(float time) : responseTime(time) {}

    std::unique_ptr<IPlayerProgressionRetriever> CreateRetriever(
        ProgressAuthenticatorInterface* authenticator, const std::shared_ptr<FriendProgressItem>& friendItem,
        std::shared_ptr<IProgressResponseDecoder> decoder) override;

    float responseTime = 0;
};

}  // namespace qs
