/*
 * Keeps the login flag and the published streets in one engine-local record; the accessors return
 * references into it, and publishing does not look at the login flag.
 */
#include "social/facebook_proxy.hpp"

#include "engine/world/engine.hpp"

namespace qs {

namespace {
struct FacebookProxyState {
    bool loggedIn = false;
    std::vector<int> published;
};
FacebookProxyState& facebookProxyState() { return eng::engine_local<FacebookProxyState>(); }
}  // namespace

bool& FacebookProxy::LoggedIn() { return facebookProxyState().loggedIn; }

void OpenGraphStreet::GetTo() const { facebookProxyState().published.push_back(street_); }

std::vector<int>& OpenGraphStreet::Published() { return facebookProxyState().published; }

}  // namespace qs
