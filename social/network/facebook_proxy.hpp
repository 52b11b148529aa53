#pragma once
// The social network as the game reaches it: every request goes to the integration, which runs
// it as jobs on its queues, advanced by the proxy object's update every frame. The properties and
// operations are static and first make sure the proxy object exists, so queued jobs always move.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/world/world.hpp"
#include "social/network/facebook_integration.hpp"

namespace qs {

class FacebookProxy : public eng::Behaviour {
public:
    static constexpr std::string_view ObjectNamePattern = "_singleton_{0}";
    static constexpr std::string_view PublishPermission = "publish_actions";
    using CompleteCallback = IFacebookIntegration::CompletionCallback;
    using JobCompleteHandler = IFacebookIntegration::JobCompleteHandler;
    // The reply's fields as an object, or null when the reply is not a JSON object.
    using ProfileDataCallback = IFacebookIntegration::ProfileDataCallback;
    using PictureCallback = IFacebookIntegration::PictureCallback;
    using Parameters = IFacebookIntegration::Parameters;

    // The live proxy, else a new one on a persistent object of its own; null after quit.
    static FacebookProxy* Instance();
    // Made on first use (which starts the SDK's initialisation), and again after quit.
    static IFacebookIntegration& Integration();
    // The SDK's login (no SDK: false), or the stand-in below.
    static bool IsLoggedIn();
    // Stands in for a login in tests of play code that never drives the social network.
    static bool& LoggedIn();
    static std::string AccessToken();
    static std::string UserId();
    // The SDK has reported its initialisation; never turns false again.
    static bool IsIntegrationReady();

    static void StartExplicitLogin(CompleteCallback callback);
    static void StartExplicitLogout(CompleteCallback callback);
    // An empty list throws std::invalid_argument and queues nothing.
    static void StartSoftPermissionCheck(const std::vector<std::string>& permissions, CompleteCallback callback);
    static void StartRequestPermissions(const std::vector<std::string>& permissions, CompleteCallback callback);
    static void StartPostLinkText(const std::string& message, const std::string& link, const std::string& caption,
                                  const std::string& title, CompleteCallback callback);
    static void StartPostAction(const std::string& action, const std::string& objectType, const std::string& objectUrl,
                                bool explicitShare, const Parameters& extraParameters, JobCompleteHandler handler);
    static void StartPostAction(const std::string& action, bool explicitShare, const Parameters& extraParameters,
                                JobCompleteHandler handler);
    // A two-step request calls its completion callback after each step that ran.
    static void StartShareWithFriends(const std::string& title, const std::string& message,
                                      CompleteCallback callback = {});
    static void StartShareWithFriends(const std::string& title, const std::string& message,
                                      const std::vector<std::string>& recipients, CompleteCallback callback = {});
    // "/me[/subSection]?fields=a,b". The callback is not called when the SDK answers with an
    // error (as it does while nobody is logged in).
    static void StartGetProfileData(const std::optional<std::string>& subSection,
                                    const std::vector<std::string>& fields, ProfileDataCallback callback);
    static void StartGetProfilePicture(const std::string& userId, const std::string& pictureType,
                                       PictureCallback callback);
    static void StartPublishInstall(CompleteCallback callback);

    static bool HasAcquiredAllPermissions(std::string_view reply, const std::vector<std::string>& permissions);

    void on_update() override;
    void on_quit() override;
};

}  // namespace qs
