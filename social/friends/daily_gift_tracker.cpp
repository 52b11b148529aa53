/*
 * Keeps the friends gifted today and the claim state of the gift slots as one text of tagged
 * tokens separated by '|'. DailyGiftState parses, writes and applies the day change; the component
 * adds preferences, the server's time and the profile, and saves after a change. A claim runs from
 * MarkGiftEligible through StartClaimGift to FinishClaimGift or CancelClaimGift. These methods do
 * not check the slot's earlier status, so the caller keeps that order.
 */
#include "social/friends/daily_gift_tracker.hpp"

#include <vector>

#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "profile/customisation_player.hpp"
#include "profile/save_text.hpp"
#include "profile/save_tokens.hpp"
#include "social/friends/friend_tracker_proxy.hpp"

namespace qs {

namespace {

eng::Prefs* GiftPrefs() {
    eng::Engine* engine = eng::Engine::current_or_null();
    return engine ? engine->prefs_or_null() : nullptr;
}

bool ValidSlot(int i) { return i >= 0 && i < DailyGiftState::SlotCount; }

}  // namespace

// ---- The stored text ----------------------------------------------------------------------------

int64_t DailyGiftState::DayIndex(const eng::DateTime& t) {
    return FriendTrackerProxy::PeriodIndex(t, FriendTrackerProxy::DailyGiftEntitlementStartDate(),
                                           FriendTrackerProxy::DailyGiftEntitlementResetPeriod);
}

void DailyGiftState::DayCheck(const eng::DateTime& serverNow) {
    // Compares with the last send, so it must run before lastGiftSent is moved to the present. The
    // date itself is left alone.
    if (DayIndex(serverNow) != DayIndex(lastGiftSent)) friendsGiftedToday.clear();
}

void DailyGiftState::Read(std::string_view text, std::string* versionError) {
    // Only the gifted set is reset: a slot or date that the text does not mention keeps the value
    // it had before the call.
    friendsGiftedToday.clear();
    const std::vector<std::string_view> tokens = SaveTokens::Split(text, '|');
    const size_t count = tokens.size();
    for (size_t i = 0; i < count; ++i) {
        const std::string_view token = tokens[i];
        // A token that matches no tag is passed over alone, so the token after it is tested as a
        // tag in its turn.
        if (token == "Version") {
            if (i + 1 >= count) return;
            const std::string_view number = tokens[++i];
            const std::optional<int32_t> version = SaveText::ReadInt(number);
            // Versions 1 to 3 read alike; the writer writes 1.
            if (!version || *version < 1 || *version > 3) {
                const std::string line = "Version number mismatch expected 3 got " + std::string(number);
                if (versionError) *versionError = line;
            }
        } else if (token == "GiftStatus") {
            if (i + 2 >= count) return;
            const std::optional<int32_t> slot = SaveText::ReadInt(tokens[i + 1]);
            const std::optional<int32_t> status = SaveText::ReadInt(tokens[i + 2]);
            // Both values are consumed before they are checked, so a bad pair does not shift the
            // walk. GiftStatus|7|1 names no slot from 0 to 2 and is skipped, and reading goes on
            // at the next tag.
            i += 2;
            if (!slot || !status || !ValidSlot(*slot) || *status < 0 || *status > 2) continue;
            giftStatuses[size_t(*slot)] = GiftClaimStatus(*status);
        } else if (token == "GiftedFriend") {
            if (i + 1 >= count) return;
            friendsGiftedToday.emplace(tokens[++i]);
        } else if (token == "LastGiftSentTime") {
            if (i + 1 >= count) return;
            if (const std::optional<eng::DateTime> when = SaveText::ReadDate(tokens[++i])) lastGiftSent = *when;
        }
    }
}

// With no friends gifted and nothing to claim, the text is
// Version|1|GiftStatus|0|0|GiftStatus|1|0|GiftStatus|2|0|LastGiftSentTime| followed by the date.
// Read depends on these tags and on the number of values after each.
std::string DailyGiftState::Write() const {
    std::string text = "Version|1";
    for (int i = 0; i < SlotCount; ++i) {
        text += "|GiftStatus|";
        SaveText::AppendInt(text, i);
        text += '|';
        SaveText::AppendInt(text, int32_t(giftStatuses[size_t(i)]));
    }
    for (const std::string& id : friendsGiftedToday) {
        text += "|GiftedFriend|";
        text += id;
    }
    text += "|LastGiftSentTime|";
    SaveText::AppendDate(text, lastGiftSent);
    return text;
}

// ---- The component ------------------------------------------------------------------------------

void DailyGiftTracker::Load() {
    // Emptied here as well as in Read, because an empty stored text returns before Read is
    // reached.
    state.friendsGiftedToday.clear();
    eng::Prefs* prefs = GiftPrefs();
    const std::string_view text = prefs ? prefs->get_string_view(GiftTrackerDataKey) : std::string_view{};
    if (text.empty()) {
        Save();
        return;
    }
    std::string versionError;
    state.Read(text, &versionError);
    if (!versionError.empty()) eng::Log::error(versionError, &object());
    // Drops friends gifted on an earlier day and writes the result back, so loading a stored text
    // also saves.
    SanityCheckGiftedList();
}

void DailyGiftTracker::Save() {
    eng::Prefs* prefs = GiftPrefs();
    if (!prefs) return;
    prefs->set_string(GiftTrackerDataKey, state.Write());
    prefs->save();
}

bool DailyGiftTracker::HasFriendBeenGiftedToday(std::string_view friendID) const {
    return state.friendsGiftedToday.contains(friendID);
}

void DailyGiftTracker::SendGiftToFriend(const std::string& friendID) {
    const eng::DateTime now = FriendTrackerProxy::serverNow();
    // The order matters: with lastGiftSent set first, both times would fall on the same day and
    // yesterday's friends would stay in the set.
    state.DayCheck(now);
    state.friendsGiftedToday.insert(friendID);
    state.lastGiftSent = now;
    Save();
}

void DailyGiftTracker::UnsendGiftToFriend(std::string_view friendID) {
    const auto found = state.friendsGiftedToday.find(friendID);
    // An unknown friend changes nothing and causes no save. A successful removal leaves
    // lastGiftSent at the time of the send taken back.
    if (found == state.friendsGiftedToday.end()) return;
    state.friendsGiftedToday.erase(found);
    Save();
}

void DailyGiftTracker::SanityCheckGiftedList() {
    state.DayCheck(FriendTrackerProxy::serverNow());
    Save();
}

// A slot out of range reads as Unavailable, so it can be neither collected nor in claiming.
GiftClaimStatus DailyGiftTracker::Status(int i) const {
    return ValidSlot(i) ? state.giftStatuses[size_t(i)] : GiftClaimStatus::Unavailable;
}

void DailyGiftTracker::SetStatus(int i, GiftClaimStatus status) {
    if (!ValidSlot(i)) return;
    state.giftStatuses[size_t(i)] = status;
    Save();
}

void DailyGiftTracker::MarkGiftEligible(int i) { SetStatus(i, GiftClaimStatus::Unclaimed); }
void DailyGiftTracker::StartClaimGift(int i) { SetStatus(i, GiftClaimStatus::Claiming); }
void DailyGiftTracker::CancelClaimGift(int i) { SetStatus(i, GiftClaimStatus::Unavailable); }

void DailyGiftTracker::FinishClaimGift(int i) {
    // Checked before the profile is touched: SetStatus would refuse a bad slot only after the gift
    // had been granted.
    if (!ValidSlot(i)) return;
    CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    // A missing profile and a refused gift end alike: a warning is logged and the slot is emptied
    // below.
    if (profile && profile->AcceptDailyGift(i)) {
        // The service has given the gift up and the slot is saved empty below: the grant is saved
        // at once too, so that a run ending before the profile's next save point keeps it.
        profile->Save();
    } else {
        eng::Log::warning("DailyGiftTracker: gift " + std::to_string(i) + " could not be granted", &object());
    }
    SetStatus(i, GiftClaimStatus::Unavailable);
}

DailyGiftTracker* DailyGiftTrackerFactory::ConstructGiftTracker(eng::Object& owner) const {
    return owner.add<DailyGiftTracker>();
}

}  // namespace qs
