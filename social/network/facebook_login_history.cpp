/*
 * Keeps the record of the player's logins in memory and stores it as marked JSON text in the
 * preferences. The container loads it on creation, and its recording methods change it and save at
 * once. Loading reads either the record's own preference or, the first time, the profile text, and
 * then writes the result back. The locator remembers one container, and its static methods reach
 * the record through it, answering null or false when there is none.
 */
#include "social/network/facebook_login_history.hpp"

#include <optional>
#include <stdexcept>

#include "core/locale_manager.hpp"
#include "engine/core/ref.hpp"
#include "engine/json/reader.hpp"
#include "engine/locale/locale.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "profile/save_text.hpp"
#include "social/network/facebook_proxy.hpp"

namespace qs {

namespace {

// These keys are part of the saved format. After a rename the stored value is no longer found, and
// a flag reads as false, a date as no login.
constexpr std::string_view kEverLoggedInKey = "HasEverLoggedInToFacebook";
constexpr std::string_view kIncentiveKey = "HasBeenAwardedFacebookIncentive";
constexpr std::string_view kFirstLoginKey = "FirstLoginDate";
constexpr std::string_view kMostRecentLoginKey = "MostRecentLoginDate";
constexpr std::string_view kPromptedKey = "HasBeenPromptedToLogin";

// Zero ticks stand for no login. The header's defaults are the same, so a missing date equals one
// never set.
const eng::DateTime kNoLogin{0, eng::DateTime::Kind::Local};

// The pointer leads into `object` and is good only as long as that lives. A missing key and a
// value that is not text both give null.
const std::string* TextMember(const nlohmann::json& object, std::string_view key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

// The flag must be stored as text: a bare JSON true counts as false.
bool FlagMember(const nlohmann::json& object, std::string_view key) {
    const std::string* text = TextMember(object, key);
    return text && SaveText::ReadBool(*text).value_or(false);
}

// Dates were once written in the device's culture, so a change of culture made them unreadable;
// they are written in the invariant form now, and an older text still reads in the current one.
eng::DateTime DateMember(const nlohmann::json& object, std::string_view key, const eng::Culture& culture) {
    const std::string* text = TextMember(object, key);
    if (!text) return kNoLogin;
    // The invariant form goes first because HistoryText writes it: 03/04/2020 is 4 March there,
    // while a day-first culture would read 3 April. The ticks are kept as they are and only
    // labelled local, with no time zone shift.
    if (std::optional<eng::DateTime> invariant = SaveText::ReadDate(*text))
        return eng::DateTime{invariant->ticks, eng::DateTime::Kind::Local};
    return culture.read_general_date_time(*text).value_or(kNoLogin);
}

// Falls back to the system clock, so a login can be stamped even without an engine.
eng::DateTime HistoryLocalNow() {
    eng::Engine* engine = eng::Engine::current_or_null();
    return engine ? engine->wall().local_now() : eng::WallClock::system().local_now();
}

// Null without an engine or without preferences; the container's Load and Save then do nothing.
eng::Prefs* HistoryPrefs() {
    eng::Engine* engine = eng::Engine::current_or_null();
    return engine ? engine->prefs_or_null() : nullptr;
}

struct LocatorState {
    eng::Ref<PlayerFacebookStateContainer> stateContainer;
};
LocatorState& locatorState() { return eng::engine_local<LocatorState>(); }

}  // namespace

// ---- FacebookLoginHistory ----

void FacebookLoginHistory::Load(eng::Prefs& prefs, const eng::Culture& culture) {
    // A missing or unreadable flag counts as not upgraded, so a fresh install takes the upgrade
    // branch too.
    HasFacebookHistoryBeenUpgraded =
        SaveText::ReadBool(prefs.get_string_view(FacebookHistoryUpgradedPrefKey, "False")).value_or(false);
    if (HasFacebookHistoryBeenUpgraded) {
        ReadHistoryText(prefs.get_string_view(FacebookHistoryPrefKey), culture);
    } else {
        // The result is not needed: a profile text without a history leaves the record as it was,
        // and the upgrade still counts as done.
        ReadHistoryText(prefs.get_string_view(CustomisationPlayerPrefKey), culture);
        HasFacebookHistoryBeenUpgraded = true;
    }
    // Saving on both paths also rewrites dates found in an older culture's form into the invariant
    // one.
    Save(prefs);
}

void FacebookLoginHistory::Save(eng::Prefs& prefs) const {
    prefs.set_string(FacebookHistoryUpgradedPrefKey, SaveText::Bool(HasFacebookHistoryBeenUpgraded));
    prefs.set_string(FacebookHistoryPrefKey, HistoryText());
}

bool FacebookLoginHistory::ReadHistoryText(std::string_view text, const eng::Culture& culture) {
    // The token after the first marker token, the tokens being what lies between "|"s.
    std::optional<std::string_view> json;
    bool marked = false;
    for (size_t from = 0;;) {
        const size_t bar = text.find('|', from);
        // In "a|FacebookLoginHistory|{...}|b" the token "a" is passed over, the marker sets
        // `marked`, the JSON token is taken and "b" is never looked at. `from` may equal the
        // text's length, which substr accepts and answers with an empty token.
        const std::string_view token = text.substr(from, bar == std::string_view::npos ? bar : bar - from);
        if (marked) {
            json = token;
            break;
        }
        marked = token == HistoryMarker;
        // When the marker is the last token the loop ends here with `json` unset, and the read
        // fails.
        if (bar == std::string_view::npos) break;
        from = bar + 1;
    }
    if (!json) return false;
    std::string error;
    const std::optional<nlohmann::json> value = eng::parse_json(*json, error);
    if (!value || !value->is_object()) return false;

    // Nothing is assigned before this point, so a failed read leaves the record untouched. From
    // here all five members are replaced, and those absent from the JSON fall back to false or no
    // login.
    HasEverLoggedInToFacebook = FlagMember(*value, kEverLoggedInKey);
    HasBeenAwardedFacebookIncentive = FlagMember(*value, kIncentiveKey);
    FirstFacebookLogin = DateMember(*value, kFirstLoginKey, culture);
    MostRecentFacebookLogin = DateMember(*value, kMostRecentLoginKey, culture);
    HasBeenPromptedToLogInToFacebook = FlagMember(*value, kPromptedKey);
    return true;
}

std::string FacebookLoginHistory::HistoryText() const {
    // Written by hand: the members keep their order, and no value needs escaping.
    std::string text = "|";
    text += HistoryMarker;
    text += "|{";
    // `write` appends straight to `text`, so it has to run between the two quotes. `last` closes
    // the object instead of adding a comma.
    const auto member = [&text](std::string_view key, bool last, auto write) {
        text += '"';
        text += key;
        text += "\":\"";
        write();
        text += last ? "\"}" : "\",";
    };
    // No value may contain "|" either, since reading splits the whole text there and would cut the
    // JSON short.
    member(kEverLoggedInKey, false, [&] { SaveText::AppendBool(text, HasEverLoggedInToFacebook); });
    member(kIncentiveKey, false, [&] { SaveText::AppendBool(text, HasBeenAwardedFacebookIncentive); });
    member(kFirstLoginKey, false, [&] { SaveText::AppendDate(text, FirstFacebookLogin); });
    member(kMostRecentLoginKey, false, [&] { SaveText::AppendDate(text, MostRecentFacebookLogin); });
    member(kPromptedKey, true, [&] { SaveText::AppendBool(text, HasBeenPromptedToLogInToFacebook); });
    return text;
}

// ---- PlayerFacebookStateContainer ----

void PlayerFacebookStateContainer::on_create() { Load(); }

void PlayerFacebookStateContainer::on_pause(bool paused) {
    if (paused) Save();
}

void PlayerFacebookStateContainer::on_quit() { Save(); }

void PlayerFacebookStateContainer::Load() {
    if (eng::Prefs* prefs = HistoryPrefs()) facebookLoginHistory.Load(*prefs, LocaleManager::CurrentCulture());
}

void PlayerFacebookStateContainer::Save() const {
    if (eng::Prefs* prefs = HistoryPrefs()) facebookLoginHistory.Save(*prefs);
}

void PlayerFacebookStateContainer::SetPromptedToLoginToFacebook() {
    // Unlike the plain setter of the same flag, this one saves.
    facebookLoginHistory.HasBeenPromptedToLogInToFacebook = true;
    Save();
}

void PlayerFacebookStateContainer::LoggedIntoFacebook() {
    const eng::DateTime now = HistoryLocalNow();
    // A first login sets both dates from one reading of the clock, so they are equal until the
    // next login moves the most recent one.
    if (facebookLoginHistory.HasEverLoggedInToFacebook) {
        facebookLoginHistory.MostRecentFacebookLogin = now;
    } else {
        facebookLoginHistory.HasEverLoggedInToFacebook = true;
        facebookLoginHistory.FirstFacebookLogin = now;
        facebookLoginHistory.MostRecentFacebookLogin = now;
        // Sent only on a first login, and again on the next login after the history was cleared.
        // The outcome is ignored, and the record is saved without waiting for it.
        FacebookProxy::StartPublishInstall([](bool, const std::string&) {});
    }
    Save();
}

void PlayerFacebookStateContainer::AwardedFacebookLoginIncentive() {
    facebookLoginHistory.HasBeenAwardedFacebookIncentive = true;
    Save();
}

// The upgraded flag stays set as well. Were it cleared and saved, the next load would go back to
// the profile text and could bring the old history back.
void PlayerFacebookStateContainer::ClearFacebookLoginHistory() {
    facebookLoginHistory.HasEverLoggedInToFacebook = false;
    facebookLoginHistory.HasBeenAwardedFacebookIncentive = false;
    facebookLoginHistory.FirstFacebookLogin = kNoLogin;
    facebookLoginHistory.MostRecentFacebookLogin = kNoLogin;
    Save();
}

void PlayerFacebookStateContainer::describe(eng::TypeBuilder<PlayerFacebookStateContainer>& b) {
    using C = PlayerFacebookStateContainer;
    // The empty setters make an assignment to the first two properties have no effect.
    b.property("HasLoggedIntoFacebook", &C::HasLoggedIntoFacebook, [](C&, bool) {})
        .property("HasBeenAwardedFacebookIncentive", &C::HasBeenAwardedFacebookIncentive, [](C&, bool) {})
        .property("HasBeenPromptedToLoginToFacebook", &C::HasBeenPromptedToLoginToFacebook,
                  &C::SetHasBeenPromptedToLoginToFacebook)
        .method("SetPromptedToLoginToFacebook", &C::SetPromptedToLoginToFacebook)
        .method("LoggedIntoFacebook", &C::LoggedIntoFacebook)
        .method("AwardedFacebookLoginIncentive", &C::AwardedFacebookLoginIncentive)
        .method("ClearFacebookLoginHistory", &C::ClearFacebookLoginHistory);
}

// ---- FacebookHistoryServiceLocator ----

void FacebookHistoryServiceLocator::on_create() {
    LocatorState& state = locatorState();
    // The first living container stays registered, so a locator created later changes nothing.
    if (state.stateContainer.alive()) return;
    state.stateContainer = eng::Ref<PlayerFacebookStateContainer>(object().get<PlayerFacebookStateContainer>());
}

PlayerFacebookStateContainer* FacebookHistoryServiceLocator::GetFacebookStateContainer() {
    // Tested first so that the per-engine state is not asked for without an engine.
    if (!eng::Engine::current_or_null()) return nullptr;
    return locatorState().stateContainer.get();
}

bool FacebookHistoryServiceLocator::HasEverLoggedInToFacebook() {
    const PlayerFacebookStateContainer* container = GetFacebookStateContainer();
    return container && container->HasLoggedIntoFacebook();
}

bool FacebookHistoryServiceLocator::HasBeenAwardedFacebookIncentive() {
    const PlayerFacebookStateContainer* container = GetFacebookStateContainer();
    return container && container->HasBeenAwardedFacebookIncentive();
}

void FacebookHistoryServiceLocator::SetHasBeenAwardedFacebookIncentive(bool awarded) {
    // Tested before the container is looked up, so false throws even when none is registered. True
    // without a container is dropped silently.
    if (!awarded) throw std::logic_error(IllegalIncentiveUndo);
    if (PlayerFacebookStateContainer* container = GetFacebookStateContainer())
        container->AwardedFacebookLoginIncentive();
}

void FacebookHistoryServiceLocator::describe(eng::TypeBuilder<FacebookHistoryServiceLocator>& b) {
    using L = FacebookHistoryServiceLocator;
    // Assigning the first property does nothing, while the second passes the value on, so
    // assigning false to it throws.
    b.property(
         "HasEverLoggedInToFacebook", [](const L&) { return L::HasEverLoggedInToFacebook(); }, [](L&, bool) {})
        .property(
            "HasBeenAwardedFacebookIncentive", [](const L&) { return L::HasBeenAwardedFacebookIncentive(); },
            [](L&, bool awarded) { L::SetHasBeenAwardedFacebookIncentive(awarded); });
}

}  // namespace qs
