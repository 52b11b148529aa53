// Signing in from the options screen through the executable, against the fake social network an
// account file gives (--social), without one, and with a file it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/app_runner.hpp"

namespace {

namespace fs = std::filesystem;

// Builds the shell command for one run. The paths stand in single quotes so that spaces survive
// the shell, which means none of them may contain a single quote. The step is 1/64, exact in
// binary, so summing it gathers no rounding error. An empty social leaves the option out
// altogether instead of passing an empty path.
std::string SignInRun(const fs::path& dir, const std::string& social, const std::string& script) {
    return std::string(QS_QUELLSTAR_BIN) + " --data '" + (dir / "data").string() +
           "' --fixed-step 0.015625 --seed 1 --strict --resources '" + QS_SOURCE_DIR + "/tests/app/resources'" +
           (social.empty() ? std::string() : " --social '" + social + "'") + " --script '" + script + "'";
}

// Returns what follows the mark on each line, in printed order: "quellstar: social login
// basic_info" gives "login basic_info".
std::vector<std::string> SocialCallsOf(const std::string& output) {
    std::vector<std::string> calls;
    const std::string mark = "quellstar: social ";
    for (size_t at = output.find(mark); at != std::string::npos; at = output.find(mark, at + 1)) {
        const size_t from = at + mark.size();
        // On a last line without a newline, find gives npos; the length is then larger than what
        // is left, and substr stops at the end of the output.
        calls.push_back(output.substr(from, output.find('\n', from) - from));
    }
    return calls;
}

TEST(SocialSignInRun, SignInWithAnAccountLogsInAndAsksForThePublishPermission) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-social-sign-in");
    fs::create_directories(dir / "data");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the game reads it.
    std::ofstream(dir / "account.json")
        << R"({"account": {"id": "4242", "token": "tok", "name": "Ann", "gender": "female"}, "logged_in": false,
              "friends": [{"id": "7", "name": "Bo", "installed": true}]})";
    const qs_app_test::RunResult run = qs_app_test::run_shell(SignInRun(
        dir, (dir / "account.json").string(), std::string(QS_SOURCE_DIR) + "/tests/app/scripts/social_sign_in.qs"));
    // Removed before the checks, because a failing ASSERT returns at once and would leave the
    // folder behind.
    fs::remove_all(dir);
    ASSERT_EQ(run.code, 0) << run.output;
    // The whole list is compared, so an extra, lost or reordered call fails. Calls printed without
    // an argument keep the space after their name.
    EXPECT_EQ(SocialCallsOf(run.output),
              (std::vector<std::string>{"init ", "link ", "login basic_info", "graph /me/permissions",
                                        "login publish_actions", "graph /me/permissions",
                                        // the first login's install notice, then the profile read
                                        "install ", "graph /me?fields=gender",
                                        // quitting disposes the integration, which logs out
                                        "logout "}))
        << run.output;
    // "tok" is the account's token and must not be printed. The search is for bare letters, so any
    // output with a word like "token" would fail as well.
    EXPECT_EQ(run.output.find("tok"), std::string::npos) << run.output;
}

TEST(SocialSignInRun, WithoutAnAccountTheLoginIsCancelledAndABadFileStopsTheGame) {
    const fs::path dir = qs_app_test::fresh_test_dir("quellstar-social-none");
    fs::create_directories(dir / "data");
    // The last expectation is the point of the script: after the cancelled login the sign-in
    // button is still active.
    std::ofstream(dir / "cancelled.qs") << "wait 3\n"
                                           "click Button_Play\n"
                                           "wait 1\n"
                                           "click UI Root/Options/Button_Options\n"
                                           "wait 0.3\n"
                                           "click UI Root/Options/Panel_Options/Button_SignIn\n"
                                           "click Button_LegalAccept\n"
                                           "wait 2\n"
                                           "expect-active UI Root/Options/Panel_Options/Button_SignIn\n"
                                           "quit\n";
    const qs_app_test::RunResult cancelled =
        qs_app_test::run_shell(SignInRun(dir, "", (dir / "cancelled.qs").string()));
    EXPECT_EQ(cancelled.code, 0) << cancelled.output;

    struct Row {
        const char* name;
        const char* text;  // null: no file at all
        const char* reason;
    };
    // Each row breaks the account file in a different way, and its reason is a piece of the
    // message the run must print.
    for (const Row& row :
         {Row{"missing", nullptr, "cannot read"}, Row{"not JSON", "{\"account\":", "not a JSON object"},
          Row{"no id", R"({"account": {"name": "Ann"}})", "needs an \"id\""},
          Row{"bad refuse", R"({"account": {"id": "1"}, "refuse": "publish_actions"})", "\"refuse\""}}) {
        SCOPED_TRACE(row.name);
        // The row's name becomes the file name, so "not JSON" gives "not JSON.json", whose space
        // relies on the quoting in SignInRun. For "missing" nothing is written and the path leads
        // nowhere.
        const fs::path file = dir / (std::string(row.name) + ".json");
        if (row.text) std::ofstream(file) << row.text;
        const qs_app_test::RunResult bad =
            qs_app_test::run_shell(SignInRun(dir, file.string(), (dir / "cancelled.qs").string()));
        // Exit code 2 sets a refused file apart from the cancelled login above, which ends with 0
        // on the same script.
        EXPECT_EQ(bad.code, 2) << bad.output;
        EXPECT_NE(bad.output.find(row.reason), std::string::npos) << bad.output;
    }
    // The runs share this folder and its script, so it goes last; with only EXPECT checks above, a
    // failed row doesn't skip the removal.
    fs::remove_all(dir);
}

}  // namespace
