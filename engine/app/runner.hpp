#pragma once
// The game executable's loop: options, content, preferences, the boot scene, an optional
// replay script, and the exit codes below.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

namespace net {
class CurlHttp;
}

enum ExitCode : int {
    kExitDone = 0,
    kExitInternal = 1,
    kExitBadOptions = 2,
    kExitBadContent = 3,
    kExitScriptFailed = 4,
    kExitStrictErrors = 5,
};

// Before a frame of a fixed-step run with web requests in flight, waits up to this long on their
// sockets, so that a scripted run does not race ahead of a loopback answer. Real-time runs never
// wait: their frames are paced by the clock.
inline constexpr int kFixedStepWebWaitMs = 50;
void wait_for_web_requests_before_frame(net::CurlHttp& http, bool fixed_step);

// What a run played, for callers that run the game in-process (the benchmarks).
struct AppRunStats {
    uint64_t frames = 0;
    double simulated_seconds = 0;
};

// `register_types` registers the game's types after the engine's own. `stats`, when given, is
// filled even when the run fails part-way.
int run_app(const std::vector<std::string>& args, void (*register_types)(), AppRunStats* stats = nullptr);

}  // namespace eng
