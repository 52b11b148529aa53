#pragma once
// Player preferences: small typed key/value pairs that survive restarts.
//
// Values live in memory; nothing reaches storage until save(). Each key holds one kind (32-bit
// int, float or string); reading it as another kind gives the caller's default, so a key that
// changed meaning between versions degrades to defaults instead of misreading.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace eng {

class Prefs {
public:
    virtual ~Prefs() = default;

    int32_t get_int(std::string_view key, int32_t fallback = 0) const;
    float get_float(std::string_view key, float fallback = 0.0f) const;
    std::string get_string(std::string_view key, std::string_view fallback = {}) const;
    // The stored text itself rather than a copy, for long values: it stays valid until the key
    // is next set or removed or the values are cleared.
    std::string_view get_string_view(std::string_view key, std::string_view fallback = {}) const;

    void set_int(std::string_view key, int32_t value);
    void set_float(std::string_view key, float value);
    void set_string(std::string_view key, std::string_view value);
    // Takes the string over instead of copying it.
    void set_string(std::string_view key, std::string&& value);
    void set_string(std::string_view key, const char* value) { set_string(key, std::string_view(value)); }

    bool has(std::string_view key) const;
    void remove(std::string_view key);
    void clear();
    size_t size() const { return values_.size(); }

    // Writes every value to the backend. False when the backend failed; the values stay in
    // memory and the next save tries again.
    bool save();

protected:
    using Stored = std::variant<int32_t, float, std::string>;
    using Map = std::map<std::string, Stored, std::less<>>;

    // Persists the whole map, replacing what was stored.
    virtual bool write_all(const Map& values) = 0;

    Map& values() { return values_; }

private:
    void put(std::string_view key, Stored value);

    Map values_;
};

// Keeps everything in memory; save() succeeds and is counted, which tests use to observe when
// the engine saves.
class MemoryPrefs final : public Prefs {
public:
    int save_count() const { return saves_; }

protected:
    bool write_all(const Map&) override {
        ++saves_;
        return true;
    }

private:
    int saves_ = 0;
};

struct SqlitePrefsOptions {
    // How long opening or saving waits for a file another connection holds before giving up.
    int busy_wait_ms = 5000;
};

// Stores preferences in <data>/prefs.sqlite3, one row per key.
//
// Opening loads everything into memory. A file that cannot be read, is not SQLite, or holds
// something other than our table is renamed to "<file>.corrupt-<UTC time>" (its journal files
// follow it) and the game goes on with defaults; nothing is ever deleted. save() rewrites all
// rows in one transaction with a synchronous rollback journal, so a process killed at any moment
// leaves either the previous or the new state on disk.
//
// Only rows this store has read are ever replaced. When the file could not be read at opening
// (another process held it, an I/O error), was replaced under it, or was changed by another
// process since, save() leaves the file alone and fails; it writes a new file only where none
// exists.
class SqlitePrefs final : public Prefs {
public:
    // Returns the current UTC time as text fit for a file name, such as "20240131T235959Z".
    using UtcText = std::function<std::string()>;

    explicit SqlitePrefs(std::filesystem::path data_dir, UtcText utc_text = {}, SqlitePrefsOptions options = {});
    ~SqlitePrefs() override;
    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Why the file could not be read at opening; empty when it was read or there was none.
    const std::string& open_failure() const { return open_failure_; }
    // Whether that failure was another connection holding the file for the whole wait.
    bool held_elsewhere() const { return held_elsewhere_; }

    static constexpr const char* kFileName = "prefs.sqlite3";

    // The system clock's UTC time in the format above.
    static std::string system_utc_text();

protected:
    bool write_all(const Map& values) override;

private:
    enum class OpenResult { Ok, Corrupt, Held, Failed };

    // Opens the file, checks it is ours and replaces memory with its rows. A corrupt file is
    // moved aside and a fresh one started in its place.
    void open();
    OpenResult try_open(std::string& reason);
    OpenResult create_fresh(std::string& reason);
    void move_aside(const std::string& reason);
    void close();
    void configure(sqlite3* db);
    bool note_file_identity();
    bool read_change_counter(uint32_t& out) const;
    void reopen_writable();
    static int on_busy(void* self, int attempt);

    std::filesystem::path dir_;
    std::filesystem::path path_;
    UtcText utc_text_;
    SqlitePrefsOptions options_;
    sqlite3* db_ = nullptr;
    std::string open_failure_;
    bool held_elsewhere_ = false;
    // The file `db_` reads, and its change counter as this store last read or wrote it.
    uint64_t file_dev_ = 0;
    uint64_t file_ino_ = 0;
    uint32_t change_counter_ = 0;
    bool change_counter_known_ = false;
    int busy_waited_ms_ = 0;
};

}  // namespace eng
