#include "social/network/facebook_proxy.hpp"

#include <memory>
#include <utility>

#include "engine/core/ref.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "social/network/persistent_proxy.hpp"

namespace qs {

namespace {
// The integration is owned here and not by the proxy object, so if that object goes away and
// Instance makes another, the new one carries on updating the same integration.
struct FacebookProxyState {
    eng::Ref<FacebookProxy> instance;
    std::unique_ptr<IFacebookIntegration> integration;
    bool initReceived = false;
    bool loggedInStandIn = false;
};
FacebookProxyState& facebookProxyState() { return eng::engine_local<FacebookProxyState>(); }

// Instance is called for its side effect and its result is dropped: it can be null while the
// engine quits, and the integration is still returned then.
IFacebookIntegration& FacebookProxyIntegration() {
    FacebookProxy::Instance();
    return FacebookProxy::Integration();
}
}  // namespace

FacebookProxy* FacebookProxy::Instance() {
    return PersistentProxyInstance(facebookProxyState().instance, "FacebookProxy");
}

IFacebookIntegration& FacebookProxy::Integration() {
    FacebookProxyState& state = facebookProxyState();
    // The callback captures nothing and looks the state up when it runs. It touches only the flag,
    // so it works even if it fires before the new integration has been stored.
    if (!state.integration)
        state.integration =
            std::make_unique<FacebookMobileIntegration>([] { facebookProxyState().initReceived = true; });
    return *state.integration;
}

bool FacebookProxy::IsLoggedIn() { return FacebookProxyIntegration().IsLoggedIn() || LoggedIn(); }
bool& FacebookProxy::LoggedIn() { return facebookProxyState().loggedInStandIn; }
std::string FacebookProxy::AccessToken() { return FacebookProxyIntegration().AccessToken(); }
std::string FacebookProxy::UserId() { return FacebookProxyIntegration().UserId(); }
// Reads the flag alone, so polling it starts nothing; it stays false until some other call has
// built the integration.
bool FacebookProxy::IsIntegrationReady() { return facebookProxyState().initReceived; }

void FacebookProxy::StartExplicitLogin(CompleteCallback callback) {
    FacebookProxyIntegration().StartExplicitLogin(std::move(callback));
}

void FacebookProxy::StartExplicitLogout(CompleteCallback callback) {
    FacebookProxyIntegration().StartExplicitLogout(std::move(callback));
}

void FacebookProxy::StartSoftPermissionCheck(const std::vector<std::string>& permissions, CompleteCallback callback) {
    FacebookProxyIntegration().StartSoftPermissionCheck(permissions, std::move(callback));
}

void FacebookProxy::StartRequestPermissions(const std::vector<std::string>& permissions, CompleteCallback callback) {
    FacebookProxyIntegration().StartRequestPermissions(permissions, std::move(callback));
}

void FacebookProxy::StartPostLinkText(const std::string& message, const std::string& link, const std::string& caption,
                                      const std::string& title, CompleteCallback callback) {
    FacebookProxyIntegration().StartPostLinkText(message, link, caption, title, std::move(callback));
}

// Unlike a CompleteCallback, the handler is told which job finished, which is how OpenGraphObject
// tells the permission step from the post.
void FacebookProxy::StartPostAction(const std::string& action, const std::string& objectType,
                                    const std::string& objectUrl, bool explicitShare, const Parameters& extraParameters,
                                    JobCompleteHandler handler) {
    FacebookProxyIntegration().StartPostAction(action, objectType, objectUrl, explicitShare, extraParameters,
                                               std::move(handler));
}

void FacebookProxy::StartPostAction(const std::string& action, bool explicitShare, const Parameters& extraParameters,
                                    JobCompleteHandler handler) {
    FacebookProxyIntegration().StartPostAction(action, explicitShare, extraParameters, std::move(handler));
}

void FacebookProxy::StartShareWithFriends(const std::string& title, const std::string& message,
                                          CompleteCallback callback) {
    FacebookProxyIntegration().StartShareWithFriends(title, message, std::move(callback));
}

void FacebookProxy::StartShareWithFriends(const std::string& title, const std::string& message,
                                          const std::vector<std::string>& recipients, CompleteCallback callback) {
    FacebookProxyIntegration().StartShareWithFriends(title, message, recipients, std::move(callback));
}

void FacebookProxy::StartGetProfileData(const std::optional<std::string>& subSection,
                                        const std::vector<std::string>& fields, ProfileDataCallback callback) {
    FacebookProxyIntegration().StartGetProfileData(subSection, fields, std::move(callback));
}

void FacebookProxy::StartGetProfilePicture(const std::string& userId, const std::string& pictureType,
                                           PictureCallback callback) {
    FacebookProxyIntegration().StartGetProfilePicture(userId, pictureType, std::move(callback));
}

void FacebookProxy::StartPublishInstall(CompleteCallback callback) {
    FacebookProxyIntegration().StartPublishInstall(std::move(callback));
}

void FacebookProxy::on_update() {
    // Only the proxy held in the slot drives the queues, so a leftover second proxy cannot advance
    // them twice in a frame.
    if (facebookProxyState().instance.get() != this) return;
    // Reads the pointer directly, since going through Integration() would build one on the first
    // frame.
    if (IFacebookIntegration* integration = facebookProxyState().integration.get()) integration->Update();
}

void FacebookProxy::on_quit() {
    FacebookProxyState& state = facebookProxyState();
    // A proxy that has been replaced must not tear down the integration its successor is using.
    if (state.instance.get() != this) return;
    // Disposal logs the SDK out; the readiness flag stays as it was.
    state.integration.reset();
}

bool FacebookProxy::HasAcquiredAllPermissions(std::string_view reply, const std::vector<std::string>& permissions) {
    // The qs:: prefix is needed: without it the name would find this member and recurse forever.
    return qs::HasAcquiredAllPermissions(reply, permissions);
}

}  // namespace qs
