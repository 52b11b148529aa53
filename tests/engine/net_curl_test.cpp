// The libcurl client against the testkit's small HTTP server on 127.0.0.1.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>

#include "engine/files/png.hpp"
#include "engine/net/curl_http.hpp"
#include "engine/testkit/loopback_server.hpp"

namespace {

using namespace eng::net;
using eng::LoopbackServer;
using Received = eng::LoopbackRequest;

std::string response(int status, std::string_view reason, std::string_view body, std::string_view extra = {}) {
    return eng::loopback_response(status, reason, body, extra);
}

// Answers by the request's target, and anything unlisted gets a 404. /echo is matched as a prefix,
// so a query string such as ?x=1 still reaches it. /big-unsized is written by hand without a
// Content-Length: its body ends when the connection closes, so the client can learn the size only
// from the bytes that arrive.
std::string route(const Received& r) {
    if (r.target == "/text") return response(200, "OK", "hello \xc3\xbc", "Content-Type: text/plain\r\n");
    if (r.target.rfind("/echo", 0) == 0) return response(200, "OK", r.body);
    if (r.target == "/forbidden") return response(403, "Forbidden", "go away");
    if (r.target == "/teapot") return response(418, "I'm a teapot", "");
    if (r.target == "/old") return response(302, "Found", "", "Location: /text\r\n");
    if (r.target == "/loop") return response(302, "Found", "", "Location: /loop\r\n");
    if (r.target == "/stall") return "";
    if (r.target == "/big") return response(200, "OK", std::string(4096, 'x'));
    if (r.target == "/big-unsized") return "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(4096, 'y');
    if (r.target == "/bad-utf8") return response(200, "OK", "ok\xff\xfe");
    if (r.target == "/png") {
        eng::Image img = eng::Image::blank(4, 3, eng::Image::Format::RGB24);
        // One marked byte lets the texture test see that the pixel data, and not just the size,
        // came through.
        img.bytes[5] = 99;
        auto png = eng::encode_png(img);
        return response(200, "OK", std::string(png.begin(), png.end()), "Content-Type: image/png\r\n");
    }
    return response(404, "Not Found", "");
}

class NetCurl : public ::testing::Test {
protected:
    // Pumps until the request is done, waiting on its sockets between pumps; checks that it
    // completes only inside a pump.
    void finish(CurlHttp& http, const RequestPtr& r) {
        // The number of rounds is bounded, so a request that does not complete fails the test
        // instead of hanging it. The check between wait and pump is what shows that waiting alone
        // completes nothing. The function has to return void because ASSERT macros leave with a
        // plain return.
        for (int i = 0; i < 2000 && !r->done(); ++i) {
            http.wait(20);
            ASSERT_FALSE(r->done()) << "completed outside a pump";
            http.pump();
        }
        ASSERT_TRUE(r->done()) << r->url();
    }

    // A failure with an HTTP status starts with its number, as in "403 Forbidden", so the first
    // character tells it from a transport failure. The cast is needed because std::isdigit is
    // undefined for negative char values.
    static bool starts_with_digit(const std::string& s) {
        return !s.empty() && std::isdigit(static_cast<unsigned char>(s[0]));
    }

    // gtest builds a new fixture for each test, so received() starts empty and the exact counts
    // below hold.
    LoopbackServer server{route};
};

TEST_F(NetCurl, GetsText) {
    CurlHttp http;
    RequestPtr r = http.get(server.url("/text"));
    EXPECT_FALSE(r->done());
    finish(http, r);
    EXPECT_EQ(r->error(), "");
    EXPECT_FALSE(r->failed());
    EXPECT_EQ(r->status(), 200);
    EXPECT_EQ(r->text(), "hello \u00fc");
    // The server sent this header as Content-Type, so the lookup ignores case.
    EXPECT_EQ(r->response_header("content-type"), "text/plain");
    EXPECT_EQ(http.in_flight(), 0u);
    ASSERT_EQ(server.received().size(), 1u);
    EXPECT_EQ(server.received()[0].method, "GET");
}

TEST_F(NetCurl, PostsBodyAndHeadersVerbatim) {
    CurlHttp http;
    // The zero in the middle would cut the body short if it were handled as a C string, and 255
    // would change if it were treated as text.
    std::vector<uint8_t> body = {'{', '"', 'a', '"', ':', 1, 0, 255, '}'};
    Headers headers = {
        {"X-Auth-Prov", "fb"}, {"X-Auth-ID", ""}, {"X-Auth-SKey", "s3cr=t/+"}, {"Content-Type", "application/json"}};
    RequestPtr r = http.post(server.url("/echo?x=1"), body, headers);
    finish(http, r);
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(r->bytes(), body);
    auto got = server.received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].target, "/echo?x=1");
    EXPECT_EQ(got[0].body, std::string(body.begin(), body.end()));
    EXPECT_EQ(got[0].header("X-Auth-Prov"), "fb");
    EXPECT_EQ(got[0].header("X-Auth-ID"), "");  // an empty value is still sent
    EXPECT_EQ(got[0].header("X-Auth-SKey"), "s3cr=t/+");
    EXPECT_EQ(got[0].header("Content-Type"), "application/json");
    // The test server reports a header that was not sent as <absent>, which sets it apart from one
    // sent empty, like X-Auth-ID above.
    EXPECT_EQ(got[0].header("Expect"), "<absent>");
}

TEST_F(NetCurl, StatusErrorsCarryStatusAndReason) {
    CurlHttp http;
    RequestPtr forbidden = http.get(server.url("/forbidden"));
    finish(http, forbidden);
    EXPECT_TRUE(forbidden->failed());
    EXPECT_EQ(forbidden->status(), 403);
    EXPECT_EQ(forbidden->error(), "403 Forbidden");
    EXPECT_EQ(forbidden->text(), "go away");
    // This response has an empty body, so the error text has to come from the status line.
    RequestPtr teapot = http.get(server.url("/teapot"));
    finish(http, teapot);
    EXPECT_EQ(teapot->error(), "418 I'm a teapot");
}

TEST_F(NetCurl, ClosedPortGivesATransportError) {
    // A bound socket that never listens refuses connections, and keeps the port from others.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    // The port stays 0, which lets the system choose a free one. getsockname then reads it back in
    // network byte order, hence the ntohs below.
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    CurlHttp http;
    RequestPtr r = http.get("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/");
    finish(http, r);
    // The socket may close only after the request has finished, since holding it is what keeps the
    // port taken.
    close(fd);
    EXPECT_TRUE(r->failed());
    EXPECT_EQ(r->status(), 0);
    EXPECT_FALSE(r->error().empty());
    EXPECT_FALSE(starts_with_digit(r->error())) << r->error();
}

TEST_F(NetCurl, StalledServerTimesOut) {
    CurlHttp http(CurlOptions{.timeout_seconds = 1});
    // The short timeout keeps the test quick. No answer came, so the status stays 0 and the error
    // is a transport one.
    RequestPtr r = http.get(server.url("/stall"));
    finish(http, r);
    EXPECT_TRUE(r->failed());
    EXPECT_EQ(r->status(), 0);
    EXPECT_NE(r->error().find("timed out"), std::string::npos) << r->error();
    EXPECT_FALSE(starts_with_digit(r->error()));
}

TEST_F(NetCurl, FollowsRedirectsWithinTheLimit) {
    CurlHttp http;
    RequestPtr r = http.get(server.url("/old"));
    finish(http, r);
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(r->text(), "hello \u00fc");
    RequestPtr loop = http.get(server.url("/loop"));
    finish(http, loop);
    EXPECT_TRUE(loop->failed());
    // Giving up on redirects counts as a transport error, so the text is not that of the last 302.
    EXPECT_FALSE(starts_with_digit(loop->error())) << loop->error();
    EXPECT_EQ(server.received().size(), 2u + 6u);  // the first request and five redirects
}

TEST_F(NetCurl, BodiesOverTheCapFail) {
    CurlHttp http(CurlOptions{.max_body_bytes = 1024});
    // The same 4096 bytes arrive once with their length announced and once without, so the cap has
    // to hold in both cases.
    for (const char* path : {"/big", "/big-unsized"}) {
        RequestPtr r = http.get(server.url(path));
        finish(http, r);
        EXPECT_TRUE(r->failed()) << path;
        EXPECT_NE(r->error().find("limit of 1024 bytes"), std::string::npos) << r->error();
    }
    // The cap is inclusive: a body of exactly 4096 bytes passes a limit of 4096.
    CurlHttp roomy(CurlOptions{.max_body_bytes = 4096});
    RequestPtr fits = roomy.get(server.url("/big-unsized"));
    finish(roomy, fits);
    EXPECT_EQ(fits->bytes().size(), 4096u);
}

TEST_F(NetCurl, AnyBytesBecomeTextAndPngBecomesATexture) {
    CurlHttp http;
    RequestPtr bad = http.get(server.url("/bad-utf8"));
    RequestPtr png = http.get(server.url("/png"));
    // Both requests are in flight together, so the second may complete while this call pumps for
    // the first. In that case the next call finds it done and returns at once.
    finish(http, bad);
    finish(http, png);
    EXPECT_EQ(bad->text(), "ok\uFFFD\uFFFD");
    ASSERT_NE(png->texture(), nullptr);
    EXPECT_EQ(png->texture()->width, 4);
    EXPECT_EQ(png->texture()->bytes[5], 99);
}

TEST_F(NetCurl, CancelStopsATransferAndBadHeadersNeverLeave) {
    CurlHttp http;
    RequestPtr r = http.get(server.url("/stall"));
    // Pumps until the server has seen the request, so that the cancel below hits a transfer
    // already under way.
    for (int i = 0; i < 2000 && server.received().empty(); ++i) {
        http.wait(20);
        http.pump();
    }
    ASSERT_EQ(server.received().size(), 1u);
    r->cancel();
    // Cancelling finishes the request at once, without a pump.
    EXPECT_TRUE(r->done());
    EXPECT_EQ(r->error(), "cancelled");
    http.pump();
    EXPECT_EQ(http.in_flight(), 0u);

    // A line break inside the value would begin a second header line on the wire. The request
    // fails at the next pump, and the count at the end, still 1 from /stall, shows that it was not
    // sent.
    RequestPtr injected = http.get(server.url("/text"), {{"X-Evil", "a\r\nX-Injected: 1"}});
    EXPECT_FALSE(injected->done());
    http.pump();
    ASSERT_TRUE(injected->done());
    EXPECT_FALSE(starts_with_digit(injected->error()));
    // A header name may not contain a space, so this one is refused in the same way.
    RequestPtr bad_name = http.get(server.url("/text"), {{"Bad Name", "x"}});
    http.pump();
    EXPECT_TRUE(bad_name->failed());
    EXPECT_EQ(server.received().size(), 1u);
}

}  // namespace
