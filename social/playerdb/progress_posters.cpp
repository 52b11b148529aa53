/*
 * Sends progress and gift requests and turns their outcome into a save status. SendProgress makes
 * sure of credentials, SendNow gathers their headers, and the StartRequest of the concrete form
 * builds the request, with the text in the body or in the query. The caller then polls Update,
 * which keeps the error text of a finished request and releases it.
 */
#include "social/playerdb/progress_posters.hpp"

#include <utility>

#include "engine/core/log.hpp"
#include "social/playerdb/player_db_http.hpp"
#include "social/playerdb/progress_authenticator.hpp"

namespace qs {

namespace {
constexpr std::string_view kPosterJsonContentType = "application/json; charset=utf-8";

// Matches the leading status code, as in "403 Forbidden"; a 403 later in the text does not count.
bool PosterErrorIsForbidden(const std::string& error) { return error.starts_with("403"); }
}  // namespace

void PlayerProgressionPoster::SendProgress(ProgressAuthenticatorInterface* authenticator,
                                           std::shared_ptr<SocialUserIdentifier> localPlayer) {
    if (authenticator && !authenticator->HasValidCredentials()) {
        authenticating_ = true;
        // Held weakly, so dropping the poster during the exchange cancels the send. The poster
        // must be owned by a shared_ptr, or this pointer is empty and the callback does nothing.
        std::weak_ptr<PlayerProgressionPoster> weak = weak_from_this();
        eng::Ref<ProgressAuthenticatorInterface> auth(authenticator);
        authenticator->Authenticate(localPlayer, [weak, auth](std::shared_ptr<SocialUserIdentifier> player) {
            std::shared_ptr<PlayerProgressionPoster> self = weak.lock();
            if (!self) return;
            self->authenticating_ = false;
            // The authenticator calls back from its own update, so it is alive here.
            if (ProgressAuthenticatorInterface* a = auth.get()) self->SendNow(a, player);
        });
        return;
    }
    SendNow(authenticator, localPlayer);
}

void PlayerProgressionPoster::SendNow(ProgressAuthenticatorInterface* authenticator,
                                      const std::shared_ptr<SocialUserIdentifier>& localPlayer) {
    if (!localPlayer) return;
    eng::net::Headers headers;
    if (authenticator) {
        // The callback also runs after a failed exchange; nothing is sent then.
        if (!authenticator->HasValidCredentials()) return;
        if (const IFriendProgressCredentials* credentials = authenticator->CurrentCredentials())
            headers = credentials->CreateHeaders();
    }
    StartRequest(*localPlayer, std::move(headers));
}

void PostToAmazonUsingPostData::StartRequest(const SocialUserIdentifier& localPlayer, eng::net::Headers headers) {
    const std::string text = GetSerializedString(localPlayer);
    headers.insert(headers.begin(), {"Content-Type", std::string(kPosterJsonContentType)});
    www =
        SendPlayerDbRequest("POST", playerStoreURL, std::vector<uint8_t>(text.begin(), text.end()), std::move(headers));
    refused_ = !www;
}

ProgressSaveStatus PostToAmazonUsingPostData::Update() {
    if (refused_) return ReportRefused();
    // A missing request counts as in progress here, so a final status is returned once and must be
    // acted on then.
    if (!www || !www->done()) return ProgressSaveStatus::SaveInProgress;
    const std::string error = www->error();
    lastError_ = error;
    www.reset();
    if (error.empty()) return ProgressSaveStatus::SaveSucceeded;
    return PosterErrorIsForbidden(error) ? ProgressSaveStatus::SaveNotAuthenticated : ProgressSaveStatus::SaveFailed;
}

void PostToAmazonUsingURL::StartRequest(const SocialUserIdentifier& localPlayer, eng::net::Headers headers) {
    const std::string query = GetSerializedString(localPlayer);
    eng::Log::info("Player store URL: " + playerStoreURL + " Post data: " + query);
    headers.insert(headers.begin(), {"Content-Type", std::string(kPosterJsonContentType)});
    // The text begins with a question mark and is joined on directly, so the address must not hold
    // a query of its own. The body is ten zero bytes; the data travels in the address alone.
    www = SendPlayerDbRequest("POST", playerStoreURL + query, std::vector<uint8_t>(10, 0), std::move(headers));
    refused_ = !www;
}

ProgressSaveStatus PlayerProgressionPoster::ReportRefused() {
    refused_ = false;
    return ProgressSaveStatus::SaveFailed;
}

ProgressSaveStatus PostToAmazonUsingURL::Update() {
    if (refused_) return ReportRefused();
    if (!www) return authenticating_ ? ProgressSaveStatus::SaveInProgress : ProgressSaveStatus::SaveInvalid;
    if (!www->done()) return ProgressSaveStatus::SaveInProgress;
    const std::string error = www->error();
    lastError_ = error;
    www.reset();
    return error.empty() ? ProgressSaveStatus::SaveSucceeded : ProgressSaveStatus::SaveFailed;
}

std::string PostProgressToAmazonUsingPostData::GetSerializedString(const SocialUserIdentifier& localPlayer) {
    // Without progress the text is empty, and the request still goes out with an empty body.
    return localPlayer.myProgress ? localPlayer.myProgress->SerializeToJSON() : std::string();
}

std::string PostWeeklyProgressToAmazonUsingPostData::GetSerializedString(const SocialUserIdentifier& localPlayer) {
    return localPlayer.myProgress ? localPlayer.myProgress->SerializeWeeklyInfoToJSON() : std::string();
}

std::string PostGiftSendRequestToAmazonUsingURL::GetSerializedString(const SocialUserIdentifier&) {
    // Encoding keeps the id one value: "a&b" is sent as a%26b and cannot start a second parameter.
    return "?targetPlayerId=" + eng::net::url_encode(friendID);
}

std::string PostGiftClaimRequestToAmazonUsingURL::GetSerializedString(const SocialUserIdentifier&) {
    // Slots are held from 0, so giftSlotID 0 asks for slotId=1.
    return "?slotId=" + std::to_string(giftSlotID + 1);
}

}  // namespace qs
