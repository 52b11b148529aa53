/*
 * Answers the crown panel's questions by passing each one to the friends hub at the moment it is
 * asked. Nothing is stored here, so two reads in a row can differ if the hub changed between them.
 * When there is no hub, each hub-backed answer falls back to false, zero, empty text or no
 * picture. The countdown text does not use the hub, and ShowCrown is the one call that writes to
 * it.
 */
#include "social/friends/friend_crowns_container.hpp"

#include <fmt/format.h>

#include "engine/types/types.hpp"
#include "social/friends/friend_tracker_proxy.hpp"
#include "social/friends/weekly_crowns_countdown.hpp"

namespace qs {

namespace {
// Looked up anew on each call and null when no hub exists, so callers test the result before using
// it.
FriendTrackerProxy* CrownsHub() { return FriendTrackerProxy::Instance(); }
}  // namespace

// Loading counts as finished once the hub reports pictures for all friends. A missing hub reads as
// still loading.
bool FriendCrownsContainer::HaveFriendsFinishedLoading() const {
    const FriendTrackerProxy* hub = CrownsHub();
    return hub && hub->DoAllFriendsHaveAvatarImages();
}

bool FriendCrownsContainer::HasCrownWinningFriend() const {
    const FriendTrackerProxy* hub = CrownsHub();
    return hub && hub->HasCrownWinningFriend();
}

bool FriendCrownsContainer::CrownWinningFriendIsMe() const {
    const FriendTrackerProxy* hub = CrownsHub();
    return hub && hub->CrownWinningFriendIsMe();
}

std::string FriendCrownsContainer::CrownWinningFriendName() const {
    const FriendTrackerProxy* hub = CrownsHub();
    return hub ? hub->CrownWinningFriendName() : std::string();
}

eng::AssetRef<eng::Texture2D> FriendCrownsContainer::CrownWinningFriendPortrait() const {
    const FriendTrackerProxy* hub = CrownsHub();
    return hub ? hub->CrownWinningFriendPortrait() : eng::AssetRef<eng::Texture2D>();
}

// Zero also stands for a missing hub, so ask HasCrownWinningFriend first where the difference
// matters.
int FriendCrownsContainer::CrownWinningFriendRecord() const {
    const FriendTrackerProxy* hub = CrownsHub();
    return hub ? hub->CrownWinningFriendRecord() : 0;
}

int FriendCrownsContainer::CrownWinningFriendNumCrowns() const {
    const FriendTrackerProxy* hub = CrownsHub();
    return hub ? hub->CrownWinningFriendNumCrowns() : 0;
}

int FriendCrownsContainer::CrownEligibleFriendsCount() const {
    const FriendTrackerProxy* hub = CrownsHub();
    return hub ? int(hub->FriendsWithWeeklyEndless().size()) : 0;
}

bool FriendCrownsContainer::ShouldShowCrown() const {
    const FriendTrackerProxy* hub = CrownsHub();
    return hub && hub->ShouldShowCrownPanel();
}

std::string FriendCrownsContainer::WeeklyLeaderboardResetTimestamp() const {
    const WeeklyResetCountdown left = WeeklyResetCountdown::Now();
    // Each part is padded to at least two digits: 1 day, 2 hours, 3 minutes and 4 seconds give
    // "01:02:03:04".
    return fmt::format("{:02}:{:02}:{:02}:{:02}", left.days, left.hours, left.minutes, left.seconds);
}

// Despite its name this clears the hub's flag, so ShouldShowCrown reads false from here on until
// the hub's flag is set again.
void FriendCrownsContainer::ShowCrown() {
    if (FriendTrackerProxy* hub = CrownsHub()) hub->SetShouldShowCrownPanel(false);
}

void FriendCrownsContainer::describe(eng::TypeBuilder<FriendCrownsContainer>& b) {
    using T = FriendCrownsContainer;
    // Readers find these members by the strings given here, so renaming a C++ method must leave
    // its string alone.
    b.property("HaveFriendsFinishedLoading", &T::HaveFriendsFinishedLoading)
        .property("HasCrownWinningFriend", &T::HasCrownWinningFriend)
        .property("CrownWinningFriendIsMe", &T::CrownWinningFriendIsMe)
        .property("CrownWinningFriendName", &T::CrownWinningFriendName)
        .property("CrownWinningFriendPortrait", &T::CrownWinningFriendPortrait)
        .property("CrownWinningFriendRecord", &T::CrownWinningFriendRecord)
        .property("CrownWinningFriendNumCrowns", &T::CrownWinningFriendNumCrowns)
        .property("CrownEligibleFriendsCount", &T::CrownEligibleFriendsCount)
        .property("ShouldShowCrown", &T::ShouldShowCrown)
        .property("WeeklyLeaderboardResetTimestamp", &T::WeeklyLeaderboardResetTimestamp)
        .method("ShowCrown", &T::ShowCrown);
}

}  // namespace qs
