/*
 * Keeps one login record per engine. A login is stamped with local time from the current engine's
 * wall clock, or from the system clock without an engine, and the first date then stays until the
 * record is cleared.
 */
#include "social/facebook_history.hpp"

#include "engine/world/engine.hpp"

namespace qs {

void PlayerFacebookStateContainer::ClearFacebookLoginHistory() {
    everLoggedIn = false;
    incentiveAwarded = false;
    firstLoginTime = eng::DateTime();
    mostRecentLoginTime = eng::DateTime();
}

void PlayerFacebookStateContainer::LoggedIntoFacebook() {
    eng::Engine* engine = eng::Engine::current_or_null();
    const eng::DateTime now = engine ? engine->wall().local_now() : eng::WallClock::system().local_now();
    mostRecentLoginTime = now;
    if (everLoggedIn) return;
    everLoggedIn = true;
    firstLoginTime = now;
}

PlayerFacebookStateContainer* FacebookHistoryServiceLocator::GetFacebookStateContainer() {
    // The record lives in the engine, so callers get null when none is current.
    if (!eng::Engine::current_or_null()) return nullptr;
    return &eng::engine_local<PlayerFacebookStateContainer>();
}

}  // namespace qs
