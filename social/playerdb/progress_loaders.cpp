/*
 * Runs friend record loads side by side, each as a worker made of a retriever and its callback.
 * LoadProgress goes to StartRetrieval at once when credentials are valid or no authenticator is
 * given, and otherwise after an exchange has ended. The update then polls the workers, removes the
 * finished ones and reports their results. The stub loader keeps a single pending load instead.
 */
#include "social/playerdb/progress_loaders.hpp"

#include <utility>

#include "engine/world/engine.hpp"

namespace qs {

void ProgressLoaderAmazon::LoadProgress(ProgressAuthenticatorInterface* authenticator,
                                        std::shared_ptr<SocialUserIdentifier> localPlayer,
                                        std::shared_ptr<FriendProgressItem> friendItem, LoadCallback callback) {
    // A load without an authenticator leaves the earlier one in place.
    if (authenticator) CurrentAuthenticator = eng::Ref<ProgressAuthenticatorInterface>(authenticator);
    if (authenticator && !authenticator->HasValidCredentials()) {
        // The exchange may outlast either component, so the callback holds references and checks
        // both before use.
        const eng::Ref<ProgressLoaderAmazon> self(this);
        const eng::Ref<ProgressAuthenticatorInterface> auth(authenticator);
        authenticator->Authenticate(std::move(localPlayer),
                                    [self, auth, friendItem = std::move(friendItem),
                                     callback = std::move(callback)](std::shared_ptr<SocialUserIdentifier>) mutable {
                                        ProgressLoaderAmazon* loader = self.get();
                                        ProgressAuthenticatorInterface* a = auth.get();
                                        if (!loader || !a) return;
                                        loader->StartRetrieval(a, friendItem, std::move(callback));
                                    });
        return;
    }
    StartRetrieval(authenticator, friendItem, std::move(callback));
}

void ProgressLoaderAmazon::StartRetrieval(ProgressAuthenticatorInterface* authenticator,
                                          const std::shared_ptr<FriendProgressItem>& item, LoadCallback callback) {
    // The exchange callback does not tell success from failure, so the credentials are checked
    // again here.
    if (authenticator && !authenticator->HasValidCredentials()) return;
    if (!retrieverFactory) return;
    auto decoder = std::make_shared<AmazonProgressResponseDecoder>(item);
    std::unique_ptr<IPlayerProgressionRetriever> retriever =
        retrieverFactory->CreateRetriever(authenticator, item, std::move(decoder));
    if (!retriever) return;
    workers.push_back(Worker{std::move(retriever), std::move(callback)});
}

void ProgressLoaderAmazon::on_update() {
    if (workers.empty()) return;
    const float elapsed = world().engine().clock().delta();
    struct Finished {
        size_t index;
        bool succeeded;
    };
    std::vector<Finished> finished;
    for (size_t i = 0; i < workers.size(); ++i) {
        const ProgressRetrieveStatus status = workers[i].retriever->Update(elapsed);
        if (status == ProgressRetrieveStatus::RetrieveInProgress) continue;
        // Dropping the credentials makes the next load authenticate afresh; this one is not
        // retried and reports false.
        if (status == ProgressRetrieveStatus::RetrieveNotAuthenticated)
            if (ProgressAuthenticatorInterface* a = CurrentAuthenticator.get()) a->ClearCredentials();
        finished.push_back({i, status == ProgressRetrieveStatus::RetrieveSucceeded});
    }
    if (finished.empty()) return;
    // Taken out first: a callback may start new loads.
    std::vector<std::pair<Worker, bool>> done;
    // Highest index first, so that an erase does not shift those still to come: with 0 and 2
    // finished, 2 goes and then 0. That leaves done reversed, and the loop below walks it
    // backwards to call 0 before 2.
    for (auto it = finished.rbegin(); it != finished.rend(); ++it) {
        done.emplace_back(std::move(workers[it->index]), it->succeeded);
        workers.erase(workers.begin() + std::ptrdiff_t(it->index));
    }
    // The check before each callback ends the loop if an earlier one destroyed this loader.
    const eng::Ref<ProgressLoaderAmazon> self(this);
    for (auto it = done.rbegin(); it != done.rend(); ++it) {
        if (!self.get()) return;
        if (it->first.callback) it->first.callback(it->first.retriever->GetResult(), it->second);
    }
}

void ProgressLoaderStub::LoadProgress(ProgressAuthenticatorInterface*, std::shared_ptr<SocialUserIdentifier>,
                                      std::shared_ptr<FriendProgressItem> friendItem, LoadCallback callback) {
    activeItem = std::move(friendItem);
    activeCallback = std::move(callback);
}

void ProgressLoaderStub::on_update() {
    if (!activeCallback) return;
    LoadCallback callback = std::move(activeCallback);
    std::shared_ptr<FriendProgressItem> item = std::move(activeItem);
    // Cleared before the call: a moved-from function has an unspecified state, and the callback
    // may call LoadProgress, whose new load a later clearing would wipe.
    activeCallback = nullptr;
    callback(std::move(item), false);
}

}  // namespace qs
