/*
 * Opens a SQLite file in one of three ways, runs SQL on it and closes it, with db_ owning the
 * handle. Before open(), exec() gives SQLITE_MISUSE and error_message() a fixed text. query_text()
 * works through a short-lived SqliteStatement, while exec() hands its text straight to SQLite.
 */
#include "engine/store/sqlite_database.h"

#include <sqlite3.h>

#include "engine/store/sqlite_statement.h"

namespace engine {

// The v2 close accepts a connection that still has unfinalised statements and frees it after the
// last of them, so either may be destroyed first.
void SqliteDatabase::Closer::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

namespace {

// A file URI for the path: characters with a meaning in URIs are escaped.
std::string file_uri(const std::filesystem::path& file) {
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        // In a URI a raw % starts an escape and ? or # ends the path. The byte of # is 0x23, so it
        // becomes %23.
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        } else {
            uri += char(c);
        }
    }
    return uri + "?immutable=1";
}

}  // namespace

int SqliteDatabase::open(const std::filesystem::path& file, Access access) {
    close();
    sqlite3* raw = nullptr;
    int flags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW;
    std::string name = file.string();
    switch (access) {
    case Access::read_write: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    case Access::read_only: flags |= SQLITE_OPEN_READONLY; break;
    case Access::unchanging:
        flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        name = file_uri(file);
        break;
    }
    int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    db_.reset(raw);  // SQLite hands out a handle even on failure; it must be closed too
    // The handle stays in db_ after a failure so error_message() can give the cause; is_open()
    // alone therefore does not prove that the open succeeded.
    if (rc != SQLITE_OK) return rc;
    // From here codes carry detail in their upper bits: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
    // 0xff gives 5, plain SQLITE_BUSY.
    sqlite3_extended_result_codes(raw, 1);
    keep_journal_on_close(true);
    return rc;
}

void SqliteDatabase::keep_journal_on_close(bool keep) {
    if (!db_) return;
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, keep ? 1 : 0, nullptr);
    int persist = keep ? 1 : 0;
    sqlite3_file_control(db_.get(), "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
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
        // A row and no row both end as SQLITE_OK, so only the code tells a failure from an empty
        // answer.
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
