#pragma once
// The device's memory of the player's social-network logins: whether and when they first and last
// logged in, whether the one-time reward for logging in was granted and whether they were asked
// to log in. It is kept in the preferences under "FacebookHistory"; installs that kept it inside
// the profile text move it out once. The container holds the run's record and saves it after each
// change, on pause and on quit; the locator registers the container of its own object, through
// which the rest of the game reaches the record.
#include <string>
#include <string_view>

#include "engine/time/wall_clock.hpp"
#include "engine/world/world.hpp"

namespace eng {
class Culture;
class Prefs;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace qs {

struct FacebookLoginHistory {
    static constexpr std::string_view FacebookHistoryPrefKey = "FacebookHistory";
    static constexpr std::string_view FacebookHistoryUpgradedPrefKey = "FacebookHistoryUpgraded";
    // The profile's preference, read for the upgrade only.
    static constexpr std::string_view CustomisationPlayerPrefKey = "CustomisationState";
    static constexpr std::string_view HistoryMarker = "FacebookLoginHistory";

    bool HasEverLoggedInToFacebook = false;
    bool HasBeenAwardedFacebookIncentive = false;
    bool HasBeenPromptedToLogInToFacebook = false;
    // Device local time; the minimum date-time (1 January of year 1) until set.
    eng::DateTime FirstFacebookLogin{0, eng::DateTime::Kind::Local};
    eng::DateTime MostRecentFacebookLogin{0, eng::DateTime::Kind::Local};
    // Whether the history has been moved out of the profile text.
    bool HasFacebookHistoryBeenUpgraded = false;

    // "FacebookHistoryUpgraded" says where the history is read from: "FacebookHistory" once
    // upgraded, else the profile text, which upgrades it. Both keys are written back, so the
    // upgrade happens once. Dates the invariant form cannot read are read in `culture`.
    void Load(eng::Prefs& prefs, const eng::Culture& culture);
    // Writes "FacebookHistoryUpgraded" and "FacebookHistory".
    void Save(eng::Prefs& prefs) const;

    // Takes the record out of a text that, split at "|", holds the marker token followed by a
    // JSON object of texts. A flag is "True" or "False" in any letter case, false otherwise; a
    // date is the invariant "MM/dd/yyyy HH:mm:ss", else `culture`'s general date-and-time form,
    // else the minimum date-time. False, and the record as it was, when the text has no marker,
    // ends at it, or has no JSON object after it.
    bool ReadHistoryText(std::string_view text, const eng::Culture& culture);
    // "|FacebookLoginHistory|" and the JSON object of the five texts, dates in the invariant
    // form. It reads back to the same record whatever the culture.
    std::string HistoryText() const;

    bool operator==(const FacebookLoginHistory&) const = default;
};

// Holds the run's login history: it loads when it wakes and saves after every recording
// operation, when the application pauses (not when it resumes) and when it quits.
class PlayerFacebookStateContainer : public eng::Behaviour {
public:
    FacebookLoginHistory facebookLoginHistory;

    void on_create() override;
    void on_pause(bool paused) override;
    void on_quit() override;

    // Setting these two does nothing.
    bool HasLoggedIntoFacebook() const { return facebookLoginHistory.HasEverLoggedInToFacebook; }
    bool HasBeenAwardedFacebookIncentive() const { return facebookLoginHistory.HasBeenAwardedFacebookIncentive; }
    // In memory only: writing does not save.
    bool HasBeenPromptedToLoginToFacebook() const { return facebookLoginHistory.HasBeenPromptedToLogInToFacebook; }
    void SetHasBeenPromptedToLoginToFacebook(bool prompted) {
        facebookLoginHistory.HasBeenPromptedToLogInToFacebook = prompted;
    }

    void SetPromptedToLoginToFacebook();
    // A login now (local time): the first stamps both dates and asks the social network for the
    // install notice, a later one stamps the most recent only.
    void LoggedIntoFacebook();
    void AwardedFacebookLoginIncentive();
    // Back to a player who never logged in; whether they were asked to stays.
    void ClearFacebookLoginHistory();

    void Load();
    void Save() const;

    static void describe(eng::TypeBuilder<PlayerFacebookStateContainer>& b);
};

// Registers the container on its own object when it wakes, unless one is registered already; the
// registration lasts the run (it clears only when that container goes).
class FacebookHistoryServiceLocator : public eng::Behaviour {
public:
    static constexpr const char* IllegalIncentiveUndo = "Illegal attempt to undo record facebook incentivise record";

    void on_create() override;

    // The registered container, or null.
    static PlayerFacebookStateContainer* GetFacebookStateContainer();
    // False without a registered container.
    static bool HasEverLoggedInToFacebook();
    static bool HasBeenAwardedFacebookIncentive();
    // True marks the reward granted and saves; false throws std::logic_error (IllegalIncentiveUndo)
    // and changes nothing, since a reward is never taken back.
    static void SetHasBeenAwardedFacebookIncentive(bool awarded);

    static void describe(eng::TypeBuilder<FacebookHistoryServiceLocator>& b);
};

}  // namespace qs
