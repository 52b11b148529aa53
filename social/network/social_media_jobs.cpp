/*
 * Carries out social-network requests as jobs driven through Update. A job's first Update fetches
 * the platform's SDK, checks the login where the job needs one and sends a call whose callback is
 * wrapped by Answer. That callback later reaches OnSuccess or OnFailure, which set the flags a
 * queue reads through IsDone and WasSuccessful. The plain login job and the logout job also watch
 * the SDK's login state on later Updates. Two jobs judge a permissions reply with
 * HasAcquiredAllPermissions, one after asking for the permissions and one without asking.
 */
#include "social/network/social_media_jobs.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/build_publisher_settings.hpp"
#include "engine/core/log.hpp"
#include "engine/net/http.hpp"
#include "engine/platform/fakes.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/texture.hpp"
#include "profile/utc_now.hpp"
#include "social/social_json.hpp"

namespace qs {

namespace {
constexpr const char* kSocialJobsPermissionsPath = "/me/permissions";

bool SocialJobAnswerFailed(const eng::SocialResult& result) { return result.status != eng::SocialStatus::Ok; }

std::string SocialJobsJoined(const std::vector<std::string>& items) {
    std::string joined;
    // The comma goes in only once joined holds text, so {"id", "name"} gives "id,name" and an
    // empty list gives an empty string.
    for (const std::string& item : items) joined += (joined.empty() ? "" : ",") + item;
    return joined;
}

// Null on a platform without a social network, so callers test it before use.
eng::SocialSdk* SocialJobsSdk() { return eng::platform().social; }
bool SocialJobsLoggedIn() {
    eng::SocialSdk* sdk = SocialJobsSdk();
    return sdk && sdk->logged_in();
}
}  // namespace

bool SocialJobsIsUserId(std::string_view id) {
    if (id.empty()) return false;
    // Compares against '0' and '9' directly, which keeps the locale out of it: "123" passes, while
    // "12/3", "-5" and any non-ASCII byte fail.
    for (char c : id)
        if (c < '0' || c > '9') return false;
    return true;
}

// ---- SocialMediaBaseJob ----

SocialMediaBaseJob::SocialMediaBaseJob() : alive_(std::make_shared<int>(0)) {}
SocialMediaBaseJob::~SocialMediaBaseJob() = default;

// successful_ also starts out false, so its value means something only once done_ is set.
void SocialMediaBaseJob::OnSuccess() {
    done_ = true;
    successful_ = true;
}

void SocialMediaBaseJob::OnFailure() {
    done_ = true;
    successful_ = false;
}

// Latches started_, so an Update that begins with this test sends its request once however many
// frames the answer takes.
bool SocialMediaBaseJob::Starting() {
    if (started_) return false;
    started_ = true;
    return true;
}

eng::SocialSdk* SocialMediaBaseJob::SdkOrFail() {
    eng::SocialSdk* sdk = SocialJobsSdk();
    if (!sdk) {
        // Name() is a string_view, which has no operator+ with a literal, hence the std::string
        // around it.
        eng::Log::warning(std::string(Name()) + ": no social network on this device");
        OnFailure();
    }
    return sdk;
}

// The wrapper holds only a weak_ptr to alive_, the token that dies with the job, so a pending
// answer does not keep the job alive. Callbacks that capture this must go through here, or a late
// answer would write to a destroyed job.
std::function<void(const eng::SocialResult&)> SocialMediaBaseJob::Answer(
    std::function<void(const eng::SocialResult&)> then) {
    return [alive = std::weak_ptr<int>(alive_), then = std::move(then)](const eng::SocialResult& result) {
        // The token is tested but not held while then runs, so answers must arrive on the thread
        // that destroys jobs, and then must not destroy its own job before its last use of a
        // member.
        if (alive.expired()) return;
        then(result);
    };
}

// ---- the jobs ----

void FacebookEnsureLoggedInJob::Update() {
    if (Starting()) {
        eng::SocialSdk* sdk = SdkOrFail();
        if (!sdk) return;
        if (sdk->logged_in()) return OnSuccess();
        sdk->login({"basic_info"}, Answer([this, sdk](const eng::SocialResult& result) {
                       // An Ok answer is not enough by itself: the SDK must also report the login.
                       if (!SocialJobAnswerFailed(result) && sdk->logged_in())
                           OnSuccess();
                       else
                           OnFailure();
                   }));
        return;
    }
    // A login can land before its answer does (another job's, or the platform's own).
    if (!IsDone() && SocialJobsLoggedIn()) OnSuccess();
}

FacebookEnsureLoggedInWithPermissionsJob::FacebookEnsureLoggedInWithPermissionsJob(std::vector<std::string> permissions)
    : permissions_(std::move(permissions)) {
    // Tests the member because the parameter has already been moved from. An empty list would also
    // pass HasAcquiredAllPermissions on any well-formed reply, having nothing to look for.
    if (permissions_.empty()) throw std::invalid_argument("Must request at least one permission");
}

// Runs up to three SDK calls in a chain: a basic login if there is none yet, then AskPermissions,
// then CheckPermissions. Later Updates do nothing; each answer starts the next step, and the first
// one that fails ends the job. sdk_ is kept as a member because those later steps use it without
// fetching it again.
void FacebookEnsureLoggedInWithPermissionsJob::Update() {
    if (!Starting()) return;
    sdk_ = SdkOrFail();
    if (!sdk_) return;
    if (sdk_->logged_in()) return AskPermissions();
    sdk_->login({"basic_info"}, Answer([this](const eng::SocialResult& result) {
                    if (SocialJobAnswerFailed(result) || !sdk_->logged_in()) return OnFailure();
                    AskPermissions();
                }));
}

void FacebookEnsureLoggedInWithPermissionsJob::AskPermissions() {
    // Asked even when logged in: this is the dialog that grants them.
    sdk_->login(permissions_, Answer([this](const eng::SocialResult& result) {
                    if (SocialJobAnswerFailed(result) || !sdk_->logged_in()) return OnFailure();
                    // An Ok login does not show which permissions were granted, so the list is
                    // read back before the job can succeed.
                    CheckPermissions();
                }));
}

void FacebookEnsureLoggedInWithPermissionsJob::CheckPermissions() {
    sdk_->graph_get(kSocialJobsPermissionsPath, Answer([this](const eng::SocialResult& result) {
                        if (SocialJobAnswerFailed(result) || !sdk_->logged_in()) return OnFailure();
                        if (HasAcquiredAllPermissions(result.json, permissions_))
                            OnSuccess();
                        else
                            OnFailure();
                    }));
}

FacebookSoftCheckPermissionsJob::FacebookSoftCheckPermissionsJob(std::vector<std::string> permissions)
    : permissions_(std::move(permissions)) {
    if (permissions_.empty()) throw std::invalid_argument("Must checked at least one permission");
}

// Opens no login or permission dialog: a player who is logged out, or who lacks one of the
// permissions, simply fails the job.
void FacebookSoftCheckPermissionsJob::Update() {
    if (!Starting()) return;
    eng::SocialSdk* sdk = SdkOrFail();
    if (!sdk) return;
    if (!sdk->logged_in()) return OnFailure();
    sdk->graph_get(kSocialJobsPermissionsPath, Answer([this, sdk](const eng::SocialResult& result) {
                       if (!SocialJobAnswerFailed(result) && sdk->logged_in() &&
                           HasAcquiredAllPermissions(result.json, permissions_))
                           OnSuccess();
                       else
                           OnFailure();
                   }));
}

// Ends on the SDK's login state rather than on an answer, so it works on every Update until done.
// askedAt_ marks whether logout was already asked for, which keeps the request from being
// repeated.
void FacebookLogoutJob::Update() {
    if (IsDone()) return;
    eng::SocialSdk* sdk = askedAt_ ? SocialJobsSdk() : SdkOrFail();
    if (!sdk) return;
    // Covers both a player who was not logged in to begin with and a logout that has since taken
    // effect.
    if (!sdk->logged_in()) return OnSuccess();
    const double now = UtcNow().unix_seconds();
    if (!askedAt_) {
        askedAt_ = now;
        sdk->logout();
        return;
    }
    // The limit itself still waits: asked at 1000, the job goes on at 1015 and fails at 1015.5.
    // Because this is wall-clock time, a change of the clock moves the deadline.
    if (now - *askedAt_ > MaxWaitTime) OnFailure();
}

FacebookGetProfileData::FacebookGetProfileData(std::optional<std::string> subSection, std::vector<std::string> fields,
                                               Callback callback)
    : subSection_(std::move(subSection)), fields_(std::move(fields)), callback_(std::move(callback)) {}

void FacebookGetProfileData::Update() {
    if (!Starting()) return;
    eng::SocialSdk* sdk = SdkOrFail();
    if (!sdk) return;
    if (!sdk->logged_in()) return OnFailure();
    // With fields {"id", "name"} the path is "/me?fields=id,name", and a subSection of "friends"
    // makes it "/me/friends?fields=id,name".
    const std::string path =
        "/me" + (subSection_ ? "/" + *subSection_ : std::string()) + "?fields=" + SocialJobsJoined(fields_);
    sdk->graph_get(path, Answer([this](const eng::SocialResult& result) {
                       // The callback is not called on failure; whoever needs to know must look at
                       // the job's result.
                       if (SocialJobAnswerFailed(result)) return OnFailure();
                       const nlohmann::json reply = ParseReply(result.json);
                       // The pointer is to a local, so it is valid only during the call. A reply
                       // that is not an object still ends in success, with null passed.
                       if (callback_) callback_(reply.is_object() ? &reply : nullptr);
                       OnSuccess();
                   }));
}

FacebookGetProfilePictureJob::FacebookGetProfilePictureJob(std::string userId, std::string pictureType,
                                                           Callback callback)
    : userId_(std::move(userId)), pictureType_(std::move(pictureType)), callback_(std::move(callback)) {}

// Defined here, where texture.hpp is included, because the header only declares Texture2D and
// unique_ptr needs the full type to delete it.
FacebookGetProfilePictureJob::~FacebookGetProfilePictureJob() = default;

// The flags are set first, so the callback already sees a finished, failed job. Every failing path
// of this job comes through here, which is why the caller hears null even when no request was
// sent.
void FacebookGetProfilePictureJob::Fail() {
    OnFailure();
    if (callback_) callback_(nullptr);
}

void FacebookGetProfilePictureJob::Update() {
    if (!Starting()) return;
    // Checked before the id is put in the path: a value such as "12/x" would otherwise change
    // which path is requested.
    if (!SocialJobsIsUserId(userId_)) return Fail();
    eng::SocialSdk* sdk = SocialJobsSdk();
    if (!sdk) {
        // Called for its warning line; the OnFailure inside it is repeated by Fail without effect.
        SdkOrFail();
        return Fail();
    }
    std::string path = "/" + userId_ + "/picture?type=" + eng::net::url_encode(pictureType_);
    // A login is optional here; without one the request goes out with no token. The "&" relies on
    // path already having its "?type=" part.
    if (sdk->logged_in()) path += "&access_token=" + sdk->token();
    sdk->graph_get(path, Answer([this](const eng::SocialResult& result) {
                       if (SocialJobAnswerFailed(result)) return Fail();
                       // An Ok answer without a usable picture leaves picture_ null, so the
                       // callback gets null and the job still succeeds.
                       if (result.picture && result.picture->valid()) {
                           const bool alpha = result.picture->format == eng::Image::Format::RGBA32;
                           std::string error;
                           picture_ = eng::Texture2D::from_raw_data(
                               result.picture->width, result.picture->height,
                               alpha ? eng::TextureFormat::RGBA32 : eng::TextureFormat::RGB24, false,
                               result.picture->bytes, error);
                       }
                       if (callback_) callback_(picture_.get());
                       OnSuccess();
                   }));
}

FacebookPostLinkJob::FacebookPostLinkJob(std::string message, std::string link, std::string caption, std::string title)
    : message_(std::move(message)), link_(std::move(link)), caption_(std::move(caption)), title_(std::move(title)) {}

void FacebookPostLinkJob::Update() {
    if (!Starting()) return;
    eng::SocialSdk* sdk = SdkOrFail();
    if (!sdk) return;
    if (!sdk->logged_in()) return OnFailure();
    // The SDK takes link, title, caption, message, which is not the constructor's order. All are
    // strings, so a swap would compile unnoticed.
    sdk->feed(link_, title_, caption_, message_, "", Answer([this, sdk](const eng::SocialResult& result) {
                  if (!SocialJobAnswerFailed(result) && sdk->logged_in())
                      OnSuccess();
                  else
                      OnFailure();
              }));
}

FacebookShareWithFriendsJob::FacebookShareWithFriendsJob(std::string title, std::string message,
                                                         std::vector<std::string> recipients)
    : title_(std::move(title)), message_(std::move(message)), recipients_(std::move(recipients)) {}

void FacebookShareWithFriendsJob::Update() {
    if (!Starting()) return;
    eng::SocialSdk* sdk = SdkOrFail();
    if (!sdk) return;
    if (!sdk->logged_in()) return OnFailure();
    // The reply is not read: a dialog closed without sending succeeds too.
    sdk->app_request(title_, message_, recipients_, "", Answer([this, sdk](const eng::SocialResult& result) {
                         // The login is tested again because it may have ended while the request
                         // was open.
                         if (!SocialJobAnswerFailed(result) && sdk->logged_in())
                             OnSuccess();
                         else
                             OnFailure();
                     }));
}

FacebookPostActionJob::FacebookPostActionJob(std::string action, std::string objectType, std::string objectUrl,
                                             std::map<std::string, std::string> extraParameters)
    : action_(std::move(action)),
      objectType_(std::move(objectType)),
      objectUrl_(std::move(objectUrl)),
      extraParameters_(std::move(extraParameters)) {}

void FacebookPostActionJob::Update() {
    if (!Starting()) return;
    eng::SocialSdk* sdk = SdkOrFail();
    if (!sdk) return;
    if (!sdk->logged_in()) return OnFailure();
    std::vector<std::pair<std::string, std::string>> fields;
    if (!objectUrl_.empty()) fields.emplace_back(objectType_, objectUrl_);
    // Map keys are unique, so a match can only be the object field added above, and the extra
    // parameter then replaces its value. With objectType "tower" and extras {"tower": "B", "x":
    // "1"}, the fields become tower=B and x=1.
    for (const auto& parameter : extraParameters_) {
        const std::string& key = parameter.first;
        auto same = std::find_if(fields.begin(), fields.end(), [&key](const auto& f) { return f.first == key; });
        if (same != fields.end())
            same->second = parameter.second;
        else
            fields.emplace_back(key, parameter.second);
    }
    // The action is qualified by the app's namespace: namespace "game" and action "reach" give
    // "/me/game:reach".
    const std::string path = "/me/" + BuildPublisherSettings::GetFacebookAppNamespace() + ":" + action_;
    sdk->graph_post(path, fields, Answer([this](const eng::SocialResult& result) {
                        if (SocialJobAnswerFailed(result))
                            OnFailure();
                        else
                            OnSuccess();
                    }));
}

// Does not ask for a login, so it can run before the player has one.
void FacebookPublishInstallJob::Update() {
    if (!Starting()) return;
    eng::SocialSdk* sdk = SdkOrFail();
    if (!sdk) return;
    sdk->publish_install(Answer([this](const eng::SocialResult& result) {
        if (SocialJobAnswerFailed(result))
            OnFailure();
        else
            OnSuccess();
    }));
}

bool HasAcquiredAllPermissions(std::string_view reply, const std::vector<std::string>& permissions) {
    const nlohmann::json json = ParseReply(reply);
    if (!json.is_object()) return false;
    auto data = json.find("data");
    // The emptiness test must come before [0], since indexing past the end of a const JSON array
    // is undefined.
    if (data == json.end() || !data->is_array() || data->empty() || !(*data)[0].is_object()) return false;
    const nlohmann::json& granted = (*data)[0];
    for (const std::string& permission : permissions) {
        auto value = granted.find(permission);
        // Only the JSON integer 1 counts: 0, true, 1.0 and "1" all fail. For
        // {"data":[{"a":1,"b":0}]}, asking for a passes and asking for a and b fails.
        if (value == granted.end() || !value->is_number_integer() || value->get<int64_t>() != 1) return false;
    }
    return true;
}

}  // namespace qs
