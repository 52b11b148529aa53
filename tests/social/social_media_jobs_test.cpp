// Each social job against the fake SDK: its result, the SDK calls it records and what its callback
// hears; and the permission test over "/me/permissions" replies.
#include "social/network/social_media_jobs.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/fakes.hpp"
#include "engine/render/texture.hpp"
#include "engine/testkit/sim.hpp"
#include "social/network/social_media_job_queue.hpp"

namespace {

using eng::SocialResult;
using eng::SocialStatus;
using Batch = qs::SocialMediaJobQueue::Batch;

// Drives one queue as the integration does: the SDK's answers arrive, then the queue updates.
struct JobRun {
    // Members are destroyed in reverse order, so the simulation with its fake SDK outlives the
    // queue and whatever jobs the queue still holds.
    eng::Sim sim;
    qs::SocialMediaJobQueue queue;
    std::vector<std::string> heard;
    // Filled by the callbacks that some tests hand to a job itself, while heard records what the
    // queue reports when a job ends. Keeping them apart lets a test see one arrive without the
    // other.
    std::vector<std::string> callbacks;

    eng::FakeSocialSdk& social() { return sim.fakes().social; }
    // The number of frames is fixed and nothing here checks that the batch finished: a job that
    // needs more than the default eight leaves heard short, and the caller's comparison fails. The
    // listener captures this, so a JobRun must stay where it is while jobs are pending.
    void Run(Batch batch, int frames = 8) {
        queue.StartJobs(std::move(batch), [this](qs::ISocialMediaJob& job, bool ok, const std::string&) {
            heard.push_back(std::string(job.Name()) + (ok ? " ok" : " failed"));
        });
        for (int i = 0; i < frames; ++i) Frame();
    }
    // A call that a job makes during Update can be answered no earlier than the step of the next
    // Frame, so a job that waits for one answer needs at least two frames.
    void Frame() {
        sim.step();
        queue.Update();
    }
    // Joins kind and detail with a space, so a call without detail keeps a trailing one: a logout
    // reads "logout " and the expected texts must carry that space. The init and link calls are
    // dropped because the tests compare the whole list.
    std::vector<std::string> Calls() {
        std::vector<std::string> calls;
        for (const eng::FakeSocialSdk::Call& c : social().calls())
            if (c.kind != "init" && c.kind != "link") calls.push_back(c.kind + " " + c.detail);
        return calls;
    }
};

// A braced list of unique_ptrs cannot initialise a vector, since its elements would have to be
// copied. The fold pushes the jobs one by one, left to right, and that is the order in which the
// queue gets them.
template <class... Jobs>
Batch SocialJobsBatch(std::unique_ptr<Jobs>... jobs) {
    Batch batch;
    (batch.push_back(std::move(jobs)), ...);
    return batch;
}

const char* const kJobsGranted = R"({"data":[{"basic_info":1,"publish_actions":1}]})";

TEST(SocialMediaJobs, LoginJobs) {
    struct Row {
        const char* name;
        bool loggedIn;
        // Permissions the fake is told to turn down; an empty list turns down none.
        std::vector<std::string> refused;
        bool post;  // a post queued behind the login
        // Both lists are compared whole and in order, so an extra login or a missing report fails
        // the row just as a wrong one does.
        std::vector<std::string> heard, calls;
    };
    // A logged out permission request takes three steps: a login for basic_info, another for
    // publish_actions, then a read of /me/permissions to see what was really granted. In the
    // refused row that read ends the job as failed, and the post behind it is neither sent nor
    // reported, because a failure ends the rest of the batch.
    const std::vector<Row> rows = {
        {"ensure, logged in", true, {}, false, {"FacebookEnsureLoggedInJob ok"}, {}},
        {"ensure, logged out", false, {}, false, {"FacebookEnsureLoggedInJob ok"}, {"login basic_info"}},
        {"explicit post, logged out",
         false,
         {},
         true,
         {"FacebookEnsureLoggedInWithPermissionsJob ok", "FacebookPostActionJob ok"},
         {"login basic_info", "login publish_actions", "graph /me/permissions", "post /me/dadivudedaru:complete"}},
        {"explicit post, refused",
         false,
         {"publish_actions"},
         true,
         {"FacebookEnsureLoggedInWithPermissionsJob failed"},
         {"login basic_info", "login publish_actions", "graph /me/permissions"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        JobRun r;
        r.social().play_account({"4242", "tok", "Ann", "female", {}});
        // Puts the fake straight into the logged in state without a recorded login, which is why
        // the first row can expect no calls at all.
        if (row.loggedIn) r.social().log_in_now();
        r.social().refuse_permissions(row.refused);
        Batch batch;
        if (row.post) {
            // Both jobs have to be in one batch, permissions first, for the post to depend on the
            // login's result.
            batch = SocialJobsBatch(
                std::make_unique<qs::FacebookEnsureLoggedInWithPermissionsJob>(
                    std::vector<std::string>{"publish_actions"}),
                std::make_unique<qs::FacebookPostActionJob>("complete", "", "", std::map<std::string, std::string>{}));
        } else {
            batch = SocialJobsBatch(std::make_unique<qs::FacebookEnsureLoggedInJob>());
        }
        r.Run(std::move(batch));
        EXPECT_EQ(r.heard, row.heard);
        EXPECT_EQ(r.Calls(), row.calls);
    }
}

// StartJobs, Update and step are called by hand here instead of through Run, because the case
// needs the login to happen between two queue updates with no SDK pump in between.
TEST(SocialMediaJobs, ALoginNoticedBeforeItsAnswerSucceedsAndTheLateAnswerChangesNothing) {
    JobRun r;
    r.queue.StartJobs(SocialJobsBatch(std::make_unique<qs::FacebookEnsureLoggedInJob>()),
                      [&r](qs::ISocialMediaJob&, bool ok, const std::string&) { r.heard.push_back(ok ? "ok" : "no"); });
    r.queue.Update();         // asks; the fake will answer "cancelled" at its next pump
    r.social().log_in_now();  // the platform logged in meanwhile
    r.queue.Update();
    EXPECT_EQ(r.heard, std::vector<std::string>{"ok"});
    r.sim.step();  // the late answer reaches a job that is gone
    r.queue.Update();
    // Still a single entry: the cancelled answer neither reports the finished job a second time
    // nor turns its success into a failure.
    EXPECT_EQ(r.heard, std::vector<std::string>{"ok"});
    EXPECT_TRUE(r.social().logged_in());
}

// An account is ready, so a login would have worked and been recorded. The empty call list
// therefore shows that the logged out check fails without asking the SDK anything.
TEST(SocialMediaJobs, ASoftCheckNeverLogsIn) {
    JobRun r;
    r.social().play_account({"4242", "tok", "Ann", "female", {}});
    r.Run(SocialJobsBatch(std::make_unique<qs::FacebookSoftCheckPermissionsJob>(std::vector<std::string>{"a"})));
    EXPECT_EQ(r.heard, std::vector<std::string>{"FacebookSoftCheckPermissionsJob failed"});
    EXPECT_TRUE(r.Calls().empty());
}

// The first half lets the fake confirm the logout, which takes a second frame. The second half
// holds the confirmation back, so only the job's own time limit can end it.
TEST(SocialMediaJobs, ALogoutSucceedsOnceConfirmedAndGivesUpAfterFifteenSeconds) {
    {
        JobRun r;
        r.social().log_in_now();
        r.queue.StartJobs(
            SocialJobsBatch(std::make_unique<qs::FacebookLogoutJob>()),
            [&r](qs::ISocialMediaJob&, bool ok, const std::string&) { r.heard.push_back(ok ? "ok" : "no"); });
        r.Frame();
        EXPECT_TRUE(r.heard.empty());
        r.Frame();
        EXPECT_EQ(r.heard, std::vector<std::string>{"ok"});
    }
    JobRun r;
    r.social().log_in_now();
    r.social().hold_logout();
    r.queue.StartJobs(SocialJobsBatch(std::make_unique<qs::FacebookLogoutJob>()),
                      [&r](qs::ISocialMediaJob&, bool ok, const std::string&) { r.heard.push_back(ok ? "ok" : "no"); });
    r.Frame();
    // Taken after the frame that starts the job, so the seconds below count from the request. The
    // loops stop at 14.9 and 15.1 because time moves in whole frames and cannot be expected to
    // land on exactly 15.
    const eng::DateTime asked = r.sim.wall().utc_now();
    while (r.sim.wall().utc_now().seconds_since(asked) < 14.9) r.Frame();
    EXPECT_TRUE(r.heard.empty());
    // The silence so far must come from a job that is still waiting, not from one that ended
    // without a report.
    ASSERT_NE(r.queue.CurrentJob(), nullptr);
    while (r.heard.empty() && r.sim.wall().utc_now().seconds_since(asked) <= 15.1) r.Frame();
    EXPECT_EQ(r.heard, std::vector<std::string>{"no"});
    EXPECT_GT(r.sim.wall().utc_now().seconds_since(asked), 15.0);
    // One call in all those seconds: the job waits for the confirmation and does not repeat its
    // request.
    EXPECT_EQ(r.Calls(), std::vector<std::string>{"logout "});
}

TEST(SocialMediaJobs, ProfileDataReads) {
    struct Row {
        const char* name;
        // Without a section the path is /me; with "friends" it becomes /me/friends.
        std::optional<std::string> subSection;
        std::vector<std::string> fields;
        std::optional<SocialResult> scripted;  // none: the account answers
        // The callback text has two kinds of nothing: "null" means the callback ran with a null
        // pointer, while an empty text means it did not run.
        std::string expectedPath, expectedCallback, expectedResult;
    };
    // The SDK's status alone decides success. A reply of "[1]" or a cut-off object still ends the
    // job as ok, only with null fields, while an error status fails the job and skips the
    // callback. In the friends row the keys come out sorted, since the JSON library orders them by
    // name, and Cy has no "installed" because that is left out for friends without it.
    const std::vector<Row> rows = {
        {"own fields", std::nullopt, {"name"}, std::nullopt, "/me?fields=name", R"({"name":"Ann"})", "ok"},
        {"friends",
         "friends",
         {"id", "name", "installed"},
         std::nullopt,
         "/me/friends?fields=id,name,installed",
         R"({"data":[{"id":"7","installed":true,"name":"Bo"},{"id":"8","name":"Cy"}]})",
         "ok"},
        {"not an object",
         std::nullopt,
         {"name"},
         SocialResult{SocialStatus::Ok, {}, "[1]", {}},
         "/me?fields=name",
         "null",
         "ok"},
        {"not JSON",
         std::nullopt,
         {"name"},
         SocialResult{SocialStatus::Ok, {}, "{\"name\":", {}},
         "/me?fields=name",
         "null",
         "ok"},
        {"an error",
         std::nullopt,
         {"name"},
         SocialResult{SocialStatus::Error, "", "{}", {}},
         "/me?fields=name",
         "",
         "failed"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        JobRun r;
        r.social().play_account({"4242", "tok", "Ann", "female", {{"7", "Bo", true}, {"8", "Cy", false}}});
        r.social().log_in_now();
        if (row.scripted) r.social().script_graph("/me", {*row.scripted});
        r.Run(SocialJobsBatch(std::make_unique<qs::FacebookGetProfileData>(
            row.subSection, row.fields,
            [&r](const nlohmann::json* fields) { r.callbacks.push_back(fields ? fields->dump() : "null"); })));
        EXPECT_EQ(r.Calls(), std::vector<std::string>{"graph " + row.expectedPath});
        EXPECT_EQ(r.callbacks, row.expectedCallback.empty() ? std::vector<std::string>{}
                                                            : std::vector<std::string>{row.expectedCallback});
        EXPECT_EQ(r.heard, std::vector<std::string>{"FacebookGetProfileData " + row.expectedResult});
    }
}

TEST(SocialMediaJobs, ProfilePictures) {
    struct Row {
        const char* name;
        std::string id;
        bool loggedIn, failing;
        // An empty list means the job has to fail before it reaches the SDK.
        std::vector<std::string> calls;
        std::string callback, result;
    };
    // The type "small one" goes into the query as small%20one, and the token is added only when
    // logged in. An id is not escaped but refused: "12&x=1" would otherwise carry a parameter of
    // its own into the path.
    const std::vector<Row> rows = {
        {"logged in", "77", true, false, {"graph /77/picture?type=small%20one&access_token=tok"}, "16x16", "ok"},
        {"logged out", "77", false, false, {"graph /77/picture?type=small%20one"}, "16x16", "ok"},
        {"a failure",
         "77",
         true,
         true,
         {"graph /77/picture?type=small%20one&access_token=tok"},
         "failed, then none",
         "failed"},
        {"an id carrying a query", "12&x=1", true, false, {}, "failed, then none", "failed"},
        {"an empty id", "", true, false, {}, "failed, then none", "failed"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        JobRun r;
        r.social().play_account({"4242", "tok", "Ann", "female", {}});
        if (row.loggedIn) r.social().log_in_now();
        if (row.failing) r.social().script_graph("77/picture", {SocialResult{SocialStatus::Error, "gone", {}, {}}});
        // The callback has to look at the job, which does not exist until after the lambda is
        // written and is then moved into the queue. Capturing this pointer by reference lets it be
        // filled in before Run starts the job.
        qs::FacebookGetProfilePictureJob* raw = nullptr;
        auto job =
            std::make_unique<qs::FacebookGetProfilePictureJob>(row.id, "small one", [&r, &raw](eng::Texture2D* t) {
                // A null texture must arrive after the job has marked itself done and failed, so
                // that a listener can tell the outcome from the job. Were the callback made first,
                // the text would begin with "running".
                if (t)
                    r.callbacks.push_back(std::to_string(t->width()) + "x" + std::to_string(t->height()));
                else
                    r.callbacks.push_back(std::string(raw->IsDone() && !raw->WasSuccessful() ? "failed" : "running") +
                                          ", then none");
            });
        raw = job.get();
        r.Run(SocialJobsBatch(std::move(job)));
        EXPECT_EQ(r.Calls(), row.calls);
        EXPECT_EQ(r.callbacks, std::vector<std::string>{row.callback});
        EXPECT_EQ(r.heard, std::vector<std::string>{"FacebookGetProfilePictureJob " + row.result});
    }
}

TEST(SocialMediaJobs, DialogsPostsAndTheInstallNotice) {
    struct Row {
        const char* name;
        // A factory rather than a job, because rows in an initialiser list are copied and a
        // unique_ptr cannot be.
        std::function<std::unique_ptr<qs::ISocialMediaJob>()> make;
        bool loggedIn;
        std::string call, result;
    };
    // The feed, share and action rows use the logged in state, and the two logged out ones fail
    // with no call recorded. The install notice is the exception: it is sent and succeeds while
    // logged out.
    const std::vector<Row> rows = {
        {"feed", [] { return std::make_unique<qs::FacebookPostLinkJob>("msg", "http://l", "cap", "Title"); }, true,
         "feed http://l|Title|cap|msg|", "ok"},
        {"feed, logged out", [] { return std::make_unique<qs::FacebookPostLinkJob>("m", "l", "c", "t"); }, false, "",
         "failed"},
        {"share to one",
         [] { return std::make_unique<qs::FacebookShareWithFriendsJob>("T", "M", std::vector<std::string>{"7"}); },
         true, "request T|M to=7 data=", "ok"},
        {"share, the user picks",
         [] { return std::make_unique<qs::FacebookShareWithFriendsJob>("T", "M", std::vector<std::string>{}); }, true,
         "request T|M to= data=", "ok"},
        {"action",
         [] {
             return std::make_unique<qs::FacebookPostActionJob>(
                 "complete", "floor", "http://f",
                 std::map<std::string, std::string>{{"floor", "http://g"}, {"n", "3"}});
         },
         true, "post /me/dadivudedaru:complete floor=http://g n=3", "ok"},
        {"action, logged out",
         [] {
             return std::make_unique<qs::FacebookPostActionJob>("complete", "", "",
                                                                std::map<std::string, std::string>{});
         },
         false, "", "failed"},
        {"install", [] { return std::make_unique<qs::FacebookPublishInstallJob>(); }, false, "install ", "ok"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        JobRun r;
        if (row.loggedIn) r.social().log_in_now();
        // A dialog closed without sending answers with nothing in it; that still counts as sent.
        r.social().script_dialogs({SocialResult{SocialStatus::Ok, {}, "", {}}});
        Batch batch;
        batch.push_back(row.make());
        // Copied out now, because the batch is moved into Run and the job may be gone by the time
        // the expected text is built.
        const std::string name(batch.front()->Name());
        r.Run(std::move(batch));
        EXPECT_EQ(r.Calls(), row.call.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.call});
        EXPECT_EQ(r.heard, std::vector<std::string>{name + " " + row.result});
    }
}

// The constructor itself throws, so an empty list is caught where the job is made and never
// reaches a queue.
TEST(SocialMediaJobs, PermissionListsMustNotBeEmpty) {
    EXPECT_THROW(qs::FacebookSoftCheckPermissionsJob({}), std::invalid_argument);
    EXPECT_THROW(qs::FacebookEnsureLoggedInWithPermissionsJob({}), std::invalid_argument);
}

TEST(SocialMediaJobs, ThePermissionTestWantsTheIntegerOneInTheFirstEntry) {
    // The reply is valid JSON and does grant the permission, but its padding of 2 << 20 characters
    // takes it past 2 MiB. Its size is thus the one ground for refusing it.
    const std::string huge = R"({"data":[{"publish_actions":1,"pad":")" + std::string(2 << 20, 'x') + "\"}]}";
    struct Row {
        std::string reply;
        std::vector<std::string> required;
        bool granted;
    };
    const std::vector<std::string> one = {"publish_actions"}, two = {"publish_actions", "user_friends"};
    // Only the integer 1 counts: 0, the text "1" and the fraction 1.0 are all refused. A grant in
    // the second entry is ignored, and the bare word publish_actions would fool a plain text
    // search. With two permissions required, one that is missing or 0 refuses the whole list.
    for (const Row& row : std::vector<Row>{
             {R"({"data":[{"publish_actions":1}]})", one, true},
             {R"({"data":[{"publish_actions":0}]})", one, false},
             {R"({"data":[{"publish_actions":"1"}]})", one, false},
             {R"({"data":[{"publish_actions":1.0}]})", one, false},
             {R"({"data":[{"basic_info":1}]})", one, false},
             {R"({"data":[]})", one, false},
             {R"({"data":{}})", one, false},
             {R"({"data":[[],{"publish_actions":1}]})", one, false},
             {"publish_actions", one, false},
             {huge, one, false},
             {R"({"data":[{"publish_actions":1,"user_friends":1}]})", two, true},
             {R"({"data":[{"publish_actions":1,"user_friends":0}]})", two, false},
             {R"({"data":[{"publish_actions":1}]})", two, false},
         }) {
        // Cut to 60 characters so that a failure in the oversized row does not print its two
        // million.
        SCOPED_TRACE(row.reply.substr(0, 60) + " needing " + std::to_string(row.required.size()));
        EXPECT_EQ(qs::HasAcquiredAllPermissions(row.reply, row.required), row.granted);
    }
}

}  // namespace
