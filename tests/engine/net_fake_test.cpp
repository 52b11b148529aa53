// The scripted HTTP client, url encoding, and the pump's place in the engine frame.
#include <gmock/gmock.h>

#include "engine/files/png.hpp"
#include "engine/net/fake_http.hpp"
#include "engine/sched/routine.hpp"
#include "tests/engine/world_fixture.hpp"

namespace {

using namespace eng::net;
using ::testing::ElementsAre;

TEST(NetUrlEncode, KeepsUnreservedAndEncodesEveryOtherByte) {
    EXPECT_EQ(url_encode(""), "");
    EXPECT_EQ(url_encode("AZaz09-._~"), "AZaz09-._~");
    // A space becomes %20 and not a plus, and a real plus becomes %2B, so the two cannot be
    // confused.
    EXPECT_EQ(url_encode("a b+c&d=e/f?g#h%"), "a%20b%2Bc%26d%3De%2Ff%3Fg%23h%25");
    EXPECT_EQ(url_encode("\xc3\xbc"), "%C3%BC");
    // The explicit length keeps the zero byte in the string; without it the text would end before
    // its first character.
    EXPECT_EQ(url_encode(std::string("\0\xff", 2)), "%00%FF");
    EXPECT_EQ(url_encode("EAAB|x*y!"), "EAAB%7Cx%2Ay%21");
}

class NetFake : public ::testing::Test {
protected:
    // Members are built in order and destroyed in reverse, so the capture is in place for the
    // whole life of the client below.
    eng::LogCapture log;
    FakeHttp http;
};

TEST_F(NetFake, ForbiddenRuleFailsWithItsStatusOnlyAtAPump) {
    http.on("GET", "https://svc.test/api/player/load", FakeResponse::text(403, "no credentials"));
    RequestPtr r = http.get("https://svc.test/api/player/load");
    // The rule has matched already, but the answer waits for a pump, so callers see the same order
    // of events as with a real transfer.
    EXPECT_FALSE(r->done());
    EXPECT_EQ(http.in_flight(), 1u);
    http.pump();
    ASSERT_TRUE(r->done());
    EXPECT_TRUE(r->failed());
    EXPECT_EQ(r->status(), 403);
    // The rule gives only the number and the body; the reason phrase is filled in from the status.
    EXPECT_EQ(r->error(), "403 Forbidden");
    EXPECT_EQ(r->text(), "no credentials");
    EXPECT_EQ(http.in_flight(), 0u);
}

TEST_F(NetFake, SuccessCarriesBodyHeadersAndAnEmptyError) {
    FakeResponse ok = FakeResponse::text(200, "{\"ok\":true}");
    ok.headers = {{"Content-Type", "application/json"}};
    http.on("POST", "https://svc.test/api/save", ok);
    RequestPtr r = http.post("https://svc.test/api/save", std::string_view("{}"));
    http.pump();
    ASSERT_TRUE(r->done());
    EXPECT_FALSE(r->failed());
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(r->status(), 200);
    EXPECT_EQ(r->text(), "{\"ok\":true}");
    EXPECT_EQ(r->response_header("content-type"), "application/json");
    // A missing header reads as empty text, not as an error.
    EXPECT_EQ(r->response_header("X-Missing"), "");
    EXPECT_EQ(r->texture(), nullptr);
}

TEST_F(NetFake, RecordsEveryRequestInOrderWithHeadersAndBody) {
    // An empty method matches every method, so this one rule answers both the GETs and the POST.
    http.on_prefix("", "https://svc.test/", FakeResponse::text(200, "ok"));
    auto a = http.get("https://svc.test/a", {{"X-Auth-Prov", "fb"}, {"X-Auth-ID", ""}});
    auto b = http.post("https://svc.test/b", std::vector<uint8_t>{0, 1, 255},
                       {{"Content-Type", "application/octet-stream"}});
    auto c = http.get("https://svc.test/c");
    // No pump has run yet: requests are recorded when they are made, not when they complete.
    ASSERT_EQ(http.requests().size(), 3u);
    const auto& rec = http.requests();
    EXPECT_EQ(rec[0].method, "GET");
    EXPECT_EQ(rec[0].url, "https://svc.test/a");
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(rec[0].headers, (Headers{{"X-Auth-Prov", "fb"}, {"X-Auth-ID", ""}}));
    EXPECT_TRUE(rec[0].body.empty());
    EXPECT_EQ(rec[1].method, "POST");
    EXPECT_EQ(rec[1].body, (std::vector<uint8_t>{0, 1, 255}));
    EXPECT_EQ(rec[1].headers, (Headers{{"Content-Type", "application/octet-stream"}}));
    EXPECT_EQ(rec[2].url, "https://svc.test/c");
}

TEST_F(NetFake, UnmatchedRequestFailsWith404AndAnErrorLine) {
    http.on("GET", "https://svc.test/exact", FakeResponse::text(200, "ok"));
    RequestPtr r = http.get("https://svc.test/exact/more");
    // The error line is written as soon as the request is made, while the 404 itself still waits
    // for the pump.
    EXPECT_EQ(log.count(eng::LogLevel::Error), 1u);
    EXPECT_TRUE(log.contains("https://svc.test/exact/more"));
    EXPECT_FALSE(r->done());
    http.pump();
    ASSERT_TRUE(r->done());
    EXPECT_EQ(r->status(), 404);
    EXPECT_EQ(r->error(), "404 Not Found");
    // The method is part of the match.
    RequestPtr p = http.post("https://svc.test/exact", std::string_view(""));
    http.pump();
    EXPECT_EQ(p->status(), 404);
    EXPECT_EQ(log.count(eng::LogLevel::Error), 2u);
}

TEST_F(NetFake, ExactBeatsPrefixLongerPrefixBeatsShorterLaterRuleBeatsEarlier) {
    // For api/x both exact rules match and the later one wins, although its method is empty. For
    // api/y the longer prefix wins over root2, which was added after it. For other, two equal
    // prefixes match and the later one answers.
    http.on_prefix("GET", "https://svc.test/", FakeResponse::text(200, "root"));
    http.on_prefix("GET", "https://svc.test/api/", FakeResponse::text(200, "api"));
    http.on("GET", "https://svc.test/api/x", FakeResponse::text(200, "exact"));
    http.on_prefix("GET", "https://svc.test/", FakeResponse::text(200, "root2"));
    http.on("", "https://svc.test/api/x", FakeResponse::text(200, "exact2"));
    auto x = http.get("https://svc.test/api/x");
    auto y = http.get("https://svc.test/api/y");
    auto z = http.get("https://svc.test/other");
    http.pump();
    EXPECT_EQ(x->text(), "exact2");
    EXPECT_EQ(y->text(), "api");
    EXPECT_EQ(z->text(), "root2");
}

TEST_F(NetFake, DelaysCountPumpsAndTransportFailuresHaveNoStatus) {
    // The 2 is the number of pumps that pass without an answer, so the request completes at the
    // third.
    http.on("GET", "slow", FakeResponse::text(200, "late", 2));
    http.on("GET", "down", FakeResponse::failure("Could not resolve host: svc.test"));
    // This message starts with a digit on purpose. Error text that starts with one reads as a
    // status, so the client must not pass it on unchanged.
    http.on("GET", "odd", FakeResponse::failure("7 is not a status"));
    auto slow = http.get("slow");
    auto down = http.get("down");
    auto odd = http.get("odd");
    http.pump();
    EXPECT_FALSE(slow->done());
    ASSERT_TRUE(down->done());
    EXPECT_EQ(down->status(), 0);
    EXPECT_EQ(down->error(), "Could not resolve host: svc.test");
    EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(odd->error()[0])));  // never mistaken for a status
    http.pump();
    EXPECT_FALSE(slow->done());
    http.pump();
    EXPECT_TRUE(slow->done());
    EXPECT_EQ(slow->text(), "late");
}

TEST_F(NetFake, BodiesAreRepairedAsTextAndDecodedAsTextures) {
    eng::Image img = eng::Image::blank(3, 2, eng::Image::Format::RGBA32);
    img.bytes[0] = 200;
    http.on("GET", "png", FakeResponse::bytes(200, eng::encode_png(img)));
    // Seven bytes, two of them not valid UTF-8. text() puts U+FFFD in place of each, while bytes()
    // still gives the seven as they came.
    http.on("GET", "bad", FakeResponse::text(200, "caf\xe9 \xff!"));
    auto png = http.get("png");
    auto bad = http.get("bad");
    http.pump();
    const eng::Image* tex = png->texture();
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width, 3);
    EXPECT_EQ(tex->height, 2);
    EXPECT_EQ(tex->format, eng::Image::Format::RGBA32);
    EXPECT_EQ(tex->bytes, img.bytes);
    EXPECT_EQ(bad->text(), "caf\uFFFD \uFFFD!");
    EXPECT_EQ(bad->bytes().size(), 7u);
    EXPECT_EQ(bad->texture(), nullptr);
}

TEST_F(NetFake, CancelledAndAbandonedRequestsNeverComplete) {
    http.on_prefix("", "", FakeResponse::text(200, "ok", 1));
    auto kept = http.get("a");
    auto cancelled = http.get("b");
    // The returned handle is destroyed at the end of this statement, which abandons the request.
    http.get("c");  // nobody holds it
    cancelled->cancel();
    EXPECT_TRUE(cancelled->done());
    EXPECT_TRUE(cancelled->cancelled());
    EXPECT_EQ(cancelled->error(), "cancelled");
    http.pump();
    // The delay of 1 keeps the first request waiting through this pump. The count of 1 shows that
    // the cancelled and the abandoned one have already gone.
    EXPECT_EQ(http.in_flight(), 1u);
    http.pump();
    EXPECT_TRUE(kept->done());
    EXPECT_EQ(cancelled->status(), 0);  // the answer did not overwrite the cancellation
    kept->cancel();                     // too late: nothing changes
    EXPECT_FALSE(kept->failed());
}

// In the engine, the pump runs just before the routine phase, so a routine waiting on a
// request resumes in the frame the request completed.
rt::Routine await_request(std::string name, HttpRequest* r) {
    co_await *r;
    rt::note(name + ":" + (r->failed() ? r->error() : r->text()));
}

class NetEngine : public rt::EngineTest {};

TEST_F(NetEngine, FramePumpCompletesRequestsBeforeRoutinesResume) {
    FakeHttp http;
    http.on("GET", "u", FakeResponse::text(200, "hi", 1));
    // While this object lives, each engine step pumps the client once.
    auto pump = std::make_unique<HttpFramePump>(*engine, http);
    rt::Probe* p = rt::add_probe(world().create_object("o"), "p");
    step();
    // Throws away what the first step recorded, so the expectations below see only the steps that
    // follow.
    rt::take_journal();
    RequestPtr r = http.get("u");
    start_routine(*p, await_request("w", r.get()));
    step();
    // The first pump uses up the delay of 1, so the routine stays suspended and adds nothing. In
    // the next step its entry appears between update and late.
    EXPECT_THAT(rt::take_journal(), ElementsAre("p:update", "p:late"));
    step();
    EXPECT_THAT(rt::take_journal(), ElementsAre("p:update", "w:hi", "p:late"));

    // Once the binding is gone, nothing pumps.
    pump.reset();
    RequestPtr later = http.get("u");
    // With the delay of 1, two pumps would be enough to complete this request, so three steps
    // without an answer show that none ran.
    step(3);
    EXPECT_FALSE(later->done());
}

}  // namespace
