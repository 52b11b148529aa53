#pragma once
// Loading progress records for the friends hub. Every load reports to the callback it was given.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"
#include "social/friends/friend_progress_item.hpp"
#include "social/friends/social_user_identifier.hpp"
#include "social/playerdb/progress_authenticator.hpp"
#include "social/playerdb/progress_retrievers.hpp"

namespace qs {

class ProgressLoaderFacebookFactory;

class ProgressLoaderInterface : public eng::Behaviour {
public:
    // The record and whether the retrieval succeeded (the hub ignores the flag).
    using LoadCallback = std::function<void(std::shared_ptr<FriendProgressItem>, bool)>;

    virtual void LoadProgress(ProgressAuthenticatorInterface* authenticator,
                              std::shared_ptr<SocialUserIdentifier> localPlayer,
                              std::shared_ptr<FriendProgressItem> friendItem, LoadCallback callback) = 0;
};

class ProgressLoaderAmazon : public ProgressLoaderInterface {
public:
    struct Worker {
        std::unique_ptr<IPlayerProgressionRetriever> retriever;
        LoadCallback callback;
    };

    std::vector<Worker> workers;
    std::shared_ptr<PlayerProgressionRetrieverFactory> retrieverFactory;
    // The authenticator of the latest load that had one; a 403 clears its credentials.
    eng::Ref<ProgressAuthenticatorInterface> CurrentAuthenticator;

    void SetFactory(std::shared_ptr<PlayerProgressionRetrieverFactory> factory) {
        retrieverFactory = std::move(factory);
    }
    // A load whose authentication fails, or for which no retriever can be made, ends silently.
    void LoadProgress(ProgressAuthenticatorInterface* authenticator, std::shared_ptr<SocialUserIdentifier> localPlayer,
                      std::shared_ptr<FriendProgressItem> friendItem, LoadCallback callback) override;

    void on_update() override;

private:
    void StartRetrieval(ProgressAuthenticatorInterface* authenticator, const std::shared_ptr<FriendProgressItem>& item,
                        LoadCallback callback);
};

// Stands in where the hub has no loader factory: answers only the latest load, at its next
// update, with the flag false, and fills nothing.
class ProgressLoaderStub : public ProgressLoaderInterface {
public:
    std::shared_ptr<FriendProgressItem> activeItem;
    LoadCallback activeCallback;

    void LoadProgress(ProgressAuthenticatorInterface* authenticator, std::shared_ptr<SocialUserIdentifier> localPlayer,
                      std::shared_ptr<FriendProgressItem> friendItem, LoadCallback callback) override;
    void on_update() override;
};

// Inert: never calls back.
class ProgressLoaderFacebook : public ProgressLoaderInterface {
public:
    const ProgressLoaderFacebookFactory* parameters = nullptr;

    void LoadProgress(ProgressAuthenticatorInterface*, std::shared_ptr<SocialUserIdentifier>,
                      std::shared_ptr<FriendProgressItem>, LoadCallback) override {}
};

}  // namespace qs
