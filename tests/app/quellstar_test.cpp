// The game executable end to end: fixed step, a temporary data folder, exit codes and messages.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/app_runner.hpp"

namespace {

namespace fs = std::filesystem;

using qs_app_test::RunResult;

// Each test lays out its input files under a temporary folder, runs the executable and judges it
// by exit code and captured output. The codes expected here are 0 for a good run, 2 for bad
// options, 3 for bad content, 4 for a failed script and 5 for an error line under --strict.
// Preferences live in the data subfolder, apart from the content and scripts the tests write.
class Quellstar : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = qs_app_test::fresh_test_dir("quellstar-app");
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Creates the parent folders and replaces a file already there, which lets a test reuse one
    // name for several scripts.
    fs::path write(const std::string& rel, const std::string& text) {
        fs::path p = dir_ / rel;
        fs::create_directories(p.parent_path());
        // The temporary stream is destroyed at the end of this statement, so the text is flushed
        // and the file closed before the game is started on it.
        std::ofstream(p) << text;
        return p;
    }

    // `env` prefixes the command (as in "env -u HOME"); without `own_data` the game picks its folder.
    RunResult run(const std::string& args, const std::string& env = "", bool own_data = true) {
        // The single quotes keep a path with spaces as one shell argument.
        std::string data = own_data ? " --data '" + (dir_ / "data").string() + "'" : std::string();
        return qs_app_test::run_shell(env + " " + std::string(QS_QUELLSTAR_BIN) + data + " " + args);
    }

    fs::path dir_;
};

// The script ends the run itself with quit, so no frame or second limit is given. Exit code 0
// under --strict also means that the touch and the escape key raised no error line.
TEST_F(Quellstar, BootsTheShippedContentAndReplaysAScript) {
    fs::path script = write("ok.txt",
                            "# the boot scene is up\n"
                            "expect-log scene \"Boot\" loaded\n"
                            "expect-active Boot\n"
                            "touch down 0 10 10\n"
                            "wait 0.1\n"
                            "touch up 0\n"
                            "key escape\n"
                            "wait 0.1\n"
                            "quit\n");
    RunResult r = run("--fixed-step 0.015625 --strict --script '" + script.string() + "'");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("scene \"Boot\" loaded"), std::string::npos) << r.output;
}

// Neither run has a script to end it, so each limit has to stop the game by itself. At this step
// 0.25 seconds is exactly 16 frames.
TEST_F(Quellstar, StopsAfterFramesOrSeconds) {
    EXPECT_EQ(run("--fixed-step 0.015625 --frames 5 --strict").code, 0);
    EXPECT_EQ(run("--fixed-step 0.015625 --seconds 0.25 --strict").code, 0);
}

TEST_F(Quellstar, ScriptFailuresExit4NamingTheLine) {
    fs::path missing = write("missing.txt", "wait 0.1\n\nclick Nowhere/Button\n");
    RunResult r = run("--fixed-step 0.015625 --script '" + missing.string() + "'");
    EXPECT_EQ(r.code, 4) << r.output;
    EXPECT_NE(r.output.find("missing.txt:3:"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Nowhere/Button"), std::string::npos) << r.output;

    // A malformed script is refused before the run starts: no scene is loaded.
    fs::path bad = write("bad.txt", "wait 0.1\njump 3\n");
    r = run("--fixed-step 0.015625 --script '" + bad.string() + "'");
    EXPECT_EQ(r.code, 4) << r.output;
    EXPECT_NE(r.output.find("bad.txt:2:"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("loaded (single)"), std::string::npos) << r.output;

    // A log expectation that is never met has to fail the run with the same code, not pass
    // unnoticed when the script runs out.
    fs::path log = write("log.txt", "expect-log no such line anywhere\n");
    EXPECT_EQ(run("--fixed-step 0.015625 --script '" + log.string() + "'").code, 4);
}

// A label's text and an object that becomes active half a second in, switched on by a machine.
TEST_F(Quellstar, ScriptsWaitForActiveObjectsAndCheckTheTextLabelsShow) {
    // A content folder of the test's own: the project file names the first scene, and the scene's
    // file carries that name.
    write("content/project.json", R"({"first_scene": "Boot"})");
    // Late starts inactive, and the machine on its parent switches it on after 0.5 seconds. The
    // label's raw text holds colour markup around 12, so a script that expects plain 12 passes
    // only if the shown text is compared.
    write("content/scenes/Boot.json", R"({"roots": [
      {"name": "Panel", "children": [
        {"name": "Label_Score", "components": [{"type": "ui.Label", "fields": {"text": "[ff0000]12[-]"}}]},
        {"name": "Bare"}]},
      {"name": "Timer", "components": [{"type": "fsm.Fsm", "fields": {"states": [
        {"name": "Wait", "actions": [{"$type": "fsm.Wait", "fields": {"seconds": 0.5}}],
         "transitions": {"Finished": "Show"}},
        {"name": "Show", "actions": [{"$type": "fsm.SetActive", "fields": {"target": {"path": "Late"}}}]}]}}],
       "children": [{"name": "Late", "active": false}]}]})");
    // A script, the exit code it must give and the fragments its output must contain; an empty
    // list checks the code alone.
    struct Case {
        const char* script;
        int code;
        std::vector<std::string> output;
    };
    const Case cases[] = {
        {"expect-text Panel/Label_Score = 12\nexpect-inactive Late\nwait-active 2 Late\nexpect-active Late\nquit\n",
         0,
         {}},
        {"wait-active 2 Late\nexpect-inactive Timer/Late\n", 4, {"script.txt:2:", "'Timer/Late'"}},
        {"wait 0.1\nwait-active 0.25 Late\n", 4, {"script.txt:2:", "'Late'", "0.25"}},
        {"expect-text Panel/Label_Score = 13\n", 4, {"script.txt:1:", "Panel/Label_Score", "\"12\"", "\"13\""}},
        {"expect-text Panel/Bare = 12\n", 4, {"script.txt:1:", "Panel/Bare", "no label"}},
        {"expect-text Panel/Missing = 12\n", 4, {"script.txt:1:", "Panel/Missing"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Every case overwrites the same file, which is why the expected messages all name
        // script.txt.
        fs::path script = write("script.txt", c.script);
        // The 5 seconds only cap a run that neither quits nor fails; they lie well beyond the
        // longest wait of 2 seconds.
        RunResult r = run("--fixed-step 0.015625 --seconds 5 --content '" + (dir_ / "content").string() +
                          "' --script '" + script.string() + "'");
        EXPECT_EQ(r.code, c.code) << r.output;
        for (const std::string& part : c.output) EXPECT_NE(r.output.find(part), std::string::npos) << part;
    }
}

TEST_F(Quellstar, BadOptionsExit2WithUsage) {
    // An unknown option, an option without its value, and two with values that must be refused.
    // The run helper still puts a valid --data in front, so the fault lies in these arguments
    // alone.
    for (const char* args : {"--bogus", "--frames", "--screen 12", "--fixed-step -1"}) {
        RunResult r = run(args);
        EXPECT_EQ(r.code, 2) << args << "\n" << r.output;
        EXPECT_NE(r.output.find("usage:"), std::string::npos) << args;
    }
    // Asking for help is not an error, so it exits 0.
    EXPECT_EQ(run("--help").code, 0);
}

TEST_F(Quellstar, BrokenContentExit3NamingFileAndPointer) {
    write("content/project.json", R"({"first_scene": "Boot"})");
    // The JSON itself is well formed and only the component's type is unknown. The error has to
    // point at that component, the first of the first root, hence /roots/0/components/0.
    write("content/scenes/Boot.json", R"({"roots": [{"name": "Boot", "components": [{"type": "NoSuchType"}]}]})");
    RunResult r = run("--fixed-step 0.015625 --frames 1 --content '" + (dir_ / "content").string() + "'");
    EXPECT_EQ(r.code, 3) << r.output;
    EXPECT_NE(r.output.find("scenes/Boot.json"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("/roots/0/components/0"), std::string::npos) << r.output;
}

TEST_F(Quellstar, UnresolvedFirstSceneIsBadContent) {
    write("content/project.json", R"({"first_scene": "Missing"})");
    // A valid scene lies beside the unresolved name, so the folder isn't empty and the failure can
    // only come from first_scene, which the message must point at.
    write("content/scenes/Boot.json", R"({"roots": []})");
    RunResult r = run("--fixed-step 0.015625 --frames 1 --content '" + (dir_ / "content").string() + "'");
    EXPECT_EQ(r.code, 3) << r.output;
    EXPECT_NE(r.output.find("/first_scene"), std::string::npos) << r.output;
}

TEST_F(Quellstar, AnUnusablePreferencesFileIsMovedAsideAndStrictExits5) {
    const std::string garbage = "not a database, just words left by something else";
    write("data/prefs.sqlite3", garbage);
    // The run isn't cut short by the bad file: the scene still loads, and the error shows only in
    // the exit code, 5 in place of 0.
    RunResult r = run("--fixed-step 0.015625 --frames 2 --strict");
    EXPECT_EQ(r.code, 5) << r.output;
    EXPECT_NE(r.output.find("under --strict"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("scene \"Boot\" loaded"), std::string::npos) << r.output;  // it ran on defaults

    // Collects the files whose names begin with the moved-aside prefix. What follows the prefix
    // isn't fixed, so the folder has to be searched.
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(dir_ / "data"))
        if (entry.path().filename().string().rfind("prefs.sqlite3.corrupt-", 0) == 0) aside.push_back(entry.path());
    // Fatal, because aside[0] is used below. Exactly one file means that the bad store was moved
    // once.
    ASSERT_EQ(aside.size(), 1u) << r.output;
    EXPECT_NE(r.output.find(aside[0].string()), std::string::npos) << r.output;  // the line names where it went
    std::ifstream in(aside[0], std::ios::binary);
    // The old contents must survive the move byte for byte.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);

    // The fresh file left in its place starts the next run without an error line.
    EXPECT_EQ(run("--fixed-step 0.015625 --frames 2 --strict").code, 0);
}

TEST_F(Quellstar, TheDataFolderDefaultsUnderXdgThenHomeAndIsCreated) {
    struct Case {
        std::string env;
        fs::path prefs;
    };
    // The first case sets both variables to show which one wins; the second removes XDG_DATA_HOME
    // so that HOME decides. All the paths lie in the test's folder, which keeps the run out of the
    // real home folder.
    const Case cases[] = {
        {"env XDG_DATA_HOME='" + (dir_ / "xdg").string() + "' HOME='" + (dir_ / "home1").string() + "'",
         dir_ / "xdg" / "quellstar" / "prefs.sqlite3"},
        {"env -u XDG_DATA_HOME HOME='" + (dir_ / "home2").string() + "'",
         dir_ / "home2" / ".local" / "share" / "quellstar" / "prefs.sqlite3"},
    };
    for (const Case& c : cases) {
        RunResult r = run("--fixed-step 0.015625 --frames 2 --strict", c.env, /*own_data=*/false);
        EXPECT_EQ(r.code, 0) << c.env << "\n" << r.output;
        // Nothing made these folders beforehand, so finding the file proves that the game created
        // the whole path.
        EXPECT_TRUE(fs::exists(c.prefs)) << c.env;
    }
    EXPECT_FALSE(fs::exists(dir_ / "home1" / ".local"));  // XDG_DATA_HOME wins when set
}

TEST_F(Quellstar, DumpSchemaListsTypesWithFieldsAndDefaults) {
    RunResult r = run("--dump-schema");
    ASSERT_EQ(r.code, 0) << r.output;
    // The dump can be long, so a failure prints only its first 2000 characters.
    EXPECT_NE(r.output.find("\"eng.TextAsset\""), std::string::npos) << r.output.substr(0, 2000);
    EXPECT_NE(r.output.find("\"text\""), std::string::npos);
    EXPECT_NE(r.output.find("\"default\""), std::string::npos);

    // One type read whole: its kind, base, and each field's kind and default.
    nlohmann::json schema = nlohmann::json::parse(r.output, nullptr, /*allow_exceptions=*/false);
    // With exceptions off, text that isn't JSON parses to a discarded value, for which contains()
    // is false. Bad output therefore fails here with its text shown instead of throwing.
    ASSERT_TRUE(schema.contains("types")) << r.output.substr(0, 2000);
    const nlohmann::json* box = nullptr;
    // Iterates by reference because box keeps the address of an element inside schema; with a copy
    // it would dangle after the loop.
    for (const nlohmann::json& t : schema["types"])
        if (t.value("qualified", "") == "eng.BoxCollider") box = &t;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ((*box)["name"], "BoxCollider");
    EXPECT_EQ((*box)["kind"], "component");
    EXPECT_EQ((*box)["base"], "eng.Collider");
    // Without this flag the loop would pass silently if the type had no size field at all.
    bool saw_size = false;
    for (const nlohmann::json& f : (*box)["fields"]) {
        if (f["name"] != "size") continue;
        saw_size = true;
        EXPECT_EQ(f["kind"], "vec3");
        EXPECT_EQ(f["default"], nlohmann::json({1.0, 1.0, 1.0}));
    }
    EXPECT_TRUE(saw_size) << box->dump();
}

// Forks by hand because the test needs the game's own process id to signal while it runs; execl
// replaces the child, so the id is the game's and not a shell's. No frame, second or script limit
// is given, so only the signal should end the run.
TEST_F(Quellstar, TerminationQuitsCleanlyAndSavesPreferences) {
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    std::string data = (dir_ / "data").string();
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::dup2(out[1], STDERR_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execl(QS_QUELLSTAR_BIN, QS_QUELLSTAR_BIN, "--data", data.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    // Waits for the boot scene on the game's own output, so the signal lands in the running loop.
    std::string seen;
    char buf[512];
    ssize_t n;
    // The text is looked for before each read, so once it has arrived the loop doesn't block on
    // another. If the game exits early, read returns 0 and the check below fails with what was
    // seen.
    while (seen.find("scene \"Boot\" loaded") == std::string::npos && (n = ::read(out[0], buf, sizeof buf)) > 0)
        seen.append(buf, size_t(n));
    ASSERT_NE(seen.find("scene \"Boot\" loaded"), std::string::npos) << seen;
    ::kill(pid, SIGTERM);
    while ((n = ::read(out[0], buf, sizeof buf)) > 0) seen.append(buf, size_t(n));
    ::close(out[0]);
    int status = 0;
    // By now the pipe has been drained to its end, so the game can't be stuck writing to a full
    // pipe while it is waited for.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A process killed by SIGTERM's default action doesn't count as exited, so this holds only if
    // the game handled the signal and left by itself.
    ASSERT_TRUE(WIFEXITED(status)) << seen;
    EXPECT_EQ(WEXITSTATUS(status), 0) << seen;
    // SetUp left the data folder empty, so this file can only come from this run.
    EXPECT_TRUE(fs::exists(dir_ / "data" / "prefs.sqlite3"));
}

}  // namespace
