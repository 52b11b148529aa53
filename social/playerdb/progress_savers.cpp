/*
 * Sends progress and gifts through posters and polls them from on_update until they end. The plain
 * savers hold one poster, which the next save replaces, while the gift send and claim savers hold
 * lists and follow each entry. When the service refuses the authentication, the credentials are
 * cleared through a kept reference that is tested first. In the two list savers finished entries
 * are removed before any callback runs.
 */
#include "social/playerdb/progress_savers.hpp"

#include <utility>

#include "engine/core/log.hpp"

namespace qs {

void ProgressSaver::StartSave(ProgressAuthenticatorInterface* authenticator,
                              std::shared_ptr<SocialUserIdentifier> localPlayer,
                              std::shared_ptr<PlayerProgressionPoster> poster) {
    CurrentAuthenticator = eng::Ref<ProgressAuthenticatorInterface>(authenticator);
    // Copied rather than moved, because the poster is still called on the next line. It must not
    // be null; the savers here pass a freshly made one.
    saver = poster;
    poster->SendProgress(authenticator, std::move(localPlayer));
}

void ProgressSaver::on_update() {
    if (!saver) return;
    switch (saver->Update()) {
        case ProgressSaveStatus::SaveSucceeded:
        case ProgressSaveStatus::SaveFailed: saver.reset(); break;
        case ProgressSaveStatus::SaveNotAuthenticated:
            // Dropping the poster ends the polling, so one refusal clears the credentials once.
            saver.reset();
            if (ProgressAuthenticatorInterface* a = CurrentAuthenticator.get()) a->ClearCredentials();
            break;
        case ProgressSaveStatus::SaveInProgress:
        case ProgressSaveStatus::SaveInvalid: break;
    }
}

void ProgressSaverAmazon::SaveProgress(ProgressAuthenticatorInterface* authenticator,
                                       std::shared_ptr<SocialUserIdentifier> localPlayer) {
    // The address goes into the poster as it is built, so SetURL has to come before SaveProgress.
    StartSave(authenticator, std::move(localPlayer),
              std::make_shared<PostProgressToAmazonUsingPostData>(playerStoreURL));
}

void WeeklyProgressSaverAmazon::SaveProgress(ProgressAuthenticatorInterface* authenticator,
                                             std::shared_ptr<SocialUserIdentifier> localPlayer) {
    StartSave(authenticator, std::move(localPlayer),
              std::make_shared<PostWeeklyProgressToAmazonUsingPostData>(playerStoreURL));
}

void GiftSendRequestSaverAmazon::SaveProgress(ProgressAuthenticatorInterface* authenticator,
                                              std::shared_ptr<SocialUserIdentifier> localPlayer) {
    CurrentAuthenticator = eng::Ref<ProgressAuthenticatorInterface>(authenticator);
    auto poster = std::make_shared<PostGiftSendRequestToAmazonUsingURL>(playerStoreURL, friendID);
    // The id is copied into the entry because friendID may be set to another friend while this
    // send is still running.
    sends.push_back(PendingSend{poster, friendID});
    poster->SendProgress(authenticator, std::move(localPlayer));
}

void GiftSendRequestSaverAmazon::on_update() {
    if (sends.empty()) return;
    // Outcomes are gathered first and the notices given after the pass, so a notice that leads to
    // another send does not disturb the list being walked.
    std::vector<std::string> notMade;
    for (PendingSend& send : sends) {
        if (!send.poster) continue;
        const ProgressSaveStatus status = send.poster->Update();
        if (status == ProgressSaveStatus::SaveInProgress) continue;
        // The error text is copied before the poster is released, since both the choice below and
        // the log line need it.
        const std::string error = send.poster->LastError();
        send.poster.reset();
        // True means the service may have seen the request, so the failure is only logged.
        // SaveFailed with the text "500" stays true and gives a warning; SaveFailed with an empty
        // text turns it false and the friend's id joins notMade.
        bool sent = true;
        switch (status) {
            // Here continue moves on to the next send, so a success is neither logged nor
            // reported.
            case ProgressSaveStatus::SaveSucceeded:
            case ProgressSaveStatus::SaveInProgress: continue;
            case ProgressSaveStatus::SaveNotAuthenticated:
                if (ProgressAuthenticatorInterface* a = CurrentAuthenticator.get()) a->ClearCredentials();
                break;
            // A failure without an error text is a refused address: nothing went out.
            case ProgressSaveStatus::SaveFailed: sent = !error.empty(); break;
            case ProgressSaveStatus::SaveInvalid: sent = false; break;
        }
        if (sent)
            eng::Log::warning("Gift send to " + send.friendID + " failed: " + error, &object());
        else
            notMade.push_back(send.friendID);
    }
    std::erase_if(sends, [](const PendingSend& s) { return !s.poster; });
    // A notice may destroy this saver. The reference is tested before each call, so the loop stops
    // before it reads onSendNotMade from an object that is gone; notMade is a local and is not
    // affected.
    const eng::Ref<GiftSendRequestSaverAmazon> self(this);
    for (const std::string& id : notMade) {
        if (!self.get()) return;
        if (onSendNotMade) onSendNotMade(id);
    }
}

void GiftClaimRequestSaverAmazon::SaveProgress(ProgressAuthenticatorInterface* authenticator,
                                               std::shared_ptr<SocialUserIdentifier> localPlayer, int slot,
                                               SlotCallback success, SlotCallback failure) {
    auto poster = std::make_shared<PostGiftClaimRequestToAmazonUsingURL>(playerStoreURL, slot);
    // Each claim keeps its own authenticator, so a refusal clears the credentials of the one that
    // claim was made with. Claims are not merged: two for the same slot give two entries and two
    // callbacks.
    requests.push_back(ClaimRequestContainer{poster, slot, std::move(success), std::move(failure),
                                             eng::Ref<ProgressAuthenticatorInterface>(authenticator)});
    poster->SendProgress(authenticator, std::move(localPlayer));
}

void GiftClaimRequestSaverAmazon::on_update() {
    if (requests.empty()) return;
    // Outcomes are gathered first and the callbacks called after the pass, so a callback that
    // claims again does not disturb the list being walked.
    std::vector<std::pair<SlotCallback, int>> calls;
    for (ClaimRequestContainer& request : requests) {
        if (!request.saver) continue;
        switch (request.saver->Update()) {
            // Only a running claim skips the reset at the end of the loop. Each of the other
            // statuses queues one callback and ends the claim.
            case ProgressSaveStatus::SaveInProgress: continue;
            case ProgressSaveStatus::SaveNotAuthenticated:
                if (ProgressAuthenticatorInterface* a = request.authenticator.get()) a->ClearCredentials();
                calls.emplace_back(request.failureCallback, request.slotId);
                break;
            case ProgressSaveStatus::SaveFailed:
                // Query posters report a 403 as a plain failure; the claim still drops the
                // credentials the service refused.
                if (request.saver->LastError().starts_with("403"))
                    if (ProgressAuthenticatorInterface* a = request.authenticator.get()) a->ClearCredentials();
                calls.emplace_back(request.failureCallback, request.slotId);
                break;
            case ProgressSaveStatus::SaveInvalid: calls.emplace_back(request.failureCallback, request.slotId); break;
            case ProgressSaveStatus::SaveSucceeded: calls.emplace_back(request.successCallback, request.slotId); break;
        }
        request.saver.reset();
    }
    // The queue holds copies of the callbacks and slots, so the entries can go first. A callback
    // that claims again then adds to a list of running claims only.
    std::erase_if(requests, [](const ClaimRequestContainer& r) { return !r.saver; });
    const eng::Ref<GiftClaimRequestSaverAmazon> self(this);
    for (auto& [callback, slot] : calls) {
        if (!self.get()) return;
        // Either callback may be left empty; calling an empty std::function would throw.
        if (callback) callback(slot);
    }
}

}  // namespace qs
