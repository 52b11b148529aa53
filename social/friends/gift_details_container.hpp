#pragma once
// The gift panel's component: what each of the three gifts is (text and icon from the catalogue's
// gift list), whether each can be claimed or is being claimed, and the outcome of a claim told to
// the panel's state machine ("GiftClaimSucceeded", "GiftClaimFailed").
#include <string>

#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
namespace fsm {
class Fsm;
}
}  // namespace eng

namespace qs {

class CustomisationMgr;
class FriendTrackerProxy;

class GiftDetailsContainer : public eng::Behaviour {
public:
    static constexpr const char* ClaimSucceededEvent = "GiftClaimSucceeded";
    static constexpr const char* ClaimFailedEvent = "GiftClaimFailed";

    eng::Ref<CustomisationMgr> cMgr;  // found when the panel wakes
    eng::Ref<eng::fsm::Fsm> fsm;      // may be unset

    void on_create() override;
    void on_destroy() override;

    // Empty for an index the catalogue's gift list lacks, and for a perk it does not know.
    std::string GetDescriptionString(int whichGift) const;
    std::string GetIcon(int whichGift) const;

    bool GiftAvailable(int whichGift) const;
    bool GiftClaiming(int whichGift) const;
    bool IsRequestingLocalPlayerProgress() const;
    void RequestLocalPlayerProgress();

    void GiftClaimSucceeded(int whichGift);
    void GiftClaimFailed(int whichGift);

    static void describe(eng::TypeBuilder<GiftDetailsContainer>& b);

private:
    void SendFsmEvent(const char* event);

    eng::Ref<FriendTrackerProxy> hub_;  // the hub whose claim events this panel hears
};

}  // namespace qs
