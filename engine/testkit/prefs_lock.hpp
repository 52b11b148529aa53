#pragma once
// Another connection holding a preferences file with an exclusive lock, as a second copy of the
// game in the middle of a write would.
#include <sqlite3.h>

#include <filesystem>

namespace eng {

class PrefsLockHolder {
public:
    explicit PrefsLockHolder(const std::filesystem::path& db);
    ~PrefsLockHolder() { release(); }
    PrefsLockHolder(const PrefsLockHolder&) = delete;
    PrefsLockHolder& operator=(const PrefsLockHolder&) = delete;

    bool held() const { return held_; }
    void release();

private:
    sqlite3* db_ = nullptr;
    bool held_ = false;
};

}  // namespace eng
