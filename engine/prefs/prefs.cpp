/*
 * Keeps typed preferences in a map and, through SqlitePrefs, copies the whole map to and from one
 * SQLite table. Opening loads all the rows or none: a file with unusable content is renamed and a
 * fresh one made, while a locked one is left alone and the map works from memory. Getters and
 * setters touch only the map; save() is what writes it out, replacing all rows in one transaction.
 * Before writing, it checks that the path still names the file that was opened and that its change
 * counter has not moved.
 */
#include "engine/prefs/prefs.hpp"

#include <fmt/format.h>
#include <sqlite3.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/core/log.hpp"

namespace eng {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------------
// Prefs

int32_t Prefs::get_int(std::string_view key, int32_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // Types are not converted: a key stored as a float gives the fallback here, just like a
    // missing key.
    const int32_t* v = std::get_if<int32_t>(&it->second);
    return v ? *v : fallback;
}

float Prefs::get_float(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

std::string Prefs::get_string(std::string_view key, std::string_view fallback) const {
    return std::string(get_string_view(key, fallback));
}

// The view points into the map or at the caller's fallback, so it must not be kept past a change
// to that key or past the fallback's own lifetime.
std::string_view Prefs::get_string_view(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    }
    return fallback;
}

void Prefs::put(std::string_view key, Stored value) {
    // Looking up by view first means a key string is built only for a new entry. Overwriting may
    // change the stored type.
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

void Prefs::set_int(std::string_view key, int32_t value) { put(key, value); }
void Prefs::set_float(std::string_view key, float value) { put(key, value); }
void Prefs::set_string(std::string_view key, std::string_view value) { put(key, std::string(value)); }
void Prefs::set_string(std::string_view key, std::string&& value) { put(key, std::move(value)); }

bool Prefs::has(std::string_view key) const { return values_.find(key) != values_.end(); }

void Prefs::remove(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

// Touches memory only; the rows on disk stay until the next save writes the empty map.
void Prefs::clear() { values_.clear(); }

bool Prefs::save() { return write_all(values_); }

// ---------------------------------------------------------------------------------------------
// SqlitePrefs

namespace {

// Stored kinds; the numbers are on disk, so never renumber them.
constexpr int kKindInt = 1;
constexpr int kKindFloat = 2;
constexpr int kKindString = 3;

const char* const kJournalSuffixes[] = {"-journal", "-wal", "-shm"};

// Failures that say nothing about the file itself: another process holds it, the disk failed
// to answer, or we ran out of memory. Everything else while reading means the file is not
// something we can use.
bool transient(int rc) {
    // Extended codes carry the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and
    // 517 & 0xff is 5, SQLITE_BUSY.
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM ||
           primary == SQLITE_INTERRUPT || primary == SQLITE_IOERR;
}

// The part of transient() that means another user has the file locked; it selects Held over
// Failed.
bool held(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Owns one prepared statement and finalises it at the end of the scope, on early returns too.
// prepare_rc() has to be checked before get() is used, since a failed prepare leaves the pointer
// null.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int prepare_rc() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Has to run before the connection is closed or used again, as the message belongs to its latest
// call. The generic text is added in brackets only when it differs: "no such table: prefs (SQL
// logic error)".
std::string db_error(sqlite3* db, int rc) {
    const char* msg = db ? sqlite3_errmsg(db) : nullptr;
    const char* kind = sqlite3_errstr(rc);
    if (!msg || std::strcmp(msg, kind) == 0) return kind;
    return fmt::format("{} ({})", msg, kind);
}

}  // namespace

std::string SqlitePrefs::system_utc_text() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    size_t n = std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return std::string(buf, n);
}

// path_ is built from dir_, so dir_ must stay declared before it. The clock is settled before
// open(), which may need it to name a file moved aside.
SqlitePrefs::SqlitePrefs(fs::path data_dir, UtcText utc_text, SqlitePrefsOptions options)
    : dir_(std::move(data_dir)), path_(dir_ / kFileName), utc_text_(std::move(utc_text)), options_(options) {
    if (!utc_text_) utc_text_ = &SqlitePrefs::system_utc_text;
    open();
}

SqlitePrefs::~SqlitePrefs() { close(); }

// Can be called repeatedly. Closing also ends a transaction left open by an early return, and the
// null db_ is what tells write_all() that it holds no file.
void SqlitePrefs::close() {
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

void SqlitePrefs::configure(sqlite3* db) {
    sqlite3_extended_result_codes(db, 1);
    // The connection keeps this object's address for the callback, so the object must not move
    // while the connection is open.
    sqlite3_busy_handler(db, &SqlitePrefs::on_busy, this);
}

// SQLite's own busy timeout, with a line saying what the game is waiting for.
int SqlitePrefs::on_busy(void* self_ptr, int attempt) {
    auto* self = static_cast<SqlitePrefs*>(self_ptr);
    // Attempt 0 marks a new wait, so each wait gets the full budget and logs one line at most.
    if (attempt == 0) {
        self->busy_waited_ms_ = 0;
        if (self->options_.busy_wait_ms > 0) {
            Log::info(fmt::format("prefs: waiting for {}, which another process is using", self->path_.string()));
        }
    }
    int left = self->options_.busy_wait_ms - self->busy_waited_ms_;
    if (left <= 0) return 0;
    // Sleeps of 1, 2, 4, 8, 16 and 32 ms come first, 63 ms in all, then 50 ms each, cut to what is
    // left. With a budget of 100 the seventh sleep is 37 ms, and the next call returns 0, which
    // makes SQLite give up with a busy error.
    int step = std::min(left, attempt < 6 ? 1 << attempt : 50);
    sqlite3_sleep(step);
    self->busy_waited_ms_ += step;
    return 1;
}

// Turns the outcome of try_open() into a usable state. Only Corrupt moves the file; Held and
// Failed leave db_ null, so that write_all() later refuses to overwrite a file that is still
// there.
void SqlitePrefs::open() {
    std::string reason;
    OpenResult result = try_open(reason);
    if (result == OpenResult::Corrupt) {
        close();
        values().clear();
        move_aside(reason);
        // If the rename failed, the bad file still has the name and must not be opened as a fresh
        // one; the result then stays Corrupt.
        if (!fs::exists(path_)) result = create_fresh(reason);
    }
    // write_all() compares against this identity before each save on an open connection, so a
    // connection without one is not kept.
    if (result == OpenResult::Ok && !note_file_identity()) {
        reason = fmt::format("cannot read its identity: {}", std::strerror(errno));
        result = OpenResult::Failed;
    }
    if (result != OpenResult::Ok) {
        close();
        open_failure_ = reason;
        held_elsewhere_ = result == OpenResult::Held;
        // A corrupt file that could not be moved aside has had its line already.
        if (result != OpenResult::Corrupt) {
            Log::error(
                fmt::format("prefs: cannot open {}: {}; keeping preferences in memory and leaving the file "
                            "untouched",
                            path_.string(), reason));
        }
    }
}

// The result decides what happens to the file: Corrupt gets it moved aside, so it is meant for bad
// content, while Held and Failed leave it in place. The map is replaced only on success.
SqlitePrefs::OpenResult SqlitePrefs::try_open(std::string& reason) {
    close();
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) {
        reason = fmt::format("cannot create {}: {}", dir_.string(), ec.message());
        return OpenResult::Failed;
    }

    fs::file_status status = fs::status(path_, ec);
    // A missing file may be reported through ec as well, and that is the normal first run, not an
    // error.
    if (ec && ec != std::errc::no_such_file_or_directory) {
        reason = ec.message();
        return OpenResult::Failed;
    }
    if (!fs::exists(status)) return create_fresh(reason);
    if (!fs::is_regular_file(status)) {
        reason = "not a regular file";
        return OpenResult::Corrupt;
    }

    // Check the header before SQLite sees the file: on open it may replay or discard a journal
    // lying next to it, and a file that is not SQLite at all must move aside untouched.
    {
        static const char kMagic[] = "SQLite format 3";  // 16 bytes with the terminator
        std::ifstream in(path_, std::ios::binary);
        if (!in) {
            reason = "unreadable";
            return OpenResult::Corrupt;
        }
        char header[sizeof kMagic] = {};
        in.read(header, sizeof header);
        std::streamsize got = in.gcount();
        // An empty file passes, because SQLite treats zero bytes as an empty database; it ends at
        // the branch for a missing table below. A file of 1 to 15 bytes fails on length, a longer
        // one on the comparison.
        if (got != 0 &&
            (got != static_cast<std::streamsize>(sizeof header) || std::memcmp(header, kMagic, sizeof header) != 0)) {
            reason = "not an SQLite database";
            return OpenResult::Corrupt;
        }
    }

    // Any failure from here on is about the file's content, unless SQLite says otherwise.
    auto fail = [&](int rc, const char* what) {
        if (transient(rc)) {
            reason = db_error(db_, rc);
            return held(rc) ? OpenResult::Held : OpenResult::Failed;
        }
        reason = fmt::format("{}: {}", what, db_error(db_, rc));
        return OpenResult::Corrupt;
    };

    // Without SQLITE_OPEN_CREATE, a file that vanished since the check is not silently replaced by
    // an empty one. A failed open can still set db_, which fail() reads for its message and open()
    // then closes.
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot open");
    configure(db_);

    // One read transaction, so the change counter noted below belongs to the rows loaded.
    rc = exec(db_, "BEGIN");
    if (rc != SQLITE_OK) return fail(rc, "cannot read");

    // Nothing is written until the file has proved to be ours, so a foreign file moves aside
    // exactly as it was found. The first read of the header is where most of them show.
    {
        // BEGIN takes no lock by itself; this first read does, so a file locked by another process
        // shows up here as a busy code, which fail() turns into Held.
        Statement check(db_, "PRAGMA quick_check");
        if (check.prepare_rc() != SQLITE_OK) return fail(check.prepare_rc(), "integrity check failed");
        rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return fail(rc, "integrity check failed");
        // A sound database gives the single row "ok"; otherwise each row describes a problem, and
        // the first is enough for the log.
        const unsigned char* text = sqlite3_column_text(check.get(), 0);
        std::string verdict = text ? reinterpret_cast<const char*>(text) : "";
        if (verdict != "ok") {
            reason = fmt::format("damaged: {}", verdict);
            return OpenResult::Corrupt;
        }
    }

    // Our table, exactly: (key TEXT PRIMARY KEY, kind INTEGER, value).
    int columns = 0;
    // A missing table yields no rows and leaves this true, so the count of columns is tested
    // before it.
    bool schema_ok = true;
    {
        Statement info(db_, "SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid");
        if (info.prepare_rc() != SQLITE_OK) return fail(info.prepare_rc(), "cannot read schema");
        static const char* const kExpected[][2] = {{"key", "TEXT"}, {"kind", "INTEGER"}, {"value", ""}};
        while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
            auto col = [&](int i) {
                const unsigned char* t = sqlite3_column_text(info.get(), i);
                return std::string(t ? reinterpret_cast<const char*>(t) : "");
            };
            // The count is tested first because it guards the index into kExpected: a fourth
            // column stops there. The last test requires that key, and no other column, is the
            // primary key.
            if (columns >= 3 || col(0) != kExpected[columns][0] || col(1) != kExpected[columns][1] ||
                (sqlite3_column_int(info.get(), 2) == 1) != (columns == 0)) {
                schema_ok = false;
            }
            ++columns;
        }
        if (rc != SQLITE_DONE) return fail(rc, "cannot read schema");
    }
    if (columns == 0) {
        // No table of ours. An empty database (say, a file created just before a crash) holds
        // nothing worth keeping; anything else belongs to someone else.
        Statement any(db_, "SELECT count(*) FROM sqlite_master");
        if (any.prepare_rc() != SQLITE_OK) return fail(any.prepare_rc(), "cannot read schema");
        rc = sqlite3_step(any.get());
        if (rc != SQLITE_ROW) return fail(rc, "cannot read schema");
        if (sqlite3_column_int(any.get(), 0) != 0) {
            reason = "foreign database (no prefs table)";
            return OpenResult::Corrupt;
        }
        // The read transaction has to end first, since SQLite does not allow synchronous to be
        // changed inside one.
        rc = exec(db_, "COMMIT");
        if (rc != SQLITE_OK) return fail(rc, "cannot read");
        // No IF NOT EXISTS here: should another process create the table after the COMMIT, this
        // fails instead of adopting rows that were never loaded.
        rc = exec(db_,
                  "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; "
                  "CREATE TABLE prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)");
        if (rc != SQLITE_OK) {
            reason = fmt::format("cannot create table: {}", db_error(db_, rc));
            return held(rc) ? OpenResult::Held : OpenResult::Failed;
        }
        // Read after the table is created, so the first save compares against a counter that
        // already includes this write.
        change_counter_known_ = read_change_counter(change_counter_);
        values().clear();
        return OpenResult::Ok;
    }
    if (!schema_ok || columns != 3) {
        reason = "foreign database (unexpected prefs table schema)";
        return OpenResult::Corrupt;
    }

    // Filled apart from the live map, so a bad row halfway through leaves no partial set behind.
    // One bad row rejects the whole file.
    Map loaded;
    {
        Statement rows(db_, "SELECT key, kind, value FROM prefs");
        if (rows.prepare_rc() != SQLITE_OK) return fail(rows.prepare_rc(), "cannot read rows");
        while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
            sqlite3_stmt* s = rows.get();
            // SQLite allows NULL and blobs in a TEXT PRIMARY KEY column, so the declared type does
            // not settle this.
            if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
                reason = "row with a non-text key";
                return OpenResult::Corrupt;
            }
            const char* key_text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            // The length comes from SQLite rather than from a terminator, so keys with embedded
            // zero bytes survive.
            std::string key(key_text ? key_text : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
            int kind = sqlite3_column_int(s, 1);
            int type = sqlite3_column_type(s, 2);
            Stored value;
            // The kind and SQLite's own storage type must agree. The value column has no declared
            // type, so SQLite keeps each value in the form it was bound.
            if (kind == kKindInt && type == SQLITE_INTEGER) {
                sqlite3_int64 v = sqlite3_column_int64(s, 2);
                // SQLite integers have 64 bits: 2147483648 is one past the int32_t range and would
                // change its value if cast.
                if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
                    reason = fmt::format("integer out of range for key \"{}\"", key);
                    return OpenResult::Corrupt;
                }
                value = static_cast<int32_t>(v);
            } else if (kind == kKindFloat && (type == SQLITE_FLOAT || type == SQLITE_NULL)) {
                // SQLite stores NaN as NULL.
                value = type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                            : static_cast<float>(sqlite3_column_double(s, 2));
            } else if (kind == kKindString && type == SQLITE_TEXT) {
                const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
                value = std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(s, 2)));
            } else {
                reason = fmt::format("bad value for key \"{}\"", key);
                return OpenResult::Corrupt;
            }
            loaded.emplace(std::move(key), std::move(value));
        }
        if (rc != SQLITE_DONE) return fail(rc, "cannot read rows");
    }
    change_counter_known_ = read_change_counter(change_counter_);
    rc = exec(db_, "COMMIT");
    if (rc != SQLITE_OK) return fail(rc, "cannot read");

    // A rollback journal with full syncs: the commit point is the journal's deletion, so a kill
    // at any moment leaves the old or the new rows, and the hot journal is replayed on open.
    rc = exec(db_, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;");
    if (rc != SQLITE_OK) {
        reason = fmt::format("cannot set journal mode: {}", db_error(db_, rc));
        return held(rc) ? OpenResult::Held : OpenResult::Failed;
    }
    values() = std::move(loaded);
    return OpenResult::Ok;
}

// Leaves the map alone on purpose: open() has cleared it beforehand, while write_all() still needs
// its contents to fill the new file.
SqlitePrefs::OpenResult SqlitePrefs::create_fresh(std::string& reason) {
    close();
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        configure(db_);
        rc = exec(db_, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;");
    }
    if (rc == SQLITE_OK) {
        rc = exec(db_, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)");
    }
    if (rc != SQLITE_OK) {
        // The message is built before close(), which discards the connection it comes from.
        reason = fmt::format("cannot create: {}", db_error(db_, rc));
        close();
        return held(rc) ? OpenResult::Held : OpenResult::Failed;
    }
    change_counter_known_ = read_change_counter(change_counter_);
    return OpenResult::Ok;
}

// Device and inode together identify a file whatever its name, so a different file put at the same
// path is noticed. On failure errno is left for the caller to report.
bool SqlitePrefs::note_file_identity() {
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0) return false;
    file_dev_ = static_cast<uint64_t>(st.st_dev);
    file_ino_ = static_cast<uint64_t>(st.st_ino);
    return true;
}

// Bytes 24 to 27 of the header: SQLite's file change counter, which every transaction that
// changes the file bumps by one in rollback-journal mode.
bool SqlitePrefs::read_change_counter(uint32_t& out) const {
    // Goes through SQLite's own handle because, with POSIX locks, opening and closing the file
    // separately would drop the locks this process holds on it.
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods) {
        return false;
    }
    unsigned char bytes[4];
    if (file->pMethods->xRead(file, bytes, sizeof bytes, 24) != SQLITE_OK) return false;
    // The counter is stored with its highest byte first: bytes 0, 0, 1, 2 give 1 * 256 + 2 = 258.
    out = (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | uint32_t{bytes[3]};
    return true;
}

// SQLite keeps a connection that opened a read-only file read-only for good, so once the file
// has been made writable a fresh connection to the same file takes over.
void SqlitePrefs::reopen_writable() {
    sqlite3* fresh = nullptr;
    int rc = sqlite3_open_v2(path_.c_str(), &fresh, SQLITE_OPEN_READWRITE, nullptr);
    struct stat st {};
    // The old connection is given up only for one that is writable and when the path still names
    // the file first read. Otherwise the old one stays, and the save goes on with it and reports
    // its failure.
    bool same = rc == SQLITE_OK && sqlite3_db_readonly(fresh, "main") == 0 && ::stat(path_.c_str(), &st) == 0 &&
                static_cast<uint64_t>(st.st_dev) == file_dev_ && static_cast<uint64_t>(st.st_ino) == file_ino_;
    if (same) {
        configure(fresh);
        same = exec(fresh, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;") == SQLITE_OK;
    }
    if (!same) {
        sqlite3_close_v2(fresh);
        return;
    }
    close();
    // change_counter_ is not refreshed, so the comparison in write_all() still catches commits
    // made before the swap.
    db_ = fresh;
}

void SqlitePrefs::move_aside(const std::string& reason) {
    close();
    std::string base = path_.string() + ".corrupt-" + utc_text_();
    std::string target = base;
    std::error_code ec;
    // Looks for a free name: base, then base-2, base-3 and so on. symlink_status() makes a
    // dangling link count as taken, since rename would replace it.
    for (int n = 2; fs::exists(fs::symlink_status(target, ec)); ++n) target = fmt::format("{}-{}", base, n);

    // The database goes first; if that fails, its journals stay beside it.
    fs::rename(path_, target, ec);
    if (ec) {
        Log::error(fmt::format("prefs: {} is unusable ({}) and could not be moved to {}: {}; starting on defaults",
                               path_.string(), reason, target, ec.message()));
        return;
    }
    // Journals travel with their database under SQLite's naming, so the copy can still be
    // opened with its hot journal for inspection.
    std::string journal_errors;
    // A journal left under the old name could also be taken for the fresh database's own.
    for (const char* suffix : kJournalSuffixes) {
        fs::path from = path_.string() + suffix;
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        fs::rename(from, target + suffix, ec);
        if (ec) journal_errors += fmt::format("; could not move {}: {}", from.string(), ec.message());
    }
    Log::error(fmt::format("prefs: {} is unusable ({}); moved it to {} and starting on defaults{}", path_.string(),
                           reason, target, journal_errors));
}

// Replaces the whole table in one transaction, which is how removed keys disappear from disk.
// Returns true only after the commit; on false the map is untouched and still holds the values.
bool SqlitePrefs::write_all(const Map& values) {
    auto refuse = [&](const char* why) {
        Log::error(fmt::format("prefs: not saving {}: {}; keeping preferences in memory", path_.string(), why));
        return false;
    };
    auto retry_later = [&](const std::string& why) {
        Log::error(fmt::format("prefs: could not save {}: {}; will retry at the next save", path_.string(), why));
        return false;
    };

    if (db_) {
        struct stat st {};
        if (::stat(path_.c_str(), &st) != 0) {
            if (errno != ENOENT) return retry_later(std::strerror(errno));
            // Removed under us: nothing is left there to lose, so a new file takes its place.
            close();
        } else if (static_cast<uint64_t>(st.st_dev) != file_dev_ || static_cast<uint64_t>(st.st_ino) != file_ino_) {
            close();
            return refuse("it was replaced by a file this run has not read");
        }
    }
    if (!db_) {
        std::error_code ec;
        fs::create_directories(dir_, ec);
        fs::file_status status = fs::status(path_, ec);
        if (ec && ec != std::errc::no_such_file_or_directory) return retry_later(ec.message());
        // A null db_ means this run has no file it has read, so an existing one may hold rows that
        // a save would wipe out.
        if (fs::exists(status)) return refuse("this run has not read it");
        std::string reason;
        if (create_fresh(reason) != OpenResult::Ok) return retry_later(reason);
        if (!note_file_identity()) {
            // Kept in a local because close() may change errno.
            int error = errno;
            close();
            return retry_later(std::strerror(error));
        }
    }
    if (sqlite3_db_readonly(db_, "main") == 1) reopen_writable();

    // The connection stays open: it holds the very file that was read, which a reopen could not
    // promise.
    auto failed = [&](int rc, const char* what) {
        // Taken before the rollback, which would replace the connection's message.
        std::string message = db_error(db_, rc);
        // Some errors make SQLite roll back by itself; autocommit is then on again and there is
        // nothing left to undo.
        if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
        Log::error(fmt::format("prefs: could not save {} ({}): {}; will retry at the next save", path_.string(), what,
                               message));
        return false;
    };

    // IMMEDIATE takes the write lock at once, so no other process can commit between the counter
    // check and the new rows.
    int rc = exec(db_, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return failed(rc, "begin");
    uint32_t counter = 0;
    if (!read_change_counter(counter)) {
        exec(db_, "ROLLBACK");
        return retry_later("cannot read its header");
    }
    // If loading noted 7 and another process has saved since, the header now says 8, and writing
    // would erase its rows.
    if (!change_counter_known_ || counter != change_counter_) {
        exec(db_, "ROLLBACK");
        close();
        return refuse("another process changed it after this run read it");
    }
    rc = exec(db_, "DELETE FROM prefs");
    if (rc != SQLITE_OK) return failed(rc, "clear");

    {
        Statement insert(db_, "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)");
        if (insert.prepare_rc() != SQLITE_OK) return failed(insert.prepare_rc(), "prepare");
        sqlite3_stmt* s = insert.get();
        for (const auto& [key, value] : values) {
            // A statement that has been stepped must be reset before it accepts new bindings. The
            // first pass resets an unused one, which does nothing.
            sqlite3_reset(s);
            // SQLITE_STATIC makes SQLite use the text in place; it belongs to the map, which does
            // not change during the loop.
            sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (const int32_t* i = std::get_if<int32_t>(&value)) {
                sqlite3_bind_int(s, 2, kKindInt);
                sqlite3_bind_int(s, 3, *i);
            } else if (const float* f = std::get_if<float>(&value)) {
                sqlite3_bind_int(s, 2, kKindFloat);
                // A double holds every float exactly, so the cast back on loading loses nothing.
                sqlite3_bind_double(s, 3, static_cast<double>(*f));
            } else {
                const std::string& text = std::get<std::string>(value);
                sqlite3_bind_int(s, 2, kKindString);
                sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            }
            rc = sqlite3_step(s);
            if (rc != SQLITE_DONE) return failed(rc, "insert");
        }
    }

    // Readers in other processes can still block the commit; the old rows then remain and the next
    // save tries again.
    rc = exec(db_, "COMMIT");
    if (rc != SQLITE_OK) return failed(rc, "commit");
    // Read after the lock is gone: any value but ours means another commit slipped in between.
    uint32_t after = 0;
    // From 7, this commit makes 8, or leaves 7 if SQLite had nothing to write. A 9 marks the
    // counter as unknown, so the next save refuses, yet this one still counts as done.
    change_counter_known_ = read_change_counter(after) && (after == counter || after == counter + 1);
    change_counter_ = after;
    return true;
}

}  // namespace eng
