/*
 * Pairs the social types with text names in the engine's type registry, all through one function.
 * Each name is the class name behind the prefix "social.", and the class itself is given as the
 * template argument. The function takes no input and keeps no state of its own; the includes above
 * it supply the declarations it needs.
 */
#include "social/register.hpp"

#include "engine/types/types.hpp"
#include "social/friends/crowns_tracker.hpp"
#include "social/friends/daily_gift_tracker.hpp"
#include "social/friends/friend_avatar_loaders.hpp"
#include "social/friends/friend_brag_populator.hpp"
#include "social/friends/friend_crowns_container.hpp"
#include "social/friends/friend_loaders.hpp"
#include "social/friends/friend_progress_button.hpp"
#include "social/friends/friend_progress_global_populator.hpp"
#include "social/friends/friend_progress_item.hpp"
#include "social/friends/friend_progress_populator.hpp"
#include "social/friends/friend_progress_populators.hpp"
#include "social/friends/friend_progress_tower_populator.hpp"
#include "social/friends/friend_run_widgets.hpp"
#include "social/friends/friend_tracker_proxy.hpp"
#include "social/friends/gift_collect_button.hpp"
#include "social/friends/gift_details_container.hpp"
#include "social/friends/weekly_crowns_countdown.hpp"
#include "social/network/facebook_legal_screen.hpp"
#include "social/network/facebook_login_history.hpp"
#include "social/network/facebook_proxy.hpp"
#include "social/network/facebook_start_background_loading.hpp"
#include "social/network/facebook_status_checker.hpp"
#include "social/network/invite_friend.hpp"
#include "social/playerdb/progress_factories.hpp"
#include "social/playerdb/progress_loaders.hpp"
#include "social/playerdb/progress_savers.hpp"

namespace qs {

// A new type needs its header included above and one line here. The compiler checks the class but
// not the text, so a misspelt name still builds. After a class is renamed the text stays as it was
// until edited by hand, and whatever looks the type up by that text has to change with it.
void register_social_types() {
    eng::register_type<FriendTrackerProxy>("social.FriendTrackerProxy");
    eng::register_type<FriendBragPopulator>("social.FriendBragPopulator");
    eng::register_type<FriendProgressTowerItem>("social.FriendProgressTowerItem");
    eng::register_type<FriendProgressTowerPopulator>("social.FriendProgressTowerPopulator");
    eng::register_type<FacebookProxy>("social.FacebookProxy");
    eng::register_type<InviteFriendProxy>("social.InviteFriendProxy");
    eng::register_type<PlayerFacebookStateContainer>("social.PlayerFacebookStateContainer");
    eng::register_type<FacebookHistoryServiceLocator>("social.FacebookHistoryServiceLocator");
    eng::register_type<FacebookLegalScreenAccept>("social.FacebookLegalScreenAccept");
    eng::register_type<FacebookLegalScreenCancel>("social.FacebookLegalScreenCancel");
    eng::register_type<FacebookStatusChecker>("social.FacebookStatusChecker");
    eng::register_type<FacebookStartBackgroundLoading>("social.FacebookStartBackgroundLoading");
    // The savers and retriever factories know an authenticator only as
    // ProgressAuthenticatorInterface; the concrete class is named here.
    eng::register_type<ProgressAuthenticatorAmazon>("social.ProgressAuthenticatorAmazon");
    // The retrievers have no lines in this list: their constructors need arguments, and their
    // factories make them with std::make_unique.
    eng::register_type<ProgressLoaderAmazon>("social.ProgressLoaderAmazon");
    eng::register_type<ProgressLoaderStub>("social.ProgressLoaderStub");
    eng::register_type<ProgressLoaderFacebook>("social.ProgressLoaderFacebook");
    // The base ProgressSaver is left out because it does not implement SaveProgress and so cannot
    // be created. This class and the weekly one differ only in the poster they build; polling is
    // shared through the base.
    eng::register_type<ProgressSaverAmazon>("social.ProgressSaverAmazon");
    eng::register_type<WeeklyProgressSaverAmazon>("social.WeeklyProgressSaverAmazon");
    // Replaces the base polling with a list of its own, and needs SetCurrentFriendID as well as
    // SetURL before a save.
    eng::register_type<GiftSendRequestSaverAmazon>("social.GiftSendRequestSaverAmazon");
    // Its SaveProgress is empty, so a save through it sends nothing and leaves nothing to poll.
    eng::register_type<ProgressSaverStub>("social.ProgressSaverStub");
    // Both of its SaveProgress forms are empty too. It differs from the stub in holding a pointer
    // to its factory, null until set.
    eng::register_type<ProgressSaverFacebook>("social.ProgressSaverFacebook");
    // Derives from eng::Behaviour directly, since its SaveProgress also takes a slot and two
    // callbacks. It therefore cannot be passed where a ProgressSaverInterface is expected.
    eng::register_type<GiftClaimRequestSaverAmazon>("social.GiftClaimRequestSaverAmazon");
    eng::register_type<ProgressAuthenticatorAmazonFactory>("social.ProgressAuthenticatorAmazonFactory");
    eng::register_type<ProgressLoaderAmazonFactory>("social.ProgressLoaderAmazonFactory");
    eng::register_type<ProgressLoaderFacebookFactory>("social.ProgressLoaderFacebookFactory");
    // A factory is a type of its own, and registering a saver does not register its factory. A new
    // pair needs two lines; ProgressSaverStub, for one, has a line but no matching factory line.
    eng::register_type<ProgressSaverAmazonFactory>("social.ProgressSaverAmazonFactory");
    eng::register_type<ProgressSaverWeeklyAmazonFactory>("social.ProgressSaverWeeklyAmazonFactory");
    eng::register_type<GiftSendRequestSaverAmazonFactory>("social.GiftSendRequestSaverAmazonFactory");
    eng::register_type<GiftClaimRequestSaverAmazonFactory>("social.GiftClaimRequestSaverAmazonFactory");
    eng::register_type<ProgressSaverFacebookFactory>("social.ProgressSaverFacebookFactory");
    // The record that a decoder fills in place and a retriever hands back as a std::shared_ptr.
    eng::register_type<FriendProgressItem>("social.FriendProgressItem");
    eng::register_type<FriendLoaderFacebook>("social.FriendLoaderFacebook");
    eng::register_type<FriendLoaderFacebookFactory>("social.FriendLoaderFacebookFactory");
    eng::register_type<FriendLoaderMockItem>("social.FriendLoaderMockItem");
    eng::register_type<FriendLoaderMock>("social.FriendLoaderMock");
    eng::register_type<FriendLoaderMockFactory>("social.FriendLoaderMockFactory");
    eng::register_type<FriendLoaderProxyFactory>("social.FriendLoaderProxyFactory");
    eng::register_type<FriendAvatarLoaderFacebook>("social.FriendAvatarLoaderFacebook");
    eng::register_type<FriendAvatarLoaderFacebookFactory>("social.FriendAvatarLoaderFacebookFactory");
    eng::register_type<FriendAvatarLoaderMock>("social.FriendAvatarLoaderMock");
    eng::register_type<FriendAvatarLoaderMockFactory>("social.FriendAvatarLoaderMockFactory");
    eng::register_type<FriendProgressButton>("social.FriendProgressButton");
    eng::register_type<FriendProgressCrownsTracker>("social.FriendProgressCrownsTracker");
    eng::register_type<FriendProgressCrownsTrackerFactory>("social.FriendProgressCrownsTrackerFactory");
    eng::register_type<FriendCrownsContainer>("social.FriendCrownsContainer");
    eng::register_type<WeeklyCrownsCountdown>("social.WeeklyCrownsCountdown");
    eng::register_type<DailyGiftTracker>("social.DailyGiftTracker");
    eng::register_type<DailyGiftTrackerFactory>("social.DailyGiftTrackerFactory");
    eng::register_type<GiftCollectButton>("social.GiftCollectButton");
    eng::register_type<GiftDetailsContainer>("social.GiftDetailsContainer");
    eng::register_type<SendPassedFriendEventToStateMachine>("social.SendPassedFriendEventToStateMachine");
    eng::register_type<FriendProgressTrialsTracker>("social.FriendProgressTrialsTracker");
    eng::register_type<FriendXProgressList>("social.FriendXProgressList");
    eng::register_type<FriendProgressDistrictPopulator>("social.FriendProgressDistrictPopulator");
    eng::register_type<FriendProgressTowerSummaryPopulator>("social.FriendProgressTowerSummaryPopulator");
    eng::register_type<FriendProgressEndlessPopulator>("social.FriendProgressEndlessPopulator");
    eng::register_type<FriendProgressWeeklyEndlessPopulator>("social.FriendProgressWeeklyEndlessPopulator");
    eng::register_type<FriendProgressPopulator>("social.FriendProgressPopulator");
    eng::register_type<FriendProgressGlobalPopulator>("social.FriendProgressGlobalPopulator");
}

}  // namespace qs
