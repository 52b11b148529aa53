#pragma once
// Running the game executable from a test: a folder of the test's own and the command's output.
#include <filesystem>
#include <string>

namespace qs_app_test {

struct RunResult {
    int code = -1;       // the exit code, or -1 when the command did not exit normally
    std::string output;  // stdout and stderr together
};

// Runs `command` in the shell with its standard error joined to its output.
RunResult run_shell(const std::string& command);

// Runs the game on a shipped script of tests/app/scripts/ as the scripted runs all do: on the data
// folder `data`, at a fixed step of 1/64 s, seed 1, with any error line failing the run, and with
// the fixed build number of tests/app/resources/ in place of the one the build wrote.
RunResult run_script(const std::filesystem::path& data, const std::string& script_name);

// An empty folder under the temporary directory named after `prefix`, this process and the
// running test, so parallel test processes never share one.
std::filesystem::path fresh_test_dir(const std::string& prefix);

// run_script on the "data" folder of a fresh test folder named after `prefix`, removed after the
// run: for the runs that start from a fresh install and read nothing it leaves.
RunResult run_script_on_fresh_data(const std::string& prefix, const std::string& script_name);

}  // namespace qs_app_test
