#include "social/network/invite_friend.hpp"

#include "engine/platform/fakes.hpp"
#include "engine/platform/platform.hpp"

namespace qs {

bool InviteFriendProxy::IsEmailAvailable() {
    const eng::Composer* composer = eng::platform().composer;
    return composer && composer->can_send_mail();
}

bool InviteFriendProxy::IsSMSAvailable() {
    const eng::Composer* composer = eng::platform().composer;
    return composer && composer->can_send_sms();
}

void InviteFriendProxy::StartComposeEmail(const std::string& subject, const std::string& body, bool) {
    if (eng::Composer* composer = eng::platform().composer) composer->mail("", subject, body);
}

void InviteFriendProxy::StartComposeSMS(const std::string& message) {
    if (eng::Composer* composer = eng::platform().composer) composer->sms("", message);
}

}  // namespace qs
