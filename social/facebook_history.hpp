#pragma once
// The social login history and the locator the rest of the game reaches it through. Least form:
// the record is kept in memory, one per engine; the social services grow its storage.
#include "engine/time/wall_clock.hpp"

namespace qs {

class PlayerFacebookStateContainer {
public:
    bool everLoggedIn = false;
    bool incentiveAwarded = false;
    eng::DateTime firstLoginTime;       // the zero date-time until the first login
    eng::DateTime mostRecentLoginTime;  // the zero date-time until the first login

    // Back to a player who never logged in.
    void ClearFacebookLoginHistory();

    bool HasLoggedIntoFacebook() const { return everLoggedIn; }
    bool HasBeenAwardedFacebookIncentive() const { return incentiveAwarded; }
    // A login now (local time): the first sets both dates, a later one the most recent only.
    void LoggedIntoFacebook();
    void AwardedFacebookLoginIncentive() { incentiveAwarded = true; }
};

class FacebookHistoryServiceLocator {
public:
    // The engine's login history; made on first use.
    static PlayerFacebookStateContainer* GetFacebookStateContainer();
};

}  // namespace qs
