/*
 * Turns each social operation into a batch of one or two jobs and puts it on one of two queues.
 * Logins, permissions, posts and shares go to the immediate queue; profile reads, pictures and the
 * install notice go to the background one. Login state, token and user id skip the queues and are
 * read straight from the platform's SDK, which may be absent. Update drives both queues and gives
 * the immediate one precedence.
 */
#include "social/network/facebook_integration.hpp"

#include <utility>

#include "core/build_publisher_settings.hpp"
#include "engine/platform/fakes.hpp"
#include "engine/platform/platform.hpp"

namespace qs {

namespace {
constexpr const char* kIntegrationPublishPermission = "publish_actions";

// The jobs are move-only, which a braced initialiser list cannot hold, so they are pushed one by
// one. A null second job is left out, so a one-job batch holds no empty entry.
SocialMediaJobQueue::Batch IntegrationBatch(std::unique_ptr<ISocialMediaJob> first,
                                            std::unique_ptr<ISocialMediaJob> second = nullptr) {
    SocialMediaJobQueue::Batch batch;
    batch.push_back(std::move(first));
    if (second) batch.push_back(std::move(second));
    return batch;
}

// Gives the first job of a publishing batch. Both choices concern the same single permission and
// differ only in what happens when it is missing.
std::unique_ptr<ISocialMediaJob> IntegrationPublishGate(bool explicitShare) {
    // An explicit share asks for the permission when it is missing; an implicit one gives up.
    if (explicitShare)
        return std::make_unique<FacebookEnsureLoggedInWithPermissionsJob>(
            std::vector<std::string>{kIntegrationPublishPermission});
    return std::make_unique<FacebookSoftCheckPermissionsJob>(std::vector<std::string>{kIntegrationPublishPermission});
}
}  // namespace

FacebookMobileIntegration::FacebookMobileIntegration(std::function<void()> initialised)
    : initialised_(std::move(initialised)), alive_(std::make_shared<int>(0)) {
    eng::SocialSdk* sdk = eng::platform().social;
    // Without an SDK nothing is started and `initialised` never runs.
    if (!sdk) return;
    // The reply can come after this object is gone, and it carries a bare `this`. The weak copy of
    // alive_ has expired by then, so the reply returns before it touches a member.
    sdk->initialise(BuildPublisherSettings::GetFacebookAppId(true), [this, alive = std::weak_ptr<int>(alive_), sdk] {
        if (alive.expired()) return;
        // Calling an empty std::function throws, hence the test.
        if (initialised_) initialised_();
        sdk->deep_link([](const eng::SocialResult&) {});
    });
}

FacebookMobileIntegration::~FacebookMobileIntegration() {
    eng::SocialSdk* sdk = eng::platform().social;
    if (sdk && sdk->logged_in()) sdk->logout();
}

bool FacebookMobileIntegration::IsLoggedIn() const {
    eng::SocialSdk* sdk = eng::platform().social;
    return sdk && sdk->logged_in();
}

std::string FacebookMobileIntegration::AccessToken() const {
    // IsLoggedIn has already ruled out a null SDK, so the pointer can be followed here. While
    // logged out the answer is an empty string.
    return IsLoggedIn() ? eng::platform().social->token() : std::string();
}

std::string FacebookMobileIntegration::UserId() const {
    return IsLoggedIn() ? eng::platform().social->user_id() : std::string();
}

void FacebookMobileIntegration::StartExplicitLogin(CompletionCallback callback) {
    immediate_.StartJobs(IntegrationBatch(std::make_unique<FacebookEnsureLoggedInJob>()), std::move(callback));
}

void FacebookMobileIntegration::StartExplicitLogout(CompletionCallback callback) {
    immediate_.StartJobs(IntegrationBatch(std::make_unique<FacebookLogoutJob>()), std::move(callback));
}

void FacebookMobileIntegration::StartSoftPermissionCheck(const std::vector<std::string>& permissions,
                                                         CompletionCallback callback) {
    immediate_.StartJobs(IntegrationBatch(std::make_unique<FacebookSoftCheckPermissionsJob>(permissions)),
                         std::move(callback));
}

void FacebookMobileIntegration::StartRequestPermissions(const std::vector<std::string>& permissions,
                                                        CompletionCallback callback) {
    immediate_.StartJobs(IntegrationBatch(std::make_unique<FacebookEnsureLoggedInWithPermissionsJob>(permissions)),
                         std::move(callback));
}

void FacebookMobileIntegration::StartPostLinkText(const std::string& message, const std::string& link,
                                                  const std::string& caption, const std::string& title,
                                                  CompletionCallback callback) {
    // Posting a link always counts as an explicit share, so its gate asks for a missing
    // permission.
    immediate_.StartJobs(IntegrationBatch(IntegrationPublishGate(true),
                                          std::make_unique<FacebookPostLinkJob>(message, link, caption, title)),
                         std::move(callback));
}

void FacebookMobileIntegration::StartPostAction(const std::string& action, const std::string& objectType,
                                                const std::string& objectUrl, bool explicitShare,
                                                const Parameters& extraParameters, JobCompleteHandler handler) {
    // explicitShare decides only which gate goes first; the post job gets the same arguments
    // either way.
    immediate_.StartJobs(
        IntegrationBatch(IntegrationPublishGate(explicitShare),
                         std::make_unique<FacebookPostActionJob>(action, objectType, objectUrl, extraParameters)),
        std::move(handler));
}

void FacebookMobileIntegration::StartPostAction(const std::string& action, bool explicitShare,
                                                const Parameters& extraParameters, JobCompleteHandler handler) {
    // An action without an object passes empty texts for its type and address, and goes through
    // the same gate as the longer form.
    StartPostAction(action, std::string(), std::string(), explicitShare, extraParameters, std::move(handler));
}

void FacebookMobileIntegration::StartShareWithFriends(const std::string& title, const std::string& message,
                                                      CompletionCallback callback) {
    StartShareWithFriends(title, message, {}, std::move(callback));
}

void FacebookMobileIntegration::StartShareWithFriends(const std::string& title, const std::string& message,
                                                      const std::vector<std::string>& recipients,
                                                      CompletionCallback callback) {
    // Sharing with friends is preceded by a login job only, not by the publish permission that
    // posts ask for.
    immediate_.StartJobs(IntegrationBatch(std::make_unique<FacebookEnsureLoggedInJob>(),
                                          std::make_unique<FacebookShareWithFriendsJob>(title, message, recipients)),
                         std::move(callback));
}

void FacebookMobileIntegration::StartGetProfileData(const std::optional<std::string>& subSection,
                                                    const std::vector<std::string>& fields,
                                                    ProfileDataCallback callback) {
    // The job calls the caller back itself; the queue hears nobody.
    background_.StartJobs(
        IntegrationBatch(std::make_unique<FacebookGetProfileData>(subSection, fields, std::move(callback))),
        JobCompleteHandler());
}

void FacebookMobileIntegration::StartGetProfilePicture(const std::string& userId, const std::string& pictureType,
                                                       PictureCallback callback) {
    // As with the profile data, the callback travels inside the job and the queue gets an empty
    // handler.
    background_.StartJobs(
        IntegrationBatch(std::make_unique<FacebookGetProfilePictureJob>(userId, pictureType, std::move(callback))),
        JobCompleteHandler());
}

void FacebookMobileIntegration::StartPublishInstall(CompletionCallback callback) {
    // This job takes no callback of its own, so here the queue gets the caller's.
    background_.StartJobs(IntegrationBatch(std::make_unique<FacebookPublishInstallJob>()), std::move(callback));
}

void FacebookMobileIntegration::Update() {
    immediate_.Update();
    // Tested after the immediate queue has had its turn, so the background one can move in the
    // same call in which the last immediate job ends. A job that stays current there holds the
    // background queue back for as long.
    if (!immediate_.CurrentJob()) background_.Update();
}

}  // namespace qs
