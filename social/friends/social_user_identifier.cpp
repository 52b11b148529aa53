/*
 * Fills in the local player's name and network id from Facebook, then reports the record through
 * onLocalUserIDLoaded. A name already held is reported at once without a request; a failed reply
 * reports nothing.
 */
#include "social/friends/social_user_identifier.hpp"

#include <nlohmann/json.hpp>

#include "social/network/facebook_proxy.hpp"

namespace qs {

std::string SocialUserIdentifier::AuthToken() const { return FacebookProxy::AccessToken(); }

void SocialUserIdentifier::RequestCurrentPlayerName() {
    if (!myProgress) return;
    if (!myProgress->Name.empty()) {
        if (onLocalUserIDLoaded) onLocalUserIDLoaded(myProgress);
        return;
    }
    if (FacebookProxy::IsLoggedIn()) myProgress->playerID = FacebookProxy::UserId();
    // Held weakly, so a reply arriving after this object is gone is ignored.
    std::weak_ptr<SocialUserIdentifier> self = weak_from_this();
    FacebookProxy::StartGetProfileData(std::nullopt, {"name"}, [self](const nlohmann::json* result) {
        if (std::shared_ptr<SocialUserIdentifier> identifier = self.lock()) identifier->GetProfileDataComplete(result);
    });
}

void SocialUserIdentifier::GetProfileDataComplete(const nlohmann::json* result) {
    if (!result || !myProgress || !FacebookProxy::IsLoggedIn()) return;
    if (!result->is_object() || !result->contains("name")) return;
    myProgress->idProvider = std::string(SocialNetworkPrefix);
    myProgress->playerID = FacebookProxy::UserId();
    const nlohmann::json& name = (*result)["name"];
    // A name that isn't text is stored empty and still reported, so the next call asks again.
    myProgress->Name = name.is_string() ? name.get<std::string>() : std::string();
    if (onLocalUserIDLoaded) onLocalUserIDLoaded(myProgress);
}

}  // namespace qs
