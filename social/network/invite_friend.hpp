#pragma once
// The phone's e-mail and SMS composers, through which friends are invited
// (eng::platform().composer). Without a composer nothing is available and composing does nothing.
#include <string>

namespace qs {

class InviteFriendProxy {
public:
    static bool IsEmailAvailable();
    static bool IsSMSAvailable();
    // A message without a recipient, for the player to address. The composer writes plain text,
    // so the HTML flag is not passed on.
    static void StartComposeEmail(const std::string& subject, const std::string& body, bool isHtml);
    static void StartComposeSMS(const std::string& message);
};

}  // namespace qs
