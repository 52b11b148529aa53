/*
 * Exchanges a player's social login for temporary database credentials and keeps them until the
 * next exchange ends. Authenticate starts a request or joins the one already running, and
 * on_update polls it, parses the reply, replaces the credentials and then calls the waiting
 * callbacks. Those callbacks receive only the player, so they learn the outcome from the
 * credentials.
 */
#include "social/playerdb/progress_authenticator.hpp"

#include <utility>

#include "engine/world/engine.hpp"
#include "social/playerdb/player_db_http.hpp"
#include "social/playerdb/progress_response_decoder.hpp"
#include "social/playerdb/service_dates.hpp"
#include "social/social_json.hpp"

namespace qs {

bool ProgressAuthenticatorAmazon::HasValidCredentials() const {
    // Credentials stop counting at the exact moment of expiry, by the engine's wall clock.
    return credentials_ && world().engine().wall().utc_now() < credentials_->expiryTimeUtc;
}

std::string ProgressAuthenticatorAmazon::ExchangeAddress(const SocialUserIdentifier& localPlayer) const {
    const std::string userId = localPlayer.myProgress ? localPlayer.myProgress->playerID : std::string();
    return BaseAmazonUrl + "?providerName=" + eng::net::url_encode(SocialUserIdentifier::SocialNetworkPrefix) +
           "&providerUserId=" + eng::net::url_encode(userId) +
           "&providerToken=" + eng::net::url_encode(localPlayer.AuthToken());
}

void ProgressAuthenticatorAmazon::Authenticate(std::shared_ptr<SocialUserIdentifier> localPlayer,
                                               AuthenticationFinishedDelegate callback) {
    // Callers arriving during a request share it, and their callbacks get the first caller's
    // player. With no address or player the request stays null but is still queued, so on_update
    // finishes it as a failure and the callbacks run.
    if (!CurrentlyRunningRequest) {
        AuthenticationRequest request;
        request.LocalPlayer = localPlayer;
        if (!BaseAmazonUrl.empty() && localPlayer)
            request.WwwRequest = SendPlayerDbRequest("GET", ExchangeAddress(*localPlayer), {}, {});
        CurrentlyRunningRequest = std::move(request);
    }
    CurrentlyRunningRequest->FinishedCallbacks.push_back(std::move(callback));
}

std::optional<ProgressCredentialsAmazon> ProgressAuthenticatorAmazon::ParseCredentials(std::string_view reply) {
    if (reply.empty() || reply == "null") return std::nullopt;
    const nlohmann::json json = ParseReply(reply);
    if (!json.is_object()) return std::nullopt;
    ProgressCredentialsAmazon credentials;
    auto textOf = [&json](const char* key) -> std::string {
        auto it = json.find(key);
        if (it == json.end() || it->is_null()) return {};
        // A missing or null key yields an empty string, which the check further down rejects.
        return AmazonProgressResponseSubdataDecoder::TextOf(*it);
    };
    credentials.AccessId = textOf("AccessId");
    credentials.SecretKey = textOf("SecretKey");
    auto expiry = json.find("ExpiryTimeUtc");
    if (expiry == json.end()) return std::nullopt;
    std::optional<eng::DateTime> when = AmazonProgressResponseSubdataDecoder::ReadDate(*expiry);
    if (!when || credentials.AccessId.empty() || credentials.SecretKey.empty()) return std::nullopt;
    credentials.expiryTimeUtc = *when;
    return credentials;
}

void ProgressAuthenticatorAmazon::on_update() {
    if (!CurrentlyRunningRequest) return;
    // This reference points into CurrentlyRunningRequest, so it must not be read after the move
    // below.
    const eng::net::RequestPtr& www = CurrentlyRunningRequest->WwwRequest;
    if (www && !www->done()) return;

    std::optional<ProgressCredentialsAmazon> parsed;
    if (www && www->error().empty()) parsed = ParseCredentials(www->text());
    // A failed exchange discards earlier credentials too.
    credentials_.reset();
    // Taken out before any callback runs, so a callback that calls Authenticate starts a new
    // request instead of growing the list being looped over.
    AuthenticationRequest finished = std::move(*CurrentlyRunningRequest);
    CurrentlyRunningRequest.reset();
    if (parsed) {
        if (finished.LocalPlayer && finished.LocalPlayer->myProgress) {
            parsed->IdProvider = finished.LocalPlayer->myProgress->idProvider;
            parsed->PlayerId = finished.LocalPlayer->myProgress->playerID;
        }
        credentials_ = std::make_unique<ProgressCredentialsAmazon>(std::move(*parsed));
    }
    // A callback may destroy this object; the reference is tested before each call, and the loop
    // stops once it is gone.
    const eng::Ref<ProgressAuthenticatorAmazon> self(this);
    for (AuthenticationFinishedDelegate& callback : finished.FinishedCallbacks) {
        if (!self.get()) return;
        if (callback) callback(finished.LocalPlayer);
    }
}

}  // namespace qs
