#include "social/facebook_history.hpp"

#include "engine/world/engine.hpp"

namespace qs {

void PlayerFacebookStateContainer::ClearFacebookLoginHistory() {
    everLoggedIn = false;
    incentiveAwarded = false;
    firstLoginTime = eng::DateTime();
    mostRecentLoginTime = eng::DateTime();
}

PlayerFacebookStateContainer* FacebookHistoryServiceLocator::GetFacebookStateContainer() {
    if (!eng::Engine::current_or_null()) return nullptr;
    return &eng::engine_local<PlayerFacebookStateContainer>();
}

}  // namespace qs
