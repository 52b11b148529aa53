/*
 * Checks a key-value store for player settings, first in memory and then backed by an SQLite file.
 * Values are set in memory and reach the file at save(), so the tests open a second store on the
 * same folder to see what was committed. They then break the file, the folder, the locks or the
 * I/O below SQLite. A damaged file is moved aside and replaced, while a file that could not be
 * read, or that changed since this run read it, is left untouched and save() returns false.
 * PrefsDir gives the file tests a fresh folder.
 */
#include "engine/prefs/prefs.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/testkit/prefs_lock.hpp"

namespace fs = std::filesystem;
using eng::LogCapture;
using eng::LogLevel;
using eng::MemoryPrefs;
using eng::Prefs;
using eng::SqlitePrefs;

namespace {

// A constant stamp makes the name of a file moved aside predictable, and lets two corruptions fall
// on the same stamp.
constexpr const char* kStamp = "20240102T030405Z";
std::string fixed_stamp() { return kStamp; }

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened gives an empty
// string.
std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Keeps the order of logging, so tests can count the errors and look at the first or last one.
std::vector<std::string> error_lines(const LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& r : log.records()) {
        if (r.level == LogLevel::Error) out.push_back(r.text);
    }
    return out;
}

// Foreign and hand-broken databases, made with the library directly.
void make_sqlite(const fs::path& p, const char* sql) {
    sqlite3* db = nullptr;
    // An ASSERT in a helper ends just the helper, not the test that called it. The failure is
    // still recorded.
    ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The file as another process would leave it: our table with rows this test wrote.
void make_prefs_file(const fs::path& dir, const std::string& owner) {
    // The store is local, so its connection is gone before the caller reads, locks or replaces the
    // file.
    SqlitePrefs p(dir, fixed_stamp);
    p.set_string("owner", owner);
    p.set_int("coins", 778);
    ASSERT_TRUE(p.save());
}

std::vector<std::string> lines_at(const LogCapture& log, LogLevel level) {
    std::vector<std::string> out;
    for (const auto& r : log.records()) {
        if (r.level == level) out.push_back(r.text);
    }
    return out;
}

// Tests that meet a held lock on purpose would otherwise sit through the default wait.
constexpr eng::SqlitePrefsOptions kShortWait{.busy_wait_ms = 20};
constexpr eng::SqlitePrefsOptions kNoWait{.busy_wait_ms = 0};

using LockHolder = eng::PrefsLockHolder;

class PrefsDir : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the X characters in place, so it needs a string of its own to write to.
        std::string tmpl = (fs::temp_directory_path() / "qs-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        // A test may stop while the folder is still read-only, and then its contents could not be
        // deleted. The error code overloads keep cleanup from throwing.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }
    fs::path db() const { return dir_ / SqlitePrefs::kFileName; }
    fs::path corrupt_name() const { return db().string() + ".corrupt-" + kStamp; }

    fs::path dir_;
};

// The long text's content is derived from its counter, so a reader can tell a torn write from
// a whole one.
std::string linked_text(int n) {
    // For n = 7 the unit is "7;" and the length 6000 + 2 * 1500 = 9000, which is 4500 repeats.
    // Lengths run from 6000 to about 12000, so successive saves also differ in size.
    std::string out;
    const std::string unit = std::to_string(n) + ";";
    size_t length = 6000 + static_cast<size_t>(n % 5) * 1500;
    while (out.size() < length) out += unit;
    return out;
}

}  // namespace

TEST(Prefs, EachKeyHoldsOneKindAndOtherKindsReadAsDefault) {
    MemoryPrefs p;
    p.set_int("i", -7);
    p.set_float("f", 2.5f);
    p.set_string("s", "text");

    EXPECT_EQ(p.get_int("i", 1), -7);
    // No conversion takes place: an int key read as a float gives the caller's default, not -7.
    EXPECT_EQ(p.get_float("i", 1.5f), 1.5f);
    EXPECT_EQ(p.get_string("i", "d"), "d");

    EXPECT_EQ(p.get_float("f", 0.0f), 2.5f);
    EXPECT_EQ(p.get_int("f", 3), 3);
    EXPECT_EQ(p.get_string("f", "d"), "d");

    EXPECT_EQ(p.get_string("s", "d"), "text");
    EXPECT_EQ(p.get_int("s", 4), 4);
    EXPECT_EQ(p.get_float("s", 4.5f), 4.5f);

    EXPECT_EQ(p.get_int("missing", 9), 9);
    EXPECT_EQ(p.get_string("missing"), "");

    // The view reads the same value and defaults as the copy.
    EXPECT_EQ(p.get_string_view("s", "d"), "text");
    EXPECT_EQ(p.get_string_view("i", "d"), "d");
    EXPECT_EQ(p.get_string_view("missing"), "");

    // Setting another kind replaces the key's kind.
    p.set_string("i", "now text");
    EXPECT_EQ(p.get_int("i", 1), 1);
    EXPECT_EQ(p.get_string("i"), "now text");

    // A string handed over is stored without a copy: the view reads its own buffer.
    std::string longText(200, 'x');
    // The address is taken before the move. At 200 characters the text lives on the heap, so a
    // move hands the buffer over; a short string could be held inside the object itself and its
    // address would change.
    const char* buffer = longText.data();
    p.set_string("long", std::move(longText));
    EXPECT_EQ(p.get_string_view("long").data(), buffer);
    EXPECT_EQ(p.get_string("long"), std::string(200, 'x'));
    p.remove("long");

    EXPECT_TRUE(p.has("f"));
    p.remove("f");
    p.remove("never there");
    EXPECT_FALSE(p.has("f"));
    // "i" and "s" are left. Removing a key that does not exist changed nothing.
    EXPECT_EQ(p.size(), 2u);
    p.clear();
    EXPECT_FALSE(p.has("i"));
    EXPECT_FALSE(p.has("s"));
}

TEST_F(PrefsDir, ValuesStayInMemoryUntilSaveThenSurviveAReopen) {
    // The length is given because building from the literal alone would stop at the zero byte.
    const std::string nul_text("a\0b", 3);
    const std::string long_text(200000, 'x');
    {
        SqlitePrefs p(dir_, fixed_stamp);
        p.set_int("min", std::numeric_limits<int32_t>::min());
        p.set_int("max", std::numeric_limits<int32_t>::max());
        p.set_float("tenth", 0.1f);
        p.set_float("negzero", -0.0f);
        p.set_float("inf", std::numeric_limits<float>::infinity());
        p.set_float("nan", std::numeric_limits<float>::quiet_NaN());
        p.set_float("tiny", std::numeric_limits<float>::denorm_min());
        p.set_string("empty", "");
        p.set_string("unicode", "H\xc3\xa9llo \xe2\x98\x83");
        p.set_string("nul", nul_text);
        p.set_string("long", long_text);
        // Keys may hold a zero byte too. A store that cut the key there would file it under "k",
        // which is checked after the reopen.
        p.set_int(std::string("k\0ey", 4), 5);
        p.set_string("gone", "removed before save");
        p.remove("gone");

        // This second store is opened while the first still has unsaved values, so it shows what
        // the file alone holds.
        SqlitePrefs before(dir_, fixed_stamp);
        EXPECT_EQ(before.size(), 0u) << "nothing may reach the file before save()";

        LogCapture log;
        ASSERT_TRUE(p.save());
        EXPECT_TRUE(error_lines(log).empty());
    }

    LogCapture log;
    SqlitePrefs p(dir_, fixed_stamp);
    EXPECT_TRUE(error_lines(log).empty());
    // Thirteen keys were set and "gone" was removed before the save.
    EXPECT_EQ(p.size(), 12u);
    EXPECT_EQ(p.get_int("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(p.get_int("max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(p.get_float("tenth"), 0.1f);
    // -0.0 and 0.0 compare equal, so the sign needs a check of its own. The default of 1 would
    // expose a missing key.
    EXPECT_TRUE(std::signbit(p.get_float("negzero", 1.0f)));
    EXPECT_EQ(p.get_float("negzero", 1.0f), 0.0f);
    EXPECT_EQ(p.get_float("inf"), std::numeric_limits<float>::infinity());
    // NaN is not equal to itself, so an equality check would fail even on a correct value.
    EXPECT_TRUE(std::isnan(p.get_float("nan")));
    EXPECT_EQ(p.get_float("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_TRUE(p.has("empty"));
    // A stored empty string counts as present, so the default "d" is not returned.
    EXPECT_EQ(p.get_string("empty", "d"), "");
    EXPECT_EQ(p.get_string("unicode"), "H\xc3\xa9llo \xe2\x98\x83");
    EXPECT_EQ(p.get_string("nul"), nul_text);
    EXPECT_EQ(p.get_string("long"), long_text);
    EXPECT_EQ(p.get_int(std::string("k\0ey", 4)), 5);
    EXPECT_FALSE(p.has("k"));
    EXPECT_FALSE(p.has("gone"));
    // Kinds survive the round trip too.
    EXPECT_EQ(p.get_int("tenth", 42), 42);
    EXPECT_EQ(p.get_string("max", "d"), "d");

    // Removals and clears reach the file at the next save, not before.
    p.remove("min");
    p.set_int("max", 1);
    {
        SqlitePrefs other(dir_, fixed_stamp);
        EXPECT_TRUE(other.has("min"));
    }
    ASSERT_TRUE(p.save());
    {
        SqlitePrefs other(dir_, fixed_stamp);
        EXPECT_FALSE(other.has("min"));
        EXPECT_EQ(other.get_int("max"), 1);
    }
    p.clear();
    ASSERT_TRUE(p.save());
    SqlitePrefs cleared(dir_, fixed_stamp);
    EXPECT_EQ(cleared.size(), 0u);
}

// A child saves two linked keys and a long text in a loop and is killed at seeded moments:
// after each save it reports on a pipe, and the parent kills it after a chosen number of reports
// plus a chosen spin, which lands the kill anywhere in the next save. Every reopen must see one
// whole committed state, no older than the last save reported.
TEST_F(PrefsDir, KilledWhileSavingAlwaysReopensToOneCommittedState) {
    // The constant seed repeats the same report counts and spins on each run. The exact moment of
    // the kill still depends on scheduling.
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> reports(1, 6);
    std::uniform_int_distribution<int> spin(0, 400000);
    int last_seen = 0;

    for (int round = 0; round < 25; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        int wanted = reports(rng);
        int spins = spin(rng);

        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            SqlitePrefs p(dir_, fixed_stamp);
            // The child continues from the committed count, so the number rises across rounds and
            // the parent can notice lost saves.
            int n = p.get_int("a");
            for (int i = 0; i < 100000; ++i) {
                ++n;
                // The three keys change together before one save, so a mix of old and new values
                // among them means a save was torn.
                p.set_int("a", n);
                p.set_string("text", linked_text(n));
                p.set_int("b", n);
                // _exit skips destructors and the test framework's teardown, which in the child
                // would otherwise act on the parent's folder. The differing codes tell the parent
                // what went wrong.
                if (!p.save()) _exit(3);
                char tick = 1;
                // The byte is sent after save() has returned true, so each one received stands for
                // a committed state.
                if (write(fds[1], &tick, 1) != 1) _exit(4);
            }
            _exit(5);
        }
        // The parent must close its copy of the write end. Otherwise a child that died early would
        // leave the read below waiting for ever instead of seeing the end of the pipe.
        close(fds[1]);
        int got = 0;
        char tick;
        while (got < wanted && read(fds[0], &tick, 1) == 1) ++got;
        // volatile keeps the compiler from removing the loop, whose sole purpose is to use up
        // time.
        volatile uint64_t sink = 0;
        for (int i = 0; i < spins; ++i) sink = sink + static_cast<uint64_t>(i);
        kill(child, SIGKILL);
        int status = 0;
        // Waiting for the child to be gone means that its file locks are released before the file
        // is opened again.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(fds[0]);
        // Fewer reports than wanted means the child left its loop by itself, so the round would
        // prove nothing about a kill.
        ASSERT_EQ(got, wanted) << "the child stopped saving early, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;

        LogCapture log;
        SqlitePrefs p(dir_, fixed_stamp);
        // The message is evaluated only on failure, so front() is not called on an empty list.
        EXPECT_TRUE(error_lines(log).empty()) << "round " << round << ": " << error_lines(log).front();
        int a = p.get_int("a", -1);
        ASSERT_EQ(a, p.get_int("b", -2)) << "round " << round;
        ASSERT_EQ(p.get_string("text"), linked_text(a)) << "round " << round;
        // With 10 seen last and 3 reports read, at least 13 must be on disk. It may be more, since
        // further saves can finish before the kill lands.
        ASSERT_GE(a, last_seen + wanted) << "a reported save was lost in round " << round;
        last_seen = a;
    }
    // No file was ever judged corrupt.
    for (const auto& entry : fs::directory_iterator(dir_)) {
        EXPECT_EQ(entry.path().string().find(".corrupt-"), std::string::npos) << entry.path();
    }
}

namespace {

// make receives the path of the database and has to leave something there that the store cannot
// accept.
struct BadFile {
    const char* name;
    std::function<void(const fs::path& db)> make;
};

// googletest finds this by the argument's type and prints the case name instead of the raw bytes
// of the struct.
void PrintTo(const BadFile& f, std::ostream* os) { *os << f.name; }

// Builds a genuine database in place and returns its bytes, which callers then write back
// shortened. The 50000-character value makes the file large enough for half of it to be a
// substantial loss.
std::string our_database_bytes(const fs::path& dir) {
    SqlitePrefs p(dir, fixed_stamp);
    p.set_string("long", std::string(50000, 'q'));
    p.set_int("n", 3);
    p.save();
    return read_file(dir / SqlitePrefs::kFileName);
}

}  // namespace

class PrefsBadFile : public PrefsDir, public ::testing::WithParamInterface<BadFile> {};

TEST_P(PrefsBadFile, IsMovedAsideIntactAndTheGameStartsOnDefaults) {
    GetParam().make(db());
    ASSERT_TRUE(fs::exists(db()));
    const std::string original = read_file(db());
    // A leftover journal belongs with its database. It starts with a zero byte, which SQLite
    // reads as "not hot" and leaves alone, as it would a journal left in persist mode.
    const std::string journal("\0stale journal", 14);
    // The journal goes in after the bad file is made, since making it may open a real store that
    // uses the same journal name.
    write_file(db().string() + "-journal", journal);

    {
        LogCapture log;
        SqlitePrefs p(dir_, fixed_stamp);
        auto errors = error_lines(log);
        // One error tells the whole story: it names both the old path and the new one.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(db().string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(corrupt_name().string()), std::string::npos) << errors[0];
        EXPECT_EQ(p.size(), 0u);

        ASSERT_TRUE(fs::exists(corrupt_name()));
        EXPECT_EQ(read_file(corrupt_name()), original);
        // SQLite finds a journal by the database's name plus "-journal". It moves along under the
        // new name, and so cannot be taken for the journal of the fresh database.
        EXPECT_EQ(read_file(corrupt_name().string() + "-journal"), journal);
        EXPECT_FALSE(fs::exists(db().string() + "-journal"));

        p.set_int("fresh", 1);
        EXPECT_TRUE(p.save());
        // Still the one error from opening: the save on the fresh file added none.
        EXPECT_EQ(error_lines(log).size(), 1u);
    }
    LogCapture log;
    SqlitePrefs p(dir_, fixed_stamp);
    EXPECT_TRUE(error_lines(log).empty());
    EXPECT_EQ(p.get_int("fresh"), 1);
    // Saving and reopening the fresh file must not disturb the copy that was set aside.
    EXPECT_EQ(read_file(corrupt_name()), original);
}

// The cases go from bytes that are no complete database, through valid databases with a foreign
// layout, to the expected layout holding a row that cannot be accepted. The last argument turns
// the case name into the test name.
INSTANTIATE_TEST_SUITE_P(
    Files, PrefsBadFile,
    ::testing::Values(
        BadFile{"Garbage", [](const fs::path& db) { write_file(db, "this is not a database\n\x01\x02\x03"); }},
        BadFile{"TruncatedHeader",
                [](const fs::path& db) { write_file(db, our_database_bytes(db.parent_path()).substr(0, 60)); }},
        BadFile{"TruncatedHalf",
                [](const fs::path& db) {
                    std::string bytes = our_database_bytes(db.parent_path());
                    write_file(db, bytes.substr(0, bytes.size() / 2));
                }},
        BadFile{"ForeignSqlite",
                [](const fs::path& db) {
                    // SQLite opens this without complaint. It is refused for lacking the table
                    // that the store uses.
                    make_sqlite(db, "CREATE TABLE scores (v INTEGER); INSERT INTO scores VALUES (1);");
                }},
        BadFile{"WrongSchema",
                [](const fs::path& db) { make_sqlite(db, "CREATE TABLE prefs (key TEXT, value TEXT);"); }},
        BadFile{"UnknownKind",
                [](const fs::path& db) {
                    // The table is right but kind 9 is not one the store knows, so a single bad
                    // row condemns the file.
                    make_sqlite(db,
                                "CREATE TABLE prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value);"
                                "INSERT INTO prefs VALUES ('x', 9, 1);");
                }},
        BadFile{"IntOutOfRange",
                [](const fs::path& db) {
                    // 4294967296 is 2 to the power of 32, which does not fit the 32-bit integers
                    // the store holds. It must not be cut down to 0 silently.
                    make_sqlite(db,
                                "CREATE TABLE prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value);"
                                "INSERT INTO prefs VALUES ('x', 1, 4294967296);");
                }}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST_F(PrefsDir, SecondCorruptionInTheSameSecondGetsItsOwnName) {
    // The stamp is constant, so both files ask for the same name. The later one gets "-2" added
    // and the earlier one is not overwritten.
    write_file(db(), "garbage one");
    { SqlitePrefs p(dir_, fixed_stamp); }
    LogCapture log;
    write_file(db(), "garbage two");
    SqlitePrefs p(dir_, fixed_stamp);
    ASSERT_EQ(error_lines(log).size(), 1u);
    EXPECT_EQ(read_file(corrupt_name()), "garbage one");
    EXPECT_EQ(read_file(corrupt_name().string() + "-2"), "garbage two");
}

TEST_F(PrefsDir, ADirectoryInPlaceOfTheFileIsMovedAside) {
    // The folder has a child, so the check below shows that it was moved with its contents.
    fs::create_directories(db() / "inside");
    LogCapture log;
    SqlitePrefs p(dir_, fixed_stamp);
    ASSERT_EQ(error_lines(log).size(), 1u);
    EXPECT_TRUE(fs::is_directory(corrupt_name() / "inside"));
    p.set_int("x", 2);
    EXPECT_TRUE(p.save());
    EXPECT_TRUE(fs::is_regular_file(db()));
}

TEST_F(PrefsDir, AnUnreadableFileIsMovedAside) {
    if (geteuid() == 0) GTEST_SKIP() << "running as root, which reads any file";
    // The file is empty, which would be acceptable if it could be read, so the missing permission
    // alone causes the move.
    write_file(db(), "");
    fs::permissions(db(), fs::perms::none);
    LogCapture log;
    SqlitePrefs p(dir_, fixed_stamp);
    auto errors = error_lines(log);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("unreadable"), std::string::npos) << errors[0];
    EXPECT_TRUE(fs::exists(corrupt_name()));
    p.set_int("x", 2);
    EXPECT_TRUE(p.save());
}

TEST_F(PrefsDir, AnEmptyFileLeftByACrashIsSimplyUsed) {
    // SQLite treats a file of zero bytes as a new database, so there is nothing to move aside or
    // to report.
    write_file(db(), "");
    LogCapture log;
    SqlitePrefs p(dir_, fixed_stamp);
    EXPECT_TRUE(error_lines(log).empty());
    p.set_int("x", 2);
    EXPECT_TRUE(p.save());
    EXPECT_EQ(SqlitePrefs(dir_, fixed_stamp).get_int("x"), 2);
}

namespace {

// break_it must make save() fail without touching the committed data, and mend_it must undo it
// fully, because the same store then saves again.
struct SaveFailure {
    const char* name;
    bool needs_unprivileged;  // root ignores permission bits
    std::function<void(const fs::path& dir)> break_it;
    std::function<void(const fs::path& dir)> mend_it;
};

void PrintTo(const SaveFailure& f, std::ostream* os) { *os << f.name; }

// The two functions of the lock case share the holder through this: one creates it and the other
// resets it. It outlives both calls, which a local could not.
std::unique_ptr<LockHolder>& save_blocker() {
    static std::unique_ptr<LockHolder> holder;
    return holder;
}

}  // namespace

class PrefsSaveFailure : public PrefsDir, public ::testing::WithParamInterface<SaveFailure> {};

TEST_P(PrefsSaveFailure, KeepsDiskAndMemoryAndSucceedsOnceMended) {
    const SaveFailure& failure = GetParam();
    if (failure.needs_unprivileged && geteuid() == 0) {
        GTEST_SKIP() << "running as root, which writes to read-only folders anyway";
    }
    // The short wait bounds the case in which another connection holds the file; save() gives up
    // after about 20 ms.
    SqlitePrefs p(dir_, fixed_stamp, kShortWait);
    p.set_int("n", 1);
    ASSERT_TRUE(p.save());

    // The break comes after a good save, so there is a committed n = 1 that the failed save could
    // damage.
    failure.break_it(dir_);
    p.set_int("n", 2);
    p.set_string("extra", "kept");
    {
        LogCapture log;
        EXPECT_FALSE(p.save());
        auto errors = error_lines(log);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(db().string()), std::string::npos) << errors[0];
    }
    // A failed save leaves the new values in memory, so the game plays on with them and a retry
    // needs no new set calls.
    EXPECT_EQ(p.get_int("n"), 2);
    EXPECT_EQ(p.get_string("extra"), "kept");
    // Mending comes before the second store is opened, since a lock still held would make that
    // store fail as well.
    failure.mend_it(dir_);

    {
        LogCapture log;
        SqlitePrefs on_disk(dir_, fixed_stamp);
        EXPECT_TRUE(error_lines(log).empty());
        EXPECT_EQ(on_disk.get_int("n"), 1) << "the last committed state must survive a failed save";
        EXPECT_FALSE(on_disk.has("extra"));
    }

    LogCapture log;
    // The same store object succeeds here, so an earlier failure does not bar it from saving.
    EXPECT_TRUE(p.save());
    EXPECT_TRUE(error_lines(log).empty());
    SqlitePrefs reopened(dir_, fixed_stamp);
    EXPECT_EQ(reopened.get_int("n"), 2);
    EXPECT_EQ(reopened.get_string("extra"), "kept");
}

// The read-only folder and the blocked name both stop SQLite from creating its journal beside the
// database. The held file fails on the lock instead.
INSTANTIATE_TEST_SUITE_P(
    Failures, PrefsSaveFailure,
    ::testing::Values(
        SaveFailure{"ReadOnlyFolder", true,
                    [](const fs::path& dir) { fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec); },
                    [](const fs::path& dir) { fs::permissions(dir, fs::perms::owner_all); }},
        // The journal cannot be created when its name is taken by a folder; this fails for root too.
        SaveFailure{
            "JournalBlocked", false,
            [](const fs::path& dir) { fs::create_directory(dir / (std::string(SqlitePrefs::kFileName) + "-journal")); },
            [](const fs::path& dir) { fs::remove(dir / (std::string(SqlitePrefs::kFileName) + "-journal")); }},
        // The save waits its short while, gives up and keeps the connection for the next one.
        SaveFailure{
            "HeldByAnotherConnection", false,
            [](const fs::path& dir) { save_blocker() = std::make_unique<LockHolder>(dir / SqlitePrefs::kFileName); },
            [](const fs::path&) { save_blocker().reset(); }}),
    [](const ::testing::TestParamInfo<SaveFailure>& info) { return std::string(info.param.name); });

namespace {

// A VFS over the system's, the default while it lives, whose main database files fail chosen
// calls with a chosen code: the faults a failing disk or a busy neighbour would cause, met at
// the very point SQLite meets them.
class FaultVfs {
public:
    // The point at which a main database file fails: when it is opened, when a lock is requested
    // or when bytes are read.
    enum class At { Open, Lock, Read };

    // The system's table is copied whole, so calls that concern no open file, such as delete, go
    // straight to the system's functions. The name, the file size and xOpen are what make it ours.
    FaultVfs() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "qs-fault";
        vfs_.pNext = nullptr;
        // SQLite allocates this many bytes for each file it opens: first our File, then room for
        // the system's own file object.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.xOpen = &FaultVfs::open;
        self() = this;
        // The 1 makes it the default, so SqlitePrefs picks it up without being told. self() is set
        // first because the callbacks depend on it.
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultVfs() {
        sqlite3_vfs_unregister(&vfs_);
        self() = nullptr;
    }
    // SQLite keeps the address of vfs_ and open files point at methods_, so a copy would leave
    // them pointing into the wrong object.
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    // One failure is armed at a time, and it repeats on matching calls until disarm().
    void arm(At at, int code) {
        at_ = at;
        code_ = code;
    }
    void disarm() { code_ = SQLITE_OK; }

private:
    // base has to come first, because SQLite handles this as a sqlite3_file and the callbacks cast
    // it back.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        bool main_db;
    };

    // The callbacks are plain functions without a captured object, so they find the current
    // instance here. That allows one instance at a time.
    static FaultVfs*& self() {
        static FaultVfs* current = nullptr;
        return current;
    }
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
    // Journals and other side files pass through untouched, since just the main database is
    // marked.
    static int fault(sqlite3_file* f, At at) {
        FaultVfs* v = self();
        return reinterpret_cast<File*>(f)->main_db && v->code_ != SQLITE_OK && v->at_ == at ? v->code_ : SQLITE_OK;
    }

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out_flags) {
        FaultVfs* v = self();
        File* file = reinterpret_cast<File*>(f);
        // SQLite calls xClose only when this is set, so a failed open leaves nothing for it to
        // close.
        file->base.pMethods = nullptr;
        // The system's file object sits directly behind ours, in the extra space that szOsFile
        // asked for.
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        // This must be set before the check below, which reads it.
        file->main_db = (flags & SQLITE_OPEN_MAIN_DB) != 0;
        if (int rc = fault(f, At::Open)) return rc;
        int rc = v->real_->xOpen(v->real_, name, file->real, flags, out_flags);
        if (rc != SQLITE_OK || !file->real->pMethods) return rc;
        // The table is copied from the real file and then each method of interface version 1 is
        // replaced. A method left as it was would receive our File where it expects the system's.
        v->methods_ = *file->real->pMethods;
        v->methods_.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
        v->methods_.xRead = [](sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
            // The code is returned before the real read, so the buffer is not filled.
            if (int rc = fault(f, At::Read)) return rc;
            return real(f)->pMethods->xRead(real(f), buf, n, at);
        };
        v->methods_.xWrite = [](sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
            return real(f)->pMethods->xWrite(real(f), buf, n, at);
        };
        v->methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            return real(f)->pMethods->xTruncate(real(f), size);
        };
        v->methods_.xSync = [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); };
        v->methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return real(f)->pMethods->xFileSize(real(f), size);
        };
        v->methods_.xLock = [](sqlite3_file* f, int level) {
            // The real lock is not taken, so SQLite sees a refusal just as if another connection
            // held the file.
            if (int rc = fault(f, At::Lock)) return rc;
            return real(f)->pMethods->xLock(real(f), level);
        };
        v->methods_.xUnlock = [](sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); };
        v->methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return real(f)->pMethods->xCheckReservedLock(real(f), out);
        };
        v->methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return real(f)->pMethods->xFileControl(real(f), op, arg);
        };
        v->methods_.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
        v->methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
            return real(f)->pMethods->xDeviceCharacteristics(real(f));
        };
        // Rollback journals only: no shared memory and no memory mapping to pass on.
        v->methods_.iVersion = 1;
        // Set once the table is complete, because from here SQLite uses it for calls on this file.
        file->base.pMethods = &v->methods_;
        return SQLITE_OK;
    }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    // One table serves the files opened through this VFS; what differs between files is kept in
    // File.
    sqlite3_io_methods methods_{};
    At at_ = At::Read;
    int code_ = SQLITE_OK;
};

struct OpenFault {
    const char* name;
    FaultVfs::At at;
    int code;
    const char* says;  // what SQLite makes of it
};

void PrintTo(const OpenFault& f, std::ostream* os) { *os << f.name; }

}  // namespace

class PrefsOpenFault : public PrefsDir, public ::testing::WithParamInterface<OpenFault> {};

TEST_P(PrefsOpenFault, AFileThatCouldNotBeReadIsNeverWrittenOver) {
    // Another owner's values are on disk first, so there is something to lose if a save goes
    // through wrongly.
    make_prefs_file(dir_, "them");
    const std::string original = read_file(db());

    // Declared before the stores, so it is destroyed after them and their connections still close
    // through it. The file above was made without it.
    FaultVfs vfs;
    vfs.arm(GetParam().at, GetParam().code);
    LogCapture log;
    SqlitePrefs p(dir_, fixed_stamp, kNoWait);
    auto errors = error_lines(log);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cannot open " + db().string()), std::string::npos) << errors[0];
    EXPECT_NE(p.open_failure().find(GetParam().says), std::string::npos) << p.open_failure();
    // Busy and locked mean another connection is in the way. I/O and memory errors do not, so they
    // must not be reported as such.
    EXPECT_EQ(p.held_elsewhere(), GetParam().code == SQLITE_BUSY || GetParam().code == SQLITE_LOCKED);
    // The file holds two keys, but the store starts empty because it could not read them.
    EXPECT_EQ(p.size(), 0u);

    // The game plays on in memory and saves as usual, including once the fault is gone.
    p.set_string("owner", "us");
    p.set_int("coins", 5);
    EXPECT_FALSE(p.save());
    vfs.disarm();
    p.remove("coins");
    // The disk works again, yet saving stays refused: this run has not read the file, so writing
    // would wipe values it does not know about.
    EXPECT_FALSE(p.save());
    EXPECT_FALSE(p.save());
    // One error from opening and one from each of the three refused saves.
    EXPECT_EQ(error_lines(log).size(), 4u);
    EXPECT_NE(error_lines(log).back().find("not saving " + db().string()), std::string::npos)
        << error_lines(log).back();
    EXPECT_EQ(read_file(db()), original);
    EXPECT_EQ(p.get_string("owner"), "us");
    // A file that cannot be read now may still be whole, so it must not be treated as corrupt and
    // moved.
    for (const auto& entry : fs::directory_iterator(dir_)) {
        EXPECT_EQ(entry.path().string().find(".corrupt-"), std::string::npos) << entry.path();
    }

    // Only where nothing is left to lose does it write a file of its own.
    fs::remove(db());
    // With the file gone, the same store creates a new one from what it holds in memory. "coins"
    // was removed there while saving was refused, so it must be missing below.
    EXPECT_TRUE(p.save());
    SqlitePrefs reopened(dir_, fixed_stamp);
    EXPECT_EQ(reopened.get_string("owner"), "us");
    EXPECT_FALSE(reopened.has("coins"));
}

// Each row pairs a returned code with the text SQLite gives for it. An I/O error caused by lack of
// memory is reported as out of memory, not as a disk error.
INSTANTIATE_TEST_SUITE_P(
    Faults, PrefsOpenFault,
    ::testing::Values(OpenFault{"Busy", FaultVfs::At::Lock, SQLITE_BUSY, "database is locked"},
                      OpenFault{"Locked", FaultVfs::At::Lock, SQLITE_LOCKED, "database table is locked"},
                      OpenFault{"IoErrorOnRead", FaultVfs::At::Read, SQLITE_IOERR_READ, "disk I/O error"},
                      OpenFault{"IoErrorOnLock", FaultVfs::At::Lock, SQLITE_IOERR_LOCK, "disk I/O error"},
                      OpenFault{"IoErrorOnOpen", FaultVfs::At::Open, SQLITE_IOERR, "disk I/O error"},
                      OpenFault{"OutOfMemoryOnRead", FaultVfs::At::Read, SQLITE_IOERR_NOMEM, "out of memory"},
                      OpenFault{"OutOfMemoryOnOpen", FaultVfs::At::Open, SQLITE_NOMEM, "out of memory"}),
    [](const ::testing::TestParamInfo<OpenFault>& info) { return std::string(info.param.name); });

TEST_F(PrefsDir, AFileHeldByAnotherConnectionIsWaitedForThenLeftAlone) {
    make_prefs_file(dir_, "them");
    const std::string original = read_file(db());
    // The lock is taken before the store opens, so the store has to wait, and with its short limit
    // it gives up.
    LockHolder holder(db());

    LogCapture log;
    SqlitePrefs p(dir_, fixed_stamp, kShortWait);
    auto waits = lines_at(log, LogLevel::Info);
    // The wait is announced once at Info level, apart from the error that follows when it runs
    // out.
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_NE(waits[0].find("waiting for " + db().string()), std::string::npos) << waits[0];
    auto errors = error_lines(log);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("database is locked"), std::string::npos) << errors[0];
    EXPECT_TRUE(p.held_elsewhere());
    EXPECT_NE(p.open_failure().find("database is locked"), std::string::npos) << p.open_failure();
    EXPECT_EQ(p.size(), 0u);

    p.set_string("owner", "us");
    EXPECT_FALSE(p.save());
    holder.release();
    // The lock is free now, but the file was not read at opening, so the store still leaves it
    // alone.
    EXPECT_FALSE(p.save());
    EXPECT_EQ(read_file(db()), original);
    SqlitePrefs reopened(dir_, fixed_stamp);
    EXPECT_EQ(reopened.get_string("owner"), "them");
    EXPECT_EQ(reopened.get_int("coins"), 778);
}

namespace {

struct MidRunChange {
    const char* name;
    std::function<void(const fs::path& dir)> apply;
    // Tells the test which path to take: with a file present, saves must be refused until it is
    // removed; without one, the first save must succeed.
    bool leaves_a_file;
};

void PrintTo(const MidRunChange& c, std::ostream* os) { *os << c.name; }

}  // namespace

class PrefsMidRunChange : public PrefsDir, public ::testing::WithParamInterface<MidRunChange> {};

TEST_P(PrefsMidRunChange, ASaveNeverWipesWhatThisRunDidNotRead) {
    SqlitePrefs p(dir_, fixed_stamp);
    p.set_string("owner", "us");
    // Unlike in the tests above, this store opened normally and has saved once, so it is the later
    // change to the file that must stop it.
    ASSERT_TRUE(p.save());

    GetParam().apply(dir_);
    p.set_int("n", 2);
    LogCapture log;
    if (GetParam().leaves_a_file) {
        const std::string theirs = read_file(db());
        EXPECT_FALSE(p.save());
        EXPECT_FALSE(p.save());
        auto errors = error_lines(log);
        // A refusal is logged for each attempt, so a second failed save is not silent.
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_NE(errors[0].find("not saving " + db().string()), std::string::npos) << errors[0];
        EXPECT_EQ(read_file(db()), theirs);
        EXPECT_EQ(p.get_int("n"), 2);
        // Once it is gone there is nothing left to lose.
        fs::remove(db());
    }
    // Reached by every case, with no file at the path by now.
    EXPECT_TRUE(p.save());
    EXPECT_EQ(error_lines(log).size(), GetParam().leaves_a_file ? 2u : 0u);
    SqlitePrefs reopened(dir_, fixed_stamp);
    // "owner" was saved before the change and not set again. Finding it here shows that the new
    // file gets the full contents of memory, not just the latest change.
    EXPECT_EQ(reopened.get_string("owner"), "us");
    EXPECT_EQ(reopened.get_int("n"), 2);
}

// Removal leaves nothing to protect. The two renames put a different file under the same name, and
// the last case changes the contents of the file that is already there.
INSTANTIATE_TEST_SUITE_P(
    Changes, PrefsMidRunChange,
    ::testing::Values(MidRunChange{"Removed", [](const fs::path& dir) { fs::remove(dir / SqlitePrefs::kFileName); },
                                   false},
                      MidRunChange{"ReplacedByAnotherFile",
                                   [](const fs::path& dir) {
                                       // The other database is built in a folder of its own, so it
                                       // is complete when the rename swaps it in.
                                       fs::create_directory(dir / "other");
                                       make_prefs_file(dir / "other", "them");
                                       fs::rename(dir / "other" / SqlitePrefs::kFileName, dir / SqlitePrefs::kFileName);
                                   },
                                   true},
                      MidRunChange{"ReplacedByGarbage",
                                   [](const fs::path& dir) {
                                       write_file(dir / "garbage", "not a database");
                                       fs::rename(dir / "garbage", dir / SqlitePrefs::kFileName);
                                   },
                                   true},
                      MidRunChange{"RewrittenByAnotherProcess",
                                   [](const fs::path& dir) {
                                       // This store reads the current file and saves through
                                       // SQLite, so the result is a valid database whose contents
                                       // differ from what the first store knows.
                                       SqlitePrefs other(dir, fixed_stamp);
                                       other.set_string("owner", "them");
                                       ASSERT_TRUE(other.save());
                                   },
                                   true}),
    [](const ::testing::TestParamInfo<MidRunChange>& info) { return std::string(info.param.name); });

TEST_F(PrefsDir, AFileReadOnlyWhenOpenedIsSavedOnceItIsWritable) {
    if (geteuid() == 0) GTEST_SKIP() << "running as root, which writes to read-only files anyway";
    make_prefs_file(dir_, "us");
    // Read permission is enough for opening, so the stored values load as usual.
    fs::permissions(db(), fs::perms::owner_read);
    SqlitePrefs p(dir_, fixed_stamp);
    EXPECT_EQ(p.get_int("coins"), 778);
    p.set_int("coins", 779);
    {
        LogCapture log;
        // The file cannot be written, but it was read in full. That is why a later save may go
        // ahead, unlike after a failed open.
        EXPECT_FALSE(p.save());
        EXPECT_EQ(error_lines(log).size(), 1u);
    }
    fs::permissions(db(), fs::perms::owner_read | fs::perms::owner_write);
    LogCapture log;
    // The same store notices the restored permission; it does not have to be reopened.
    EXPECT_TRUE(p.save());
    EXPECT_TRUE(error_lines(log).empty());
    EXPECT_EQ(SqlitePrefs(dir_, fixed_stamp).get_int("coins"), 779);
}
