#pragma once
// Saving the local player's progress and sending and claiming gifts for the friends hub. A saver
// polls only its latest poster; the claim saver any number of claims.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"
#include "social/friends/social_user_identifier.hpp"
#include "social/playerdb/progress_authenticator.hpp"
#include "social/playerdb/progress_posters.hpp"

namespace qs {

class ProgressSaverFacebookFactory;

class ProgressSaverInterface : public eng::Behaviour {
public:
    virtual void SaveProgress(ProgressAuthenticatorInterface* authenticator,
                              std::shared_ptr<SocialUserIdentifier> localPlayer) = 0;
};

// The savers that post. A poster still in flight when the next save comes is no longer polled;
// its request may still reach the service. No caller is told the outcome.
class ProgressSaver : public ProgressSaverInterface {
public:
    std::string playerStoreURL;
    std::shared_ptr<PlayerProgressionPoster> saver;
    eng::Ref<ProgressAuthenticatorInterface> CurrentAuthenticator;

    void SetURL(std::string url) { playerStoreURL = std::move(url); }
    void on_update() override;

protected:
    void StartSave(ProgressAuthenticatorInterface* authenticator, std::shared_ptr<SocialUserIdentifier> localPlayer,
                   std::shared_ptr<PlayerProgressionPoster> poster);
};

class ProgressSaverAmazon : public ProgressSaver {
public:
    void SaveProgress(ProgressAuthenticatorInterface* authenticator,
                      std::shared_ptr<SocialUserIdentifier> localPlayer) override;
    // The campaign form: the service takes the record's maxima instead.
    void SaveProgress(int city, int district, int tower, int floor) {}
};

class WeeklyProgressSaverAmazon : public ProgressSaver {
public:
    void SaveProgress(ProgressAuthenticatorInterface* authenticator,
                      std::shared_ptr<SocialUserIdentifier> localPlayer) override;
};

// Unlike the other savers it follows every send to its end, so that no gift is lost to the next.
class GiftSendRequestSaverAmazon : public ProgressSaver {
public:
    using FriendCallback = std::function<void(const std::string&)>;
    struct PendingSend {
        std::shared_ptr<PlayerProgressionPoster> poster;  // none once finished
        std::string friendID;
    };

    std::string friendID;  // the friend's id on the wire
    std::vector<PendingSend> sends;
    // Told the friend's id when a send ended without reaching the service (authentication ended
    // without credentials, or the address was refused), so the gift can be sent again. A send the
    // service answered with an error is not reported: the service may hold the gift.
    FriendCallback onSendNotMade;

    void SetCurrentFriendID(std::string id) { friendID = std::move(id); }
    void SaveProgress(ProgressAuthenticatorInterface* authenticator,
                      std::shared_ptr<SocialUserIdentifier> localPlayer) override;
    void on_update() override;
};

// Stands in where the hub has no saver factory.
class ProgressSaverStub : public ProgressSaverInterface {
public:
    void SaveProgress(ProgressAuthenticatorInterface*, std::shared_ptr<SocialUserIdentifier>) override {}
};

class ProgressSaverFacebook : public ProgressSaverInterface {
public:
    const ProgressSaverFacebookFactory* parameters = nullptr;

    void SaveProgress(ProgressAuthenticatorInterface*, std::shared_ptr<SocialUserIdentifier>) override {}
    void SaveProgress(int city, int district, int tower, int floor) {}
};

// Claims of waiting gifts. Every claim ends in one of its two callbacks: a 403, a failure, or an
// authentication that ended without credentials (the slot is claimable again) in the failure one.
class GiftClaimRequestSaverAmazon : public eng::Behaviour {
public:
    using SlotCallback = std::function<void(int)>;
    struct ClaimRequestContainer {
        std::shared_ptr<PlayerProgressionPoster> saver;  // none once finished
        int slotId = 0;
        SlotCallback successCallback;
        SlotCallback failureCallback;
        eng::Ref<ProgressAuthenticatorInterface> authenticator;
    };

    std::string playerStoreURL;
    std::vector<ClaimRequestContainer> requests;

    void SetURL(std::string url) { playerStoreURL = std::move(url); }
    void SaveProgress(ProgressAuthenticatorInterface* authenticator, std::shared_ptr<SocialUserIdentifier> localPlayer,
                      int slot, SlotCallback success, SlotCallback failure);
    void on_update() override;
};

}  // namespace qs
