/*
 * Opens its own SQLite connection and keeps an exclusive transaction open on it until release(),
 * so other connections cannot write the database.
 */
#include "engine/testkit/prefs_lock.hpp"

#include <gtest/gtest.h>

namespace eng {

PrefsLockHolder::PrefsLockHolder(const std::filesystem::path& db) {
    EXPECT_EQ(sqlite3_open(db.c_str(), &db_), SQLITE_OK);
    const int rc = sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    EXPECT_EQ(rc, SQLITE_OK) << sqlite3_errmsg(db_);
    held_ = rc == SQLITE_OK;
}

void PrefsLockHolder::release() {
    // Lets the destructor follow an explicit release().
    if (!db_) return;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
    held_ = false;
}

}  // namespace eng
