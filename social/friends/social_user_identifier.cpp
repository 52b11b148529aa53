#include "social/friends/social_user_identifier.hpp"

#include "social/network/facebook_proxy.hpp"

namespace qs {

std::string SocialUserIdentifier::AuthToken() const { return FacebookProxy::AccessToken(); }

}  // namespace qs
