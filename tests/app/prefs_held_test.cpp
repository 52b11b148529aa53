// The game executable starting on a preferences file another process holds locked.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/prefs/prefs.hpp"
#include "engine/testkit/prefs_lock.hpp"
#include "profile/customisation_player.hpp"
#include "profile/save_load_encryption.hpp"

#include "tests/app/app_runner.hpp"

namespace {

namespace fs = std::filesystem;
using qs::CustomisationPlayer;
using qs::SaveLoadEncryption;

constexpr const char* kFrames = "600";  // through the boot chain to the title screen's profile load
// One sixty-fourth of a second, exact in binary, so the steps add up without rounding. The 600
// frames above come to 9.375 seconds of game time.
constexpr const char* kStep = "0.015625";

// Reads in binary so that two reads can be compared byte for byte. A file that can't be opened
// gives an empty string.
std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

using qs_app_test::RunResult;

using LockHolder = eng::PrefsLockHolder;

// Each test starts from a store the game has written and closed, takes the lock on it, runs the
// game against that lock and then reads the store again. The lock has to be released before
// expect_stored_profile_intact opens the same file.
class HeldPrefs : public ::testing::Test {
protected:
    // A failed ASSERT in here makes GoogleTest skip the test body, so no test runs on a
    // half-prepared store. The local prefs object is destroyed on return, before a test takes its
    // lock.
    void SetUp() override {
        dir_ = qs_app_test::fresh_test_dir("quellstar-held");

        // A profile the game wrote itself, then given 778 coins, beside a key it knows nothing of.
        RunResult first = run({"--fixed-step", kStep, "--frames", kFrames, "--strict"});
        ASSERT_EQ(first.code, 0) << first.output;
        eng::SqlitePrefs prefs(dir_);
        std::string plain = profile_text(prefs);
        size_t at = plain.find("|Coins|");
        ASSERT_NE(at, std::string::npos) << plain;
        // Steps over the 7 characters of "|Coins|" to the first digit. The replacement then runs
        // up to the next bar, so "|Coins|0|" becomes "|Coins|778|" whatever the length of the old
        // number.
        at += 7;
        plain.replace(at, plain.find('|', at) - at, "778");
        // Stored in the form profile_text undoes: the prefix in plain text, then the encrypted
        // profile under the same key.
        prefs.set_string(CustomisationPlayer::CustomisationPlayerPrefKey,
                         std::string(CustomisationPlayer::EncryptedPrefix) +
                             SaveLoadEncryption::Encrypt(plain, CustomisationPlayer::c_superSecretKey(), true));
        prefs.set_string("someone.else", "left alone");
        ASSERT_TRUE(prefs.save());
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path db() const { return dir_ / eng::SqlitePrefs::kFileName; }

    // Returns an empty string when the stored value lacks the encrypted prefix, so the searches
    // made in the result then fail instead of matching unencrypted text.
    static std::string profile_text(const eng::SqlitePrefs& prefs) {
        std::string stored = prefs.get_string(CustomisationPlayer::CustomisationPlayerPrefKey);
        if (!stored.starts_with(CustomisationPlayer::EncryptedPrefix)) return {};
        return SaveLoadEncryption::Decrypt(stored.substr(CustomisationPlayer::EncryptedPrefix.size()),
                                           CustomisationPlayer::c_superSecretKey(), true)
            .text;
    }

    // Opens the store itself, so call it only once the game has exited and the lock is gone. The
    // bar after 778 keeps a longer number such as 7780 from matching, and the second key shows
    // that entries foreign to the game survived too.
    void expect_stored_profile_intact() {
        eng::SqlitePrefs prefs(dir_);
        EXPECT_NE(profile_text(prefs).find("|Coins|778|"), std::string::npos) << profile_text(prefs);
        EXPECT_EQ(prefs.get_string("someone.else"), "left alone");
    }

    // Runs the game on this test's data folder. With `on_line` set, calls it once when a line
    // holding `line` appears in the output, while the game goes on.
    RunResult run(std::vector<std::string> args, const std::string& line = {},
                  const std::function<void()>& on_line = {}) {
        int out[2];
        RunResult r;
        if (::pipe(out) != 0) return r;
        // A named copy, because execv takes mutable character pointers and this buffer has to
        // exist until the call.
        std::string data = dir_.string();
        pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(out[1], STDERR_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            // The arguments go straight to execv with no shell between, so they need no quoting.
            // The list has to end in a null pointer.
            std::vector<char*> argv{const_cast<char*>(QS_QUELLSTAR_BIN), const_cast<char*>("--data"), data.data()};
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(QS_QUELLSTAR_BIN, argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        std::array<char, 4096> buf{};
        ssize_t n;
        bool called = false;
        // Reading ends when the last write end of the pipe closes, normally at the game's exit.
        // That is why the parent closes its own write end first; otherwise this loop would wait
        // for ever.
        while ((n = ::read(out[0], buf.data(), buf.size())) > 0) {
            r.output.append(buf.data(), size_t(n));
            // Searches the whole output so far and not just the new chunk, since a line can be
            // split between two reads. The flag is needed because the text, once found, is found
            // again after every later read.
            if (on_line && !called && r.output.find(line) != std::string::npos) {
                called = true;
                on_line();
            }
        }
        ::close(out[0]);
        int status = 0;
        // The exit code is taken only from a normal exit; after a signal r.code keeps its initial
        // value. The pid test matters when fork failed, as waitpid(-1) would wait for any child.
        if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.code = WEXITSTATUS(status);
        return r;
    }

    fs::path dir_;
};

TEST_F(HeldPrefs, StillHeldAfterTheWaitStopsBeforeTheFirstSceneAndKeepsTheFile) {
    // Read before the lock is taken, as the reference for the byte comparison after the refused
    // start.
    const std::string before = read_file(db());
    LockHolder lock(db());
    RunResult r = run({"--fixed-step", kStep, "--frames", kFrames, "--prefs-wait", "0.05"});
    // Released before the checks, because the last of them opens the store again.
    lock.release();

    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("prefs: waiting for " + db().string()), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("quellstar: cannot start: the preferences file " + db().string() +
                            " is held by another process, most likely another instance of the game"),
              std::string::npos)
        << r.output;
    // The refusal has to come before any scene is loaded, so that no game code runs on default
    // values in place of the held profile.
    EXPECT_EQ(r.output.find("loaded (single)"), std::string::npos) << r.output;
    EXPECT_EQ(read_file(db()), before);
    expect_stored_profile_intact();
}

TEST_F(HeldPrefs, ReleasedWithinTheWaitLoadsTheStoredProfileAndPlaysOn) {
    LockHolder lock(db());
    // The release is set off by the game's own waiting message, which proves that it met the lock
    // and needs no guessed delay. The 60 seconds are only an upper limit.
    RunResult r = run({"--fixed-step", kStep, "--frames", kFrames, "--strict", "--prefs-wait", "60"},
                      "prefs: waiting for " + db().string(), [&] { lock.release(); });
    // Covers a run in which the message never appeared and the callback therefore never released
    // the lock. On the expected path this is a second release.
    lock.release();

    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("scene \"TitleScreen\" loaded"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Decrypted CustomisationPlayer's Data"), std::string::npos) << r.output;
    expect_stored_profile_intact();
}

}  // namespace
