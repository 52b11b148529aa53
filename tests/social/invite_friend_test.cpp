// Inviting friends through the phone's composers: the one proxy object, availability as the
// composer answers it, and what the composer is handed.
#include "social/network/invite_friend.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/fakes.hpp"
#include "engine/platform/platform.hpp"
#include "engine/testkit/sim.hpp"
#include "social/register.hpp"

namespace invite_friend_test {

class InviteFriendTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qs::register_social_types(); }
};

TEST_F(InviteFriendTest, OneProxyOnItsOwnPersistentObject) {
    eng::Sim sim;
    qs::InviteFriendProxy* proxy = qs::InviteFriendProxy::Instance();
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->object().name(), "_singleton_InviteFriendProxy");
    EXPECT_EQ(qs::InviteFriendProxy::Instance(), proxy);
    EXPECT_NE(dynamic_cast<qs::InviteFriendIntegrationAndroid*>(&proxy->Integration()), nullptr);
    sim.world().destroy(&proxy->object());
    sim.step();
    qs::InviteFriendProxy* again = qs::InviteFriendProxy::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->object().name(), "_singleton_InviteFriendProxy");
}

TEST_F(InviteFriendTest, AvailabilityAndComposingFollowTheComposer) {
    eng::Sim sim;
    eng::FakeComposer& composer = sim.fakes().composer;
    qs::InviteFriendProxy* proxy = qs::InviteFriendProxy::Instance();
    ASSERT_NE(proxy, nullptr);
    // The desktop's composer cannot send: neither button is offered, and nothing is taken.
    EXPECT_FALSE(proxy->IsEmailAvailable());
    EXPECT_FALSE(proxy->IsSMSAvailable());
    proxy->StartComposeEmail("Hi", "Come", false);
    EXPECT_TRUE(composer.mails().empty());

    composer.available = true;
    EXPECT_TRUE(proxy->IsEmailAvailable());
    EXPECT_TRUE(proxy->IsSMSAvailable());
    proxy->StartComposeEmail("Hi", "<p>Come</p>", true);
    proxy->StartComposeSMS("Come now");
    ASSERT_EQ(composer.mails().size(), 1u);
    const eng::FakeComposer::Mail& mail = composer.mails()[0];
    EXPECT_EQ(mail.to, "");  // the player addresses it
    EXPECT_EQ(mail.subject, "Hi");
    EXPECT_EQ(mail.body, "<p>Come</p>");
    EXPECT_TRUE(mail.html);
    ASSERT_EQ(composer.sms_sent().size(), 1u);
    EXPECT_EQ(composer.sms_sent()[0].to, "");
    EXPECT_EQ(composer.sms_sent()[0].body, "Come now");

    // Without a composer at all nothing is offered and composing is a no-op.
    sim.platform().composer = nullptr;
    EXPECT_FALSE(proxy->IsEmailAvailable());
    EXPECT_FALSE(proxy->IsSMSAvailable());
    proxy->StartComposeSMS("lost");
    EXPECT_EQ(composer.attempts(), 3);
}

}  // namespace invite_friend_test
