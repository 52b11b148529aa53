#pragma once
// What the crown panel's machine reads: last week's crown winner, the panel flag and the time to
// the next weekly reset, each taken from the friends hub when it is read.
#include <cstdint>
#include <string>

#include "engine/content/asset.hpp"
#include "engine/render/texture.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class FriendCrownsContainer : public eng::Behaviour {
public:
    bool HaveFriendsFinishedLoading() const;
    bool HasCrownWinningFriend() const;
    bool CrownWinningFriendIsMe() const;
    std::string CrownWinningFriendName() const;                        // empty without a winner
    eng::AssetRef<eng::Texture2D> CrownWinningFriendPortrait() const;  // none without a winner
    int CrownWinningFriendRecord() const;                              // last week's street, 0 without one
    int CrownWinningFriendNumCrowns() const;
    int CrownEligibleFriendsCount() const;  // friends with a street this week
    bool ShouldShowCrown() const;
    // "DD:HH:MM:SS" to the next weekly boundary on the service's clock.
    std::string WeeklyLeaderboardResetTimestamp() const;

    // The panel has been shown: it stays hidden until the next crown.
    void ShowCrown();

    static void describe(eng::TypeBuilder<FriendCrownsContainer>& b);
};

}  // namespace qs
