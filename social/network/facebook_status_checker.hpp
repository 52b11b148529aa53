#pragma once
// What the visual state machines read of the social login and the friends hub, by property name:
// "facebook_is_ready", "facebook_is_logged_in", "have_friends_finished_loading" and
// "facebook_number_of_friends". Its machine, when set, hears "FacebookStatusChecker_Awake" as
// the checker wakes.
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

class FacebookStatusChecker : public eng::Behaviour {
public:
    static constexpr const char* AwakeEvent = "FacebookStatusChecker_Awake";

    eng::Ref<eng::fsm::Fsm> fsm;  // may be none

    void on_create() override;

    static bool IsFacebookReady();
    static bool IsFacebookLoggedIn();
    // False and 0 without a friends hub.
    static bool HaveFriendsFinishedLoading();
    static int FacebookNumberOfFriends();

    static void describe(eng::TypeBuilder<FacebookStatusChecker>& b);
};

}  // namespace qs
