// The whole first session of a new player (the title screen, the menus, the social sign-in, the
// first floor, the gifts, a purchase, the slot machine and an endless run) played in-process
// through the executable's own loop, against the player-database test server, in real time.
// Within a budget of 2 % of the seconds it simulates, the session plays at least fifty times
// faster than real time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/register_types.hpp"
#include "bench/ratio.hpp"
#include "engine/app/runner.hpp"
#include "tests/app/whole_game_session.hpp"
#include "tests/social/player_db_test_server.hpp"

namespace {

namespace fs = std::filesystem;

// The simulated length of the last session played, which the baseline's budget follows.
double g_wholeSessionSimulatedSeconds = 0;

// The session's log lines go to a file in its folder, so the benchmark's table stays readable
// and a failed session leaves its output behind.
class StderrToFile {
public:
    explicit StderrToFile(const fs::path& file) {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            ::dup2(fd, STDERR_FILENO);
            ::close(fd);
        }
    }
    ~StderrToFile() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }
    StderrToFile(const StderrToFile&) = delete;
    StderrToFile& operator=(const StderrToFile&) = delete;

private:
    int saved_ = -1;
};

// One signed-out session on a fresh folder with the server up only while it runs; the timing
// covers the run alone. Returns an empty text, else why the session failed.
std::string PlayOneWholeSession(benchmark::State* timed, eng::AppRunStats& stats) {
    const fs::path dir = fs::temp_directory_path() / ("quellstar-whole-session-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    whole_game_session::WriteAccountFile(dir / "account.json", false);
    const fs::path log = dir / "session.log";
    int code = eng::kExitInternal;
    {
        qs::test::PlayerDbTestServer server(whole_game_session::StartingRecords());
        server.AddLogin(whole_game_session::kPlayerSocialId, whole_game_session::kSocialToken);
        ::setenv("QS_PLAYER_DB_BASE_URL", server.Base().c_str(), 1);
        const auto args = whole_game_session::SessionOptions(dir, "whole_game.qs");
        StderrToFile quiet(log);
        if (timed) timed->ResumeTiming();
        code = eng::run_app(args, &register_game_types, &stats);
        if (timed) timed->PauseTiming();
        ::unsetenv("QS_PLAYER_DB_BASE_URL");
    }
    if (code != eng::kExitDone)
        return "the session exited with code " + std::to_string(code) + "; its output is in " + log.string();
    fs::remove_all(dir);
    return {};
}

void RegisterWholeSessionOptionsOnce() {
    static const bool registered = (register_game_options(), true);
    (void)registered;
}

void BM_WholeSession(benchmark::State& state) {
    RegisterWholeSessionOptionsOnce();
    eng::AppRunStats stats;
    for (auto _ : state) {
        state.PauseTiming();
        if (std::string error = PlayOneWholeSession(&state, stats); !error.empty()) {
            state.ResumeTiming();
            state.SkipWithError(error.c_str());
            return;
        }
        state.ResumeTiming();
    }
    g_wholeSessionSimulatedSeconds = stats.simulated_seconds;
    state.counters["simulated_s"] = stats.simulated_seconds;
    state.counters["frames"] = static_cast<double>(stats.frames);
}

// Spins on the processor for 2 % of the session's simulated seconds: a session faster than this
// simulates at least fifty times faster than real time.
void BM_SessionRealTimeTwoPercent(benchmark::State& state) {
    if (g_wholeSessionSimulatedSeconds <= 0) {
        // Filtered on its own: one untimed session gives the length.
        RegisterWholeSessionOptionsOnce();
        eng::AppRunStats stats;
        if (std::string error = PlayOneWholeSession(nullptr, stats); !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        g_wholeSessionSimulatedSeconds = stats.simulated_seconds;
    }
    const auto budget = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(0.02 * g_wholeSessionSimulatedSeconds));
    for (auto _ : state) {
        const auto until = std::chrono::steady_clock::now() + budget;
        while (std::chrono::steady_clock::now() < until) benchmark::ClobberMemory();
    }
    state.counters["simulated_s"] = g_wholeSessionSimulatedSeconds;
}

}  // namespace

// A session takes about half a second: a few are enough.
BENCHMARK(BM_WholeSession)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SessionRealTimeTwoPercent)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
QS_BENCH_RATIO(BM_WholeSession, BM_SessionRealTimeTwoPercent, 1.0);
