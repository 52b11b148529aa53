// The runner's wait on web requests before a fixed-step frame, against the testkit's loopback
// server: a scripted run gives a loopback answer time to arrive, a real-time run never waits.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/app/runner.hpp"
#include "engine/net/curl_http.hpp"
#include "engine/testkit/loopback_server.hpp"

namespace {

using RunnerWaitClock = std::chrono::steady_clock;

std::string RunnerWaitRoute(const eng::LoopbackRequest& r) {
    if (r.target == "/stall") return "";
    return eng::loopback_response(200, "OK", "answer");
}

double RunnerWaitMs(eng::net::CurlHttp& http, bool fixed_step) {
    const auto start = RunnerWaitClock::now();
    eng::wait_for_web_requests_before_frame(http, fixed_step);
    return std::chrono::duration<double, std::milli>(RunnerWaitClock::now() - start).count();
}

TEST(RunnerWebWait, AFixedStepFrameWaitsOnARequestInFlightAndARealTimeFrameNever) {
    eng::LoopbackServer server{RunnerWaitRoute};
    eng::net::CurlHttp http;
    EXPECT_LT(RunnerWaitMs(http, true), eng::kFixedStepWebWaitMs) << "nothing in flight: no wait";

    eng::net::RequestPtr stalled = http.get(server.url("/stall"));
    // Until the server holds the request, the socket still has news (connected, writable).
    for (int i = 0; i < 200 && server.received().empty(); ++i) {
        http.wait(10);
        http.pump();
    }
    ASSERT_EQ(server.received().size(), 1u);
    http.wait(10);
    http.pump();
    ASSERT_EQ(http.in_flight(), 1u);
    EXPECT_LT(RunnerWaitMs(http, false), eng::kFixedStepWebWaitMs * 0.8) << "real time";
    // A silent server gives the socket nothing to report: the wait runs its whole bound, once.
    const double waited = RunnerWaitMs(http, true);
    EXPECT_GE(waited, eng::kFixedStepWebWaitMs * 0.9);
    EXPECT_LT(waited, 1000.0);
    EXPECT_FALSE(stalled->done()) << "the wait completes nothing: the frame's pump does";
}

TEST(RunnerWebWait, TheWaitEndsWhenTheAnswerArrives) {
    eng::LoopbackServer server{RunnerWaitRoute};
    eng::net::CurlHttp http;
    eng::net::RequestPtr request = http.get(server.url("/answer"));
    // One wait and one pump a frame, as the runner's loop makes them.
    int frames = 0;
    while (!request->done() && frames < 100) {
        eng::wait_for_web_requests_before_frame(http, true);
        http.pump();
        ++frames;
    }
    ASSERT_TRUE(request->done());
    EXPECT_EQ(request->text(), "answer");
    EXPECT_LE(frames, 10) << "each frame waited on the sockets";
}

}  // namespace
