#include "social/facebook_proxy.hpp"

#include <stdexcept>
#include <utility>

#include "engine/json/reader.hpp"
#include "engine/platform/fakes.hpp"
#include "engine/platform/platform.hpp"
#include "engine/world/engine.hpp"

namespace qs {

namespace {
struct FacebookProxyState {
    bool loggedIn = false;
    std::vector<int> published;
};
FacebookProxyState& facebookProxyState() { return eng::engine_local<FacebookProxyState>(); }

constexpr const char* kFacebookNoSocialNetwork = "no social network";
constexpr const char* kFacebookNotLoggedIn = "not logged in";
constexpr const char* kFacebookPermissionsPath = "/me/permissions";

eng::SocialSdk* FacebookSdk() { return eng::platform().social; }

void FacebookAnswer(const FacebookProxy::CompleteCallback& callback, bool success, const std::string& error) {
    if (callback) callback(success, error);
}

std::string FacebookJoined(const std::vector<std::string>& items) {
    std::string joined;
    for (const std::string& item : items) joined += (joined.empty() ? "" : ",") + item;
    return joined;
}

bool FacebookSdkSucceeded(const eng::SocialResult& result, eng::SocialSdk& sdk) {
    return result.status == eng::SocialStatus::Ok && result.error.empty() && sdk.logged_in();
}

std::string FacebookErrorOf(const eng::SocialResult& result) {
    if (!result.error.empty()) return result.error;
    return result.status == eng::SocialStatus::Ok ? kFacebookNotLoggedIn : "cancelled";
}

// Logs in with the SDK's scope; IsLoggedIn follows the outcome.
void FacebookLogin(eng::SocialSdk& sdk, const std::vector<std::string>& scope,
                   std::function<void(bool, const std::string&)> next) {
    sdk.login(scope, [&sdk, next = std::move(next)](const eng::SocialResult& result) {
        FacebookProxy::LoggedIn() = sdk.logged_in();
        const bool ok = FacebookSdkSucceeded(result, sdk);
        next(ok, ok ? std::string() : FacebookErrorOf(result));
    });
}

void FacebookEnsureLoggedIn(eng::SocialSdk& sdk, std::function<void(bool, const std::string&)> next) {
    if (sdk.logged_in()) {
        FacebookProxy::LoggedIn() = true;
        next(true, {});
        return;
    }
    FacebookLogin(sdk, {"basic_info"}, std::move(next));
}

void FacebookCheckPermissions(eng::SocialSdk& sdk, std::vector<std::string> permissions,
                              FacebookProxy::CompleteCallback callback) {
    if (!sdk.logged_in()) return FacebookAnswer(callback, false, kFacebookNotLoggedIn);
    sdk.graph_get(kFacebookPermissionsPath, [&sdk, permissions = std::move(permissions),
                                             callback = std::move(callback)](const eng::SocialResult& result) {
        if (!FacebookSdkSucceeded(result, sdk)) return FacebookAnswer(callback, false, FacebookErrorOf(result));
        const bool granted = FacebookProxy::HasAcquiredAllPermissions(result.json, permissions);
        FacebookAnswer(callback, granted, granted ? "" : "permissions not granted");
    });
}
}  // namespace

bool& FacebookProxy::LoggedIn() { return facebookProxyState().loggedIn; }

void OpenGraphStreet::GetTo() const { facebookProxyState().published.push_back(street_); }

std::vector<int>& OpenGraphStreet::Published() { return facebookProxyState().published; }

void FacebookProxy::StartExplicitLogin(CompleteCallback callback) {
    eng::SocialSdk* sdk = FacebookSdk();
    if (!sdk) return FacebookAnswer(callback, false, kFacebookNoSocialNetwork);
    FacebookEnsureLoggedIn(*sdk, [callback = std::move(callback)](bool ok, const std::string& error) {
        FacebookAnswer(callback, ok, error);
    });
}

void FacebookProxy::StartExplicitLogout(CompleteCallback callback) {
    eng::SocialSdk* sdk = FacebookSdk();
    if (!sdk) return FacebookAnswer(callback, false, kFacebookNoSocialNetwork);
    // The SDK logs out on the spot and confirms nothing, so its state is the answer.
    if (sdk->logged_in()) sdk->logout();
    LoggedIn() = sdk->logged_in();
    FacebookAnswer(callback, !sdk->logged_in(), sdk->logged_in() ? "still logged in" : "");
}

void FacebookProxy::StartSoftPermissionCheck(const std::vector<std::string>& permissions, CompleteCallback callback) {
    if (permissions.empty()) throw std::invalid_argument("Must checked at least one permission");
    eng::SocialSdk* sdk = FacebookSdk();
    if (!sdk) return FacebookAnswer(callback, false, kFacebookNoSocialNetwork);
    FacebookCheckPermissions(*sdk, permissions, std::move(callback));
}

void FacebookProxy::StartRequestPermissions(const std::vector<std::string>& permissions, CompleteCallback callback) {
    if (permissions.empty()) throw std::invalid_argument("Must request at least one permission");
    eng::SocialSdk* sdk = FacebookSdk();
    if (!sdk) return FacebookAnswer(callback, false, kFacebookNoSocialNetwork);
    FacebookEnsureLoggedIn(*sdk, [sdk, permissions, callback = std::move(callback)](bool ok, const std::string& error) {
        if (!ok) return FacebookAnswer(callback, false, error);
        // Asked even when logged in: this is the dialog that grants them.
        FacebookLogin(*sdk, permissions, [sdk, permissions, callback](bool granted, const std::string& why) {
            if (!granted) return FacebookAnswer(callback, false, why);
            FacebookCheckPermissions(*sdk, permissions, callback);
        });
    });
}

void FacebookProxy::StartGetProfileData(const std::optional<std::string>& subSection,
                                        const std::vector<std::string>& fields, ProfileDataCallback callback) {
    eng::SocialSdk* sdk = FacebookSdk();
    if (!sdk) return;
    const std::string path =
        "/me" + (subSection ? "/" + *subSection : std::string()) + "?fields=" + FacebookJoined(fields);
    sdk->graph_get(path, [callback = std::move(callback)](const eng::SocialResult& result) {
        if (result.status != eng::SocialStatus::Ok || !result.error.empty() || !callback) return;
        std::string error;
        std::optional<nlohmann::json> reply = eng::parse_json(result.json, error);
        callback(reply && reply->is_object() ? *reply : nlohmann::json());
    });
}

void FacebookProxy::StartShareWithFriends(const std::string& title, const std::string& message,
                                          CompleteCallback callback) {
    StartShareWithFriends(title, message, {}, std::move(callback));
}

void FacebookProxy::StartShareWithFriends(const std::string& title, const std::string& message,
                                          const std::vector<std::string>& recipients, CompleteCallback callback) {
    eng::SocialSdk* sdk = FacebookSdk();
    if (!sdk) return FacebookAnswer(callback, false, kFacebookNoSocialNetwork);
    FacebookEnsureLoggedIn(
        *sdk, [sdk, title, message, recipients, callback = std::move(callback)](bool ok, const std::string& error) {
            FacebookAnswer(callback, ok, error);
            if (!ok) return;
            // The reply is not read: a dialog closed without sending succeeds too.
            sdk->app_request(title, message, recipients, "", [sdk, callback](const eng::SocialResult& result) {
                const bool sent = FacebookSdkSucceeded(result, *sdk);
                FacebookAnswer(callback, sent, sent ? "" : FacebookErrorOf(result));
            });
        });
}

bool FacebookProxy::HasAcquiredAllPermissions(std::string_view reply, const std::vector<std::string>& permissions) {
    std::string error;
    std::optional<nlohmann::json> json = eng::parse_json(reply, error);
    if (!json || !json->is_object()) return false;
    auto data = json->find("data");
    if (data == json->end() || !data->is_array() || data->empty() || !(*data)[0].is_object()) return false;
    const nlohmann::json& granted = (*data)[0];
    for (const std::string& permission : permissions) {
        auto value = granted.find(permission);
        if (value == granted.end() || !value->is_number_integer() || value->get<int64_t>() != 1) return false;
    }
    return true;
}

OpenGraphShopItemType FacebookProxy::ToOpenGraphShopItemType(GearType gearType) {
    switch (gearType) {
        case GearType::Clothing: return OpenGraphShopItemType::Vest;
        case GearType::Tattoos: return OpenGraphShopItemType::Tattoo;
        case GearType::Accessories: break;
    }
    return OpenGraphShopItemType::Unknown;
}

}  // namespace qs
