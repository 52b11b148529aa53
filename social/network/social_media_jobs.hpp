#pragma once
// The steps of a social-network request, each a job a SocialMediaJobQueue runs: started by its
// first Update, polled every frame, ended by the SDK's answer or within its own Update.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {
class SocialSdk;
class Texture2D;
struct SocialResult;
}  // namespace eng

namespace qs {

// Destroying a job disposes it.
class ISocialMediaJob {
public:
    virtual ~ISocialMediaJob() = default;
    // The class name, for the log and for the stories that report a failed post.
    virtual std::string_view Name() const = 0;
    // A failed critical job drops the jobs queued behind it; a batch holding one drops the
    // jobs still pending from earlier batches.
    virtual bool IsCritical() const = 0;
    virtual bool IsPublishing() const = 0;
    virtual bool IsDone() const = 0;
    virtual bool WasSuccessful() const = 0;
    virtual void Update() = 0;
};

class SocialMediaBaseJob : public ISocialMediaJob {
public:
    SocialMediaBaseJob();
    ~SocialMediaBaseJob() override;
    bool IsCritical() const override { return false; }
    bool IsPublishing() const override { return false; }
    bool IsDone() const override { return done_; }
    bool WasSuccessful() const override { return successful_; }

protected:
    void OnSuccess();
    void OnFailure();
    // The SDK, or null after one warning line naming the job, which has then failed.
    eng::SocialSdk* SdkOrFail();
    // An SDK callback that runs `then` on this job while it lives and does nothing once it is
    // disposed, since the SDK may answer after the queue let the job go.
    std::function<void(const eng::SocialResult&)> Answer(std::function<void(const eng::SocialResult&)> then);
    // True once, on the Update that starts the job.
    bool Starting();

private:
    bool done_ = false;
    bool successful_ = false;
    bool started_ = false;
    std::shared_ptr<int> alive_;
};

class FacebookEnsureLoggedInJob : public SocialMediaBaseJob {
public:
    std::string_view Name() const override { return "FacebookEnsureLoggedInJob"; }
    bool IsCritical() const override { return true; }
    void Update() override;
};

class FacebookEnsureLoggedInWithPermissionsJob : public SocialMediaBaseJob {
public:
    // Throws std::invalid_argument for an empty list.
    explicit FacebookEnsureLoggedInWithPermissionsJob(std::vector<std::string> permissions);
    std::string_view Name() const override { return "FacebookEnsureLoggedInWithPermissionsJob"; }
    bool IsCritical() const override { return true; }
    void Update() override;

private:
    void AskPermissions();
    void CheckPermissions();
    std::vector<std::string> permissions_;
    eng::SocialSdk* sdk_ = nullptr;
};

class FacebookSoftCheckPermissionsJob : public SocialMediaBaseJob {
public:
    // Throws std::invalid_argument for an empty list.
    explicit FacebookSoftCheckPermissionsJob(std::vector<std::string> permissions);
    std::string_view Name() const override { return "FacebookSoftCheckPermissionsJob"; }
    bool IsCritical() const override { return true; }
    void Update() override;

private:
    std::vector<std::string> permissions_;
};

class FacebookLogoutJob : public SocialMediaBaseJob {
public:
    static constexpr double MaxWaitTime = 15.0;  // seconds of UTC wall clock
    std::string_view Name() const override { return "FacebookLogoutJob"; }
    void Update() override;

private:
    std::optional<double> askedAt_;  // unix seconds
};

class FacebookGetProfileData : public SocialMediaBaseJob {
public:
    // The reply's object, or null when it is not one.
    using Callback = std::function<void(const nlohmann::json*)>;
    FacebookGetProfileData(std::optional<std::string> subSection, std::vector<std::string> fields, Callback callback);
    std::string_view Name() const override { return "FacebookGetProfileData"; }
    void Update() override;

private:
    std::optional<std::string> subSection_;
    std::vector<std::string> fields_;
    Callback callback_;
};

class FacebookGetProfilePictureJob : public SocialMediaBaseJob {
public:
    // The picture, or null. The job owns it: a caller copies what it keeps.
    using Callback = std::function<void(eng::Texture2D*)>;
    FacebookGetProfilePictureJob(std::string userId, std::string pictureType, Callback callback);
    ~FacebookGetProfilePictureJob() override;
    std::string_view Name() const override { return "FacebookGetProfilePictureJob"; }
    void Update() override;

private:
    void Fail();
    std::string userId_, pictureType_;
    Callback callback_;
    std::unique_ptr<eng::Texture2D> picture_;
};

class FacebookPostLinkJob : public SocialMediaBaseJob {
public:
    FacebookPostLinkJob(std::string message, std::string link, std::string caption, std::string title);
    std::string_view Name() const override { return "FacebookPostLinkJob"; }
    void Update() override;

private:
    std::string message_, link_, caption_, title_;
};

class FacebookShareWithFriendsJob : public SocialMediaBaseJob {
public:
    FacebookShareWithFriendsJob(std::string title, std::string message, std::vector<std::string> recipients);
    std::string_view Name() const override { return "FacebookShareWithFriendsJob"; }
    void Update() override;

private:
    std::string title_, message_;
    std::vector<std::string> recipients_;
};

class FacebookPostActionJob : public SocialMediaBaseJob {
public:
    FacebookPostActionJob(std::string action, std::string objectType, std::string objectUrl,
                          std::map<std::string, std::string> extraParameters);
    std::string_view Name() const override { return "FacebookPostActionJob"; }
    bool IsPublishing() const override { return true; }
    void Update() override;

private:
    std::string action_, objectType_, objectUrl_;
    std::map<std::string, std::string> extraParameters_;
};

class FacebookPublishInstallJob : public SocialMediaBaseJob {
public:
    std::string_view Name() const override { return "FacebookPublishInstallJob"; }
    void Update() override;
};

// The permission test on a "/me/permissions" reply: the first object of its non-empty "data"
// list holds every permission with the integer 1.
bool HasAcquiredAllPermissions(std::string_view reply, const std::vector<std::string>& permissions);
// A user id goes into paths that carry the access token, and on into service queries and save
// texts, so only a non-empty run of ASCII digits counts as one.
bool SocialJobsIsUserId(std::string_view id);

}  // namespace qs
