// The bundle queue: one fetch at a time through the engine's cache, shared by every request for
// the same (URL, version), stored for later requests, and logged within its caps.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/platform/platform.hpp"
#include "tests/assets/bundle_queue_fixture.hpp"

namespace {

using bundle_test::BundleText;
using bundle_test::QueueSim;
using qs::AssetBundleManager;
using BundlePtr = std::shared_ptr<eng::Bundle>;

// Drives the bundle manager inside a simulated engine, where Serve sets a URL's answer and its
// delay, and steps of the simulation move the queue along. Requests go in through DownloadBundle,
// their callbacks land in a Calls list, and each test compares that list with the number of HTTP
// requests, the stored bundles and the log lines. The manager's success and failure counts are
// static, and each new QueueSim starts them from zero.
const std::string kCdn = "https://cdn.example/";

// Each callback appends its tag and the bundle it was given.
struct Calls {
    // In the order the callbacks ran, which is what the order checks rely on. A null bundle is
    // recorded too, so being called with null differs from not being called.
    std::vector<std::pair<std::string, BundlePtr>> seen;
    // The callback keeps a pointer to this object and its own copy of the tag, so the Calls object
    // must stay in place for as long as a callback may still run.
    AssetBundleManager::Callback Tag(std::string tag) {
        return [this, tag](const BundlePtr& b) { seen.emplace_back(tag, b); };
    }
};

TEST(AssetBundleQueue, RequestsForOneKeyShareOneDownloadAndCallBackInOrder) {
    QueueSim q;
    q.Serve(kCdn + "hero", BundleText("hero"), 2);
    Calls calls;
    q.Manager().DownloadBundle(kCdn + "hero", 3, calls.Tag("first"));
    q.Manager().DownloadBundle(kCdn + "hero", 3, calls.Tag("second"));
    EXPECT_EQ(q.Manager().GetBundle(kCdn + "hero", 3), nullptr) << "not stored while it is fetched";
    ASSERT_TRUE(q.sim->step_until([&] { return calls.seen.size() == 2; }, 20));

    EXPECT_EQ(q.Requests(), 1u);
    EXPECT_EQ(calls.seen[0].first, "first");
    EXPECT_EQ(calls.seen[1].first, "second");
    ASSERT_NE(calls.seen[0].second, nullptr);
    // The same pointer, not merely an equal bundle: both callers share one object with the store.
    EXPECT_EQ(calls.seen[0].second, calls.seen[1].second);
    EXPECT_EQ(q.Manager().GetBundle(kCdn + "hero", 3), calls.seen[0].second);
    EXPECT_EQ(q.Lines("[QS-AB] loaded " + kCdn + "hero bundle=ok"), 1);
    // Counts downloads, not callbacks: two callers were served, but the count is 1.
    EXPECT_EQ(AssetBundleManager::OkCount(), 1);
}

// Joined as text, "a1" with version 23 and "a12" with version 3 both read "a123", as the last two
// checks show. Storing by that text would hand one bundle out for the other, so the lookup has to
// use the URL and the version separately.
TEST(AssetBundleQueue, KeysAreThePairNotItsText) {
    QueueSim q;
    q.Serve(kCdn + "a", BundleText("a"));
    q.Serve(kCdn + "a1", BundleText("a1"));
    q.Serve(kCdn + "a12", BundleText("a12"));
    Calls calls;
    q.Manager().DownloadBundle(kCdn + "a", 1, calls.Tag("a v1"));
    q.Manager().DownloadBundle(kCdn + "a", 2, calls.Tag("a v2"));
    q.Manager().DownloadBundle(kCdn + "a1", 23, calls.Tag("a1 v23"));
    q.Manager().DownloadBundle(kCdn + "a12", 3, calls.Tag("a12 v3"));
    ASSERT_TRUE(q.sim->step_until([&] { return calls.seen.size() == 4; }, 40));

    EXPECT_EQ(q.Requests(), 4u);
    EXPECT_NE(calls.seen[0].second, calls.seen[1].second);
    ASSERT_TRUE(calls.seen[2].second && calls.seen[3].second);
    EXPECT_EQ(calls.seen[2].second->name(), "a1");
    EXPECT_EQ(calls.seen[3].second->name(), "a12");
    EXPECT_EQ(q.Manager().GetBundle(kCdn + "a1", 23)->name(), "a1");
    EXPECT_EQ(q.Manager().GetBundle(kCdn + "a12", 3)->name(), "a12");
    EXPECT_EQ(AssetBundleManager::GetKey(kCdn + "a1", 23), kCdn + "a123");
    EXPECT_EQ(AssetBundleManager::GetKey(kCdn + "a12", 3), kCdn + "a123");
}

TEST(AssetBundleQueue, AStoredKeyAnswersAtOnceAndANullCallbackStillStores) {
    QueueSim q;
    q.Serve(kCdn + "hero", BundleText("hero"), 1);
    // With no callback to wait for, the stored bundle itself is the sign that the download is
    // done.
    q.Manager().DownloadBundle(kCdn + "hero", 1, nullptr);
    ASSERT_TRUE(q.sim->step_until([&] { return q.Manager().GetBundle(kCdn + "hero", 1) != nullptr; }, 20));
    EXPECT_EQ(q.Requests(), 1u);

    Calls calls;
    q.Manager().DownloadBundle(kCdn + "hero", 1, calls.Tag("late"));
    ASSERT_EQ(calls.seen.size(), 1u) << "called before DownloadBundle returns";
    EXPECT_EQ(calls.seen[0].second, q.Manager().GetBundle(kCdn + "hero", 1));
    // Gives a needless second download time to show up before the requests are counted again.
    q.sim->steps(3);
    EXPECT_EQ(q.Requests(), 1u);
}

TEST(AssetBundleQueue, KeysAskedTogetherAreFetchedOneAfterAnotherInRequestOrder) {
    QueueSim q;
    // The last asked answers fastest: only the queue keeps the order.
    q.Serve(kCdn + "a", BundleText("a"), 3);
    q.Serve(kCdn + "b", BundleText("b"), 2);
    q.Serve(kCdn + "c", BundleText("c"), 0);
    Calls calls;
    for (const char* name : {"a", "b", "c"}) q.Manager().DownloadBundle(kCdn + name, 1, calls.Tag(name));
    size_t mostInFlight = 0;
    for (int frame = 0; frame < 40 && calls.seen.size() < 3; ++frame) {
        // Sampled before each step, so the highest value seen covers the whole run. Exactly 1
        // shows both that fetches never overlapped and that the sampling caught one under way.
        mostInFlight = std::max(mostInFlight, q.sim->http().in_flight());
        q.sim->step();
    }
    ASSERT_EQ(calls.seen.size(), 3u);
    EXPECT_EQ(mostInFlight, 1u);
    EXPECT_EQ(calls.seen[0].first, "a");
    EXPECT_EQ(calls.seen[1].first, "b");
    EXPECT_EQ(calls.seen[2].first, "c");
    ASSERT_EQ(q.Requests(), 3u);
    EXPECT_EQ(q.sim->http().requests()[2].url, kCdn + "c");
}

TEST(AssetBundleQueue, AFailedFetchCallsNobodyBackStoresNothingAndIsFetchedAgain) {
    QueueSim q;
    q.Serve(kCdn + "gone", "", 1, 404);
    q.Serve(kCdn + "after", BundleText("after"));
    Calls calls;
    q.Manager().DownloadBundle(kCdn + "gone", 1, calls.Tag("gone"));
    q.Manager().DownloadBundle(kCdn + "after", 1, calls.Tag("after"));
    ASSERT_TRUE(q.sim->step_until([&] { return !calls.seen.empty(); }, 20));
    ASSERT_EQ(calls.seen.size(), 1u);
    EXPECT_EQ(calls.seen[0].first, "after") << "the queue moves on past a failure";
    EXPECT_EQ(q.Manager().GetBundle(kCdn + "gone", 1), nullptr);
    EXPECT_EQ(q.Lines("[QS-AB] FAILED " + kCdn + "gone error=404 Not Found"), 1);
    EXPECT_EQ(AssetBundleManager::FailCount(), 1);

    q.Manager().DownloadBundle(kCdn + "gone", 1, calls.Tag("again"));
    q.sim->steps(5);
    // Three requests: the failed one, the one after it and the failed one again. A failure is not
    // remembered, so asking again goes back to the network.
    EXPECT_EQ(q.Requests(), 3u);
    EXPECT_EQ(calls.seen.size(), 1u);

    // Without a bundle cache every fetch fails with its own reason.
    q.sim->platform().bundles = nullptr;
    q.Manager().DownloadBundle(kCdn + "after", 2, calls.Tag("no cache"));
    q.sim->platform().bundles = &q.sim->bundles();
    EXPECT_EQ(calls.seen.size(), 1u);
    EXPECT_EQ(q.Lines("[QS-AB] FAILED " + kCdn + "after error=no bundle cache"), 1);
    // Two 404 answers and the missing cache.
    EXPECT_EQ(AssetBundleManager::FailCount(), 3);
}

TEST(AssetBundleQueue, DataThatIsNoBundleIsStoredAsNullAndEveryOneIsLogged) {
    QueueSim q;
    q.sim->http().on_prefix("GET", kCdn + "junk/", eng::net::FakeResponse::text(200, "not a bundle"));
    Calls calls;
    // Seven, one more than the six success lines the log allows, so a cap on these lines would
    // show as a missing one.
    for (int i = 1; i <= 7; ++i) q.Manager().DownloadBundle(kCdn + "junk/" + std::to_string(i), 1, calls.Tag("junk"));
    ASSERT_TRUE(q.sim->step_until([&] { return calls.seen.size() == 7; }, 60));
    // Unlike a failed fetch, which calls nobody, a download that is no bundle does call back, with
    // null.
    for (const auto& [tag, bundle] : calls.seen) EXPECT_EQ(bundle, nullptr);
    for (int i = 1; i <= 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(
            q.Lines("[QS-AB] loaded " + kCdn + "junk/" + std::to_string(i) + " bundle=NULL (unsupported format?)"), 1);
    }

    // Stored as null: answered at once, with no second download.
    q.Manager().DownloadBundle(kCdn + "junk/1", 1, calls.Tag("again"));
    ASSERT_EQ(calls.seen.size(), 8u);
    EXPECT_EQ(calls.seen.back().second, nullptr);
    EXPECT_EQ(q.Requests(), 7u);
}

TEST(AssetBundleQueue, TheLogStopsAtItsCapsWhileTheCountsGoOn) {
    {
        QueueSim q;
        q.sim->http().on_prefix("GET", kCdn + "ok/", eng::net::FakeResponse::text(200, BundleText("ok")));
        q.sim->http().on_prefix("GET", kCdn + "bad/", eng::net::FakeResponse::text(404, ""));
        for (int i = 1; i <= 7; ++i) q.Manager().DownloadBundle(kCdn + "ok/" + std::to_string(i), 1, nullptr);
        for (int i = 1; i <= 13; ++i) q.Manager().DownloadBundle(kCdn + "bad/" + std::to_string(i), 1, nullptr);
        // The bad URLs were queued after the good ones and are fetched in order, so the thirteenth
        // failure means the seven successes are done too.
        ASSERT_TRUE(q.sim->step_until([] { return AssetBundleManager::FailCount() == 13; }, 200));
        EXPECT_EQ(AssetBundleManager::OkCount(), 7);
        EXPECT_EQ(q.Lines("bundle=ok"), 6);
        // The space after the number ends the URL, so that "bad/1 " could not match "bad/12 ". The
        // sixth success and the twelfth failure are the last ones logged.
        EXPECT_EQ(q.Lines("[QS-AB] loaded " + kCdn + "ok/6 "), 1);
        EXPECT_EQ(q.Lines("[QS-AB] loaded " + kCdn + "ok/7 "), 0);
        EXPECT_EQ(q.Lines("[QS-AB] FAILED"), 12);
        EXPECT_EQ(q.Lines("[QS-AB] FAILED " + kCdn + "bad/12 "), 1);
        EXPECT_EQ(q.Lines("[QS-AB] FAILED " + kCdn + "bad/13 "), 0);
    }
    // Made after the first simulation is gone, to show that the counts do not carry over.
    QueueSim fresh;
    EXPECT_EQ(AssetBundleManager::OkCount(), 0);
    EXPECT_EQ(AssetBundleManager::FailCount(), 0);
}

TEST(AssetBundleQueue, UnloadingTouchesOnlyStoredKeys) {
    QueueSim q;
    q.Serve(kCdn + "hero", BundleText("hero"), 2);
    Calls calls;
    q.Manager().DownloadBundle(kCdn + "hero", 1, calls.Tag("hero"));
    // Neither call may disturb the queue: the fetch under way still finishes, calls back and is
    // stored.
    q.Manager().UnloadBundle(kCdn + "hero", 1, true);     // still being fetched
    q.Manager().UnloadBundle(kCdn + "unknown", 1, true);  // never asked
    ASSERT_TRUE(q.sim->step_until([&] { return !calls.seen.empty(); }, 20));
    const BundlePtr hero = q.Manager().GetBundle(kCdn + "hero", 1);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(calls.seen[0].second, hero);
    eng::Asset* notes = hero->load("Notes");
    ASSERT_NE(notes, nullptr);

    q.Manager().UnloadBundle(kCdn + "hero", 1, true);
    EXPECT_EQ(q.Manager().GetBundle(kCdn + "hero", 1), nullptr);
    // The shared pointer keeps the bundle object usable after the unload, but its assets are gone.
    // `notes` now serves only as an address to ask about and must not be read through.
    EXPECT_FALSE(hero->owns_live(notes));
    EXPECT_EQ(hero->load("Notes"), nullptr);

    q.Manager().DownloadBundle(kCdn + "hero", 1, calls.Tag("again"));
    EXPECT_EQ(calls.seen.size(), 1u) << "answered only after the call returns";
    ASSERT_TRUE(q.sim->step_until([&] { return calls.seen.size() == 2; }, 20));
    EXPECT_EQ(q.Requests(), 1u) << "from the device cache";
    ASSERT_NE(calls.seen[1].second, nullptr);
    // `hero` is still held, so its address cannot have been reused, and a different pointer really
    // means a newly loaded bundle.
    EXPECT_NE(calls.seen[1].second, hero);
    EXPECT_NE(calls.seen[1].second->load("Notes"), nullptr);
}

TEST(AssetBundleQueue, AThrowingCallbackNeitherSilencesTheRestNorStallsTheQueue) {
    QueueSim q;
    q.Serve(kCdn + "a", BundleText("a"), 1);
    q.Serve(kCdn + "b", BundleText("b"), 1);
    Calls calls;
    // Registered first for the key, so the tagged callback of the same key runs after the throw
    // and shows that it was contained.
    q.Manager().DownloadBundle(kCdn + "a", 1, [](const BundlePtr&) { throw std::runtime_error("broken reader"); });
    q.Manager().DownloadBundle(kCdn + "a", 1, calls.Tag("a"));
    q.Manager().DownloadBundle(kCdn + "b", 1, calls.Tag("b"));
    // Announced before the steps in which the callback throws.
    q.sim->expect_error("broken reader");
    ASSERT_TRUE(q.sim->step_until([&] { return calls.seen.size() == 2; }, 20));
    EXPECT_EQ(calls.seen[0].first, "a");
    EXPECT_EQ(calls.seen[1].first, "b");
    EXPECT_EQ(q.Lines("[QS-AB] callback for " + AssetBundleManager::GetKey(kCdn + "a", 1) + " failed: broken reader"),
              1);
    // Each comparison adds 0 or 1. Exactly one error means that the throw was reported once and
    // caused no further ones.
    int errors = 0;
    for (const eng::LogRecord& r : q.sim->log()) errors += r.level == eng::LogLevel::Error;
    EXPECT_EQ(errors, 1);
}

TEST(AssetBundleQueue, AQueueWhoseHostTurnedInactiveMidFetchStartsAgainOnTheNextRequest) {
    QueueSim q;
    q.Serve(kCdn + "a", BundleText("a"), 3);
    q.Serve(kCdn + "b", BundleText("b"), 1);
    Calls calls;
    q.Manager().DownloadBundle(kCdn + "a", 1, calls.Tag("a"));
    q.Manager().DownloadBundle(kCdn + "b", 1, calls.Tag("b"));
    q.sim->step();
    // Only "a" has been asked for; "b" is still waiting in the queue.
    ASSERT_EQ(q.Requests(), 1u);
    eng::Object& host = q.Manager().object();
    host.set_active(false);  // ends the routine in the middle of the first fetch
    // Longer than the delay of 3 set for "a", so its answer would have arrived by now if the
    // routine were still running.
    q.sim->steps(8);
    host.set_active(true);
    q.sim->steps(8);
    EXPECT_TRUE(calls.seen.empty()) << "nothing runs the queue until it is asked again";

    // Asking for "a" again restarts the queue and joins the request already waiting, so the old
    // callback runs first, then the new one, and "b" follows, still queued from before the stop.
    q.Manager().DownloadBundle(kCdn + "a", 1, calls.Tag("a again"));
    ASSERT_TRUE(q.sim->step_until([&] { return calls.seen.size() == 3; }, 40));
    EXPECT_EQ(calls.seen[0].first, "a");
    EXPECT_EQ(calls.seen[1].first, "a again");
    EXPECT_EQ(calls.seen[2].first, "b");
    EXPECT_NE(q.Manager().GetBundle(kCdn + "a", 1), nullptr);
    EXPECT_NE(q.Manager().GetBundle(kCdn + "b", 1), nullptr);
}

}  // namespace
