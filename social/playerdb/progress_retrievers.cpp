/*
 * Polls one load to its end and hands the reply to a decoder, which fills the friend's record in
 * place. A factory builds the retriever, and its owner then calls Update with the elapsed seconds
 * until the status is no longer RetrieveInProgress. The web form watches a request its factory has
 * sent; the stub form waits out a time and decodes a fixed text.
 */
#include "social/playerdb/progress_retrievers.hpp"

#include <utility>

#include "social/playerdb/player_db_http.hpp"
#include "social/playerdb/progress_authenticator.hpp"

namespace qs {

ProgressRetrieveStatus ProgressionRetrieverFromWWW::Update(float elapsedSeconds) {
    timeElapsed += elapsedSeconds;
    if (!www) return ProgressRetrieveStatus::RetrieveFailed;
    // The error is tested before completion, as the service's client reports it.
    if (const std::string& error = www->error(); !error.empty())
        return error.starts_with("403") ? ProgressRetrieveStatus::RetrieveNotAuthenticated
                                        : ProgressRetrieveStatus::RetrieveFailed;
    // The time is tested only while the request is unfinished, so a reply that arrives late but
    // complete is still taken. With a duration of 10, a total of exactly 10 keeps waiting and 10.1
    // cancels.
    if (!www->done()) {
        if (timeElapsed <= duration) return ProgressRetrieveStatus::RetrieveInProgress;
        www->cancel();
        return ProgressRetrieveStatus::RetrieveFailed;
    }
    // Decode returns nothing, so success means only that a reply came; an unreadable one leaves
    // the record as it was.
    if (decoder) decoder->Decode(www->text());
    return ProgressRetrieveStatus::RetrieveSucceeded;
}

ProgressRetrieveStatus ProgressionRetrieverStub::Update(float elapsedSeconds) {
    timeElapsed += elapsedSeconds;
    if (timeElapsed <= duration) return ProgressRetrieveStatus::RetrieveInProgress;
    if (responseDecoder) responseDecoder->Decode(responseString);
    return ProgressRetrieveStatus::RetrieveSucceeded;
}

std::unique_ptr<IPlayerProgressionRetriever> ProgressionRetrieverFromWWWFactory::CreateRetriever(
    ProgressAuthenticatorInterface* authenticator, const std::shared_ptr<FriendProgressItem>& friendItem,
    std::shared_ptr<IProgressResponseDecoder> decoder) {
    // A null authenticator passes and the request goes out without credential headers.
    if (authenticator && !authenticator->HasValidCredentials()) return nullptr;
    eng::net::Headers headers;
    if (authenticator)
        if (const IFriendProgressCredentials* credentials = authenticator->CurrentCredentials())
            headers = credentials->CreateHeaders();
    const std::string id = friendItem ? friendItem->PlayerIDWithNetwork() : std::string();
    eng::net::RequestPtr request = SendPlayerDbRequest("POST", PlayerStoreURL + "?playerId=" + eng::net::url_encode(id),
                                                       std::vector<uint8_t>(1, 0), std::move(headers));
    return std::make_unique<ProgressionRetrieverFromWWW>(std::move(decoder), responseTimeout, std::move(request));
}

std::unique_ptr<IPlayerProgressionRetriever> ProgressionRetrieverStubFactory::CreateRetriever(
    ProgressAuthenticatorInterface*, const std::shared_ptr<FriendProgressItem>&,
    std::shared_ptr<IProgressResponseDecoder> decoder) {
    return std::make_unique<ProgressionRetrieverStub>(std::move(decoder), responseTime);
}

}  // namespace qs
