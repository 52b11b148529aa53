#pragma once
// The device's side of the daily gifts: which friends were gifted today, when the last gift went
// out, and the claim state of the three gift slots the service may hold for the player. Saved
// under "GiftTrackerData" after every change.
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "engine/content/asset.hpp"
#include "engine/time/wall_clock.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

enum class GiftClaimStatus : int32_t {
    Unavailable = 0,  // nothing to claim
    Unclaimed = 1,    // a gift waits and can be claimed
    Claiming = 2,     // a claim request is outstanding
};

// What the tracker keeps, apart from the component so that the stored text can be read and
// written without a world.
struct DailyGiftState {
    static constexpr int SlotCount = 3;

    std::array<GiftClaimStatus, SlotCount> giftStatuses{GiftClaimStatus::Unavailable, GiftClaimStatus::Unavailable,
                                                        GiftClaimStatus::Unavailable};
    eng::DateTime lastGiftSent;  // server time; the minimum when never
    // Network ids; ordered, so the saved text does not depend on the order of the sends.
    std::set<std::string, std::less<>> friendsGiftedToday;

    // Reads the stored text over this state (the gifted set emptied first). Bad pairs are
    // skipped; a text ending inside a pair stops the walk. `versionError` receives the mismatch
    // line for a version outside 1 to 3, which is read all the same.
    void Read(std::string_view text, std::string* versionError = nullptr);
    std::string Write() const;

    // Empties the gifted set when `serverNow` falls on another day than the last send.
    void DayCheck(const eng::DateTime& serverNow);

    // Days since the gift epoch (3 February 2014 00:00 UTC), whole hours truncated toward zero.
    static int64_t DayIndex(const eng::DateTime& t);
};

class DailyGiftTracker : public eng::Behaviour {
public:
    static constexpr std::string_view GiftTrackerDataKey = "GiftTrackerData";

    DailyGiftState state;

    void on_create() override { Load(); }

    void Load();
    void Save();

    // No day check: a friend gifted on an earlier day counts until the next one.
    bool HasFriendBeenGiftedToday(std::string_view friendID) const;
    void SendGiftToFriend(const std::string& friendID);
    // Takes back a send that never went out, so the friend can be gifted again today.
    void UnsendGiftToFriend(std::string_view friendID);
    void SanityCheckGiftedList();

    void MarkGiftEligible(int i);
    void StartClaimGift(int i);
    void CancelClaimGift(int i);
    // Grants catalogue gift i to the profile; the slot empties whether or not it could be granted.
    void FinishClaimGift(int i);
    bool CanGiftBeCollected(int i) const { return Status(i) == GiftClaimStatus::Unclaimed; }
    bool IsGiftInClaimingStatus(int i) const { return Status(i) == GiftClaimStatus::Claiming; }

    GiftClaimStatus Status(int i) const;
    const eng::DateTime& lastGiftSent() const { return state.lastGiftSent; }
    const std::set<std::string, std::less<>>& friendsGiftedToday() const { return state.friendsGiftedToday; }

private:
    void SetStatus(int i, GiftClaimStatus status);
};

// The editor asset of the hub's gift tracker.
class DailyGiftTrackerFactory : public eng::Asset {
public:
    DailyGiftTracker* ConstructGiftTracker(eng::Object& owner) const;
};

}  // namespace qs
