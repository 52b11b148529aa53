/*
 * Builds the game's command line, runs it through the shell and collects its exit code and output.
 * The fresh-data variant makes a test folder, runs the script on its "data" folder and removes the
 * whole folder before returning the result.
 */
#include "tests/app/app_runner.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>

namespace qs_app_test {

RunResult run_shell(const std::string& command) {
    RunResult r;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) r.output.append(buf.data(), n);
    const int status = ::pclose(pipe);
    // A command ended by a signal has no exit code and gives -1, so a crash cannot pass for a 0.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::filesystem::path fresh_test_dir(const std::string& prefix) {
    // Needs a running test: outside one, gtest has no current test info to take the name from.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids come round again, so an earlier run's folder may still be there.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

RunResult run_script(const std::filesystem::path& data, const std::string& script_name) {
    return run_shell(std::string(QS_QUELLSTAR_BIN) + " --data '" + data.string() +
                     "' --fixed-step 0.015625 --seed 1 --strict --resources '" + QS_SOURCE_DIR +
                     "/tests/app/resources' --script '" + QS_SOURCE_DIR + "/tests/app/scripts/" + script_name + "'");
}

RunResult run_script_on_fresh_data(const std::string& prefix, const std::string& script_name) {
    const std::filesystem::path dir = fresh_test_dir(prefix);
    std::filesystem::create_directories(dir / "data");
    RunResult r = run_script(dir / "data", script_name);
    std::filesystem::remove_all(dir);
    return r;
}

}  // namespace qs_app_test
