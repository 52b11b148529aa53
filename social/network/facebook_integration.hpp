/*
 * Lets callers start social operations through an interface and supplies the implementation that
 * runs them over the platform's SDK. The three state queries answer at once, while the Start
 * methods take a callback and hand their work to a queue. The owner must keep calling Update,
 * since that is where the class drives its queues. Destroying the object ends the login as well.
 */
#pragma once
// What FacebookProxy forwards to: each operation becomes a short batch of jobs on one of two
// queues, so that at most one interactive step is under way at a time.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "social/network/social_media_job_queue.hpp"

namespace qs {

// Destroying it disposes it.
class IFacebookIntegration {
public:
    using CompletionCallback = SocialMediaJobQueue::CompletionCallback;
    using JobCompleteHandler = SocialMediaJobQueue::JobCompleteHandler;
    using ProfileDataCallback = FacebookGetProfileData::Callback;
    using PictureCallback = FacebookGetProfilePictureJob::Callback;
    using Parameters = std::map<std::string, std::string>;

    // Virtual so that deleting through the interface reaches the implementation's destructor,
    // which logs out.
    virtual ~IFacebookIntegration() = default;
    virtual bool IsLoggedIn() const = 0;
    // Empty while nobody is logged in, as is UserId, so callers need no separate login test before
    // reading either.
    virtual std::string AccessToken() const = 0;
    virtual std::string UserId() const = 0;
    virtual void StartExplicitLogin(CompletionCallback callback) = 0;
    virtual void StartExplicitLogout(CompletionCallback callback) = 0;
    // Only checks: its job does not ask the player for what is missing, unlike that of
    // StartRequestPermissions.
    virtual void StartSoftPermissionCheck(const std::vector<std::string>& permissions, CompletionCallback callback) = 0;
    virtual void StartRequestPermissions(const std::vector<std::string>& permissions, CompletionCallback callback) = 0;
    virtual void StartPostLinkText(const std::string& message, const std::string& link, const std::string& caption,
                                   const std::string& title, CompletionCallback callback) = 0;
    // With explicitShare true a missing publish permission is asked for; with false the action is
    // given up instead.
    virtual void StartPostAction(const std::string& action, const std::string& objectType, const std::string& objectUrl,
                                 bool explicitShare, const Parameters& extraParameters, JobCompleteHandler handler) = 0;
    // The same action without an object; the implementation forwards it to the longer form with
    // empty texts.
    virtual void StartPostAction(const std::string& action, bool explicitShare, const Parameters& extraParameters,
                                 JobCompleteHandler handler) = 0;
    // Names no recipients; the implementation forwards it with an empty list.
    virtual void StartShareWithFriends(const std::string& title, const std::string& message,
                                       CompletionCallback callback) = 0;
    virtual void StartShareWithFriends(const std::string& title, const std::string& message,
                                       const std::vector<std::string>& recipients, CompletionCallback callback) = 0;
    // The callback is handed to the job itself rather than to the queue, and the same holds for
    // StartGetProfilePicture.
    virtual void StartGetProfileData(const std::optional<std::string>& subSection,
                                     const std::vector<std::string>& fields, ProfileDataCallback callback) = 0;
    virtual void StartGetProfilePicture(const std::string& userId, const std::string& pictureType,
                                        PictureCallback callback) = 0;
    virtual void StartPublishInstall(CompletionCallback callback) = 0;
    virtual void Update() = 0;
};

// The SDK's ready reply holds the address of this object, so it must stay in one place until
// destroyed. Destruction before the reply is allowed for by alive_.
class FacebookMobileIntegration : public IFacebookIntegration {
public:
    // Starts the SDK; `initialised` runs once it reports it is ready.
    explicit FacebookMobileIntegration(std::function<void()> initialised);
    // Logs the SDK out when it is logged in.
    ~FacebookMobileIntegration() override;

    bool IsLoggedIn() const override;
    std::string AccessToken() const override;
    std::string UserId() const override;
    void StartExplicitLogin(CompletionCallback callback) override;
    void StartExplicitLogout(CompletionCallback callback) override;
    void StartSoftPermissionCheck(const std::vector<std::string>& permissions, CompletionCallback callback) override;
    void StartRequestPermissions(const std::vector<std::string>& permissions, CompletionCallback callback) override;
    void StartPostLinkText(const std::string& message, const std::string& link, const std::string& caption,
                           const std::string& title, CompletionCallback callback) override;
    void StartPostAction(const std::string& action, const std::string& objectType, const std::string& objectUrl,
                         bool explicitShare, const Parameters& extraParameters, JobCompleteHandler handler) override;
    void StartPostAction(const std::string& action, bool explicitShare, const Parameters& extraParameters,
                         JobCompleteHandler handler) override;
    void StartShareWithFriends(const std::string& title, const std::string& message,
                               CompletionCallback callback) override;
    void StartShareWithFriends(const std::string& title, const std::string& message,
                               const std::vector<std::string>& recipients, CompletionCallback callback) override;
    void StartGetProfileData(const std::optional<std::string>& subSection, const std::vector<std::string>& fields,
                             ProfileDataCallback callback) override;
    void StartGetProfilePicture(const std::string& userId, const std::string& pictureType,
                                PictureCallback callback) override;
    void StartPublishInstall(CompletionCallback callback) override;
    // The immediate queue; the background one only while the immediate one has no current job.
    void Update() override;

    // Both accessors return references to members, which must not be kept longer than the
    // integration itself.
    SocialMediaJobQueue& ImmediatePriorityQueue() { return immediate_; }
    SocialMediaJobQueue& BackgroundPriorityQueue() { return background_; }

private:
    // Run from the SDK's ready reply, before the deep link is asked for. It may be empty and is
    // then skipped.
    std::function<void()> initialised_;
    // Takes logins, logouts, permission work, posts and shares, the steps that may involve the
    // player.
    SocialMediaJobQueue immediate_;
    // Takes profile data, pictures and the install notice, which can wait.
    SocialMediaJobQueue background_;
    // The number in it is never read. The pointer exists so that weak copies held by SDK callbacks
    // expire together with this object; handing out a lasting shared copy would defeat that.
    std::shared_ptr<int> alive_;
};

}  // namespace qs
