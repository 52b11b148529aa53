// The social network's proxy over the fake SDK: start-up, the batch each operation queues, the
// background queue waiting for the immediate one, quit, and play without an SDK.
#include "social/network/facebook_proxy.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/build_publisher_settings.hpp"
#include "engine/platform/fakes.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "engine/testkit/sim.hpp"
#include "social/register.hpp"

namespace {

using qs::FacebookProxy;

// The proxy's object is made from its registered type.
class FacebookProxyTest : public ::testing::Test {
protected:
    // GoogleTest calls this once before the first test of the suite, so the types are registered
    // before any test makes the proxy's object.
    static void SetUpTestSuite() { qs::register_social_types(); }
};

// The queues are read through the mobile class, while the proxy hands out a more general
// reference. A cast to a reference throws std::bad_cast when the type does not fit, so a wrong
// integration fails the test here and no null has to be checked.
qs::FacebookMobileIntegration& ProxyTestIntegration() {
    return dynamic_cast<qs::FacebookMobileIntegration&>(FacebookProxy::Integration());
}

// Lists the waiting jobs by name, in queue order. A job already taken up is reported by the
// queue's CurrentJob instead, so a test that wants a whole batch must read this before stepping a
// frame.
std::vector<std::string> ProxyTestJobs(const qs::SocialMediaJobQueue& queue) {
    std::vector<std::string> names;
    for (size_t i = 0; i < queue.PendingCount(); ++i) names.emplace_back(queue.PendingJob(i).Name());
    return names;
}

// Flattens each recorded call to its kind, one space and its detail. A call without a detail
// therefore keeps the trailing space, which is why the tests compare with "init " and "logout ".
std::vector<std::string> ProxyTestCalls(eng::FakeSocialSdk& social) {
    std::vector<std::string> calls;
    for (const eng::FakeSocialSdk::Call& c : social.calls()) calls.push_back(c.kind + " " + c.detail);
    return calls;
}

// No explicit start call exists in this test: asking for the login state is what creates the
// singleton and sends "init" to the SDK. The answer comes a frame later, so readiness is checked
// on both sides of one step.
TEST_F(FacebookProxyTest, TheFirstReadStartsTheSdkWhichReportsAtItsNextPump) {
    eng::Sim sim;
    EXPECT_FALSE(FacebookProxy::IsLoggedIn());
    // Exactly one call so far. The "link" call must not appear until the SDK has reported back.
    EXPECT_EQ(ProxyTestCalls(sim.fakes().social), std::vector<std::string>{"init "});
    EXPECT_EQ(sim.fakes().social.app_id(), qs::BuildPublisherSettings::GetFacebookAppId(true));
    EXPECT_FALSE(FacebookProxy::IsIntegrationReady());
    ASSERT_NE(FacebookProxy::Instance(), nullptr);
    EXPECT_EQ(FacebookProxy::Instance()->object().name(), "_singleton_FacebookProxy");
    // One frame lets the fake deliver its start-up result. Readiness turns true and "link" follows
    // "init" in the record.
    sim.step();
    EXPECT_TRUE(FacebookProxy::IsIntegrationReady());
    EXPECT_EQ(ProxyTestCalls(sim.fakes().social), (std::vector<std::string>{"init ", "link "}));
}

// Runs a table of operations and checks two things for each: which of the two queues it uses, and
// the exact job names in order. A login or permission job stands ahead of the work that depends on
// it.
TEST_F(FacebookProxyTest, EachOperationQueuesItsBatch) {
    // The lambdas below hold this by reference, so it has to be declared before the table and live
    // as long as the rows are run.
    const FacebookProxy::Parameters none;
    struct Row {
        const char* name;
        std::function<void()> start;
        bool immediate;
        std::vector<std::string> jobs;
    };
    // These three jobs open most of the batches. An explicit action is preceded by the one that
    // can ask for permissions, an implicit action by the soft check.
    const std::string ensure = "FacebookEnsureLoggedInJob",
                      withPermissions = "FacebookEnsureLoggedInWithPermissionsJob",
                      soft = "FacebookSoftCheckPermissionsJob";
    // The flag after each lambda selects the queue: true for the immediate one, false for the
    // background one. Reading a profile, fetching a picture and publishing the install go to the
    // background; the other rows go to the immediate queue. Both overloads of sharing and of
    // posting an action must give the same batch as their sibling.
    const std::vector<Row> rows = {
        {"login", [] { FacebookProxy::StartExplicitLogin({}); }, true, {ensure}},
        {"logout", [] { FacebookProxy::StartExplicitLogout({}); }, true, {"FacebookLogoutJob"}},
        {"soft check", [] { FacebookProxy::StartSoftPermissionCheck({"a"}, {}); }, true, {soft}},
        {"request", [] { FacebookProxy::StartRequestPermissions({"a"}, {}); }, true, {withPermissions}},
        {"link",
         [] { FacebookProxy::StartPostLinkText("m", "l", "c", "t", {}); },
         true,
         {withPermissions, "FacebookPostLinkJob"}},
        {"share",
         [] { FacebookProxy::StartShareWithFriends("t", "m"); },
         true,
         {ensure, "FacebookShareWithFriendsJob"}},
        {"share to",
         [] { FacebookProxy::StartShareWithFriends("t", "m", {"7"}); },
         true,
         {ensure, "FacebookShareWithFriendsJob"}},
        {"profile",
         [] { FacebookProxy::StartGetProfileData(std::nullopt, {"name"}, {}); },
         false,
         {"FacebookGetProfileData"}},
        {"picture",
         [] { FacebookProxy::StartGetProfilePicture("7", "square", {}); },
         false,
         {"FacebookGetProfilePictureJob"}},
        {"explicit action",
         [&none] { FacebookProxy::StartPostAction("a", "t", "u", true, none, {}); },
         true,
         {withPermissions, "FacebookPostActionJob"}},
        {"implicit action",
         [&none] { FacebookProxy::StartPostAction("a", "t", "u", false, none, {}); },
         true,
         {soft, "FacebookPostActionJob"}},
        {"explicit action only",
         [&none] { FacebookProxy::StartPostAction("a", true, none, {}); },
         true,
         {withPermissions, "FacebookPostActionJob"}},
        {"implicit action only",
         [&none] { FacebookProxy::StartPostAction("a", false, none, {}); },
         true,
         {soft, "FacebookPostActionJob"}},
        {"install", [] { FacebookProxy::StartPublishInstall({}); }, false, {"FacebookPublishInstallJob"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets its own Sim, because the lists are compared exactly and jobs left by the
        // row before would show up in them.
        eng::Sim sim;
        // No frame is stepped after the start, so the whole batch is still pending when it is
        // read.
        row.start();
        qs::FacebookMobileIntegration& integration = ProxyTestIntegration();
        // The expected queue is picked by the row's flag, and the opposite one is kept as well, so
        // that a job landing in the wrong place is noticed.
        const qs::SocialMediaJobQueue& used =
            row.immediate ? integration.ImmediatePriorityQueue() : integration.BackgroundPriorityQueue();
        const qs::SocialMediaJobQueue& other =
            row.immediate ? integration.BackgroundPriorityQueue() : integration.ImmediatePriorityQueue();
        EXPECT_EQ(ProxyTestJobs(used), row.jobs);
        // For "profile", for example, the background queue holds FacebookGetProfileData and the
        // immediate one must hold nothing.
        EXPECT_EQ(other.PendingCount(), 0u);
    }
}

// An empty list is refused by an exception at the call itself, not through the callback. The
// failure line after each call is reached only when nothing was thrown.
TEST_F(FacebookProxyTest, EmptyPermissionListsThrowAndQueueNothing) {
    eng::Sim sim;
    try {
        FacebookProxy::StartSoftPermissionCheck({}, {});
        ADD_FAILURE() << "an empty check was taken";
    } catch (const std::invalid_argument& e) {
        // The text is compared word for word, so a change to the wording in the proxy has to be
        // made here too.
        EXPECT_STREQ(e.what(), "Must checked at least one permission");
    }
    try {
        FacebookProxy::StartRequestPermissions({}, {});
        ADD_FAILURE() << "an empty request was taken";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Must request at least one permission");
    }
    // Both operations use the immediate queue when they succeed, so a count of zero shows that the
    // list is checked before anything is queued.
    EXPECT_EQ(ProxyTestIntegration().ImmediatePriorityQueue().PendingCount(), 0u);
}

// The same callback is called once for the login and once for the share dialog. A failed login
// ends the batch after one answer, while a full run gives two.
TEST_F(FacebookProxyTest, AShareWithARecipientAnswersAfterTheLoginAndAfterTheDialog) {
    eng::Sim sim;
    eng::FakeSocialSdk& social = sim.fakes().social;
    std::vector<std::string> answers;
    // The error text is appended without a separator, so an answer of plain "failed" also proves
    // that the error was empty, as it is for a cancelled login.
    auto note = [&answers](bool ok, const std::string& error) { answers.push_back((ok ? "ok" : "failed") + error); };
    FacebookProxy::StartShareWithFriends("Title", "Message", {"7"}, note);  // the login is cancelled
    sim.steps(4);
    EXPECT_EQ(answers, std::vector<std::string>{"failed"});

    // The first answer is dropped so that the second run is counted from zero. A default result
    // scripted for the login lets it succeed this time.
    answers.clear();
    social.script_login({eng::SocialResult{}});
    FacebookProxy::StartShareWithFriends("Title", "Message", {"7"}, note);
    sim.steps(4);
    EXPECT_EQ(answers, (std::vector<std::string>{"ok", "ok"}));
    // The dialog's detail is title, message, recipient and data. No data was given, so the part
    // after "data=" stays empty.
    EXPECT_EQ(social.calls().back().detail, "Title|Message to=7 data=");
    EXPECT_TRUE(FacebookProxy::IsLoggedIn());
}

// Work in the background queue must not start while the immediate queue is busy, yet must start in
// the very frame that queue runs dry. The test records both frame numbers and compares them.
TEST_F(FacebookProxyTest, APictureAskedWhileAPostRunsStartsWhenTheImmediateQueueEmpties) {
    eng::Sim sim;
    eng::FakeSocialSdk& social = sim.fakes().social;
    social.log_in_now();
    // The post's batch begins with a login job even though the user is already logged in, so a
    // login result is scripted before the batch is started.
    social.script_login({eng::SocialResult{}});
    FacebookProxy::StartPostLinkText("m", "l", "c", "t", {});
    const qs::SocialMediaJobQueue& immediate = ProxyTestIntegration().ImmediatePriorityQueue();
    // Steps until the post job itself is running, for at most 20 frames. Asking for the picture
    // any earlier would test the wait during the login job instead.
    ASSERT_TRUE(sim.step_until(
        [&] { return immediate.CurrentJob() && immediate.CurrentJob()->Name() == "FacebookPostLinkJob"; }, 20));
    FacebookProxy::StartGetProfilePicture("77", "square", {});
    // Looks for the picture's request in the calls the SDK has received. Being queued is not
    // enough, since the job may sit in the background queue for several frames.
    auto asked = [&social] {
        for (const eng::FakeSocialSdk::Call& c : social.calls())
            if (c.detail.starts_with("/77/picture")) return true;
        return false;
    };
    // Minus one means "not seen yet". The loop ends as soon as the picture is requested, and after
    // 20 frames at the latest.
    int emptiedAt = -1, pictureAt = -1;
    for (int frame = 0; frame < 20 && pictureAt < 0; ++frame) {
        sim.step();
        // Both conditions are needed: a queue between two jobs may have no current job while
        // another is still pending, and that is not yet empty.
        if (emptiedAt < 0 && !immediate.CurrentJob() && immediate.PendingCount() == 0) emptiedAt = frame;
        if (asked()) pictureAt = frame;
    }
    // Checked before the comparison below, because if neither event happened both values would be
    // -1 and would compare as equal.
    EXPECT_GE(emptiedAt, 0);
    EXPECT_EQ(pictureAt, emptiedAt);
    const std::vector<std::string> calls = ProxyTestCalls(social);
    ASSERT_GE(calls.size(), 2u) << testing::PrintToString(calls);
    // With the post second from the end, just one call follows it, the picture's request. This
    // confirms the order in the SDK's record as well as by frame number.
    EXPECT_TRUE(calls[calls.size() - 2].starts_with("feed ")) << testing::PrintToString(calls);
}

// Quitting must end the session in the SDK. A proxy call made after that starts the SDK once more
// and does not rely on the old start-up.
TEST_F(FacebookProxyTest, QuitLogsOutAndALaterCallInitialisesAgain) {
    eng::Sim sim;
    eng::FakeSocialSdk& social = sim.fakes().social;
    social.log_in_now();
    EXPECT_TRUE(FacebookProxy::IsLoggedIn());
    // The start-up triggered by the read above reports during this frame, which the readiness
    // check needs.
    sim.step();
    ASSERT_TRUE(FacebookProxy::IsIntegrationReady());
    sim.quit();
    EXPECT_EQ(ProxyTestCalls(social).back(), "logout ");
    EXPECT_FALSE(social.logged_in());
    // Holds the second start-up back, so that what is read next cannot come from its report.
    social.hold_initialise();
    EXPECT_FALSE(FacebookProxy::IsLoggedIn());
    EXPECT_EQ(ProxyTestCalls(social).back(), "init ");
    // Readiness is still true here, left from before the quit: the new "init" has been sent, but
    // no frame has passed in which it could answer. On a first start the same read gives false.
    EXPECT_TRUE(FacebookProxy::IsIntegrationReady());
}

// With no SDK on the platform, calls must neither crash nor hang. They are queued as usual and end
// in failure answers over the following frames.
TEST_F(FacebookProxyTest, WithoutAnSdkEveryOperationFails) {
    eng::Sim sim;
    // Removed before the first proxy call, since that call is what starts the SDK.
    sim.platform().social = nullptr;
    std::vector<std::string> answers;
    auto note = [&answers](bool ok, const std::string&) { answers.push_back(ok ? "ok" : "failed"); };
    EXPECT_FALSE(FacebookProxy::IsLoggedIn());
    FacebookProxy::StartExplicitLogin(note);
    FacebookProxy::StartExplicitLogout(note);
    FacebookProxy::StartSoftPermissionCheck({"publish_actions"}, note);
    FacebookProxy::StartRequestPermissions({"publish_actions"}, note);
    FacebookProxy::StartPostLinkText("m", "l", "c", "t", note);
    // This is the last immediate batch of the test, so the single "failed" expected below belongs
    // to it. The login, logout, check, request and link callbacks before it give no answer at all.
    FacebookProxy::StartPostAction("a", false, {}, [&answers](qs::ISocialMediaJob&, bool ok, const std::string&) {
        answers.push_back(ok ? "ok" : "failed");
    });
    // The install answer has its own wording so that it can be told apart from the immediate
    // operations, which all write the same "failed".
    FacebookProxy::StartPublishInstall(
        [&answers](bool ok, const std::string&) { answers.push_back(ok ? "install ok" : "install failed"); });
    bool pictureCalled = false;
    // True only if the callback ran and was given a null texture, so one flag covers both facts.
    FacebookProxy::StartGetProfilePicture("7", "square", [&](eng::Texture2D* t) { pictureCalled = !t; });
    bool profileCalled = false;
    // The flag must stay false: unlike the picture, a profile request that fails here does not
    // call back. A caller cannot wait on this callback to learn of the failure.
    FacebookProxy::StartGetProfileData(std::nullopt, {"name"}, [&](const nlohmann::json*) { profileCalled = true; });
    sim.steps(12);
    // Each batch queued drops what was pending before it, since every one holds a critical job;
    // only the last immediate batch runs, and every background job.
    EXPECT_EQ(answers, (std::vector<std::string>{"failed", "install failed"}));
    EXPECT_TRUE(pictureCalled);
    EXPECT_FALSE(profileCalled);
    EXPECT_FALSE(FacebookProxy::IsLoggedIn());
    EXPECT_FALSE(FacebookProxy::IsIntegrationReady());
}

// Update runs every frame, so with nothing queued it must not touch the heap.
TEST_F(FacebookProxyTest, IdleQueuesAllocateNothing) {
    eng::Sim sim;
    FacebookProxy::IsLoggedIn();
    // Start-up does its one-time work in these frames, before counting begins.
    sim.steps(2);
    qs::IFacebookIntegration& integration = FacebookProxy::Integration();
    eng::AllocationCounter counter;
    // Update is called directly and not through the Sim, which keeps the allocations of the rest
    // of a frame out of the count.
    for (int frame = 0; frame < 600; ++frame) integration.Update();
    EXPECT_EQ(counter.count(), 0u);
}

// Tests the reading of a permissions reply on its own, without a Sim. A permission counts when the
// first entry of "data" holds it as an integer equal to 1, and each one asked for must pass.
TEST_F(FacebookProxyTest, PermissionsCountOnlyAsTheIntegerOneInTheFirstEntry) {
    const std::vector<std::string> both = {"publish_actions", "user_friends"};
    struct Row {
        const char* reply;
        bool granted;
    };
    // The accepted rows show that further entries and a "paging" member do no harm. The refused
    // ones cover a missing name, the integer 2, 1.0, true and "1", a first entry that is empty
    // while the second is right, and shapes without a usable entry. Empty text and cut-off JSON
    // must give false and not throw.
    for (const Row& row :
         {Row{R"({"data":[{"publish_actions":1,"user_friends":1}]})", true},
          Row{R"({"data":[{"publish_actions":1,"user_friends":1},{}],"paging":{}})", true},
          Row{R"({"data":[{"publish_actions":1}]})", false},
          Row{R"({"data":[{"publish_actions":1,"user_friends":2}]})", false},
          Row{R"({"data":[{"publish_actions":1,"user_friends":1.0}]})", false},
          Row{R"({"data":[{"publish_actions":1,"user_friends":true}]})", false},
          Row{R"({"data":[{"publish_actions":1,"user_friends":"1"}]})", false},
          Row{R"({"data":[{},{"publish_actions":1,"user_friends":1}]})", false}, Row{R"({"data":[]})", false},
          Row{R"({"data":{}})", false}, Row{R"([])", false}, Row{"", false}, Row{"{\"data\":[", false}}) {
        SCOPED_TRACE(row.reply);
        EXPECT_EQ(FacebookProxy::HasAcquiredAllPermissions(row.reply, both), row.granted);
    }
}

}  // namespace
