/*
 * Opens the phone's mail and SMS composers for invitations and reports whether each can send.
 * Calls run from the proxy to its integration, and from there to the platform's composer, which
 * may be absent.
 */
#include "social/network/invite_friend.hpp"

#include "engine/core/ref.hpp"
#include "engine/platform/fakes.hpp"
#include "engine/platform/platform.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "social/network/persistent_proxy.hpp"

namespace qs {

namespace {
struct InviteFriendProxyState {
    eng::Ref<InviteFriendProxy> instance;
};
}  // namespace

bool InviteFriendIntegrationAndroid::IsEmailAvailable() const {
    // The composer is fetched again on each call and not kept, so a change of platform composer
    // takes effect at once and no stale pointer is held.
    const eng::Composer* composer = eng::platform().composer;
    return composer && composer->can_send_mail();
}

bool InviteFriendIntegrationAndroid::IsSMSAvailable() const {
    const eng::Composer* composer = eng::platform().composer;
    return composer && composer->can_send_sms();
}

void InviteFriendIntegrationAndroid::StartComposeEmail(const std::string& subject, const std::string& body,
                                                       bool isHtml) {
    // Does not ask can_send_mail first; callers check IsEmailAvailable before offering the button.
    if (eng::Composer* composer = eng::platform().composer) composer->mail("", subject, body, isHtml);
}

void InviteFriendIntegrationAndroid::StartComposeSMS(const std::string& message) {
    if (eng::Composer* composer = eng::platform().composer) composer->sms("", message);
}

InviteFriendProxy* InviteFriendProxy::Instance() {
    return PersistentProxyInstance(eng::engine_local<InviteFriendProxyState>().instance, "InviteFriendProxy");
}

IInviteFriendIntegration& InviteFriendProxy::Integration() {
    // The integration belongs to this proxy object, unlike FacebookProxy's shared one, so a
    // replacement proxy makes its own.
    if (!integration_) integration_ = std::make_unique<InviteFriendIntegrationAndroid>();
    return *integration_;
}

bool InviteFriendProxy::IsEmailAvailable() { return Integration().IsEmailAvailable(); }
bool InviteFriendProxy::IsSMSAvailable() { return Integration().IsSMSAvailable(); }

void InviteFriendProxy::StartComposeEmail(const std::string& subject, const std::string& body, bool isHtml) {
    Integration().StartComposeEmail(subject, body, isHtml);
}

void InviteFriendProxy::StartComposeSMS(const std::string& message) { Integration().StartComposeSMS(message); }

}  // namespace qs
