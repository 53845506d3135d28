#include "engine/store/sqlite_database.h"

#include <sqlite3.h>

#include "engine/store/sqlite_statement.h"

namespace engine {

void SqliteDatabase::Closer::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

int SqliteDatabase::open(const std::filesystem::path& file) {
    close();
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    db_.reset(raw);  // SQLite hands out a handle even on failure; it must be closed too
    if (rc == SQLITE_OK) sqlite3_extended_result_codes(raw, 1);
    return rc;
}

void SqliteDatabase::close() { db_.reset(); }

int SqliteDatabase::exec(std::string_view sql) {
    if (!db_) return SQLITE_MISUSE;
    std::string text(sql);
    return sqlite3_exec(db_.get(), text.c_str(), nullptr, nullptr, nullptr);
}

std::string SqliteDatabase::query_text(std::string_view sql, int* rc_out) {
    SqliteStatement statement;
    int rc = statement.prepare(*this, sql, false);
    std::string text;
    if (rc == SQLITE_OK) {
        rc = statement.step();
        if (rc == SQLITE_ROW) {
            text = statement.column_text(0);
            rc   = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    if (rc_out) *rc_out = rc;
    return text;
}

std::string SqliteDatabase::error_message() const {
    return db_ ? sqlite3_errmsg(db_.get()) : "no database open";
}

}  // namespace engine
