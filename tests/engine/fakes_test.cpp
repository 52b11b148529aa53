// The phone-service stand-ins answer their scripts in order, at pumps; the movie holds real time.
#include <gtest/gtest.h>

#include "engine/platform/fakes.hpp"
#include "engine/platform/screen_ext.hpp"
#include "engine/testkit/sim.hpp"

namespace {

using namespace eng;

TEST(FakesTest, MovieMovesRealTimeOnly) {
    Sim sim;
    sim.steps(4);
    FakeMoviePlayer movie;
    movie.length = 12.5;
    // The player reports that it didn't play, yet the 12.5 seconds still pass on the real clock
    // and the request is still recorded.
    movie.accept = false;
    float scaled = sim.clock().time(), unscaled = sim.clock().unscaled_time();
    double real = sim.clock().real_time_d();
    EXPECT_FALSE(movie.play("Movies/intro.mp4", true));
    EXPECT_DOUBLE_EQ(sim.clock().real_time_d(), real + 12.5);
    EXPECT_EQ(sim.clock().time(), scaled);
    EXPECT_EQ(sim.clock().unscaled_time(), unscaled);
    ASSERT_EQ(movie.plays().size(), 1u);
    EXPECT_EQ(movie.plays()[0].path, "Movies/intro.mp4");
    EXPECT_TRUE(movie.plays()[0].skippable);
}

TEST(FakesTest, NotificationIdsAreUniqueAndCancelRemovesOne) {
    Sim sim;
    FakeNotifications n;
    int a = n.schedule(60, "QUELLSTAR", "Stamina refilled");
    int b = n.schedule(120, "QUELLSTAR", "Goods delivered", "shop");
    EXPECT_GT(a, 0);
    EXPECT_NE(a, b);
    EXPECT_TRUE(n.cancel(a));
    EXPECT_FALSE(n.cancel(a));
    ASSERT_EQ(n.pending().size(), 1u);
    EXPECT_EQ(n.pending()[0].id, b);
    EXPECT_EQ(n.find(b)->extra, "shop");

    // Zero is the answer for a failed schedule, so real ids must be above it. The failure is armed
    // for one call only: the schedule after it gets a fresh id. The error logged on the way is
    // announced to the sim first.
    sim.expect_error("scheduling \"QUELLSTAR\" failed");
    n.fail_next();
    EXPECT_EQ(n.schedule(5, "QUELLSTAR", "x"), 0);
    int c = n.schedule(5, "QUELLSTAR", "y");
    EXPECT_NE(c, b);
    EXPECT_GT(c, 0);
}

TEST(FakesTest, BillingAnswersItsScriptInOrderAtPumps) {
    Sim sim;
    PlatformFakes fakes;
    // Ties the fakes to the engine, so each sim.step() below also pumps them; without it no answer
    // would arrive.
    fakes.attach(sim.engine());
    FakeBilling& billing = fakes.billing;
    billing.add_product("gold_small", "£0.99");
    billing.add_product("gold_big", "£9.99");
    billing.add_owned("no_ads");
    billing.script_purchase("gold_small", {BillingOutcome::Cancelled, BillingOutcome::Success});

    std::vector<std::string> events;
    BillingPurchase bought;
    // The callbacks each add one line to events, so a single comparison checks content and order.
    // The outcome is written as its number: here 0 is success, 1 cancelled, 2 the answer for an
    // unknown product or an unbound service, and 3 the answer for a product already owned.
    billing.set_listener({
        .initialised = [&](bool ok, const std::string&) { events.push_back(ok ? "init ok" : "init failed"); },
        .queried =
            [&](bool ok, const std::vector<BillingProduct>& products, const std::vector<BillingPurchase>& owned,
                const std::string&) {
                std::string line = ok ? "query" : "query failed";
                for (const auto& p : products) line += " " + p.id + "=" + p.price_text;
                for (const auto& p : owned) line += " owned:" + p.product;
                events.push_back(line);
            },
        .purchased =
            [&](const std::string& product, BillingOutcome o, const BillingPurchase& p, const std::string&) {
                events.push_back("purchase " + product + " " + std::to_string(int(o)));
                if (o == BillingOutcome::Success) bought = p;
            },
        .consumed = [&](const BillingPurchase& p, bool ok,
                        const std::string&) { events.push_back("consume " + p.product + (ok ? " ok" : " failed")); },
    });

    billing.initialise("key");
    // Asked for in another order than they were added: the answer follows the request, leaves out
    // the unknown id, and lists what is owned although it wasn't asked for.
    billing.query({"gold_big", "gold_small", "unknown"});
    billing.purchase("gold_small");
    billing.purchase("gold_small");
    EXPECT_TRUE(events.empty());  // nothing answers inside the call
    sim.step();
    EXPECT_EQ(events, (std::vector<std::string>{"init ok", "query gold_big=£9.99 gold_small=£0.99 owned:no_ads",
                                                "purchase gold_small 1", "purchase gold_small 0"}));
    events.clear();
    billing.consume(bought);
    billing.consume(bought);
    billing.purchase("no_ads");
    billing.purchase("unknown");
    // Calls made before this still get their answers at the next pump; the purchase after it is
    // answered too, with a failure.
    billing.unbind();
    billing.purchase("gold_big");
    sim.step();
    EXPECT_EQ(events, (std::vector<std::string>{"consume gold_small ok", "consume gold_small failed",
                                                "purchase no_ads 3", "purchase unknown 2", "purchase gold_big 2"}));
    EXPECT_FALSE(billing.bound());
}

TEST(FakesTest, SocialSdkIsLoggedOutByDefaultAndFollowsItsScripts) {
    Sim sim;
    FakeSocialSdk social;
    EXPECT_FALSE(social.logged_in());
    std::vector<std::string> seen;
    // Makes a callback that writes tag, status and text in one line, as in "login:2:network". The
    // tag is captured by value because the callback runs at a later pump, after note() has
    // returned.
    auto note = [&](const char* what) {
        return [&seen, what](const SocialResult& r) {
            seen.push_back(std::string(what) + ":" + std::to_string(int(r.status)) + ":" + r.json + r.error +
                           (r.picture ? ":picture" : ""));
        };
    };

    social.login({"public_profile"}, note("login"));  // unscripted: cancelled
    social.pump();
    EXPECT_FALSE(social.logged_in());

    // The first login takes the error and the second a default result, which counts as success.
    // The account only shows once that success comes.
    social.script_login({SocialResult{SocialStatus::Error, "network", {}, {}}, SocialResult{}});
    social.set_account("42", "tok");
    social.login({"public_profile", "user_friends"}, note("login"));
    // The login state changes inside the call although the callback waits for the pump, so this
    // reads the outcome of the call just made.
    EXPECT_FALSE(social.logged_in());
    social.login({"public_profile", "user_friends"}, note("login"));
    EXPECT_TRUE(social.logged_in());
    EXPECT_EQ(social.token(), "tok");
    EXPECT_EQ(social.user_id(), "42");
    EXPECT_EQ(social.permissions().size(), 2u);

    // Answers are filed under the path without its query: "me?fields=id" finds "me", while "other"
    // has nothing filed and gets an error.
    social.script_graph("me", {SocialResult{SocialStatus::Ok, {}, R"({"id":"42"})", {}}});
    social.script_graph("me/picture",
                        {SocialResult{SocialStatus::Ok, {}, {}, Image::blank(2, 2, Image::Format::RGB24)}});
    social.graph_get("me?fields=id", note("graph"));
    social.graph_get("me/picture?type=square", note("graph"));
    social.graph_get("other", note("graph"));
    social.feed("http://x", "n", "c", "d", "p", note("feed"));
    social.app_request("Join", "Come along", {"7", "8"}, "", note("request"));
    EXPECT_EQ(social.calls().back().detail, "Join|Come along to=7,8 data=");
    social.pump();
    EXPECT_EQ(seen, (std::vector<std::string>{"login:1:login cancelled", "login:2:network",
                                              "login:0:", "graph:0:{\"id\":\"42\"}", "graph:0::picture",
                                              "graph:2:no answer for graph path other", "feed:0:", "request:0:"}));
    social.logout();
    EXPECT_FALSE(social.logged_in());
    EXPECT_TRUE(social.token().empty());
    EXPECT_EQ(social.calls().back().kind, "logout");
}

TEST(FakesTest, SocialSdkPlaysAnAccount) {
    Sim sim;
    FakeSocialSdk social;
    std::vector<std::string> seen;
    // Leaves the error text out, so a failure reads "2:". A picture adds its width and first byte,
    // enough to tell the two users' pictures apart below.
    auto note = [&seen](const SocialResult& r) {
        seen.push_back(
            std::to_string(int(r.status)) + ":" + r.json +
            (r.picture ? ":" + std::to_string(r.picture->width) + "x" + std::to_string(int(r.picture->bytes[0])) : ""));
    };
    bool ready = false;
    social.initialise("123456789012345", [&ready] { ready = true; });
    EXPECT_FALSE(ready);  // answered at the next pump, never inside the call
    EXPECT_EQ(social.app_id(), "123456789012345");
    // Pictures are served logged out too, in a colour of each user's own.
    social.graph_get("/7/picture?type=square", note);
    social.graph_get("8/picture?type=square", note);
    social.graph_get("/me?fields=name", note);
    social.pump();
    EXPECT_TRUE(ready);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].starts_with("0::16x"));
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_EQ(seen[2], "2:");

    seen.clear();
    social.play_account({"4242", "tok", "Ann", "female", {{"7", "Bo", true}, {"8", "Cy", false}}});
    // A refused permission doesn't fail the login: both logins give "0:", and the permissions list
    // shows only basic_info, still held from the first one.
    social.refuse_permissions({"publish_actions"});
    social.login({"basic_info"}, note);
    social.login({"publish_actions"}, note);
    social.graph_get("/me/permissions", note);
    social.graph_get("me?fields=gender,name", note);
    // Friend 7 is marked true and gets an "installed" key; friend 8 is marked false and the key is
    // left out instead of being written as false.
    social.graph_get("/me/friends?fields=id,installed", note);
    // A script goes before the account's own answer. The earlier request for this path keeps the
    // account's answer although no pump came between, so the answer is chosen at the call and only
    // delivered at the pump.
    social.script_graph("/me/permissions", {SocialResult{SocialStatus::Ok, {}, "scripted", {}}});
    social.graph_get("me/permissions", note);
    social.pump();
    EXPECT_EQ(seen, (std::vector<std::string>{"0:", "0:", R"(0:{"data":[{"basic_info":1}]})",
                                              R"(0:{"gender":"female","name":"Ann"})",
                                              R"(0:{"data":[{"id":"7","installed":true},{"id":"8"}]})", "0:scripted"}));
    EXPECT_EQ(social.token(), "tok");

    social.hold_logout();
    social.logout();
    EXPECT_TRUE(social.logged_in());
    EXPECT_EQ(social.calls().back().kind, "logout");

    FakeSocialSdk held;
    held.hold_initialise();
    // ready is true from the first initialise, so a callback that ran in spite of the hold would
    // turn it false.
    held.initialise("1", [&ready] { ready = false; });
    held.pump();
    EXPECT_TRUE(ready);
}

TEST(FakesTest, RecordedAndUnavailableServices) {
    Sim sim;
    PlatformFakes f;
    f.analytics.start("123", "key");
    f.analytics.event("level_start", {{"floor", "3"}});
    f.analytics.event("level_start", {{"floor", "4"}});
    EXPECT_EQ(f.analytics.count("level_start"), 2u);
    // Record 0 is the start() call, so the two events are records 1 and 2.
    EXPECT_EQ(f.analytics.records()[2].attributes[0].second, "4");

    std::vector<ReviewOutcome> outcomes;
    for (ReviewOutcome o : {ReviewOutcome::GoToStore, ReviewOutcome::RemindLater, ReviewOutcome::Never}) {
        // The pump comes after the loop, yet three different outcomes arrive, so show() has to
        // take the outcome in force at the call.
        f.review.outcome = o;
        f.review.show("Rate us", "Please", [&](ReviewOutcome got) { outcomes.push_back(got); });
    }
    f.pump();
    EXPECT_EQ(outcomes,
              (std::vector<ReviewOutcome>{ReviewOutcome::GoToStore, ReviewOutcome::RemindLater, ReviewOutcome::Never}));

    // The composer is off until switched on; it records only what it took.
    EXPECT_FALSE(f.composer.can_send_mail() || f.composer.can_send_sms());
    EXPECT_FALSE(f.composer.mail("a@b", "s", "b", false));
    EXPECT_FALSE(f.composer.sms("1", "b"));
    EXPECT_TRUE(f.composer.mails().empty() && f.composer.sms_sent().empty());
    f.composer.available = true;
    EXPECT_TRUE(f.composer.can_send_mail() && f.composer.can_send_sms());
    EXPECT_TRUE(f.composer.mail("a@b", "s", "<b>b</b>", true));
    EXPECT_TRUE(f.composer.sms("1", "b"));
    // Counts refused tries too: two before the composer was switched on and two after. Asking
    // can_send_mail() or can_send_sms() isn't a try.
    EXPECT_EQ(f.composer.attempts(), 4);
    ASSERT_EQ(f.composer.mails().size(), 1u);
    EXPECT_EQ(f.composer.mails()[0].to + "|" + f.composer.mails()[0].subject + "|" + f.composer.mails()[0].body,
              "a@b|s|<b>b</b>");
    EXPECT_TRUE(f.composer.mails()[0].html);
    ASSERT_EQ(f.composer.sms_sent().size(), 1u);
    EXPECT_EQ(f.composer.sms_sent()[0].to + "|" + f.composer.sms_sent()[0].body, "1|b");
    f.achievements.report("first_blood", 100);
    EXPECT_EQ(f.achievements.reports().size(), 1u);
    std::vector<Vec2> circle;
    // 32 points at radius 100, 0.2 radians apart, end at 6.2 of the 6.28 of a full turn. Even this
    // near circle isn't matched by a recogniser left as it starts.
    for (int i = 0; i < 32; ++i) circle.push_back({std::cos(i * 0.2f) * 100, std::sin(i * 0.2f) * 100});
    EXPECT_FALSE(f.gestures.recognise(circle).matched);
}

TEST(FakesTest, ScreenExtras) {
    Sim sim({.screen = {720, 1280}});
    EXPECT_EQ(ScreenExt::dpi(), 160);
    EXPECT_TRUE(ScreenExt::full_screen());
    EXPECT_EQ(ScreenExt::safe_area(), (Rect{0, 0, 720, 1280}));
    EXPECT_EQ(ScreenExt::orientation(), ScreenOrientation::Portrait);

    ScreenOrientation reading = ScreenOrientation::LandscapeRight;
    // The sensor reads the variable by reference, so each later assignment to reading is a new
    // reading.
    ScreenExt::set_orientation_sensor([&] { return reading; });
    EXPECT_EQ(ScreenExt::orientation(), ScreenOrientation::LandscapeRight);
    reading = ScreenOrientation::Unknown;
    // Unknown isn't passed on: the answer falls back to the Portrait that goes with 720 by 1280.
    EXPECT_EQ(ScreenExt::orientation(), ScreenOrientation::Portrait);
    // An orientation set by the program wins over the sensor, which goes on saying LandscapeLeft.
    ScreenExt::set_orientation(ScreenOrientation::PortraitUpsideDown);
    reading = ScreenOrientation::LandscapeLeft;
    EXPECT_EQ(ScreenExt::orientation(), ScreenOrientation::PortraitUpsideDown);

    ScreenExt::set_safe_area(Rect{0, 40, 720, 1200});
    EXPECT_EQ(ScreenExt::safe_area().y, 40);
    ScreenExt::set_full_screen(false);
    EXPECT_FALSE(ScreenExt::full_screen());
}

TEST(FakesTest, DeviceOrientationIsReadApartFromTheScreen) {
    Sim sim({.screen = {1280, 720}});
    EXPECT_EQ(ScreenExt::device_orientation(), DeviceOrientation::Unknown);

    int code = 0;
    ScreenExt::set_device_orientation_sensor([&] { return code; });
    const std::pair<int, DeviceOrientation> readings[] = {
        {3, DeviceOrientation::LandscapeLeft},
        {1, DeviceOrientation::Portrait},
        {2, DeviceOrientation::PortraitUpsideDown},
        {4, DeviceOrientation::LandscapeRight},
        {5, DeviceOrientation::FaceUp},
        {7, DeviceOrientation::FaceUp},  // ignored
        {6, DeviceOrientation::FaceDown},
        {-1, DeviceOrientation::FaceDown},
        {0, DeviceOrientation::Unknown},
    };
    // Order matters here: 7 and -1 are ignored and leave the reading before them, FaceUp from 5
    // and FaceDown from 6, while 0 is a reading of its own and gives Unknown.
    for (auto [c, expected] : readings) {
        SCOPED_TRACE(c);
        code = c;
        EXPECT_EQ(ScreenExt::device_orientation(), expected);
    }
    // Holding the device another way turns nothing on the screen until it is set.
    code = 1;
    // The device now reports Portrait, while the screen keeps the LandscapeLeft that goes with
    // 1280 by 720.
    EXPECT_EQ(ScreenExt::orientation(), ScreenOrientation::LandscapeLeft);
    ScreenExt::set_orientation(ScreenOrientation::LandscapeRight);
    EXPECT_EQ(ScreenExt::orientation(), ScreenOrientation::LandscapeRight);
    EXPECT_EQ(ScreenExt::device_orientation(), DeviceOrientation::Portrait);
}

}  // namespace
